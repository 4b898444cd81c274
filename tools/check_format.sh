#!/usr/bin/env bash
# Fails when a C++ source or header (tests, benchmarks and tools too) differs from what
# clang-format makes of it with the root .clang-format; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
files=()
while IFS= read -r f; do
  [ -f "$f" ] && files+=("$f")  # a file deleted but not yet committed is no longer a source
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "check_format: no C++ files found" >&2; exit 1; }
clang-format --dry-run --Werror "${files[@]}"
