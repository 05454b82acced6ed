function test_help(cli, rux_ext)
  % RUX_EXT: the file that answers rux, '.mex' (default) or '.oct' (which
  % carries the same help compiled in).
  if nargin < 2
    rux_ext = '.mex';
  end
  % help rux, help ruxsparse and help ruxstats show the help files beside the modules, and
  % the modules, not the comment-only files, still answer the calls. CLI is
  % unused.
  ids = {'rux:usage', 'rux:badArgument', 'rux:outOfMemory', 'rux:interrupted'};
  wanted = {
    'rux',       [{'A = RUX(NetSize, NLWs, NpLW)', 'exactly one output', 'CLEAR RUX', ...
                   'only on a draw of exactly 0.0', 'no link at all', 'Example:', 'See also RUXSPARSE'}, ids]
    'ruxsparse', [{'S = RUXSPARSE(NetSize, NLWs, NpLW)', '[S, state] = RUXSPARSE(NetSize, NLWs, NpLW, state0)', ...
                   '[S, state, worlds] = RUXSPARSE(...)', 'G.Nodes.World = worlds', '[Seed RandState]', ...
                   'CLEAR RUXSPARSE', 'Example:', 'See also RUX'}, ids]
    'ruxstats',  [{'st = RUXSTATS(S, worlds)', 'world_modularity', 'degree_counts', 'See also RUXSPARSE'}, ids]
  };
  for k = 1:rows(wanted)
    name = wanted{k, 1};
    text = help(name);
    for piece = wanted{k, 2}
      assert(~isempty(strfind(text, piece{1})), 'help %s does not mention "%s"', name, piece{1});
    end
    [~, ~, ext] = fileparts(which(name));
    wanted_ext = '.mex';
    if strcmp(name, 'rux')
      wanted_ext = rux_ext;
    end
    assert(strcmp(ext, wanted_ext), '%s resolves to a %s file, not the %s module', name, ext, wanted_ext);
  end
  assert(isequal(size(rux(10, 2, 3)), [10 10]), 'rux does not run beside its help file');
  assert(issparse(ruxsparse(10, 2, 3)), 'ruxsparse does not run beside its help file');
  assert(ruxstats(sparse(2, 2), [1 1]).nodes == 2, 'ruxstats does not run beside its help file');
end
