#!/usr/bin/env bash
# Installs the game into a scratch folder and checks it as a desktop would see it: the menu
# entry, the software-centre metadata, the icons, the man page, the game itself started from the
# entry's command in another folder, and the Debian package with the same files.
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
  share/quorila/Resources/Sounds/Match.wav share/quorila/Resources/Sounds/Win.wav; do
  [ -f "$usr/$f" ] || fail "not installed: $f"
done
version=$(sed -n 's/^project(Quorila VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$("$usr/bin/quorila" --version)" = "quorila $version" ] || fail "--version is not $version"

echo "== validators"
desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.txt" ||
  fail "appstreamcli: $(cat "$tmp/appstream.txt")"
grep -qx 'Categories=Game;LogicGame;' "$usr/share/applications/$id.desktop" ||
  fail "the desktop entry's categories are not Game;LogicGame;"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "the entry's icon is not $id"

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
commands=$(grep -oE 'cmd == "[a-z]+"' "$src/app/script.cpp" | cut -d'"' -f2 | sort -u || true)
[ -n "$commands" ] || fail "found no script commands in app/script.cpp"
for c in $commands; do
  grep -qE "^ +($c|[a-z]+, $c)( |,|$)" "$tmp/man.txt" || fail "the man page lacks the command $c"
done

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
(cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1) || fail "cpack: $(cat "$tmp/cpack.log")"
deb=$(ls "$tmp"/pkg/quorila_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = quorila ] || fail "the package is not named quorila"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-inter; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "the package does not depend on $dep: $depends"
done
dpkg-deb -x "$deb" "$tmp/deb"
diff <(cd "$root" && find . -type f | sort) <(cd "$tmp/deb" && find . -type f | sort) ||
  fail "the package's files differ from the installation's"
[ "$("$tmp/deb/usr/bin/quorila" --version)" = "quorila $version" ] ||
  fail "the packaged binary does not run"
echo "test_install: all checks passed"
