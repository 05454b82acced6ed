%RUX  Random network grown by the evolving multi-local-world model.
%   A = RUX(NetSize, NLWs, NpLW) returns one random undirected network of
%   NetSize nodes as its adjacency matrix A: a NetSize x NetSize real double
%   matrix that holds only 0 and 1, equals its transpose and has a zero
%   diagonal. A(i, j) is 1 when nodes i and j are linked.
%
%   The network starts as NLWs local worlds, each a complete graph of NpLW
%   nodes, and grows until it holds NetSize nodes. Every step draws a
%   number in [0, 1) and runs one of these events, with fixed shares: a new
%   node linked to two members of one world, chosen by degree (0.28); two
%   new links inside one world (0.11); two links removed inside one world
%   (0.04); two links between different worlds (0.57). A new world of NpLW
%   nodes comes only on a draw of exactly 0.0, about once in 2^31 steps, so
%   in practice the network ends with NLWs worlds. A last pass gives every
%   node that has no link at all one link to another member of its world.
%
%   Arguments. Each is a real, non-sparse double array; its first element is
%   used, truncated toward zero, and must be finite and within the 32-bit
%   signed range.
%     NetSize  the number of nodes of the finished network
%     NLWs     the number of local worlds seeded at the start, at least 1
%     NpLW     the number of nodes in each seeded world, at least 1
%   NLWs*NpLW must not exceed NetSize, and NpLW must be at least 2 when
%   NetSize exceeds NLWs*NpLW.
%
%   Result. rux has exactly one output. Asked for more ([A, B] = rux(...)),
%   it sets only the first: the host rejects the call after it has run, and
%   the random stream has moved on. A call whose result is not assigned (no
%   output) is a usage error.
%
%   Random stream. Every call continues one random stream that lives as long
%   as the module is loaded: a second call with the same arguments gives a
%   different network. The first call after the module is loaded, and the
%   first after CLEAR RUX (or CLEAR ALL), starts the stream again from the
%   same state, so a session that makes the same calls gets the same
%   networks. A call that fails (bad arguments, out of memory, Ctrl-C)
%   leaves the stream as it was. rux's stream is its own: ruxsparse and the
%   command-line tool keep theirs. When every call has the same arguments,
%   the k-th call after loading gives the k-th network of the command-line
%   tool's "rux NetSize NLWs NpLW --count k".
%
%   Memory. A takes 8*NetSize^2 bytes (800 MB for NetSize = 10000). In
%   Octave, rux.oct (taken before rux.mex) hands A over without a copy. Octave
%   copies the result of the MEX module rux.mex once more when the call
%   returns, so there a call needs about twice that; before the stream moves,
%   the call makes sure that the copy will fit, and otherwise fails with
%   rux:outOfMemory. For large networks use ruxsparse.
%
%   Stopping. Ctrl-C stops a long call within a fraction of a second, with
%   the error rux:interrupted; the next call gives the network it would have
%   given had the stopped call never been made.
%
%   Errors, by identifier (err.identifier in a catch block):
%     rux:usage        not three inputs, or no output asked for
%     rux:badArgument  an argument that breaks the rules above
%     rux:outOfMemory  the network does not fit in the memory available
%     rux:interrupted  stopped with Ctrl-C
%
%   Example:
%     A = rux(1000, 10, 5);           % 1000 nodes, 10 seeded worlds of 5
%     degrees = sum(A, 2);
%     fprintf('%d links, mean degree %.2f\n', nnz(A) / 2, mean(degrees));
%
%   See also RUXSPARSE, RUXSTATS, RUXREADMTX, SPARSE.
