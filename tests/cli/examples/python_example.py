import networkx as nx
import scipy.io

G = nx.read_graphml("net.graphml", node_type=int)
print(G.number_of_nodes(), "nodes,", G.number_of_edges(), "links, clustering", round(nx.transitivity(G), 6))
print("node 0 is in world", G.nodes[0]["world"])
A = scipy.io.mmread("net.mtx").tocsr()  # symmetric sparse matrix of ones
print(A.shape, A.nnz // 2, "links")
