function message = rux_error(nout, args)
  % Calls rux(ARGS{:}) asking for NOUT outputs (0 or 1) and returns the text of
  % the error it raises; fails when it raises none.
  message = '';
  try
    if nout == 0
      rux(args{:});
    else
      A = rux(args{:});
    end
  catch err
    message = err.message;
  end
  if isempty(message)
    error('rux(%s) with %d outputs raised no error', describe(args), nout);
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
