function test_stream(cli)
  % Successive calls continue one random stream, shared across arguments;
  % unloading the module starts it again from the load state.

  % Each call must return the network of a chain of command-line runs carried
  % on with the state of the run before.
  calls = [10 2 3; 10 2 3; 30 3 4; 6 2 3; 50 1 3; 12 4 2; 200 5 4; 10 2 3];
  state = '';
  for k = 1:rows(calls)
    args = calls(k, :);
    [nets, state] = cli_networks(cli, sprintf('%d %d %d %s', args, state));
    A = rux(args(1), args(2), args(3));
    check_network(A, nets{1}, args(1), sprintf('chained call %d, rux(%d, %d, %d)', k, args));
  end

  % The k-th call returns the k-th network of --count, from the load state,
  % after the module is cleared in either way.
  [nets, ~] = cli_networks(cli, '10 2 3 --count 3');
  for how = {'clear rux', 'clear all'}
    evalin('base', how{1});
    for k = 1:3
      check_network(rux(10, 2, 3), nets{k}, 10, sprintf('call %d after %s', k, how{1}));
    end
  end
end
