function [nets, state] = cli_networks(cli, args)
  % Runs the command-line tool with ARGS and returns its networks, each an
  % M x 2 list of 0-based links (i < j, sorted), and the final stream state as
  % the text '--seed S --rand-state R' to carry a chain of runs on.
  errfile = [tempname() '.state'];
  cleanup = onCleanup(@() delete(errfile));
  [status, out] = system(sprintf('"%s" %s 2>"%s"', cli, args, errfile));
  err = fileread(errfile);
  assert(status == 0, 'command-line tool failed on "%s": %s', args, err);
  parts = sscanf(err, 'state %lu %lu');
  assert(numel(parts) == 2, 'no state line from "%s": %s', args, err);
  state = sprintf('--seed %lu --rand-state %lu', parts(1), parts(2));
  % Split at the header lines; each block holds the 'i j' lines of one network.
  blocks = regexp(out, '(^|\n)#[^\n]*', 'split');
  nets = cellfun(@(b) reshape(sscanf(b, '%d'), 2, []).', blocks(2:end), 'UniformOutput', false);
end
