function benchmark_gateway(sizes)
  % Prints the time of A = rux(NetSize, 5, 4) for a few sizes, with the size of
  % the output and of the row table the gateway holds while it copies.
  % Run by hand: octave-cli --eval "addpath('build', 'tests/octave'); benchmark_gateway"
  if nargin < 1
    sizes = [1000 2000 5000 10000 20000];
  end
  fprintf('%8s %10s %12s %12s\n', 'NetSize', 'seconds', 'output MB', 'rows MB');
  for NetSize = sizes
    tic;
    A = rux(NetSize, 5, 4);
    seconds = toc;
    fprintf('%8d %10.3f %12.1f %12.1f\n', NetSize, seconds, 8 * NetSize^2 / 1e6, 4 * NetSize^2 / 1e6);
    clear A
  end
end
