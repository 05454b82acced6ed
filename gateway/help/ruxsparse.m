%RUXSPARSE  The random network of rux as a sparse matrix.
%   S = RUXSPARSE(NetSize, NLWs, NpLW) returns the network that rux returns
%   for the same arguments and the same point of the stream, as a NetSize x
%   NetSize real sparse double matrix with a 1 at both ends of every link.
%   It needs memory in proportion to the nodes and links only, so it reaches
%   sizes far beyond any dense result (a million nodes and more).
%
%   [S, state] = RUXSPARSE(NetSize, NLWs, NpLW) also returns the module's
%   stream state after the call, a 1x2 double [Seed RandState].
%
%   [S, state, worlds] = RUXSPARSE(...) also returns the local world of every
%   node: a NetSize x 1 double column of world numbers 1, 2, ..., the seeded
%   worlds first (world w holds nodes (w-1)*NpLW+1 .. w*NpLW), then the worlds
%   in the order the network grew them. RUXSTATS(S, worlds) summarises the
%   network and its worlds.
%
%   The worlds of a dense network: in a fresh session (or after CLEAR RUX
%   RUXSPARSE) the k-th call of ruxsparse gives the network of the k-th call
%   of rux, so
%     [S, ~, worlds] = ruxsparse(N, L, P);  A = full(S);
%   gives A = rux(N, L, P) together with its worlds; with a state0 of your
%   own, [S, ~, worlds] = ruxsparse(N, L, P, state0) does it at any point.
%
%   A MATLAB graph object (R2015b and later) with the worlds as a node
%   variable:
%     G = graph(S); G.Nodes.World = worlds;
%
%   [S, state] = RUXSPARSE(NetSize, NLWs, NpLW, state0) generates the network
%   from the stream state state0 = [Seed RandState] and returns the state
%   after it; the module's own stream does not move. The same state0 always
%   gives the same network, the one that the command-line tool prints for
%   "rux NetSize NLWs NpLW --seed Seed --rand-state RandState", and state is
%   the pair on the tool's last line ("state Seed RandState"). Passing state
%   on as the next call's state0 continues the stream.
%
%   Arguments. NetSize, NLWs and NpLW follow the rules of rux (see HELP RUX).
%   state0 is a real, non-sparse double array of two elements: Seed a whole
%   number in 0 .. 2147483646, RandState a whole number in 0 .. 4294967295.
%
%   Random stream. Without state0, every call continues the module's own
%   stream, which starts from the same state as rux's when the module is
%   loaded and again after CLEAR RUXSPARSE: in a fresh session,
%   isequal(ruxsparse(N, L, P), sparse(rux(N, L, P))) holds call for call.
%   A call that fails (bad arguments, out of memory, Ctrl-C) leaves the
%   stream as it was.
%
%   Stopping. Ctrl-C stops a long call within a fraction of a second, with
%   the error rux:interrupted; the next call gives the network it would have
%   given had the stopped call never been made.
%
%   Errors, by identifier (err.identifier in a catch block):
%     rux:usage        not three or four inputs, or not one to three outputs
%     rux:badArgument  an argument or a state0 that breaks the rules above
%     rux:outOfMemory  the network does not fit in the memory available
%     rux:interrupted  stopped with Ctrl-C
%
%   Example:
%     [S, state] = ruxsparse(100000, 1000, 5, [10000000 1]);
%     T = ruxsparse(100000, 1000, 5, [10000000 1]);   % the same network
%     isequal(S, T)
%     U = ruxsparse(100000, 1000, 5, state);          % the next one
%
%   See also RUX, RUXSTATS, RUXREADMTX, SPARSE.
