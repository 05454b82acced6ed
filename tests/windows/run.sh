#!/usr/bin/env bash
# Builds rux.mexw64 and rux.mexw32 with the MinGW-w64 cross compilers and runs
# their tests under Wine: build/windows64 and build/windows32, one Wine prefix
# in build/wine-prefix. Skips, with one line that says why, when the cross
# tools or Wine are missing; exits non-zero when a build or a test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

missing=()
for tool in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ x86_64-w64-mingw32-gcc i686-w64-mingw32-gcc \
            x86_64-w64-mingw32-dlltool i686-w64-mingw32-dlltool x86_64-w64-mingw32-objdump \
            i686-w64-mingw32-objdump cmake wine wineboot wineserver winepath; do
  command -v "$tool" > /dev/null || missing+=("$tool")
done
# Debian's wine runs a program through the loader of its word size.
if [ -d /usr/lib/wine ] && command -v wine > /dev/null; then
  [ -x /usr/lib/wine/wine64 ] || missing+=("64-bit Wine loader (Debian package wine64)")
  [ -x /usr/lib/wine/wine ] || missing+=("32-bit Wine loader (Debian package wine32:i386)")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Windows tests skipped: missing $(IFS=,; echo "${missing[*]}" | sed 's/,/, /g')"
  exit 0
fi

jobs=${RUX_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -x build/rux ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build build --target rux_cli -j "$jobs" > /dev/null
fi

# The prefix belongs to this build folder, never to HOME, so runs of other
# checkouts (each with its own wineserver) leave it alone. It is made under a
# scratch name and renamed when complete, so an interrupted run leaves no half
# prefix behind. winemenubuilder is off: Wine writes no menu entries into HOME.
prefix=$root/build/wine-prefix
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" DISPLAY=
if [ ! -f "$prefix/system.reg" ]; then
  echo "-- creating Wine prefix $prefix"
  rm -rf "$prefix" "$prefix".new.*
  unfinished=$prefix.new.$$
  WINEPREFIX=$unfinished wineboot -i > /dev/null 2>&1
  WINEPREFIX=$unfinished wineserver -w
  mv "$unfinished" "$prefix"
fi
export WINEPREFIX=$prefix

status=0
for target in windows64:x86_64 windows32:i686; do
  dir=build/${target%%:*}
  if cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-${target#*:}.cmake \
       -DRUX_CLI="$root/build/rux" -DRUX_WINE_PREFIX="$WINEPREFIX" > "$dir.configure.log" 2>&1 &&
     cmake --build "$dir" -j "$jobs"; then
    ctest --test-dir "$dir" --output-on-failure || status=1
  else
    echo "build of $dir failed (configure log: $dir.configure.log)"
    status=1
  fi
done
wineserver -w
exit $status
