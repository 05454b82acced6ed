function test_out_of_memory(cli)
  % Outputs the host cannot provide: an out-of-memory error, and the stream
  % stays where it was.
  huge = [
    200000 2 3        % the output alone would need 320 GB
    1518500250 2 3    % its byte count wraps around 64 bits
    2147483647 1 2    % the largest NetSize
  ];
  [nets, ~] = cli_networks(cli, sprintf('10 2 3 --count %d', rows(huge)));
  for k = 1:rows(huge)
    [message, identifier] = mex_error('rux', 1, num2cell(huge(k, :)));
    assert(strcmp(identifier, 'rux:outOfMemory'), 'rux(%d, %d, %d): identifier "%s"', huge(k, :), identifier);
    expected = sprintf('rux: Out of memory: a network of NetSize = %d nodes', huge(k, 1));
    assert(strncmp(message, expected, numel(expected)), 'rux(%d, %d, %d): "%s"', huge(k, :), message);
    check_network(rux(10, 2, 3), nets{k}, 10, sprintf('valid call after rux(%d, %d, %d)', huge(k, :)));
  end
end
