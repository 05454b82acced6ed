function test_arguments(cli)
  % Reading the inputs: first element only, truncation toward zero, one output
  % slot; and every rejected call: a clear error and no step of the stream.

  % Calls that must behave exactly as rux(10, 2, 3) or rux(12, 2, 3).
  same = {
    {10.9, 2, 3},                   [10 2 3]
    {10, 2.999, 3.99},              [10 2 3]
    {[10 20], [2; 7], [3 4; 5 6]},  [10 2 3]
    {12.5, 2.2, 3.7},               [12 2 3]
  };
  for k = 1:rows(same)
    args = same{k, 2};
    [nets, ~] = cli_networks(cli, sprintf('%d %d %d', args));
    clear rux
    check_network(rux(same{k, 1}{:}), nets{1}, args(1), sprintf('same-as case %d', k));
  end

  % rux has one output. Asked for two, it sets only slot 1 (the host complains
  % about slot 2), and the call runs once.
  [nets, ~] = cli_networks(cli, '10 2 3 --count 3');
  clear rux
  [A, ~] = rux(10, 2, 3);
  check_network(A, nets{1}, 10, '[A, ~] = rux(10, 2, 3)');
  try
    [A, B] = rux(10, 2, 3);
    error('[A, B] = rux(10, 2, 3) set a second output');
  catch err
    assert(isempty(strfind(err.message, 'rux:')), 'unexpected error: %s', err.message);
  end
  check_network(rux(10, 2, 3), nets{3}, 10, 'call after [A, B] = rux(10, 2, 3)');

  % Rejected calls: each is followed by a valid call, which must return the
  % next network as if the rejected call had not been made.
  usage = 'Input 3 paras, e.g., A = rux(NetSize, NLWs, NpLW); ...';
  rejected = [rejected_calls('A = rux(NetSize, NLWs, NpLW)'); {1, {10, 2, 3, [1 2]}, usage, 'rux:usage'}];
  [nets, ~] = cli_networks(cli, sprintf('10 2 3 --count %d', rows(rejected)));
  clear rux
  for k = 1:rows(rejected)
    [message, identifier] = mex_error('rux', rejected{k, 1}, rejected{k, 2});
    assert(strcmp(message, ['rux: ' rejected{k, 3}]), 'rejected case %d: "%s"', k, message);
    assert(strcmp(identifier, rejected{k, 4}), 'rejected case %d: identifier "%s"', k, identifier);
    check_network(rux(10, 2, 3), nets{k}, 10, sprintf('valid call after rejected case %d', k));
  end
end
