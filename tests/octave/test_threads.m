function test_threads(cli)
  % RUX_THREADS inside Octave: the modules' networks and stream states are
  % the same for every thread count, on a shape whose searches go to the
  % team; a bad value is an error that names it and moves no stream.
  [nets, after] = cli_networks(cli, '30000 1 5 --threads 1');
  counts = {'1', '3', '0'};
  for k = 1:numel(counts)
    setenv('RUX_THREADS', counts{k});
    [S, state] = ruxsparse(30000, 1, 5, [10000000 1]);
    [j, i] = find(triu(S));
    assert(isequal(sortrows([j i] - 1), sortrows(nets{1})), 'RUX_THREADS=%s: links differ from the tool', counts{k});
    assert(isequal(state, sscanf(after, '--seed %lu --rand-state %lu').'), ...
           'RUX_THREADS=%s: state %s, the tool ends at "%s"', counts{k}, mat2str(state), after);
  end
  clear rux
  setenv('RUX_THREADS', 'lots');
  message = mex_error('rux', 1, {10, 2, 3});
  assert(~isempty(strfind(message, 'RUX_THREADS')), 'a bad RUX_THREADS gave "%s"', message);
  unsetenv('RUX_THREADS');
  [nets, ~] = cli_networks(cli, '10 2 3');
  check_network(rux(10, 2, 3), nets{1}, 10, 'first call after the refused one');
end
