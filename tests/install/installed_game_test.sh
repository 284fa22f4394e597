#!/usr/bin/env bash
# The installed game runs from any folder: `cmake --install` into a scratch prefix, then
# the installed binary, started from another folder, checks the installed content and
# plays a few headless frames with the preferences of the XDG data folder.
#   installed_game_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "installed_game_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install failed"; }
for f in bin/sidebrawl share/sidebrawl/build.json share/applications/sidebrawl.desktop \
         share/icons/hicolor/256x256/apps/sidebrawl.png; do
  [[ -s $prefix/$f ]] || fail "not installed: $prefix/$f"
done
grep -qx 'Exec=sidebrawl' "$prefix/share/applications/sidebrawl.desktop" || fail "the .desktop file does not start sidebrawl"

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
out=$("$prefix/bin/sidebrawl" --check-content 2>&1) || fail "--check-content: $out"
grep -qF "the content in $prefix/share/sidebrawl is sound" <<< "$out" || fail "not the installed content: $out"

# A stored wallet in the XDG data folder is what the run reads.
mkdir -p "$scratch/xdg/sidebrawl"
echo '{"Coins": 1234}' > "$scratch/xdg/sidebrawl/preferences.json"
XDG_DATA_HOME=$scratch/xdg HOME=$scratch/home "$prefix/bin/sidebrawl" --headless --no-ads --frames 30 \
  --dump-state "$scratch/dump.json" > "$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; fail "the headless run failed"; }
grep -q 'ran 30 frames' "$scratch/run.log" || fail "no 30 frames: $(cat "$scratch/run.log")"
grep -Eq '"Coins": ?1234' "$scratch/dump.json" || fail "the wallet of \$XDG_DATA_HOME/sidebrawl was not read"
[[ ! -e $scratch/home ]] || fail "wrote under \$HOME although \$XDG_DATA_HOME is set"
[[ -z $(ls -A "$scratch/elsewhere") ]] || fail "wrote into the working folder: $(ls -A "$scratch/elsewhere")"
echo "installed_game_test: the game installed in $prefix runs from $scratch/elsewhere"
