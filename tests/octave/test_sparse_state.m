function test_sparse_state(cli)
  % [S, state] = ruxsparse(NetSize, NLWs, NpLW, state0): the network of the
  % stream state state0 = [Seed RandState], as the command-line tool makes it
  % with --seed and --rand-state, and the state after it; the module's own
  % stream does not move. Without state0, state is the module stream's new
  % state.
  clear ruxsparse
  state0 = [2024 77];
  [nets, after] = cli_networks(cli, '40 3 4 --seed 2024 --rand-state 77');
  for round = 1:2
    [S, state] = ruxsparse(40, 3, 4, state0);
    assert(issparse(S), 'round %d: not sparse', round);
    check_network(full(S), nets{1}, 40, sprintf('round %d, ruxsparse(40, 3, 4, [2024 77])', round));
    assert(isa(state, 'double') && isequal(size(state), [1 2]), 'state is not a 1x2 double');
    assert(isequal(state, state_of(after)), 'round %d: state %s, the tool ends at "%s"', round, mat2str(state), after);
  end
  % A column works as well; a single output is the matrix alone.
  assert(isequal(ruxsparse(40, 3, 4, state0.'), S), 'state0 as a column');
  assert(isequal(ruxsparse(40, 3, 4, reshape(state0, 1, 1, 2)), S), 'state0 as a 1x1x2 array');

  % The module stream did not move: its calls give the tool's networks from
  % the load state, and state is where the tool stands after them.
  [nets, after] = cli_networks(cli, '10 2 3 --count 2');
  check_network(full(ruxsparse(10, 2, 3)), nets{1}, 10, 'first module call after calls with state0');
  [S, state] = ruxsparse(10, 2, 3);
  check_network(full(S), nets{2}, 10, 'second module call');
  assert(isequal(state, state_of(after)), 'module state %s, the tool ends at "%s"', mat2str(state), after);

  % That state carries a chain on, as the tool's --seed/--rand-state do.
  [nets, ~] = cli_networks(cli, ['30 3 4 ' after]);
  check_network(full(ruxsparse(30, 3, 4, state)), nets{1}, 30, 'call from the module''s state');
  check_network(full(ruxsparse(30, 3, 4)), nets{1}, 30, 'the module''s next call');
end

function state = state_of(options)
  state = sscanf(options, '--seed %lu --rand-state %lu').';
end
