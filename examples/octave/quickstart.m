addpath('build')                       % where rux.mex and ruxsparse.mex are
A = rux(1000, 5, 4);                   % 1000 x 1000 double: 0/1, symmetric, zero diagonal
degree = sum(A, 2);
fprintf('%d links, max degree %d\n', nnz(A) / 2, max(degree))
S = ruxsparse(100000, 1000, 5);        % the same kind of network as a sparse matrix
fprintf('%d nodes, %d links\n', size(S, 1), nnz(S) / 2)
[S, state] = ruxsparse(10000, 10, 5, [2024 77]);  % from a stream state of your own
fprintf('stream state after it: [%d %d]\n', state)
