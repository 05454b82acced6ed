function test_sparse_large(cli)
  % Sizes far beyond any dense result. A million nodes in 200000 seeded worlds
  % of 5 (no growth: exactly 200000 complete graphs K5, 2 million links), and
  % a grown network of 10^5 nodes, whose link count must be the command-line
  % tool's for the same first network of the stream.
  clear ruxsparse
  tic;
  S = ruxsparse(1e6, 200000, 5);
  seconds = toc;
  assert(isequal(size(S), [1e6 1e6]), 'size %s', mat2str(size(S)));
  assert(nnz(S) == 2 * 2e6, 'nnz %d', nnz(S));
  assert(isequal(S, kron(speye(200000), sparse(ones(5) - eye(5)))), 'not 200000 complete worlds of 5');
  report('ruxsparse(1e6, 200000, 5)', S, seconds);

  tic;
  S = ruxsparse(1e5, 1000, 3);
  seconds = toc;
  assert(isequal(size(S), [1e5 1e5]), 'size %s', mat2str(size(S)));
  [i, j, v] = find(S);
  assert(all(v == 1), 'entries other than 1');
  assert(~any(i == j), 'non-zero diagonal');
  assert(isequal(S, S.'), 'not symmetric');
  [status, out] = system(sprintf('"%s" 100000 1000 3 --stats 2>&1', cli));
  assert(status == 0, 'command-line tool failed: %s', out);
  links = str2double(regexp(out, 'links:\s*(\d+)', 'tokens', 'once'));
  assert(nnz(S) == 2 * links, 'nnz %d for %d links', nnz(S), links);
  report('ruxsparse(1e5, 1000, 3)', S, seconds);
end

function report(what, S, seconds)
  info = whos('S');
  fprintf('%s: %d links, %.2f s, %.0f MB\n', what, nnz(S) / 2, seconds, info.bytes / 2^20);
end
