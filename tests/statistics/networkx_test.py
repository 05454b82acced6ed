#!/usr/bin/env python3
"""Every figure of the statistics, from every front end, against NetworkX and
igraph on a table of network shapes.

For each shape and stream state the command-line tool writes the network as
GraphML (read by NetworkX and igraph) and its --stats-format json line; the
Python module and the Octave functions ruxsparse and ruxstats make the same
network from the same state. Integer figures must be equal, real ones within
1e-9, and undefined ones NaN (null in JSON) in every front end.

usage: networkx_test.py RUX_CLI PYTHON_MODULE_DIR|- OCTAVE_CLI|- MEX_DIR|-
"""
import json
import math
import subprocess
import sys
import warnings

try:
    import networkx as nx
    import igraph as ig
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

rux_cli, python_dir, octave_cli, mex_dir = sys.argv[1:5]

# (NetSize, NLWs, NpLW, Seed, RandState): the figures quoted for researchers'
# shapes (2000 20 4; 1000 300 3 with several components), one world, many
# worlds of two, seeds only (complete graphs: undefined assortativity), a
# network without links (undefined modularity too), and a larger one.
SHAPES = [
    (2000, 20, 4, 10000000, 1),
    (1000, 300, 3, 10000000, 1),
    (600, 1, 5, 2024, 77),
    (400, 150, 2, 99, 5),
    (12, 4, 3, 10000000, 1),
    (3, 3, 1, 10000000, 1),
    (20000, 500, 5, 31337, 4),
]
TOLERANCE = 1e-9
failures = []


def check(where, name, actual, expected):
    if isinstance(expected, float) and math.isnan(expected):
        ok = actual is None or (isinstance(actual, float) and math.isnan(actual))
    elif isinstance(expected, float):
        ok = actual is not None and abs(actual - expected) <= TOLERANCE
    elif isinstance(expected, list):
        ok = [int(x) for x in actual] == expected
    else:
        ok = actual == expected
    if not ok:
        failures.append(f"{where}: {name} is {actual!r}, the reference says {expected!r}")


def reference(graph_text):
    """The figures by NetworkX, cross-checked with igraph where it has them."""
    G = nx.parse_graphml(graph_text, node_type=int)
    n, m = G.number_of_nodes(), G.number_of_edges()
    world_of = [G.nodes[v]["world"] for v in range(n)]
    worlds = max(world_of) + 1
    members = [[v for v in range(n) if world_of[v] == w] for w in range(worlds)]
    degrees = [d for _, d in G.degree()]
    components = [len(c) for c in nx.connected_components(G)]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        assortativity = nx.degree_assortativity_coefficient(G) if m else math.nan
    modularity = nx.community.modularity(G, [set(c) for c in members if c]) if m else math.nan
    figures = {
        "nodes": n, "links": m, "worlds": worlds,
        "mean_degree": 2 * m / n, "min_degree": min(degrees), "max_degree": max(degrees),
        "degree_counts": nx.degree_histogram(G), "isolated_nodes": nx.number_of_isolates(G),
        "components": len(components), "giant_component_nodes": max(components),
        "triangles": sum(nx.triangles(G).values()) // 3,
        "connected_triples": sum(d * (d - 1) // 2 for d in degrees),
        "global_clustering": nx.transitivity(G), "average_clustering": nx.average_clustering(G),
        "degree_assortativity": float(assortativity),
        "world_nodes": [len(c) for c in members],
        "world_internal_links": [G.subgraph(c).number_of_edges() for c in members],
        "inter_world_links": sum(1 for a, b in G.edges() if world_of[a] != world_of[b]),
        "world_modularity": modularity,
    }
    # igraph on the same links.
    H = ig.Graph(n=n, edges=list(G.edges()))
    other = {
        "global_clustering": H.transitivity_undirected() if figures["connected_triples"] else 0.0,
        "average_clustering": H.transitivity_avglocal_undirected(mode="zero"),
        "components": len(H.connected_components()),
        "giant_component_nodes": max(H.connected_components().sizes()),
    }
    if m:
        other["world_modularity"] = H.modularity(world_of)
        if not math.isnan(figures["degree_assortativity"]):
            other["degree_assortativity"] = H.assortativity_degree(directed=False)
    for name, value in other.items():
        check("igraph against NetworkX", name, value, figures[name])
    return figures


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


references, json_lines = [], []
for shape in SHAPES:
    N, L, P, seed, rand_state = shape
    args = [rux_cli, str(N), str(L), str(P), "--seed", str(seed), "--rand-state", str(rand_state)]
    references.append(reference(run(args + ["--format", "graphml"])))
    json_lines.append(json.loads(run(args + ["--stats-format", "json"])))

fronts = {"rux --stats-format json": json_lines}

if python_dir != "-":
    sys.path.insert(0, python_dir)
    import rux
    stats = [rux.generate(N, L, P, stream=rux.Stream(seed, rand_state)).stats()
             for N, L, P, seed, rand_state in SHAPES]
    fronts["Python Network.stats()"] = [
        {k: (v.tolist() if hasattr(v, "tolist") else v) for k, v in s.items()} for s in stats]

if octave_cli != "-":
    calls = "".join(
        f"[S, ~, w] = ruxsparse({N}, {L}, {P}, [{seed} {rand_state}]); disp(jsonencode(ruxstats(S, w)));"
        for N, L, P, seed, rand_state in SHAPES)
    out = run([octave_cli, "--norc", "--no-history", "--quiet", "--eval", f"addpath('{mex_dir}'); {calls}"])
    octave = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    # jsonencode writes a one-element column as a plain number.
    for result, expected in zip(octave, references):
        for name, value in expected.items():
            if isinstance(value, list) and not isinstance(result.get(name, []), list):
                result[name] = [result[name]]
    fronts["Octave ruxstats(S, worlds)"] = octave

for front, results in fronts.items():
    if len(results) != len(SHAPES):
        failures.append(f"{front}: {len(results)} results for {len(SHAPES)} shapes")
        continue
    for shape, expected, actual in zip(SHAPES, references, results):
        where = f"{front}, rux {' '.join(map(str, shape[:3]))} --seed {shape[3]} --rand-state {shape[4]}"
        missing = set(expected) - set(actual)
        if missing:
            failures.append(f"{where}: no {sorted(missing)}")
        for name, value in expected.items():
            if name in actual:
                check(where, name, actual[name], value)

# The table must reach the cases it is there for.
assert any(r["components"] > 1 for r in references), "no shape with several components"
assert any(math.isnan(r["degree_assortativity"]) for r in references), "no shape with undefined assortativity"
assert any(math.isnan(r["world_modularity"]) for r in references), "no shape without links"

for failure in failures:
    print(failure)
print(f"{len(SHAPES)} shapes, front ends: {', '.join(fronts)}; {len(failures)} differences")
sys.exit(1 if failures else 0)
