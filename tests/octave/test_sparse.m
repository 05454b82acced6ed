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

  % Rejected calls: the same rules and texts as rux's, naming ruxsparse, and
  % the stream does not move: the valid call after each still matches rux's.
  clear rux ruxsparse
  rejected = rejected_calls('S = ruxsparse(NetSize, NLWs, NpLW)');
  for k = 1:rows(rejected)
    message = mex_error('ruxsparse', rejected{k, 1}, rejected{k, 2});
    assert(strcmp(message, ['ruxsparse: ' rejected{k, 3}]), 'rejected case %d: "%s"', k, message);
    assert(isequal(ruxsparse(10, 2, 3), sparse(rux(10, 2, 3))), 'valid call after rejected case %d', k);
  end

  % Two outputs: only slot 1 is set.
  try
    [S, T] = ruxsparse(10, 2, 3);
    error('[S, T] = ruxsparse(10, 2, 3) set a second output');
  catch err
    assert(isempty(strfind(err.message, 'ruxsparse:')), 'unexpected error: %s', err.message);
  end
end
