"""The files of --format mtx and --format graphml as SciPy and NetworkX read
them, and the --stats figures against NetworkX's own counts."""
import math
import os
import subprocess
import sys
import tempfile
import unittest

import networkx as nx
import scipy.io

RUX = sys.argv.pop(1)

NETWORKS = [
    (6, 2, 3, []),
    (3, 3, 1, []),
    (12, 2, 3, ["--seed", "0", "--rand-state", "20057"]),
    (300, 1, 3, []),
    (2000, 20, 4, []),
    (3000, 100, 2, ["--seed", "12345"]),
]


def rux(*args):
    return subprocess.run([RUX, *map(str, args)], check=True, capture_output=True, text=True).stdout


def edge_set(text):
    return {tuple(map(int, line.split())) for line in text.splitlines() if not line.startswith("#")}


def stats_figures(text):
    figures = {}
    for line in text.splitlines():
        name, sep, value = line.partition(":")
        if sep and value.strip() and not line.startswith("#"):
            figures[name] = value.split()[0]
    rows = text.split("  degree          nodes  fraction\n", 1)[1].splitlines()
    figures["bins"] = [(row.split()[0], int(row.split()[1])) for row in rows]
    figures["text"] = text
    return figures


def log_bins(degrees):
    """[0] when isolated nodes exist, then [2^b, 2^(b+1)-1] from the bin of the
    smallest positive degree to that of the largest."""
    rows = []
    if degrees.count(0):
        rows.append(("0", degrees.count(0)))
    positive = [d for d in degrees if d > 0]
    if positive:
        for b in range(int(math.log2(min(positive))), int(math.log2(max(positive))) + 1):
            low, high = 2**b, 2 ** (b + 1) - 1
            label = str(low) if low == high else f"{low}-{high}"
            rows.append((label, sum(low <= d <= high for d in positive)))
    return rows


class Formats(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def generate(self, n, nlws, nplw, extra):
        base = os.path.join(self.dir.name, f"{n}-{nlws}-{nplw}")
        edges = edge_set(rux(n, nlws, nplw, *extra))
        rux(n, nlws, nplw, *extra, "--format", "mtx", "--output", base + ".mtx")
        rux(n, nlws, nplw, *extra, "--format", "graphml", "--output", base + ".graphml")
        stats = stats_figures(rux(n, nlws, nplw, *extra, "--stats"))
        return edges, base + ".mtx", base + ".graphml", stats

    def test_matrix_market_and_graphml_carry_the_network(self):
        for n, nlws, nplw, extra in NETWORKS:
            with self.subTest(args=(n, nlws, nplw, *extra)):
                edges, mtx, graphml, _ = self.generate(n, nlws, nplw, extra)
                a = scipy.io.mmread(mtx).tocoo()
                self.assertEqual(a.shape, (n, n))
                self.assertEqual(a.nnz, 2 * len(edges))  # mmread expands the symmetric half
                self.assertTrue((a.data == 1).all())
                self.assertEqual({(int(i), int(j)) for i, j in zip(a.row, a.col) if i < j}, edges)
                self.assertEqual(abs(a - a.T).sum(), 0)
                self.assertEqual(a.diagonal().sum(), 0)

                g = nx.read_graphml(graphml, node_type=int)
                self.assertFalse(g.is_directed())
                self.assertEqual(sorted(g.nodes), list(range(n)))
                self.assertEqual({tuple(sorted(e)) for e in g.edges}, edges)
                worlds = nx.get_node_attributes(g, "world")
                self.assertEqual(len(worlds), n)
                self.assertTrue(all(isinstance(w, int) for w in worlds.values()))
                self.assertTrue(all(worlds[v] == v // nplw for v in range(nlws * nplw)))

    def test_stats_agree_with_networkx(self):
        for n, nlws, nplw, extra in NETWORKS:
            with self.subTest(args=(n, nlws, nplw, *extra)):
                _, _, graphml, stats = self.generate(n, nlws, nplw, extra)
                g = nx.read_graphml(graphml, node_type=int)
                world = nx.get_node_attributes(g, "world")
                degrees = [d for _, d in g.degree()]
                triangles = sum(nx.triangles(g).values()) // 3
                self.assertEqual(int(stats["nodes"]), g.number_of_nodes())
                self.assertEqual(int(stats["links"]), g.number_of_edges())
                self.assertEqual(int(stats["worlds"]), len(set(world.values())))
                self.assertAlmostEqual(float(stats["mean degree"]), sum(degrees) / n, places=3)
                self.assertEqual(int(stats["max degree"]), max(degrees))
                self.assertEqual(int(stats["min degree"]), min(degrees))
                self.assertEqual(int(stats["isolated nodes"]), nx.number_of_isolates(g))
                self.assertEqual(int(stats["inter-world links"]), sum(world[u] != world[v] for u, v in g.edges))
                self.assertAlmostEqual(float(stats["clustering"]), nx.transitivity(g), places=6)
                self.assertEqual(stats["bins"], log_bins(degrees))
                triples = sum(d * (d - 1) // 2 for d in degrees)
                self.assertIn(f"(3 x {triangles} triangles / {triples} connected triples)", stats["text"])


if __name__ == "__main__":
    unittest.main(verbosity=1)
