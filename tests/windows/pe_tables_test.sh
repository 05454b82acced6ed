#!/usr/bin/env bash
# The PE tables of a Windows MEX file: the right format, only mexFunction
# exported, and imports from MATLAB's libmx.dll / libmex.dll / libut.dll
# (only names of the .def files, among them every NEEDED name) and Windows' own
# DLLs, no MinGW runtime DLL.
set -euo pipefail
export LC_ALL=C  # objdump's output is parsed, sorted and matched without case
if [ $# -lt 3 ]; then
  echo "usage: $0 OBJDUMP MODULE DEF_DIR [NEEDED...]" >&2
  exit 2
fi
objdump=$1 module=$2 def_dir=$3
shift 3
needed=("$@")
dump=$("$objdump" -p "$module")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

case $module in
  *.mexw64) format=pei-x86-64 magic=020b ;;
  *.mexw32) format=pei-i386 magic=010b ;;
  *) echo "not a MEX file name: $module" >&2; exit 2 ;;
esac
grep -q "file format $format\$" <<< "$dump" || fail "file format is not $format"
grep -Eq "^Magic[[:space:]]+$magic" <<< "$dump" || fail "optional header magic is not $magic"

exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {t = 1; next} t && NF == 0 {t = 0} t {print $NF}' <<< "$dump")
[ "$exports" = mexFunction ] || fail "exports are [$(echo $exports)], not [mexFunction]"

# "DLL NAME" lines, one for every imported function.
imports=$(awk '/^\tDLL Name:/ {dll = $3; next} NF == 0 {dll = ""}
               dll && /^\t[0-9a-f]+\t/ {print dll, $NF}' <<< "$dump")
[ -n "$imports" ] || fail "no imports found"
system_dll='^(kernel32|msvcrt|ntdll|user32|advapi32|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
for dll in $(cut -d' ' -f1 <<< "$imports" | sort -u); do
  case $dll in
    libmx.dll | libmex.dll | libut.dll) ;;
    *) grep -Eiq "$system_dll" <<< "$dll" || fail "imports from $dll" ;;
  esac
done
for lib in libmx libmex libut; do
  listed=$(awk '/^EXPORTS/ {e = 1; next} e && NF {print $1}' "$def_dir/$lib.def" | sort)
  got=$(awk -v dll="$lib.dll" '$1 == dll {print $2}' <<< "$imports" | sort)
  unlisted=$(comm -23 <(echo "$got") <(echo "$listed"))
  [ -z "$unlisted" ] || fail "imports from $lib.dll that $lib.def does not name: [$(echo $unlisted)]"
done
for name in "${needed[@]}"; do
  grep -q " $name\$" <<< "$imports" || fail "does not import $name"
done

# The 32-bit module does its floating-point arithmetic with SSE2, never on the
# x87 unit, whose rounding the caller's precision setting would decide: no x87
# arithmetic instruction in the module's own functions (those of rux's
# namespaces and mexFunction; the linked-in C runtime keeps its own), and
# SSE2 double arithmetic where the generator computes.
if [ "$format" = pei-i386 ]; then
  code=$("$objdump" -d "$module" | awk '/^[0-9a-f]+ <.*>:$/ {own = $2 ~ /rux|mexFunction/; name = $2; next}
                                         own {print name "\t" $0}')
  x87=$(grep -E $'\tf(add|sub|mul|div|iadd|isub|imul|idiv|sqrt|prem|scale|rndint)[a-z0-9]*( |$)' <<< "$code" |
        cut -f1 | sort | uniq -c) || true
  [ -z "$x87" ] || fail "x87 arithmetic in the module's own code: $(echo $x87)"
  grep -Eq $'\t(add|sub|mul|div)sd ' <<< "$code" || fail "no SSE2 double arithmetic found in the module's own code"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for $module"
  exit 1
fi
echo "ok: $(basename "$module"): $format, exports mexFunction only, imports $(cut -d' ' -f1 <<< "$imports" | sort -u | tr '\n' ' ')"
