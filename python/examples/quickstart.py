import networkx as nx
import rux

net = rux.generate(2000, 20, 4)  # NetSize, NLWs, NpLW: the first network of a session
degrees = net.degrees()
print(net, "- mean degree", degrees.mean(), "max degree", degrees.max())
G = net.to_networkx()  # every node, with its local world as the attribute "world"
print("clustering", round(nx.transitivity(G), 6), "- node 0 is in world", G.nodes[0]["world"])
