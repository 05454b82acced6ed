function S = ruxreadmtx(filename)
%RUXREADMTX  Read a Matrix Market file, such as rux --format mtx writes.
%   S = RUXREADMTX(filename) reads a Matrix Market file in coordinate form
%   and returns it as a real sparse double matrix. The command-line tool's
%   "rux NetSize NLWs NpLW --format mtx" files (pattern, symmetric: one
%   entry per link, lower triangle, 1-based) give the NetSize x NetSize
%   adjacency matrix with a 1 at both ends of every link, the matrix that
%   ruxsparse returns for the same network. Fields pattern, real and
%   integer and symmetries general and symmetric are read; anything else,
%   and a file whose entries do not match its size line, is an error
%   (identifier rux:badFile). Octave 7 and MATLAB have no Matrix Market
%   reader of their own.
%
%   Example:
%     system('rux 2000 20 4 --format mtx --output net.mtx');
%     S = ruxreadmtx('net.mtx');
%     fprintf('%d nodes, %d links\n', size(S, 1), nnz(S) / 2);
%
%   See also RUXSPARSE, SPARSE.
  fid = fopen(filename, 'r');
  if fid < 0
    error('rux:badFile', 'ruxreadmtx: cannot open %s', filename);
  end
  closer = onCleanup(@() fclose(fid));
  banner = lower(strsplit(strtrim(NextLine(fid))));
  if numel(banner) ~= 5 || ~strcmp(banner{1}, '%%matrixmarket') || ~strcmp(banner{2}, 'matrix') ...
      || ~strcmp(banner{3}, 'coordinate') || ~any(strcmp(banner{4}, {'pattern', 'real', 'integer'})) ...
      || ~any(strcmp(banner{5}, {'general', 'symmetric'}))
    error('rux:badFile', 'ruxreadmtx: %s is not a Matrix Market coordinate file of pattern, real or integer entries, general or symmetric', filename);
  end
  line = NextLine(fid);
  while ~isempty(line) && line(1) == '%'
    line = NextLine(fid);
  end
  dims = sscanf(line, '%d');
  if numel(dims) ~= 3 || any(dims < 0)
    error('rux:badFile', 'ruxreadmtx: %s has no size line "rows columns entries"', filename);
  end
  if strcmp(banner{4}, 'pattern')
    columns = textscan(fid, '%f %f', dims(3));
    values = ones(numel(columns{1}), 1);
  else
    columns = textscan(fid, '%f %f %f', dims(3));
    values = columns{3};
  end
  i = columns{1};
  j = columns{2};
  rest = textscan(fid, '%s', 1);
  if numel(i) ~= dims(3) || numel(j) ~= dims(3) || numel(values) ~= dims(3) || ~isempty(rest{1}) ...
      || any(i < 1 | i > dims(1) | j < 1 | j > dims(2) | i ~= fix(i) | j ~= fix(j))
    error('rux:badFile', 'ruxreadmtx: the entries of %s do not match its size line %d %d %d', ...
          filename, dims(1), dims(2), dims(3));
  end
  S = sparse(i, j, values, dims(1), dims(2));
  if strcmp(banner{5}, 'symmetric')
    off = i ~= j;
    S = S + sparse(j(off), i(off), values(off), dims(1), dims(2));
  end
end

function line = NextLine(fid)
  % The next line, or '' at the end of the file.
  line = fgetl(fid);
  if ~ischar(line)
    line = '';
  end
end
