function test_sparse(cli)
  % ruxsparse returns, call for call, the network of rux as a sparse matrix:
  % both modules keep a stream of their own that starts from the same state
  % when the module is loaded. CLI is unused: rux is the reference here.
  clear rux ruxsparse

  % Successive calls, with arguments as rux reads them.
  calls = {
    {10, 2, 3}
    {10, 2, 3}
    {30.9, 3, 4.5}
    {[50 7], 1, 3}
    {3, 3, 1}       % no link at all
    {6, 2, 3}       % no growth: two complete worlds
    {2000, 10, 5}
    {10, 2, 3}
  };
  first = {};
  for k = 1:numel(calls)
    args = calls{k};
    S = ruxsparse(args{:});
    what = sprintf('call %d, ruxsparse(%s)', k, strjoin(cellfun(@(a) mat2str(a), args, 'UniformOutput', false), ', '));
    assert(issparse(S) && isa(S, 'double') && isreal(S), '%s: not a real sparse double matrix', what);
    assert(isequal(S, sparse(rux(args{:}))), '%s: differs from sparse(rux(...))', what);
    if k <= 3
      first{k} = S;
    end
  end
  assert(~isequal(first{1}, first{2}), 'two calls made the same network');

  % Clearing ruxsparse starts its stream again; rux's goes on.
  clear ruxsparse
  for k = 1:3
    assert(isequal(ruxsparse(calls{k}{:}), first{k}), 'call %d after clear ruxsparse', k);
  end
  assert(~isequal(sparse(rux(10, 2, 3)), first{1}), 'clear ruxsparse restarted rux');

  % Rejected calls: the same rules and texts as rux's, naming ruxsparse, those
  % of the stream state input and of the second output; the stream does not
  % move: the valid call after each still matches rux's.
  clear rux ruxsparse
  usage = 'Input 3 paras, e.g., S = ruxsparse(NetSize, NLWs, NpLW); ...';
  two = 'state0 must have two elements, [Seed RandState]';
  seed = 'state0 must have a Seed that is a whole number in 0 .. 2147483646';
  randstate = 'state0 must have a RandState that is a whole number in 0 .. 4294967295';
  rejected = [rejected_calls('S = ruxsparse(NetSize, NLWs, NpLW)'); {
    4, {10, 2, 3},                      usage,                             'rux:usage'
    1, {10, 2, 3, [1 2], 5},            usage,                             'rux:usage'
    0, {10, 2, 3, [1 2]},               usage,                             'rux:usage'
    1, {10, 2, 3, 4},                   two,                               'rux:badArgument'
    2, {10, 2, 3, [1 2 3]},             two,                               'rux:badArgument'
    1, {10, 2, 3, []},                  two,                               'rux:badArgument'
    1, {10, 2, 3, int32([1 2])},        'state0 must be of class double',  'rux:badArgument'
    1, {10, 2, 3, '12'},                'state0 must be of class double',  'rux:badArgument'
    1, {10, 2, 3, [1+1i 2]},            'state0 must be real, not complex', 'rux:badArgument'
    1, {10, 2, 3, sparse([1 2])},       'state0 must not be sparse',       'rux:badArgument'
    1, {10, 2, 3, [-1 0]},              seed,                              'rux:badArgument'
    1, {10, 2, 3, [2147483647 0]},      seed,                              'rux:badArgument'
    1, {10, 2, 3, [1.5 0]},             seed,                              'rux:badArgument'
    1, {10, 2, 3, [NaN 0]},             seed,                              'rux:badArgument'
    1, {10, 2, 3, [1 -1]},              randstate,                         'rux:badArgument'
    1, {10, 2, 3, [1 4294967296]},      randstate,                         'rux:badArgument'
    1, {10, 2, 3, [1 0.5]},             randstate,                         'rux:badArgument'
    1, {10, 2, 3, [1 Inf]},             randstate,                         'rux:badArgument'
    1, {NaN, 2, 3, [1 2]},              'NetSize must be finite',          'rux:badArgument'
    1, {10, 4, 3, [-1 2]},              'NLWs*NpLW must not exceed NetSize', 'rux:badArgument'
  }];
  for k = 1:rows(rejected)
    [message, identifier] = mex_error('ruxsparse', rejected{k, 1}, rejected{k, 2});
    assert(strcmp(message, ['ruxsparse: ' rejected{k, 3}]), 'rejected case %d: "%s"', k, message);
    assert(strcmp(identifier, rejected{k, 4}), 'rejected case %d: identifier "%s"', k, identifier);
    assert(isequal(ruxsparse(10, 2, 3), sparse(rux(10, 2, 3))), 'valid call after rejected case %d', k);
  end
end
