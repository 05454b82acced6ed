function [message, identifier] = mex_error(name, nout, args)
  % Calls the function NAME with ARGS asking for NOUT outputs and returns the
  % text and identifier of the error it raises; fails when it raises none.
  message = '';
  identifier = '';
  try
    if nout == 0
      feval(name, args{:});
    else
      out = cell(1, nout);
      [out{:}] = feval(name, args{:});
    end
  catch err
    message = err.message;
    identifier = err.identifier;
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
