function benchmark_gateway(name, sizes, shape)
  % Prints, for a few sizes, the time of NAME(NetSize, NLWs, NpLW) (NAME is
  % 'rux' or 'ruxsparse', SHAPE is [NLWs NpLW]), the links made, the bytes of
  % the result and the high-water mark of the process's resident memory above
  % what it held before the first call. Sizes run in ascending order, so each
  % mark is that call's own peak. Run each NAME in a fresh process, by hand:
  %   octave-cli --norc --no-history --eval "addpath('build', 'bench'); benchmark_gateway('rux')"
  %   octave-cli --norc --no-history --eval "addpath('build', 'bench'); benchmark_gateway('ruxsparse')"
  if nargin < 1
    name = 'rux';
  end
  dense = strcmp(name, 'rux');
  if nargin < 2 || isempty(sizes)
    if dense
      sizes = [1000 2000 5000 10000 20000];
    else
      sizes = [1e4 1e5 1e6];
    end
  end
  if nargin < 3
    if dense
      shape = [5 4];
    else
      shape = [10 5];
    end
  end
  baseline = resident_kb('VmRSS');
  fprintf('%s(NetSize, %d, %d)\n', name, shape);
  fprintf('%9s %10s %10s %12s %12s\n', 'NetSize', 'seconds', 'links', 'result MB', 'peak MB');
  for NetSize = sort(sizes)
    tic;
    A = feval(name, NetSize, shape(1), shape(2));
    seconds = toc;
    links = nnz(A) / 2;
    info = whos('A');
    peak = (resident_kb('VmHWM') - baseline) / 1024;
    fprintf('%9d %10.3f %10d %12.1f %12.1f\n', NetSize, seconds, links, info.bytes / 2^20, peak);
    clear A
  end
end

function kb = resident_kb(field)
  % A figure from /proc/self/status, in kB.
  status = fileread('/proc/self/status');
  kb = str2double(regexp(status, [field ':\s*(\d+)'], 'tokens', 'once'));
end
