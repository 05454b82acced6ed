#!/usr/bin/env bash
# The Octave package from outside: its files, its Makefile's compiler options,
# and pkg install / pkg load in octave-cli against the command-line tool.
# Usage: package_test.sh TARBALL RUX_CLI SOURCE_DIR [MODULE.mex:SOURCES MODULE.mex-definitions:DEFINITIONS]...
# where the optional pairs give what the build's own modules are made of.
set -u
tarball=$1 cli=$2 source=$3
shift 3
. "$source/tests/cli/lib.sh"
version=$(cat "$source/VERSION")
top=rux-$version

tar -xzf "$tarball" -C "$tmp" || { fail "cannot unpack $tarball"; finish; }
pkgdir=$tmp/$top
for file in DESCRIPTION COPYING INDEX src/Makefile src/gateway/mex_entry.cpp src/gateway/sparse_entry.cpp; do
  [ -f "$pkgdir/$file" ] || fail "the package has no $file"
done
grep -qx "Version: $version" "$pkgdir/DESCRIPTION" || fail "DESCRIPTION: $(grep '^Version' "$pkgdir/DESCRIPTION")"
grep -qx "Name: rux" "$pkgdir/DESCRIPTION" || fail "DESCRIPTION names another package"
cmp -s "$pkgdir/COPYING" "$source/LICENSE" || fail "COPYING is not the LICENSE"
[ -d "$pkgdir/inst" ] || fail "the package has no inst/"

# The Makefile drops options from Octave's configuration that would change
# floating-point results and adds the exactness options to every compile.
mkdir "$tmp/fake"
cat >"$tmp/fake/mkoctfile" <<'FAKE'
#!/bin/sh
if [ "$1" = -p ]; then echo "-g -O2 -ffast-math -march=native -Wformat"; else echo "mkoctfile $* CXXFLAGS=$CXXFLAGS"; fi
FAKE
chmod +x "$tmp/fake/mkoctfile"
make -s -C "$pkgdir/src" MKOCTFILE="$tmp/fake/mkoctfile" rux.mex ruxsparse.mex >"$tmp/make.out" 2>&1 || fail "make with a stand-in mkoctfile: $(cat "$tmp/make.out")"
compiles=$(grep -c -- ' -c ' "$tmp/make.out")
[ "$compiles" -ge 3 ] || fail "only $compiles compile commands: $(cat "$tmp/make.out")"
[ "$(grep -- ' -c ' "$tmp/make.out" | grep -c -- 'CXXFLAGS=.*-ffp-contract=off -fno-fast-math')" = "$compiles" ] ||
  fail "a compile without the exactness options: $(cat "$tmp/make.out")"
grep -E -- '-ffast-math|-march=native' "$tmp/make.out" && fail "Octave's -ffast-math or -march=native reached a compile"
grep -q -- '--mex -o rux.mex' "$tmp/make.out" && grep -q -- '--mex -o ruxsparse.mex' "$tmp/make.out" ||
  fail "the Makefile does not link both modules: $(cat "$tmp/make.out")"
# The same sources and definitions as the build's own modules.
for reference in "$@"; do
  what=${reference%%:*} list=${reference#*:}
  case $what in
    *-definitions)
      for definition in $list; do
        [ "$(grep -- ' -c ' "$tmp/make.out" | grep -c -- " -D$definition ")" = "$compiles" ] ||
          fail "a compile of the package lacks -D$definition"
      done ;;
    *)
      expected=$(for f in $list; do f=${f#"$source"/}; case $f in *.cpp) echo "${f%.cpp}.o" ;; esac; done | sort)
      linked=$(grep -- "--mex -o $what " "$tmp/make.out" | tr ' ' '\n' | grep '\.o$' | sort)
      [ "$linked" = "$expected" ] || fail "$what: the package links $(echo $linked), the build $(echo $expected)" ;;
  esac
done

if ! command -v octave-cli >/dev/null || ! command -v mkoctfile >/dev/null; then
  echo "skipped the install: octave-cli or mkoctfile missing (sudo apt-get install -y octave octave-dev)"
  finish
fi
helped=$(cd "$pkgdir/inst" && for f in *.m; do [ -e "$f" ] && printf "'%s' " "${f%.m}"; done)
mkdir "$tmp/home" "$tmp/scratch"
if ! (cd "$tmp" && HOME=$tmp/home octave-cli --norc --no-history --quiet --eval \
        "addpath('$source/tests/octave'); test_package('$cli', '$tarball', '$tmp/scratch', {$helped});" \
        >"$tmp/octave.out" 2>"$tmp/octave.err"); then
  fail "pkg install / load / use: $(cat "$tmp/octave.out" "$tmp/octave.err" | tail -n 30)"
elif [ -n "$(octave_messages "$tmp/octave.err")" ]; then
  fail "Octave said: $(octave_messages "$tmp/octave.err")"
fi
[ -z "$(ls -A "$tmp/home")" ] || fail "pkg wrote into HOME: $(ls -A "$tmp/home")"
finish
