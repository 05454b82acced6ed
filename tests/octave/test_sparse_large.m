function test_sparse_large(cli)
  % A million nodes, far beyond any dense result: the size, a symmetric 0/1
  % matrix without a diagonal, and as many links as the command-line tool
  % counts for the same first network of the stream.
  NetSize = 1e6;
  clear ruxsparse
  tic;
  S = ruxsparse(NetSize, 10, 5);
  seconds = toc;
  assert(isequal(size(S), [NetSize NetSize]), 'size %s', mat2str(size(S)));
  [i, j, v] = find(S);
  assert(all(v == 1), 'entries other than 1');
  assert(~any(i == j), 'non-zero diagonal');
  assert(isequal(S, S.'), 'not symmetric');
  [status, out] = system(sprintf('"%s" %d 10 5 --stats 2>&1', cli, NetSize));
  assert(status == 0, 'command-line tool failed: %s', out);
  links = sscanf(regexp(out, 'links:\s*(\d+)', 'tokens', 'once'){1}, '%d');
  assert(nnz(S) == 2 * links, 'nnz %d for %d links', nnz(S), links);
  info = whos('S');
  fprintf('ruxsparse(%d, 10, 5): %d links, %.2f s, %.0f MB\n', NetSize, links, seconds, info.bytes / 2^20);
end
