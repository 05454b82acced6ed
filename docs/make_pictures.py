#!/usr/bin/env python3
"""Draws the README's pictures from networks that the command-line tool makes.

    docs/make_pictures.py [--rux build/rux] [--out docs/images]

writes three PNG files into the output folder:

- degree_distribution.png: the degree distribution of a few shapes, log-binned,
  on log-log axes;
- network_drawing.png: a small network drawn with a force layout, each node
  coloured by its local world;
- adjacency.png: the adjacency pattern of a dense result, nodes in creation
  order and grouped by world.

Every network is the first of the tool's stream or of a stated stream state,
so the pictures come out the same on every run. Needs Debian's
python3-matplotlib, python3-numpy and python3-networkx.
"""

import argparse
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import networkx as nx  # noqa: E402
import numpy as np  # noqa: E402

# Shapes of the degree picture: (NetSize, NLWs, NpLW).
DEGREE_SHAPES = [(100000, 10, 5), (100000, 1000, 5), (100000, 10000, 3), (30000, 1, 5)]
DRAWN_SHAPE = (300, 6, 4)
DENSE_SHAPE = (600, 6, 5)
GRAPHML = "{http://graphml.graphdrawing.org/xmlns}"


def run_rux(rux, shape, *options):
    """The tool's output for one network of shape, as text."""
    command = [rux, *map(str, shape), "--threads", "1", *options]
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def links_of(rux, shape):
    """The links of the first network of shape as an (L, 2) array."""
    text = run_rux(rux, shape, "--format", "plain")
    return np.array(text.split(), dtype=np.int64).reshape(-1, 2)


def network_with_worlds(rux, shape):
    """The links and the world of every node, read from the tool's GraphML."""
    root = ElementTree.fromstring(run_rux(rux, shape, "--format", "graphml"))
    graph = root.find(GRAPHML + "graph")
    worlds = np.array([int(node.find(GRAPHML + "data").text) for node in graph.iter(GRAPHML + "node")])
    links = np.array([(int(e.get("source")), int(e.get("target"))) for e in graph.iter(GRAPHML + "edge")])
    return links, worlds


def degree_distribution(rux, path):
    figure, axes = plt.subplots(figsize=(7, 5))
    for shape in DEGREE_SHAPES:
        links = links_of(rux, shape)
        degree = np.bincount(links.ravel(), minlength=shape[0])
        # Bins 1, 2-3, 4-7, ...: the share of nodes per unit of degree in each.
        edges = 2 ** np.arange(0, int(np.log2(degree.max())) + 2)
        counts, _ = np.histogram(degree, bins=edges)
        density = counts / (shape[0] * np.diff(edges))
        middle = np.sqrt(edges[:-1] * (edges[1:] - 1).clip(min=1))
        kept = counts > 0
        axes.loglog(middle[kept], density[kept], "o-", label="%d; %d, %d" % shape)
    k = np.array([4.0, 2000.0])
    axes.loglog(k, 0.8 * k**-2.0, "k--", linewidth=1, label="$k^{-2}$")
    axes.set_xlabel("degree k")
    axes.set_ylabel("share of nodes per unit of degree")
    axes.set_title("Degree distribution (log-binned)")
    axes.legend(title="NetSize; NLWs, NpLW")
    axes.grid(True, which="major", alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def network_drawing(rux, path):
    links, worlds = network_with_worlds(rux, DRAWN_SHAPE)
    graph = nx.Graph()
    graph.add_nodes_from(range(len(worlds)))
    graph.add_edges_from(map(tuple, links))
    layout = nx.spring_layout(graph, seed=7, iterations=200)
    degree = np.array([graph.degree(node) for node in graph.nodes])
    figure, axes = plt.subplots(figsize=(7, 7))
    nx.draw_networkx_edges(graph, layout, ax=axes, width=0.3, alpha=0.25)
    nx.draw_networkx_nodes(graph, layout, ax=axes, node_size=8 + 2 * degree, node_color=worlds,
                           cmap=plt.get_cmap("tab10"), vmin=0, vmax=9, linewidths=0)
    axes.set_title("rux(%d, %d, %d): %d links, nodes coloured by world, sized by degree"
                   % (*DRAWN_SHAPE, len(links)))
    axes.set_axis_off()
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def adjacency(rux, path):
    links, worlds = network_with_worlds(rux, DENSE_SHAPE)
    n = len(worlds)
    matrix = np.zeros((n, n), dtype=bool)
    matrix[links[:, 0], links[:, 1]] = matrix[links[:, 1], links[:, 0]] = True
    by_world = np.argsort(worlds, kind="stable")
    figure, (left, right) = plt.subplots(1, 2, figsize=(11, 5.6))
    left.spy(matrix, markersize=0.6, color="black")
    left.set_title("A = rux(%d, %d, %d): nodes in creation order" % DENSE_SHAPE)
    right.spy(matrix[np.ix_(by_world, by_world)], markersize=0.6, color="black")
    right.set_title("the same A, nodes grouped by world")
    for axes in (left, right):
        axes.tick_params(labelsize=8)
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rux", default=os.path.join(here, "..", "build", "rux"), help="the command-line tool")
    parser.add_argument("--out", default=os.path.join(here, "images"), help="folder for the PNG files")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    plt.rcParams["svg.hashsalt"] = "rux"
    for name, draw in (("degree_distribution", degree_distribution), ("network_drawing", network_drawing),
                       ("adjacency", adjacency)):
        path = os.path.join(args.out, name + ".png")
        draw(args.rux, path)
        print(path)


if __name__ == "__main__":
    main(sys.argv[1:])
