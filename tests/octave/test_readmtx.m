function test_readmtx(cli)
  % ruxreadmtx reads the tool's --format mtx files as the sparse matrix that
  % ruxsparse gives for the same stream state, and refuses a file that is not
  % such a matrix or does not match its size line.
  folder = tempname();
  mkdir(folder);
  cleanup = onCleanup(@() remove_folder(folder));
  shapes = {'2000 20 4', [2000 20 4]; '40 3 4', [40 3 4]; '3 3 1', [3 3 1]; '1 1 1', [1 1 1]};
  for k = 1:rows(shapes)
    file = fullfile(folder, sprintf('net-%d.mtx', k));
    [status, out] = system(sprintf('"%s" %s --seed 2024 --rand-state 77 --format mtx --output "%s" 2>&1', ...
                                   cli, shapes{k, 1}, file));
    assert(status == 0, 'rux %s --format mtx failed: %s', shapes{k, 1}, out);
    n = shapes{k, 2};
    S = ruxreadmtx(file);
    assert(issparse(S) && isreal(S) && isa(S, 'double'), '%s: not a real sparse double matrix', shapes{k, 1});
    assert(isequal(S, ruxsparse(n(1), n(2), n(3), [2024 77])), '%s: not the network of ruxsparse', shapes{k, 1});
  end

  % Other fields and symmetries of the format.
  write(fullfile(folder, 'real.mtx'), ...
        '%%MatrixMarket matrix coordinate real general\n% a comment\n2 3 2\n1 3 2.5\n2 1 -1\n');
  assert(isequal(ruxreadmtx(fullfile(folder, 'real.mtx')), sparse([1 2], [3 1], [2.5 -1], 2, 3)), 'real general');
  write(fullfile(folder, 'integer.mtx'), '%%MatrixMarket matrix coordinate integer symmetric\n3 3 2\n2 1 7\n3 3 4\n');
  assert(isequal(full(ruxreadmtx(fullfile(folder, 'integer.mtx'))), [0 7 0; 7 0 0; 0 0 4]), 'integer symmetric');

  bad = {
    'dense',     '%%MatrixMarket matrix array real general\n2 2\n1\n2\n3\n4\n'
    'complex',   '%%MatrixMarket matrix coordinate complex general\n2 2 1\n1 1 1 0\n'
    'no banner', '2 2 1\n1 1\n'
    'short',     '%%MatrixMarket matrix coordinate pattern symmetric\n4 4 3\n2 1\n3 1\n'
    'long',      '%%MatrixMarket matrix coordinate pattern symmetric\n4 4 1\n2 1\n3 1\n'
    'outside',   '%%MatrixMarket matrix coordinate pattern symmetric\n4 4 1\n5 1\n'
    'no size',   '%%MatrixMarket matrix coordinate pattern symmetric\n'
  };
  for k = 1:rows(bad)
    file = fullfile(folder, 'bad.mtx');
    write(file, bad{k, 2});
    try
      ruxreadmtx(file);
      error('test:noError', 'the %s file was read', bad{k, 1});
    catch err
      assert(strcmp(err.identifier, 'rux:badFile'), 'the %s file: %s (%s)', bad{k, 1}, err.message, err.identifier);
    end
  end
  try
    ruxreadmtx(fullfile(folder, 'missing.mtx'));
    error('test:noError', 'a missing file was read');
  catch err
    assert(strcmp(err.identifier, 'rux:badFile'), 'a missing file: %s', err.message);
  end
end

function write(file, text)
  fid = fopen(file, 'w');
  fprintf(fid, strrep(text, '%', '%%'));
  fclose(fid);
end

function remove_folder(folder)
  confirm_recursive_rmdir(false, 'local');
  rmdir(folder, 's');
end
