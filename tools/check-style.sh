#!/usr/bin/env bash
# Checks the project's own sources: (a) formatting against .clang-format, (b) clang-tidy's findings
# with .clang-tidy. Fails on any difference or finding.
#   tools/check-style.sh [build folder...]        default: build
# Each build folder needs compile_commands.json (every configure writes it); clang-tidy checks the
# project's .cpp files compiled there, so give the fuzz build (build-fuzz) as well to check fuzz/.
# TPE_STYLE_ONLY=format or TPE_STYLE_ONLY=tidy runs one half.
set -euo pipefail
cd "$(dirname "$0")/.."

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
jobs=${TPE_STYLE_JOBS:-2}
status=0

# The project's own sources, as git knows them.
mapfile -t sources < <(git ls-files -- 'app/*.cpp' 'app/*.h' 'swatch/*.cpp' 'swatch/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'examples/*.cpp' 'examples/*.h')

if [ "${TPE_STYLE_ONLY:-}" != tidy ]; then
  echo "clang-format: ${#sources[@]} files"
  if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "clang-format: files differ from .clang-format (clang-format -i <file> fixes them)" >&2
    status=1
  fi
fi

if [ "${TPE_STYLE_ONLY:-}" != format ]; then
  declare -A checked=()
  for build in "${builds[@]}"; do
    if [ ! -f "$build/compile_commands.json" ]; then
      echo "$build/compile_commands.json is missing: configure that build first" >&2
      exit 2
    fi
    # The project's .cpp files this build compiles (never generated ones) that no build before it in
    # the list has checked: a file compiled in two builds is checked once.
    mapfile -t units < <(for f in "${sources[@]}"; do
      case "$f" in *.cpp) [ -z "${checked[$f]:-}" ] && grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" &&
        echo "$PWD/$f" ;; esac
    done)
    for f in "${units[@]}"; do checked[${f#"$PWD/"}]=1; done
    echo "clang-tidy: ${#units[@]} files compiled in $build"
    [ ${#units[@]} -gt 0 ] || continue
    if ! printf '%s\0' "${units[@]}" \
        | xargs -0 -P "$jobs" -n 1 sh -c 'out=$(clang-tidy -p "$0" --quiet "$1" 2>&1); rc=$?; [ $rc -eq 0 ] || printf "%s\n" "$out"; exit $rc' "$build"; then
      echo "clang-tidy: findings above" >&2
      status=1
    fi
  done
fi
exit $status
