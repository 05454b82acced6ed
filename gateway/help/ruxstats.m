%RUXSTATS  Statistics of a network and of its local worlds.
%   st = RUXSTATS(S, worlds) returns a struct of figures of the network S,
%   the NetSize x NetSize adjacency matrix that rux or ruxsparse returns
%   (sparse or full, real double, symmetric, 0 and 1 only, zero diagonal),
%   whose nodes lie in the worlds given by worlds, a vector of NetSize whole
%   numbers 1, 2, ... (the third output of ruxsparse):
%
%     [S, state, worlds] = ruxsparse(2000, 20, 4);
%     st = ruxstats(S, worlds);
%     st.world_modularity
%
%   The figures are those of the command-line tool's --stats (the fields are
%   the keys of "rux ... --stats-format json") and of Python's
%   Network.stats(), computed by the same library. Every field is a double:
%     nodes, links, worlds
%     mean_degree, min_degree, max_degree, isolated_nodes
%     degree_counts          column: degree_counts(d+1) nodes have degree d
%     components             connected components, isolated nodes included
%     giant_component_nodes  nodes of the largest component
%     triangles, connected_triples
%     global_clustering      3 x triangles / connected triples
%     average_clustering     mean local clustering, 0 for degrees below 2
%     degree_assortativity   degree correlation across links
%     world_nodes            column: members of each world
%     world_internal_links   column: links inside each world
%     inter_world_links      links between different worlds
%     world_modularity       modularity of the partition into worlds
%   Undefined figures are NaN: the assortativity when every link joins nodes
%   of the same degrees, assortativity and modularity without links.
%
%   Stopping. Ctrl-C stops a long count with the error rux:interrupted.
%
%   Errors, by identifier (err.identifier in a catch block):
%     rux:usage        not two inputs, or more than one output
%     rux:badArgument  an S or a worlds that breaks the rules above
%     rux:outOfMemory  the count does not fit in the memory available
%     rux:interrupted  stopped with Ctrl-C
%
%   See also RUXSPARSE, RUX.
