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
  % A bad value, by the rule of every front end (no spaces around the
  % number), is refused with the other arguments: before the output is made,
  % so also for a matrix that could never be made (320 GB).
  bad = {'lots', ' 7 ', '5 ', '257'};
  calls = {{'rux', {10, 2, 3}}, {'rux', {200000, 2, 3}}, {'ruxsparse', {10, 2, 3}}, ...
           {'ruxsparse', {10, 2, 3, [5 6]}}};
  for k = 1:numel(bad)
    setenv('RUX_THREADS', bad{k});
    expected = ['RUX_THREADS must be a whole number from 0 (the default count) to 256, not ''' bad{k} ''''];
    for c = 1:numel(calls)
      [message, identifier] = mex_error(calls{c}{1}, 1, calls{c}{2});
      what = sprintf('RUX_THREADS=''%s'', %s(%s)', bad{k}, calls{c}{1}, mat2str(calls{c}{2}{1}));
      assert(strcmp(identifier, 'rux:badArgument'), '%s: identifier %s (%s)', what, identifier, message);
      assert(~isempty(strfind(message, expected)), '%s: "%s"', what, message);
    end
  end
  unsetenv('RUX_THREADS');
  [nets, ~] = cli_networks(cli, '10 2 3');
  check_network(rux(10, 2, 3), nets{1}, 10, 'first call after the refused one');
end
