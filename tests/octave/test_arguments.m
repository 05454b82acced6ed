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

  % Two outputs: only slot 1 is set (the host complains about slot 2), and the
  % call runs once.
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

  % Rejected calls: {outputs asked for, inputs, error text}. Each is followed
  % by a valid call, which must return the next network as if the rejected
  % call had not been made.
  usage = 'Input 3 paras, e.g., A = rux(NetSize, NLWs, NpLW); ...';
  rejected = {
    1, {},                       usage
    1, {10, 2},                  usage
    1, {10, 2, 3, 4},            usage
    1, {'a', 2},                 usage
    0, {10, 2, 3},               usage
    0, {NaN, 2, 3},              usage
    1, {[], 2, 3},               'NetSize must have at least one element'
    1, {10, zeros(0, 3), 3},     'NLWs must have at least one element'
    1, {NaN, 2, 3},              'NetSize must be finite'
    1, {10, Inf, 3},             'NLWs must be finite'
    1, {10, 2, -Inf},            'NpLW must be finite'
    1, {NaN, 'a', 3},            'NetSize must be finite'
    1, {1e12, 2, 3},             'NetSize must lie in the 32-bit signed range'
    1, {10, 2147483648, 3},      'NLWs must lie in the 32-bit signed range'
    1, {10, -2147483649, 3},     'NLWs must lie in the 32-bit signed range'
    1, {10, 2147483647.5, 3},    'NLWs*NpLW must not exceed NetSize'
    1, {10, -2147483648.5, 3},   'NLWs must be at least 1'
    1, {int32(10), 2, 3},        'NetSize must be of class double'
    1, {10, single(2), 3},       'NLWs must be of class double'
    1, {'a', 2, 3},              'NetSize must be of class double'
    1, {10, 2, true},            'NpLW must be of class double'
    1, {10, {2}, 3},             'NLWs must be of class double'
    1, {10 + 1i, 2, 3},          'NetSize must be real, not complex'
    1, {10, complex(2, 0), 3},   'NLWs must be real, not complex'
    1, {sparse(10), 2, 3},       'NetSize must not be sparse'
    1, {-5, 2, 3},               'NLWs*NpLW must not exceed NetSize'
    1, {10, 0, 3},               'NLWs must be at least 1'
    1, {10, 2, 0.9},             'NpLW must be at least 1'
    1, {10, 2, -0.9},            'NpLW must be at least 1'
    1, {10, 4, 3},               'NLWs*NpLW must not exceed NetSize'
    1, {10, 65536, 65536},       'NLWs*NpLW must not exceed NetSize'
    1, {10, 2, 1.5},             'NpLW must be at least 2 when NetSize exceeds NLWs*NpLW'
  };
  [nets, ~] = cli_networks(cli, sprintf('10 2 3 --count %d', rows(rejected)));
  clear rux
  for k = 1:rows(rejected)
    message = rux_error(rejected{k, 1}, rejected{k, 2});
    assert(strcmp(message, ['rux: ' rejected{k, 3}]), 'rejected case %d: "%s"', k, message);
    check_network(rux(10, 2, 3), nets{k}, 10, sprintf('valid call after rejected case %d', k));
  end
end
