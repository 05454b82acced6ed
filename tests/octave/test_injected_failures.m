function test_injected_failures(cli)
  % Run with the test build of the module, whose K-th allocation in a call
  % fails when RUX_FAIL_ALLOCATION is K. Every allocation of the gateway and
  % the generator in turn fails once: each such call raises the out-of-memory
  % error and leaves the stream alone, so the first call that gets through
  % still returns the first network from the load state.
  cases = [10 2 3; 30 3 4];
  for k = 1:rows(cases)
    args = cases(k, :);
    [nets, ~] = cli_networks(cli, sprintf('%d %d %d --count 2', args));
    clear rux
    failed = 0;
    while true
      setenv('RUX_FAIL_ALLOCATION', num2str(failed + 1));
      try
        A = rux(args(1), args(2), args(3));
        break;
      catch err
        assert(strncmp(err.message, 'rux: Out of memory', 18), 'allocation %d: "%s"', failed + 1, err.message);
      end
      failed = failed + 1;
    end
    setenv('RUX_FAIL_ALLOCATION', '0');
    % A module built without the injection would get through at once.
    assert(failed > 0, 'no allocation failed for rux(%d, %d, %d)', args);
    what = sprintf('rux(%d, %d, %d)', args);
    check_network(A, nets{1}, args(1), [what ' after ' num2str(failed) ' failed calls']);
    check_network(rux(args(1), args(2), args(3)), nets{2}, args(1), [what ', the call after']);
  end
end
