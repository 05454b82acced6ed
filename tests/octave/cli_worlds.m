function worlds = cli_worlds(cli, args)
  % Runs the command-line tool with ARGS and --format graphml and returns the
  % world attribute of every node (0-based, as the tool writes it), node by
  % node, as a column.
  [status, out] = system(sprintf('"%s" %s --format graphml 2>/dev/null', cli, args));
  assert(status == 0, 'command-line tool failed on "%s"', args);
  found = regexp(out, '<node id="(\d+)"><data key="world">(\d+)</data>', 'tokens');
  pairs = cellfun(@(t) [str2double(t{1}) str2double(t{2})], found, 'UniformOutput', false);
  pairs = vertcat(pairs{:});
  assert(isequal(pairs(:, 1).', 0:rows(pairs) - 1), 'nodes out of order in the GraphML of "%s"', args);
  worlds = pairs(:, 2);
end
