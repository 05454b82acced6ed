// The module's help texts. A function's text starts with its signature and
// a line "--", the form from which inspect.signature and help() read it
// (methods name their first parameter self).
#pragma once

namespace ruxpy::doc {

// The growth shares 0.28 + 0.11 + 0.04 + 0.57 add up to 1.00, which is why a new world has no
// share of its own. In the example, 5 worlds of 4 nodes start with 5 * 6 = 30 links; the rest come
// from growth. A raw literal ends at the first closing parenthesis followed by a double quote, so
// no text here may contain that pair.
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
your own, and seed= makes a fresh one. ensemble() and Stream.job() give the
streams of many independent jobs.)";

// Python takes the signature from the first line only if it starts with the function's own name
// and is followed by the "--" line and a blank line; it then drops that part from the displayed
// text. Parameters after the bare * are keyword-only. The remainder modulo 2147483646 lies in 0 ..
// 2147483645, exactly the index range that Stream.job accepts. The seeding rule in numbers: nlws=5
// and nplw=4 need netsize of at least 20.
constexpr const char* kGenerate = R"(generate(netsize, nlws, nplw, *, stream=None, seed=None, threads=0, progress=None)
--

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
seed : int, Stream, numpy.random.Generator, numpy.random.SeedSequence or random.Random, optional
    As in NetworkX: an int draws from a fresh stream with that Seed
    (0 .. 2147483646) and rand_state 1; a Stream is used as stream= is.
    The others draw from the fresh stream of one ensemble job
    (Stream.job(i)), i in 0 .. 2147483645 taken from the object:
    SeedSequence.generate_state(1, 'uint64')[0] % 2147483646 (the
    SeedSequence is not changed, so it gives the same network every time),
    Generator.integers(2147483646) and Random.randrange(2147483646) (one draw
    each, which advances the object: the same object state gives the same
    network). Give stream= or seed=, not both.
threads : int, optional
    Worker threads for the generator's long searches: 0 (the default) takes
    the environment variable RUX_THREADS or else the default count (the
    threads of one shared cache, at most 8), 1
    runs sequentially. The network never depends on it.
progress : callable, optional
    progress(done, total) is called on the calling thread with the number
    of nodes so far and netsize, at most about ten times a second while the
    network grows, and once with (netsize, netsize) at the end. An exception
    it raises stops the call and propagates, the stream unchanged. With tqdm:
    bar = tqdm.tqdm(total=netsize); rux.generate(..., progress=lambda done,
    total: bar.update(done - bar.n)); bar.close().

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
    Ctrl-C during the call, also while it waits for a stream that another
    thread's call is using.
None of these, nor an exception from progress, moves the stream. The GIL is released while the network grows;
calls on one stream from several threads run one after another.)";

// There is no "--" line, so this opening line stays in the help as ordinary text. The defaults
// appear again in the text of __init__ and have to change together with it.
constexpr const char* kStream = R"(Stream(seed=10000000, rand_state=1)

A random stream of the generator: the Seed of its Park-Miller step
(0 .. 2147483646) and the state of the 15-bit source that feeds each step
(0 .. 4294967295). The defaults are the state the MATLAB module starts from.

Each call that draws from the stream continues it where the last one ended;
a call that fails leaves it as it was. Calls on one Stream from several
threads run one after another. copy.copy(), copy.deepcopy() and pickle give an
independent stream at the same state. Two streams compare equal when their
states are equal at the time of the comparison; a Stream changes, so it is not
hashable (use s.state as a key).

    >>> s = rux.Stream(seed=42)
    >>> a = s.generate(100, 2, 3)
    >>> s.state
    (..., ...)
    >>> s.state = (42, 1)        # back to the start
    >>> (s.generate(100, 2, 3).edges == a.edges).all()
    True)";

// The slash makes self positional-only, while seed and rand_state may be given by position or by
// name.
constexpr const char* kStreamInit = R"(__init__(self, /, seed=10000000, rand_state=1)
--

A stream at the state (seed, rand_state); ValueError for a Seed above
2147483646 or a rand_state outside 0 .. 4294967295.)";

// An attribute has no call signature, so the text starts directly with its description.
constexpr const char* kStreamState = R"(The state as the pair (seed, rand_state).

Reading waits for a call in progress on this stream; setting checks the pair
(ValueError for a Seed above 2147483646).)";

// Unlike generate(), this takes neither stream= nor seed=, because the stream it is called on
// supplies the draws.
constexpr const char* kStreamGenerate = R"(generate(self, /, netsize, nlws, nplw, *, threads=0, progress=None)
--

Grow one network from this stream: rux.generate(netsize, nlws, nplw,
stream=self, threads=threads, progress=progress). See rux.generate.)";

// The signature has no self because job is called on the class, as the examples show. For index 1
// the product is 2 * 1327217885 = 2654435770, and less 2147483647 that leaves 506952123. The map
// is one to one because the modulus is prime and index + 1 runs over 1 .. 2147483646, so no index
// gives Seed 0. The product passes 32 bits already at index 3 and needs 64-bit arithmetic.
constexpr const char* kStreamJob = R"(job(index)
--

The stream of job index (0 .. 2147483645) of an ensemble: Seed
(index + 1) * 1327217885 % 2147483647 and rand_state 1, the state that the
command-line tool's ensemble recipe gives job index. The map is one to one,
so no two jobs share a state, and with one rand_state for all no job's stream
runs into another's within 2^32 draws (about 50 networks of 10^5 nodes each).

    >>> rux.Stream.job(0)
    rux.Stream(seed=1327217885, rand_state=1)
    >>> rux.Stream.job(1).state
    (506952123, 1))";

// An ordinary literal, unlike the raw ones above, so its line breaks have to be spelled \n.
constexpr const char* kStreamRepr = "__repr__(self, /)\n--\n\nrux.Stream(seed=..., rand_state=...).";
// Equality compares momentary states, so two equal streams stop being equal once only one of them
// draws.
constexpr const char* kStreamEq = "__eq__(self, other, /)\n--\n\nTrue when the two streams are at the same state now.";
constexpr const char* kReduce = "__reduce__(self, /)\n--\n\nFor pickle and copy: the class and its arguments.";
// Without the "--" line Python reads no signature here, and the first line remains visible in the
// help.
constexpr const char* kStreamSetstate = R"(__setstate__(state)

Sets up a stream made by __new__ from the pair (seed, rand_state), as pickles
of older versions do; TypeError for a stream that is already set up.)";

// The pair is the whole state: handing it back to set_state makes the following calls repeat the
// same networks.
constexpr const char* kGetState = R"(get_state()
--

The module-level stream's state as the pair (seed, rand_state).)";

// The argument is one pair, not two numbers, so the result of get_state() can be passed as it is.
constexpr const char* kSetState = R"(set_state(state)
--

Set the module-level stream to the pair (seed, rand_state); set_state(LOAD_STATE)
starts it again as on import. ValueError for a state a stream cannot start from.)";

// List position and job number differ by first: with first=10 and count=3 the jobs are 10, 11 and
// 12, and nets[1] is job 11. The whole range has to stay within the indices of Stream.job. Here
// threads defaults to 1, not 0 as in generate(), and it applies to each process: 4 processes with
// threads=2 can use 8 worker threads.
constexpr const char* kEnsemble = R"(ensemble(count, netsize, nlws, nplw, *, first=0, processes=None, threads=1)
--

The networks of count independent jobs, first .. first + count - 1, each
grown from its own stream Stream.job(i): the same networks as the command-line
tool's ensemble recipe gives those jobs, and the same whichever process makes
them. processes worker processes (multiprocessing.Pool; None: one per job up
to os.cpu_count()) make them, each call with threads= worker threads; with
processes=1 they are made one after another in this process. Returns a list of
count Networks, job first first. The module-level stream does not move.

Under the spawn and forkserver start methods call it from the
`if __name__ == "__main__":` part of a script, as with any Pool.

    >>> nets = rux.ensemble(3, 100, 2, 3, processes=1)
    >>> len(set(nets))
    3
    >>> nets[1] == rux.Stream.job(1).generate(100, 2, 3)
    True)";

// The ordering promised here is also what makes comparison simple: the same set of links has just
// one stored form.
constexpr const char* kNetwork = R"(Network(edges, worlds)

A network grown by rux.generate.

Nodes are 0 .. netsize - 1; links are undirected and listed once each, as
(low, high) with low < high, sorted by low, then high, exactly as the
command-line tool prints them. Networks are immutable: the arrays are
read-only views of the generator's own buffers. They pickle, so they pass
between processes (multiprocessing, concurrent.futures).

Two networks compare equal when they have the same nodes, links and worlds;
equal networks hash equal, so networks can be set members and dict keys (the
hash reads every link: it takes time in proportion to the network's size).)";

// Links (3, 1) and (1, 3) are the same link, stored as (1, 3), so giving both counts as a repeat
// and raises ValueError. Worlds [0, 0, 1] are accepted, but [0, 0, 2] are not, since world 1 would
// have no node.
constexpr const char* kNetworkInit = R"(__init__(self, /, edges, worlds)
--

The network of the links edges, an (L, 2) array of integers (or anything
numpy.asarray makes one of; [] for none), and worlds, the (N,) array of
every node's world. Links may come in any order and either orientation and
are stored as (low, high), sorted. ValueError unless every link joins two
different nodes of 0 .. N-1, no link comes twice, N >= 1, and the worlds are
0 .. K-1 with at least one node each; TypeError for arrays that are not
integers.

    >>> net = rux.generate(30, 2, 3, seed=1)
    >>> rux.Network(net.edges, net.worlds) == net
    True)";

constexpr const char* kNetworkRepr = "__repr__(self, /)\n--\n\n<rux.Network: N nodes, L links, K worlds>.";
// Worlds count too: two networks with identical links but different world numbers are unequal.
constexpr const char* kNetworkEq =
    "__eq__(self, other, /)\n--\n\nTrue when the two networks have the same nodes, links and worlds.";
// The hash covers the same three things as equality, which sets and dict keys depend on.
constexpr const char* kNetworkHash = "__hash__(self, /)\n--\n\nA hash of the nodes, links and worlds.";
// Refusing a network that is already set up keeps its hash constant while it sits in a set or
// dict.
constexpr const char* kNetworkSetstate = R"(__setstate__(state)

Sets up a network made by __new__ from the state that pickles of older
versions hold; ValueError or TypeError for a state that describes no network,
TypeError for a network that is already set up (networks never change).)";

// Assigning to an element raises an error in NumPy; a caller who wants to change values has to
// copy the array first.
constexpr const char* kEdges = R"((L, 2) int32 array of the links, row (i, j) with i < j, sorted by i, then j.

A read-only view of the generator's link buffer, not a copy: its base is the
Network, which it keeps alive (also when there are no links).)";

// With nlws=5 and nplw=4, seeded world 2 holds nodes 8 .. 11, and the first world added during
// growth is number 5.
constexpr const char* kWorlds = R"((N,) int32 array: the local world of every node (read-only view).

Seeded world w holds nodes w*nplw .. (w+1)*nplw - 1; worlds added during
growth are numbered on from nlws.)";

// Every link adds one at both of its ends, so the array sums to twice number_of_edges().
constexpr const char* kDegrees = R"(degrees(self, /)
--

(N,) int32 array: the number of links at every node.)";

constexpr const char* kNumberOfNodes = "number_of_nodes(self, /)\n--\n\nNetSize, isolated nodes included.";
// Each link counts once here, whereas the matrix from to_scipy() stores two entries for it.
constexpr const char* kNumberOfEdges = "number_of_edges(self, /)\n--\n\nThe number of links.";
constexpr const char* kNumberOfWorlds =
    "number_of_worlds(self, /)\n--\n\nThe number of local worlds: NLWs plus those the new-world event added.";
// Python also uses len() for truth; with at least one node, a network is true even when it has no
// links.
constexpr const char* kLen = "__len__(self, /)\n--\n\nThe number of nodes, as len() of a networkx.Graph.";

// The matrix stores 2 * L entries for L links, so its memory grows with the links and not with N *
// N.
constexpr const char* kToScipy = R"(to_scipy(self, /, dtype='float64')
--

The adjacency matrix as a scipy.sparse.csr_matrix of shape (N, N): symmetric,
a 1 for every link in both directions, zero diagonal, sorted indices. The
same matrix as to_dense() and as MATLAB's sparse(rux(...)).)";

// The size is quadratic: 10^4 nodes take 10^8 cells, so 800 MB as float64 but 100 MB as uint8, and
// 10^5 nodes take a hundred times as much.
constexpr const char* kToDense = R"(to_dense(self, /, dtype='float64')
--

The N x N NumPy matrix that MATLAB's A = rux(NetSize, NLWs, NpLW) returns:
1.0 for every link in both directions, 0.0 elsewhere, zero diagonal. It takes
N*N*8 bytes (800 MB at 10^4 nodes); MemoryError when that cannot be had. A
smaller dtype (e.g. 'uint8') takes less.)";

// Nodes are keyed by their number, so the world of node 7 is graph.nodes[7]["world"].
constexpr const char* kToNetworkx = R"(to_networkx(self, /)
--

A networkx.Graph with every node 0 .. N-1, isolated ones included, each with
the node attribute "world", and every link.)";

// Because edge k matches row k, per-edge results from igraph can be set beside .edges without a
// lookup.
constexpr const char* kToIgraph = R"(to_igraph(self, /)
--

An igraph.Graph with every vertex 0 .. N-1, isolated ones included, each with
the vertex attribute "world", and every link, edge k being row k of .edges.)";

}  // namespace ruxpy::doc
