#!/usr/bin/env bash
# Installs the game into a scratch folder and checks it as a desktop would see it: the menu
# entry, the software-centre metadata, the icons, the man page, the pages its links open, the
# game itself started from the entry's command in another folder; then builds the Debian
# package as `./make.sh package` does and checks it has the same files and that lintian takes it.
#
#   tools/test_install.sh [BUILD_DIR]     (default: build, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=$(cd "${1:-build}" && pwd)
id=com.example.quorila
tmp=$(mktemp -d /tmp/quorila-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "test_install: $*" >&2
  exit 1
}

echo "== install with DESTDIR"
root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
for f in bin/quorila share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/man/man6/quorila.6.gz share/quorila/Resources/Sounds/Rotate.wav \
  share/quorila/Resources/Sounds/Match.wav share/quorila/Resources/Sounds/Win.wav \
  share/quorila/about.html share/quorila/privacy-policy.html \
  share/quorila/locale/de/LC_MESSAGES/quorila.mo share/quorila/locale/ru/LC_MESSAGES/quorila.mo \
  share/quorila/docs/main-menu.png share/quorila/docs/board.png \
  share/doc/quorila/copyright share/doc/quorila/changelog.gz \
  share/doc/quorila/privacy-policy.html; do
  [ -f "$usr/$f" ] || fail "not installed: $f"
done
[ -f LICENSE ] || fail "the repository has no LICENSE"
version=$(sed -n 's/^project(Quorila VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$("$usr/bin/quorila" --version)" = "quorila $version" ] || fail "--version is not $version"

echo "== validators"
desktop-file-validate "$usr/share/applications/$id.desktop"
# Pedantic, and clean: not one remark, not even a hint.
appstreamcli validate --pedantic --no-net "$usr/share/metainfo/$id.metainfo.xml" \
  >"$tmp/appstream.txt" 2>&1 || fail "appstreamcli: $(cat "$tmp/appstream.txt")"
cat "$tmp/appstream.txt"
grep -qE '^[EWIP]: ' "$tmp/appstream.txt" && fail "appstreamcli remarks: $(cat "$tmp/appstream.txt")"
grep -q '<project_license>MIT</project_license>' "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not name the MIT licence"
grep -q "<release version=\"$version\" date=\"" "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $version"
zcat "$usr/share/doc/quorila/changelog.gz" | head -1 | grep -q "^quorila ($version) " ||
  fail "the changelog does not begin with $version"
for licence in MIT OFL-1.1; do
  grep -qx "License: $licence" "$usr/share/doc/quorila/copyright" ||
    fail "the copyright file has no $licence licence"
done
grep -qx 'Categories=Game;LogicGame;' "$usr/share/applications/$id.desktop" ||
  fail "the desktop entry's categories are not Game;LogicGame;"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "the entry's icon is not $id"

echo "== addresses set by the build"
# Configured only (it takes seconds): the texts made from the addresses, and the refusal of a
# placeholder. The addresses are a test's, never shipped.
home=https://tamberlyn.games/quorila
contact=hello@tamberlyn.games
conf=$tmp/addressed
cmake -S . -B "$conf" -G Ninja -DQUORILA_TESTS=OFF -DQUORILA_BENCH=OFF -DQUORILA_HOMEPAGE=$home \
  -DQUORILA_CONTACT=$contact >"$tmp/conf.log" 2>&1 || fail "configure: $(cat "$tmp/conf.log")"
meta=$conf/$id.metainfo.xml
appstreamcli validate --pedantic --no-net "$meta" >"$tmp/appstream2.txt" 2>&1 ||
  fail "appstreamcli: $(cat "$tmp/appstream2.txt")"
grep -qE '^[EWIP]: ' "$tmp/appstream2.txt" && fail "appstreamcli remarks: $(cat "$tmp/appstream2.txt")"
for want in "<url type=\"homepage\">$home</url>" ">$home/docs/main-menu.png</image>" \
  ">$home/docs/board.png</image>" "<update_contact>$contact</update_contact>"; do
  grep -qF "$want" "$meta" || fail "the metainfo lacks $want"
done
LC_ALL=C MANWIDTH=200 man --warnings -l "$conf/quorila.6" >"$tmp/man2.txt" 2>"$tmp/man2.err"
[ -s "$tmp/man2.err" ] && fail "man: $(cat "$tmp/man2.err")"
for want in "<$home>" "<$contact>"; do
  grep -qF "$want" "$tmp/man2.txt" || fail "the man page does not name $want"
done
grep -qx "Upstream-Contact: Tamberlyn Games <$contact>" "$conf/doc/copyright" ||
  fail "the copyright file does not name the contact"
grep -q "^ -- Tamberlyn Games <$contact>  " "$conf/doc/changelog" ||
  fail "the changelog is not signed by the contact"
if cmake -S . -B "$tmp/placeholder" -G Ninja -DQUORILA_TESTS=OFF -DQUORILA_BENCH=OFF \
  -DQUORILA_CONTACT=hello@example.com >"$tmp/conf.log" 2>&1; then
  fail "a placeholder contact was taken"
fi
grep -q "QUORILA_CONTACT names a reserved example address" "$tmp/conf.log" ||
  fail "a placeholder contact was refused without saying why: $(cat "$tmp/conf.log")"

echo "== icons"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 16 22 24 32 48 64 128 256 512; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}px icon"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w.$h" = "$size.$size" ] || fail "the ${size}px icon is ${w}x${h}"
done

echo "== man page"
LC_ALL=C MANWIDTH=200 man --warnings -l "$usr/share/man/man6/quorila.6.gz" >"$tmp/man.txt" \
  2>"$tmp/man.err"
[ -s "$tmp/man.err" ] && fail "man: $(cat "$tmp/man.err")"
grep -q '^NAME' "$tmp/man.txt" || fail "the man page did not render"
# Every flag the binary knows and every script command the headless runner reads is described.
for flag in $("$usr/bin/quorila" --help | grep -oE -- '(^| |\[)--?[a-z]+' | tr -d ' [' | sort -u); do
  grep -qE -- "(^|[ ,])$flag( |,|$)" "$tmp/man.txt" || fail "the man page lacks $flag"
done
# Each synopsis lists the flags its mode takes, as the usage's descriptions say ("window: ...",
# "headless ..."; the rest go with both).
synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' "$tmp/man.txt" | tr -s ' \n' ' ')
window_synopsis=${synopsis%%quorila --headless*}
headless_synopsis=${synopsis#*quorila --headless}
headless_synopsis=${headless_synopsis%%quorila --help*}
while read -r flag what; do
  case "$flag" in --headless | --version | -h) continue ;; esac
  [[ $what == headless* ]] || grep -qF -- "[$flag" <<<"$window_synopsis" ||
    fail "the window's synopsis lacks $flag"
  [[ $what == window:* ]] || grep -qF -- "[$flag" <<<"$headless_synopsis" ||
    fail "the headless synopsis lacks $flag"
done < <("$usr/bin/quorila" --help | sed -nE 's/^  (-[-a-z]+),?(( [^ ]+)*)  +(.*)/\1 \4/p')
commands=$(grep -oE 'cmd == "[a-z]+"' "$src/app/script.cpp" | cut -d'"' -f2 | sort -u || true)
[ -n "$commands" ] || fail "found no script commands in app/script.cpp"
for c in $commands; do
  grep -qE "^ +($c|[a-z]+, $c)( |,|$)" "$tmp/man.txt" || fail "the man page lacks the command $c"
done

echo "== no placeholder address, and the links open the shipped pages"
# Nothing installed names an address reserved for examples: none can lead a player anywhere.
placeholders() {  # placeholders TREE
  grep -rlE 'example\.(com|net|org)' "$1" && fail "placeholder addresses in $1 (files above)"
  true
}
placeholders "$root"
# The headless runner lists what the links open: with no address built in, the pages in the
# installation's own data folder.
links() {  # links BINARY DATA_FOLDER
  local urls  # the snapshot, where only "urls" holds whole addresses
  urls=$("$1" --headless --screen 540x960 <<'SCRIPT'
frames 300
click Menu/mMain/Privacy
frames 1
click Menu/mMain/MoreGames
frames 1
dump -
SCRIPT
  )
  for page in privacy-policy about; do
    grep -qF "\"file://$2/$page.html\"" <<<"$urls" ||
      fail "$1 does not open $2/$page.html: $(grep -A3 '"urls"' <<<"$urls")"
    grep -q "^<!DOCTYPE html>" "$2/$page.html" || fail "$2/$page.html is not a page"
  done
}
links "$usr/bin/quorila" "$usr/share/quorila"

echo "== the installed game, from the menu entry's command, in another folder"
run=$tmp/elsewhere
mkdir -p "$run"
exec_line=$(sed -n 's/^Exec=//p' "$usr/share/applications/$id.desktop")
# The game as a desktop would start it, at half a phone's size for speed, with its own state
# folder so that the player's own window place is never touched.
game() {  # game INSTALL_ROOT SHOT [extra flags]
  local r=$1 shot=$2
  shift 2
  # The entry's command is split into words, as a desktop does.
  # shellcheck disable=SC2086
  (cd "$run" && PATH=$r/usr/bin:$PATH XDG_STATE_HOME=$run/state SDL_AUDIODRIVER=dummy \
    timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    $exec_line --screen 540x960 --seed 3 --store "$run/progress.db" --screenshot "$shot" "$@")
}
game "$root" "$run/shot.png" 2>"$run/game.err" || fail "the game failed: $(cat "$run/game.err")"
[ -s "$run/game.err" ] && fail "the game complained: $(cat "$run/game.err")"
# The display's pointer rests in its middle, over the centred window's middle, and the button
# there shows it: the headless mouse stands in the same place.
printf 'frames 300\nmouse move 270 480\nframes 1\nscreenshot %s\n' "$run/menu.png" |
  "$usr/bin/quorila" --headless --screen 540x960 --seed 3
# The window and the headless runner draw with the same code; a few pixels may differ in the
# anti-aliasing of a frame caught at another moment.
differ=$(compare -metric AE -fuzz 10% "$run/shot.png" "$run/menu.png" null: 2>&1 || true)
[ "${differ%%.*}" -le 1000 ] 2>/dev/null || fail "the window's main menu differs in $differ pixels"

# The catalogues come from the installed data folder too.
printf 'frames 300\ndump -\n' | (cd "$run" && "$usr/bin/quorila" --headless --language ru) |
  grep -q '"Играть"' || fail "the installed game does not show its Russian catalogue"

# Both sounds come from the installed data folder: a broken copy of one is reported there.
broken=$tmp/broken
cp -a "$root" "$broken"
echo "not a sound" >"$broken/usr/share/quorila/Resources/Sounds/Match.wav"
game "$broken" "$run/broken.png" 2>"$run/broken.err" || true
grep -q "cannot load sound $broken/usr/share/quorila/Resources/Sounds/Match.wav" \
  "$run/broken.err" || fail "Match.wav was not loaded from the installed folder: $(cat "$run/broken.err")"
grep -q "Rotate.wav" "$run/broken.err" && fail "Rotate.wav did not load: $(cat "$run/broken.err")"
# Without its data the game stops at once with one line naming the folder.
rm -r "$broken/usr/share/quorila"
status=0
game "$broken" "$run/none.png" 2>"$run/none.err" || status=$?
[ "$status" -ne 0 ] || fail "the game ran without its data"
if [ "$(wc -l <"$run/none.err")" -ne 1 ] || ! grep -q "$broken/usr/share/quorila/" "$run/none.err"; then
  fail "missing data was not one line naming the folder: $(cat "$run/none.err")"
fi

echo "== Debian package"
# Built as a distribution builds it, in its own folder: hardened, the binary in /usr/games.
./make.sh package >"$tmp/package.log" 2>&1 || fail "./make.sh package: $(tail -20 "$tmp/package.log")"
deb=build-package/quorila_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"
[ "$(dpkg-deb -f "$deb" Package)" = quorila ] || fail "the package is not named quorila"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-inter; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "the package does not depend on $dep: $depends"
done
dpkg-deb -x "$deb" "$tmp/deb"
# The same files as a plain installation, but for the binary's place.
diff <(cd "$root" && find . -type f | sed 's|^./usr/bin/|./usr/games/|' | sort) \
  <(cd "$tmp/deb" && find . -type f | sort) || fail "the package's files differ from the installation's"
[ "$("$tmp/deb/usr/games/quorila" --version)" = "quorila $version" ] ||
  fail "the packaged binary does not run"
placeholders "$tmp/deb"
links "$tmp/deb/usr/games/quorila" "$tmp/deb/usr/share/quorila"
# Every tag lintian knows, down to the pedantic ones, fails the check; what the package does on
# purpose is overridden in it, with the reason.
status=0
lintian --info --pedantic --fail-on error,warning,info,pedantic "$deb" >"$tmp/lintian.txt" 2>&1 ||
  status=$?
grep -v '^running with root privileges' "$tmp/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian found the tags above"
echo "test_install: all checks passed"
