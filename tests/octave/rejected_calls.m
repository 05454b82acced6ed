function calls = rejected_calls(example)
  % Calls that the MEX entries reject, as rows {outputs asked for, inputs,
  % error text, error identifier}; EXAMPLE is the call shown by the entry's
  % usage text, such as 'A = rux(NetSize, NLWs, NpLW)'. The calls with a
  % fourth input are left to each entry's own test: ruxsparse reads it as a
  % stream state.
  usage = ['Input 3 paras, e.g., ' example '; ...'];
  calls = {
    1, {},                       usage
    1, {10, 2},                  usage
    1, {'a', 2},                 usage
    0, {10, 2, 3},               usage
    0, {NaN, 2, 3},              usage
    1, {[], 2, 3},               'NetSize must have at least one element'
    1, {10, zeros(0, 3), 3},     'NLWs must have at least one element'
    1, {NaN, 2, 3},              'NetSize must be finite'
    1, {10, Inf, 3},             'NLWs must be finite'
    1, {10, 2, -Inf},            'NpLW must be finite'
    1, {NaN, 'a', 3},            'NetSize must be finite'
    1, {1e12, 2, 3},             'NetSize must lie in the 32-bit signed range'
    1, {10, 2147483648, 3},      'NLWs must lie in the 32-bit signed range'
    1, {10, -2147483649, 3},     'NLWs must lie in the 32-bit signed range'
    1, {10, 2147483647.5, 3},    'NLWs*NpLW must not exceed NetSize'
    1, {10, -2147483648.5, 3},   'NLWs must be at least 1'
    1, {int32(10), 2, 3},        'NetSize must be of class double'
    1, {10, single(2), 3},       'NLWs must be of class double'
    1, {'a', 2, 3},              'NetSize must be of class double'
    1, {10, 2, true},            'NpLW must be of class double'
    1, {10, {2}, 3},             'NLWs must be of class double'
    1, {10 + 1i, 2, 3},          'NetSize must be real, not complex'
    1, {10, complex(2, 0), 3},   'NLWs must be real, not complex'
    1, {sparse(10), 2, 3},       'NetSize must not be sparse'
    1, {-5, 2, 3},               'NLWs*NpLW must not exceed NetSize'
    1, {10, 0, 3},               'NLWs must be at least 1'
    1, {10, 2, 0.9},             'NpLW must be at least 1'
    1, {10, 2, -0.9},            'NpLW must be at least 1'
    1, {10, 4, 3},               'NLWs*NpLW must not exceed NetSize'
    1, {10, 65536, 65536},       'NLWs*NpLW must not exceed NetSize'
    1, {10, 2, 1.5},             'NpLW must be at least 2 when NetSize exceeds NLWs*NpLW'
  };
  % Every call rejected before its arguments are read is a usage error.
  ids = repmat({'rux:badArgument'}, rows(calls), 1);
  ids(strcmp(calls(:, 3), usage)) = {'rux:usage'};
  calls = [calls ids];
end
