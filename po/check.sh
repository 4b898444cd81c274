#!/usr/bin/env bash
# Every catalogue complete (msgfmt --check --statistics names no untranslated or fuzzy entry,
# and the format strings agree) and holding exactly the texts of the code.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for lang in $(cat po/LINGUAS); do
  report=$(LC_ALL=C msgfmt --check --statistics --output-file=/dev/null "po/$lang.po" 2>&1) || {
    echo "po/$lang.po: $report" >&2
    status=1
    continue
  }
  echo "po/$lang.po: $report"
  if ! grep -Eq '^[0-9]+ translated messages?\.$' <<<"$report"; then
    echo "po/$lang.po is incomplete: translate its untranslated and fuzzy entries" >&2
    status=1
  fi
done
po/update.sh --check || status=1
exit $status
