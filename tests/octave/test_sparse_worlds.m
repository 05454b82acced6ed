function test_sparse_worlds(cli)
  % [S, state, worlds] = ruxsparse(...): worlds is a NetSize x 1 double column
  % with the 1-based world of every node, the world the command-line tool
  % writes into its GraphML (0-based there), for the module stream and for a
  % stream state of the call's own. Asking for it changes neither the network
  % nor the stream.
  clear rux ruxsparse
  % Shapes: one seeded world, many worlds, a network of seeds only, a larger
  % one; called in turn on the module stream, each call is the tool's network
  % from the state the one before left.
  calls = {{40, 1, 5}, {300, 30, 3}, {12, 4, 3}, {2000, 20, 4}};
  before = '';
  for k = 1:numel(calls)
    args = calls{k};
    what = sprintf('call %d, [S, state, worlds] = ruxsparse(%d, %d, %d)', k, args{:});
    options = sprintf('%d %d %d %s', args{:}, before);
    [nets, after] = cli_networks(cli, options);
    [S, state, worlds] = ruxsparse(args{:});
    check_network(full(S), nets{1}, args{1}, what);
    assert(isa(worlds, 'double') && isreal(worlds) && isequal(size(worlds), [args{1} 1]), ...
           '%s: worlds is not a %d x 1 double column', what, args{1});
    assert(isequal(worlds, cli_worlds(cli, options) + 1), '%s: worlds differ from the tool''s GraphML', what);
    assert(isequal(state, sscanf(after, '--seed %lu --rand-state %lu').'), '%s: state', what);
    % The seeded worlds come first: world w holds nodes (w-1)*NpLW+1 .. w*NpLW.
    seeded = kron((1:args{2}).', ones(args{3}, 1));
    assert(isequal(worlds(1:numel(seeded)), seeded), '%s: seeded worlds out of place', what);
    before = after;
  end

  % With a state of the call's own, and the module stream untouched.
  clear ruxsparse
  [nets, after] = cli_networks(cli, '500 10 5 --seed 2024 --rand-state 77');
  [S, state, worlds] = ruxsparse(500, 10, 5, [2024 77]);
  check_network(full(S), nets{1}, 500, 'ruxsparse(500, 10, 5, [2024 77])');
  assert(isequal(worlds, cli_worlds(cli, '500 10 5 --seed 2024 --rand-state 77') + 1), 'worlds with state0');
  assert(isequal(state, sscanf(after, '--seed %lu --rand-state %lu').'), 'state with state0');
  [nets, ~] = cli_networks(cli, '10 2 3');
  check_network(full(ruxsparse(10, 2, 3)), nets{1}, 10, 'module stream after a call with state0');

  % The recipe for a dense call's worlds: in a fresh session ruxsparse's
  % stream runs beside rux's, so the k-th calls of both give the same network.
  clear rux ruxsparse
  for k = 1:3
    A = rux(60, 3, 4);
    [S, ~, worlds] = ruxsparse(60, 3, 4);
    assert(isequal(A, full(S)), 'dense recipe, call %d: rux and ruxsparse differ', k);
    assert(numel(worlds) == 60 && all(worlds >= 1), 'dense recipe, call %d: worlds', k);
  end

  % Four outputs are one too many; the stream does not move.
  clear ruxsparse
  [message, identifier] = mex_error('ruxsparse', 4, {10, 2, 3});
  assert(strcmp(identifier, 'rux:usage'), 'four outputs: identifier "%s" (%s)', identifier, message);
  [nets, ~] = cli_networks(cli, '10 2 3');
  check_network(full(ruxsparse(10, 2, 3)), nets{1}, 10, 'call after four outputs');
end
