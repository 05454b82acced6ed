#!/usr/bin/env bash
# cmake --install into a scratch prefix: the tool runs from there and makes the
# same networks, the README (with the docs/ files it links) and LICENSE land in
# the doc folder, and every MEX module of
# the build lands in the MEX folder (where Octave, if present, loads it).
# Usage: install_test.sh BUILD_DIR SOURCE_DIR BINDIR MEXDIR DOCDIR
set -u
build=$1 source=$2 bindir=$3 mexdir=$4 docdir=$5
. "$(dirname "$0")/lib.sh"
prefix=$tmp/prefix

# DESTDIR from the caller's environment would move the files elsewhere.
env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || fail "cmake --install: $(cat "$tmp/install.log")"
[ -x "$prefix/$bindir/rux" ] || fail "no $bindir/rux under the prefix"
"$build/rux" 30 3 4 --count 2 >"$tmp/built" 2>&1
"$prefix/$bindir/rux" 30 3 4 --count 2 >"$tmp/installed" 2>&1 || fail "the installed rux failed: $(head -c 300 "$tmp/installed")"
cmp -s "$tmp/built" "$tmp/installed" || fail "the installed rux makes other networks"

if [ -f "$source/README.md" ]; then
  cmp -s "$source/README.md" "$prefix/$docdir/README.md" || fail "README.md is not in $docdir"
  grep -q "^Version $(cat "$source/VERSION")\." "$source/README.md" || fail "README.md does not give version $(cat "$source/VERSION")"
  for doc in "$source"/docs/*.md; do
    cmp -s "$doc" "$prefix/$docdir/docs/$(basename "$doc")" || fail "docs/$(basename "$doc") is not in $docdir/docs"
  done
fi
cmp -s "$source/LICENSE" "$prefix/$docdir/LICENSE" || fail "LICENSE is not in $docdir"

for module in "$build"/*.mex; do
  [ -e "$module" ] || continue
  name=$(basename "$module")
  [ -f "$prefix/$mexdir/$name" ] || { fail "$name is not in $mexdir"; continue; }
  # Its help file, where Octave and MATLAB look for it: beside the module.
  help=$source/gateway/help/${name%.mex}.m
  if [ -f "$help" ]; then cmp -s "$help" "$prefix/$mexdir/${name%.mex}.m" || fail "${name%.mex}.m is not beside $name"; fi
  if command -v octave-cli >/dev/null && [ "$name" = rux.mex ]; then
    # No history, no startup files: nothing in HOME or the working folder
    # changes what Octave does or prints.
    links=$(awk '/^#/ { n++; next } n == 1' "$tmp/built" | wc -l)
    if ! (cd "$tmp" && octave-cli --no-gui --norc --no-history --quiet --eval \
            "addpath('$prefix/$mexdir'); A = rux(30, 3, 4); printf('%d\n', nnz(A) / 2)" \
            >"$tmp/octave.out" 2>"$tmp/octave.err"); then
      fail "Octave with the installed rux.mex failed: $(cat "$tmp/octave.err")"
    elif [ "$(cat "$tmp/octave.out")" != "$links" ]; then
      fail "Octave with the installed rux.mex printed '$(cat "$tmp/octave.out")', not $links"
    elif [ -n "$(octave_messages "$tmp/octave.err")" ]; then
      fail "Octave with the installed rux.mex said: $(octave_messages "$tmp/octave.err")"
    fi
  fi
done

finish
