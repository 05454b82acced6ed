function test_injected_failures(cli, name)
  % Run with the test build of the module NAME ('rux' or 'ruxsparse'), whose
  % K-th allocation in a call fails when RUX_FAIL_ALLOCATION is K. Every
  % allocation of the gateway and the generator in turn fails once: each such
  % call raises the out-of-memory error and leaves the stream alone, so the
  % first call that gets through still returns the first network from the
  % load state.
  cases = [10 2 3; 30 3 4];
  prefix = [name ': Out of memory'];
  cleanup = onCleanup(@() setenv('RUX_FAIL_ALLOCATION', '0'));
  for k = 1:rows(cases)
    args = cases(k, :);
    what = sprintf('%s(%d, %d, %d)', name, args);
    [nets, ~] = cli_networks(cli, sprintf('%d %d %d --count 2', args));
    clear(name)
    failed = 0;
    while true
      setenv('RUX_FAIL_ALLOCATION', num2str(failed + 1));
      try
        A = feval(name, args(1), args(2), args(3));
        break;
      catch err
        assert(strncmp(err.message, prefix, numel(prefix)), '%s, allocation %d: "%s"', what, failed + 1, err.message);
      end
      failed = failed + 1;
    end
    setenv('RUX_FAIL_ALLOCATION', '0');
    % A module built without the injection would get through at once.
    assert(failed > 0, 'no allocation failed for %s', what);
    check_network(as_full(A, name), nets{1}, args(1), [what ' after ' num2str(failed) ' failed calls']);
    check_network(as_full(feval(name, args(1), args(2), args(3)), name), nets{2}, args(1), [what ', the call after']);
  end
end

function A = as_full(A, name)
  % rux's result as it is, ruxsparse's (which must be sparse) made full.
  if strcmp(name, 'ruxsparse')
    assert(issparse(A), 'ruxsparse returned a full matrix');
    A = full(A);
  end
end
