"""The arrays are views of the generator's buffers, and every conversion
describes the same network."""
import gc

import numpy as np
import pytest
import rux

networkx = pytest.importorskip("networkx")
scipy_sparse = pytest.importorskip("scipy.sparse")


@pytest.fixture(params=[(2000, 20, 4), (5, 5, 1), (6, 2, 3), (1, 1, 1), (500, 1, 3)],
                ids=lambda shape: "%d-%d-%d" % shape)
def net(request):
    return rux.generate(*request.param, seed=3)


def test_edges_and_worlds_are_read_only_views_of_the_network():
    net = rux.generate(1000, 5, 4, seed=1)
    edges, worlds = net.edges, net.worlds
    assert edges.base is net and worlds.base is net
    assert np.shares_memory(edges, net.edges)  # two reads, one buffer
    assert edges.strides == (8, 4) and edges.shape == (net.number_of_edges(), 2)
    for array in (edges, worlds):
        with pytest.raises(ValueError):
            array[0] = 0
    empty = rux.generate(5, 5, 1)
    assert empty.edges.base is empty and empty.edges.shape == (0, 2) and empty.worlds.base is empty
    saved = edges.copy()
    del net
    gc.collect()
    np.testing.assert_array_equal(edges, saved)  # the view keeps the network alive


def test_conversions_agree(net):
    n, edges = net.number_of_nodes(), net.edges
    dense = net.to_dense()
    assert dense.dtype == np.float64 and dense.shape == (n, n)
    assert set(np.unique(dense)) <= {0.0, 1.0}
    assert np.array_equal(dense, dense.T) and not dense.diagonal().any()
    assert int(dense.sum()) == 2 * len(edges)
    np.testing.assert_array_equal(np.argwhere(np.triu(dense)), edges)

    sparse = net.to_scipy()
    assert isinstance(sparse, scipy_sparse.csr_matrix) and sparse.shape == (n, n)
    assert sparse.has_sorted_indices and sparse.nnz == 2 * len(edges)
    sparse.sum_duplicates()
    assert sparse.nnz == 2 * len(edges)  # no link stored twice
    np.testing.assert_array_equal(sparse.toarray(), dense)

    degrees = net.degrees()
    np.testing.assert_array_equal(degrees, dense.sum(axis=0))

    graph = net.to_networkx()
    assert list(graph.nodes) == list(range(n))  # isolated nodes too
    assert graph.number_of_edges() == len(edges)
    assert dict(graph.nodes(data="world")) == dict(enumerate(net.worlds.tolist()))
    np.testing.assert_array_equal(networkx.to_numpy_array(graph, nodelist=range(n)), dense)

    try:
        import igraph
    except ImportError:
        return
    ig = net.to_igraph()
    assert isinstance(ig, igraph.Graph) and not ig.is_directed() and ig.vcount() == n
    assert ig.get_edgelist() == [tuple(link) for link in edges.tolist()]
    assert ig.vs["world"] == net.worlds.tolist()
    np.testing.assert_array_equal(np.array(ig.get_adjacency().data).reshape(n, n), dense)
    assert repr(net) == "<rux.Network: %d nodes, %d links, %d worlds>" % (
        n, len(edges), net.number_of_worlds())


def test_dtype_argument():
    net = rux.generate(300, 3, 3, seed=2)
    np.testing.assert_array_equal(net.to_dense(dtype="uint8"), net.to_dense())
    assert net.to_dense(dtype=np.uint8).dtype == np.uint8
    assert net.to_scipy(dtype=np.int8).dtype == np.int8
    np.testing.assert_array_equal(net.to_scipy(dtype=bool).toarray(), net.to_dense(dtype=bool))


def test_isolated_nodes_keep_their_world():
    net = rux.generate(5, 5, 1)
    graph = net.to_networkx()
    assert graph.number_of_nodes() == 5 and graph.number_of_edges() == 0
    assert [graph.nodes[i]["world"] for i in range(5)] == [0, 1, 2, 3, 4]
    assert net.edges.shape == (0, 2) and net.to_scipy().nnz == 0


def test_network_cannot_be_made_from_python():
    with pytest.raises(TypeError):
        rux.Network()


def test_networks_pickle():
    import pickle
    net = rux.generate(500, 5, 3, seed=6)
    twin = pickle.loads(pickle.dumps(net))
    np.testing.assert_array_equal(twin.edges, net.edges)
    np.testing.assert_array_equal(twin.worlds, net.worlds)
    assert repr(twin) == repr(net)


def with_last_link(link):
    def change(n, w, edges, worlds):
        edges = edges.copy()
        edges[-1] = link
        return n, w, edges, worlds
    return change


@pytest.mark.parametrize("change", [
    with_last_link([27, 30]),                                   # an end beyond the last node
    with_last_link([28, 28]),                                   # not a pair
    with_last_link([-1, 3]),
    lambda n, w, e, k: (n, w, e[::-1], k),                      # out of order
    lambda n, w, e, k: (n, w, np.vstack([e, e[-1:]]), k),       # a link twice
    lambda n, w, e, k: (n, 2, e, k),                            # a world beyond the count
    lambda n, w, e, k: (n + 1, w, e, k),                        # worlds that do not match the size
], ids=["beyond", "self", "negative", "order", "twice", "world", "size"])
def test_unpickling_checks_the_network(change):
    net = rux.generate(30, 3, 4, seed=6)
    n, w, edges, worlds = change(net.number_of_nodes(), net.number_of_worlds(), net.edges, net.worlds)
    edges = np.ascontiguousarray(edges, dtype=np.int32)
    state = (n, w, len(edges), edges.tobytes(), np.ascontiguousarray(worlds, dtype=np.int32).tobytes())
    with pytest.raises(ValueError):
        rux.Network.__new__(rux.Network).__setstate__(state)
    good = (30, 3, len(net.edges), net.edges.tobytes(), net.worlds.tobytes())
    assert rux.Network.__new__(rux.Network).__setstate__(good) is None
