function test_stats(cli)
  % st = ruxstats(S, worlds): the figures of the command-line tool's
  % --stats-format json for the same network, from a sparse or a full S and
  % worlds as a column or a row; every rejected input names its rule. The
  % figures themselves are checked against NetworkX in networkx_test.py.
  [~, after] = cli_networks(cli, '700 30 4 --seed 5 --rand-state 6');
  [status, out] = system(sprintf('"%s" 700 30 4 --seed 5 --rand-state 6 --stats-format json 2>/dev/null', cli));
  assert(status == 0, 'command-line tool failed');
  expected = jsondecode(out);
  [S, ~, worlds] = ruxsparse(700, 30, 4, [5 6]);
  st = ruxstats(S, worlds);
  names = fieldnames(st);
  tool = setdiff(fieldnames(expected), {'network', 'count', 'seed', 'rand_state'});
  assert(isempty(setxor(names, tool)), 'fields differ from the tool''s JSON keys: %s', strjoin(setxor(names, tool).', ', '));
  for k = 1:numel(names)
    value = st.(names{k});
    assert(isa(value, 'double') && iscolumn(value), '%s is not a double column', names{k});
    assert(isequal(value, expected.(names{k})(:)), '%s: %s, the tool says %s', names{k}, mat2str(value), ...
           mat2str(expected.(names{k})));
  end
  assert(isequal(ruxstats(full(S), worlds.'), st), 'a full S with worlds as a row gives other figures');
  % A network without links: the undefined figures are NaN.
  none = ruxstats(sparse(3, 3), [1 2 2]);
  assert(isnan(none.degree_assortativity) && isnan(none.world_modularity), 'undefined figures are not NaN');
  assert(isequal(none.world_nodes, [1; 2]) && none.components == 3, 'figures of three isolated nodes');

  A = full(S);
  asymmetric = A;
  asymmetric(1, 700) = 1;
  rejected = {
    1, {S},                          'Input 2 paras, e.g., st = ruxstats(S, worlds); ...', 'rux:usage'
    2, {S, worlds},                  'Input 2 paras, e.g., st = ruxstats(S, worlds); ...', 'rux:usage'
    1, {S, worlds, 1},               'Input 2 paras, e.g., st = ruxstats(S, worlds); ...', 'rux:usage'
    1, {logical(A), worlds},         'S must be a real double matrix',     'rux:badArgument'
    1, {A(1:5, :), worlds},          'S must be a square matrix',          'rux:badArgument'
    1, {S + speye(700), worlds},     'S must have a zero diagonal',        'rux:badArgument'
    1, {2 * S, worlds},              'S must hold only 0 and 1',           'rux:badArgument'
    1, {triu(S), worlds},            'S must be symmetric',                'rux:badArgument'
    1, {asymmetric, worlds},         'S must be symmetric',                'rux:badArgument'
    1, {S, worlds(1:699)},           'worlds must have one element per node of S', 'rux:badArgument'
    1, {S, int32(worlds)},           'worlds must be a real, non-sparse double vector', 'rux:badArgument'
    1, {S, worlds - 1},              'worlds must hold whole numbers from 1 to 2147483647', 'rux:badArgument'
    1, {S, worlds + 0.5},            'worlds must hold whole numbers from 1 to 2147483647', 'rux:badArgument'
  };
  for k = 1:rows(rejected)
    [message, identifier] = mex_error('ruxstats', rejected{k, 1}, rejected{k, 2});
    assert(strcmp(message, ['ruxstats: ' rejected{k, 3}]), 'rejected case %d: "%s"', k, message);
    assert(strcmp(identifier, rejected{k, 4}), 'rejected case %d: identifier "%s"', k, identifier);
  end
end
