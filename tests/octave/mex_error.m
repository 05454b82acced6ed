function message = mex_error(name, nout, args)
  % Calls the function NAME with ARGS asking for NOUT outputs (0 or 1) and
  % returns the text of the error it raises; fails when it raises none.
  message = '';
  try
    if nout == 0
      feval(name, args{:});
    else
      A = feval(name, args{:});
    end
  catch err
    message = err.message;
  end
  if isempty(message)
    error('%s(%s) with %d outputs raised no error', name, describe(args), nout);
  end
end

function text = describe(args)
  text = strjoin(cellfun(@describe_one, args, 'UniformOutput', false), ', ');
end

function text = describe_one(a)
  if ischar(a)
    text = ['''' a ''''];
  elseif isnumeric(a) || islogical(a)
    text = mat2str(full(a));
  else
    text = class(a);
  end
end
