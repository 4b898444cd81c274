#!/usr/bin/env bash
# Extracts the player's texts from the code into po/quorila.pot and merges them into every
# catalogue of po/LINGUAS (new texts arrive untranslated, changed ones fuzzy: translate them and
# drop the fuzzy mark). With --check, changes nothing and fails when a catalogue is out of date.
set -euo pipefail
cd "$(dirname "$0")/.."

pot=$(mktemp)
trap 'rm -f "$pot" "$pot".*' EXIT
# Everything a player reads: the game folders and the scene (the engine and the app speak to
# people at the command line, in English).
git ls-files 'game/*.cpp' 'board/*.cpp' 'cells/*.cpp' 'progress/*.cpp' 'menus/*.cpp' \
  'hud/*.cpp' 'sound/*.cpp' 'diag/*.cpp' 'scene/*.cpp' | sort >"$pot.files"
# No address for reports of the source texts: the game names none of its own (an empty one makes
# xgettext say so on every run, which says nothing here).
xgettext --language=C++ --from-code=UTF-8 --files-from="$pot.files" --output="$pot" \
  --keyword --keyword=N_ --keyword=Tr:2 --keyword=TrC:2c,3 --keyword=TrN:2,3 --keyword=Msg \
  --keyword=MsgN:1,2 --keyword=MsgC:1c,2 \
  --add-comments=TRANSLATORS: --sort-by-file --no-location --package-name=Quorila \
  --msgid-bugs-address= --copyright-holder="Tamberlyn Games" 2>"$pot.err" ||
  { cat "$pot.err" >&2; exit 1; }
grep -v -e 'msgid-bugs-address' -e "Makevars" -e 'MSGID_BUGS_ADDRESS' -e 'command line option' \
  "$pot.err" >&2 || true
sed -i -e 's/charset=CHARSET/charset=UTF-8/' -e '1s/.*/# The texts of Quorila, for its catalogues./' "$pot"

# Only the messages count, not the header's date.
ids() { msgcat --no-wrap --sort-output "$1" | grep -v '^"POT-Creation-Date' | grep -E '^(msgctxt|msgid|msgid_plural|"|#\.)'; }

if [ "${1:-}" = --check ]; then
  status=0
  if ! diff <(ids "$pot") <(ids po/quorila.pot) >/dev/null; then
    echo "po/quorila.pot is out of date: run po/update.sh" >&2
    status=1
  fi
  for lang in $(cat po/LINGUAS); do
    if ! diff <(msgcat --no-wrap --sort-output "$pot" | grep -E '^(msgctxt|msgid|msgid_plural)') \
      <(msgcat --no-wrap --sort-output "po/$lang.po" | grep -E '^(msgctxt|msgid|msgid_plural)' |
        grep -v '^#~') >/dev/null; then
      echo "po/$lang.po does not hold the texts of the code: run po/update.sh" >&2
      status=1
    fi
  done
  exit $status
fi

ids "$pot" >"$pot.new" || true
[ -f po/quorila.pot ] && ids po/quorila.pot >"$pot.old" || : >"$pot.old"
cmp -s "$pot.new" "$pot.old" || cp "$pot" po/quorila.pot
for lang in $(cat po/LINGUAS); do
  if [ -f "po/$lang.po" ]; then
    msgmerge --quiet --update --backup=none --no-location "po/$lang.po" po/quorila.pot
  else
    msginit --no-translator --no-wrap --locale="$lang.UTF-8" --input=po/quorila.pot \
      --output-file="po/$lang.po"
  fi
done
