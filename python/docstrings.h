// The module's help texts.
#pragma once

namespace ruxpy::doc {

constexpr const char* kModule = R"(Random networks grown by the evolving multi-local-world model.

The network starts as NLWs local worlds, each a complete graph on NpLW nodes,
and grows until it holds NetSize nodes. Every growth iteration draws a number
and runs the events whose share it falls in: a new world of NpLW nodes (only
on a draw of exactly 0.0), a new node linked to two members of one world by
degree (0.28), two new links inside one world (0.11), two links removed inside
one world, chosen against degree (0.04), and two links between different
worlds (0.57). A last pass links every node left without links to another
member of its world.

All randomness comes from one stream, so a network is fixed by its arguments
and the state of the stream it is drawn from; the same generator library backs
the MATLAB/Octave module and the command-line tool, and all give the same
networks link for link.

    >>> import rux
    >>> net = rux.generate(1000, 5, 4)
    >>> net
    <rux.Network: 1000 nodes, 8356 links, 5 worlds>

generate() continues the module-level stream, which starts from LOAD_STATE on
import, as successive calls do in one MATLAB session; Stream holds a stream of
your own, and seed= makes a fresh one.)";

constexpr const char* kGenerate = R"(generate(netsize, nlws, nplw, *, stream=None, seed=None, threads=0)

Grow one network by the evolving multi-local-world model.

Parameters
----------
netsize : int
    NetSize, the number of nodes of the finished network.
nlws : int
    NLWs, the number of local worlds seeded at the start (at least 1).
nplw : int
    NpLW, the number of nodes of each seeded world (at least 1), and of every
    world that a new-world event adds. The seeded worlds are complete graphs:
    world w holds nodes w*nplw .. (w+1)*nplw - 1.
    The arguments must satisfy nlws*nplw <= netsize, and nplw >= 2 when
    netsize > nlws*nplw (a network that has to grow needs seeded links).
stream : Stream, optional
    Draw from this stream and leave it where the call ended.
seed : int or Stream, optional
    As in NetworkX: an int draws from a fresh stream with that Seed
    (0 .. 2147483646) and rand_state 1; a Stream is used as stream= is.
    Give stream= or seed=, not both.
threads : int, optional
    Worker threads for the generator's long searches: 0 (the default) takes
    the environment variable RUX_THREADS or else every hardware thread, 1
    runs sequentially. The network never depends on it.

Without stream= or seed=, the call continues the module-level stream, which
starts from LOAD_STATE when the module is imported: the k-th call of a
session returns the k-th network of `rux NETSIZE NLWS NPLW --count k` and of
k successive MATLAB calls rux(NetSize, NLWs, NpLW).

Returns
-------
Network
    Its links (.edges), the world of every node (.worlds) and conversions to
    SciPy, NetworkX and a dense matrix.

Raises
------
ValueError
    Bad arguments (the message names the argument and the broken rule).
MemoryError
    The network does not fit in memory.
KeyboardInterrupt
    Ctrl-C during the call.
None of these moves the stream. The GIL is released while the network grows;
calls on one stream from several threads run one after another.)";

constexpr const char* kStream = R"(Stream(seed=10000000, rand_state=1)

A random stream of the generator: the Seed of its Park-Miller step
(0 .. 2147483646) and the state of the 15-bit source that feeds each step
(0 .. 4294967295). The defaults are the state the MATLAB module starts from.

Each call that draws from the stream continues it where the last one ended;
a call that fails leaves it as it was. Calls on one Stream from several
threads run one after another. copy.copy(), copy.deepcopy() and pickle give an
independent stream at the same state.

    >>> s = rux.Stream(seed=42)
    >>> a = s.generate(100, 2, 3)
    >>> s.state
    (..., ...)
    >>> s.state = (42, 1)        # back to the start
    >>> (s.generate(100, 2, 3).edges == a.edges).all()
    True)";

constexpr const char* kStreamInit = R"(Stream(seed=10000000, rand_state=1)

A stream at the state (seed, rand_state); ValueError for a Seed above
2147483646 or a rand_state outside 0 .. 4294967295.)";

constexpr const char* kStreamState = R"(The state as the pair (seed, rand_state).

Reading waits for a call in progress on this stream; setting checks the pair
(ValueError for a Seed above 2147483646).)";

constexpr const char* kStreamGenerate = R"(generate(netsize, nlws, nplw, *, threads=0)

Grow one network from this stream: rux.generate(netsize, nlws, nplw,
stream=self, threads=threads). See rux.generate.)";

constexpr const char* kGetState = R"(get_state()

The module-level stream's state as the pair (seed, rand_state).)";

constexpr const char* kSetState = R"(set_state(state)

Set the module-level stream to the pair (seed, rand_state); set_state(LOAD_STATE)
starts it again as on import. ValueError for a state a stream cannot start from.)";

constexpr const char* kNetwork = R"(A network grown by rux.generate.

Nodes are 0 .. netsize - 1; links are undirected and listed once each, as
(low, high) with low < high, sorted by low, then high, exactly as the
command-line tool prints them. Networks are immutable: the arrays are
read-only views of the generator's own buffers. They pickle, so they pass
between processes (multiprocessing, concurrent.futures).)";

constexpr const char* kEdges = R"((L, 2) int32 array of the links, row (i, j) with i < j, sorted by i, then j.

A read-only view of the generator's link buffer, not a copy: its base is the
Network, which it keeps alive.)";

constexpr const char* kWorlds = R"((N,) int32 array: the local world of every node (read-only view).

Seeded world w holds nodes w*nplw .. (w+1)*nplw - 1; worlds added during
growth are numbered on from nlws.)";

constexpr const char* kDegrees = R"(degrees()

(N,) int32 array: the number of links at every node.)";

constexpr const char* kNumberOfNodes = "number_of_nodes()\n\nNetSize, isolated nodes included.";
constexpr const char* kNumberOfEdges = "number_of_edges()\n\nThe number of links.";
constexpr const char* kNumberOfWorlds =
    "number_of_worlds()\n\nThe number of local worlds: NLWs plus those the new-world event added.";
constexpr const char* kLen = "len(network)\n\nThe number of nodes, as len() of a networkx.Graph.";

constexpr const char* kToScipy = R"(to_scipy(dtype='float64')

The adjacency matrix as a scipy.sparse.csr_matrix of shape (N, N): symmetric,
a 1 for every link in both directions, zero diagonal, sorted indices. The
same matrix as to_dense() and as MATLAB's sparse(rux(...)).)";

constexpr const char* kToDense = R"(to_dense(dtype='float64')

The N x N NumPy matrix that MATLAB's A = rux(NetSize, NLWs, NpLW) returns:
1.0 for every link in both directions, 0.0 elsewhere, zero diagonal. It takes
N*N*8 bytes (800 MB at 10^4 nodes); MemoryError when that cannot be had. A
smaller dtype (e.g. 'uint8') takes less.)";

constexpr const char* kToNetworkx = R"(to_networkx()

A networkx.Graph with every node 0 .. N-1, isolated ones included, each with
the node attribute "world", and every link.)";

constexpr const char* kToIgraph = R"(to_igraph()

An igraph.Graph with every vertex 0 .. N-1, isolated ones included, each with
the vertex attribute "world", and every link, edge k being row k of .edges.)";

}  // namespace ruxpy::doc
