function test_package(cli, tarball, scratch, helped)
  % pkg install of the Octave package into SCRATCH (its prefix and package
  % lists, nothing in HOME or the system), pkg load, then rux, ruxsparse and
  % ruxstats from the installed package against the command-line tool. HELPED names
  % the functions whose help files the package ships.
  pkg('prefix', fullfile(scratch, 'packages'), fullfile(scratch, 'packages-arch'));
  pkg('local_list', fullfile(scratch, 'octave_packages'));
  pkg('global_list', fullfile(scratch, 'global_packages'));
  pkg('install', tarball);
  installed = pkg('list');
  assert(numel(installed) == 1 && strcmp(installed{1}.name, 'rux'), 'pkg list after install');
  pkg('load', 'rux');
  for name = {'rux', 'ruxsparse', 'ruxstats'}
    found = which(name{1});
    assert(strncmp(found, scratch, numel(scratch)), '%s comes from %s, not the package', name{1}, found);
  end
  % Octave takes the package's rux.oct before its rux.mex; both are built.
  [folder, ~, ext] = fileparts(which('rux'));
  assert(strcmp(ext, '.oct'), 'rux comes from a %s file, not rux.oct', ext);
  assert(exist(fullfile(folder, 'rux.mex'), 'file') == 3, 'the package has no rux.mex beside rux.oct');

  % Each module keeps a stream of its own from the load state, so calls in
  % turn give each the networks of one --count run.
  nets = cli_networks(cli, '300 4 5 --count 2');
  for k = 1:2
    check_network(rux(300, 4, 5), nets{k}, 300, sprintf('rux call %d', k));
    S = ruxsparse(300, 4, 5);
    assert(issparse(S), 'ruxsparse call %d: not a sparse matrix', k);
    check_network(full(S), nets{k}, 300, sprintf('ruxsparse call %d', k));
  end
  st = ruxstats(S, ones(300, 1));
  assert(st.links == rows(nets{2}) && st.worlds == 1, 'ruxstats from the package: %d links', st.links);
  clear rux
  nets = cli_networks(cli, '1000 20 3');
  check_network(rux(1000, 20, 3), nets{1}, 1000, 'rux after clear rux');

  % The help files come with the package.
  for name = helped
    beside = fullfile(fileparts(which(name{1})), [name{1} '.m']);
    assert(exist(beside, 'file') == 2, '%s is not installed', beside);
    text = help(name{1});
    assert(~isempty(strtrim(text)) && isempty(strfind(text, 'not documented')), 'help %s: "%s"', name{1}, text);
  end

  pkg('unload', 'rux');
  assert(isempty(which('rux')), 'rux still on the path after pkg unload');
  pkg('uninstall', 'rux');
  assert(isempty(pkg('list')), 'rux still listed after pkg uninstall');
  assert(~exist(installed{1}.dir, 'dir') && ~exist(installed{1}.archprefix, 'dir'), 'pkg uninstall left the package folders');
end
