function check_network(A, links, NetSize, what)
  % A must be the NetSize x NetSize adjacency matrix of LINKS (0-based, i < j):
  % real double, 0/1, symmetric, zero diagonal.
  assert(isa(A, 'double') && isreal(A) && ~issparse(A), '%s: not a real full double matrix', what);
  assert(isequal(size(A), [NetSize NetSize]), '%s: size %s', what, mat2str(size(A)));
  assert(all(A(:) == 0 | A(:) == 1), '%s: entries other than 0 and 1', what);
  assert(isequal(A, A.'), '%s: not symmetric', what);
  assert(all(diag(A) == 0), '%s: non-zero diagonal', what);
  [j, i] = find(triu(A));
  found = sortrows([j i] - 1);
  assert(isequal(found, sortrows(links)), '%s: links differ from the command-line tool', what);
end
