#!/usr/bin/env bash
# installed_tree.sh CMAKE BUILD_DIR PREFIX: installs the build into PREFIX and checks the tree (the
# game, exactly the art the game loads, the desktop entry and the icons, nothing else), then that
# the game, moved with its tree elsewhere, finds its art there from another working directory.
set -euo pipefail
cmake=$1 build=$2 prefix=$3

fail() {
  echo "installed_tree: $*" >&2
  exit 1
}

rm -rf "$prefix" "$prefix-moved"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# Everything outside the art, by path; a runner, a test or a benchmark installed shows up here.
expected=$'bin/emberhold\nshare/applications/emberhold.desktop'
for size in 64 128 256; do expected+=$'\n'"share/icons/hicolor/${size}x${size}/apps/emberhold.png"; done
actual=$(cd "$prefix" && find . -path ./share/emberhold/assets -prune -o -type f -printf '%P\n' | sort)
[[ $actual == "$(sort <<<"$expected")" ]] || fail "installed files outside the art differ:"$'\n'"$actual"
[[ -x $prefix/bin/emberhold ]] || fail "bin/emberhold is not executable"

# The art is what the generator drew, without its review sheet, its build stamp or the desktop's
# larger icons (the window's own, 64 px, stays).
drawn=$(cd "$build/assets" && find . -type f ! -name .stamp ! -name contact_sheet.png \
  ! -name emberhold_128.png ! -name emberhold_256.png -printf '%P\n' | sort)
installed=$(cd "$prefix/share/emberhold/assets" && find . -type f -printf '%P\n' | sort)
[[ -n $drawn && $installed == "$drawn" ]] || fail "installed art differs from build/assets:"$'\n'"$(diff <(echo "$drawn") <(echo "$installed"))"
cmp -s "$build/assets/camp_1.png" "$prefix/share/emberhold/assets/camp_1.png" || fail "camp_1.png differs"

# Each icon is a PNG of its folder's size.
for size in 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/emberhold.png
  [[ $(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$icon is not a PNG"
  dims=$(od -An -j16 -N8 -tu1 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [[ $dims == "${size}x${size}" ]] || fail "$icon is $dims, not ${size}x${size}"
done

entry=$prefix/share/applications/emberhold.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Name=Emberhold' 'Exec=emberhold' 'Icon=emberhold' \
  'Categories=Game;ActionGame;'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
grep -qx 'Name\[zh_CN\]=..*' "$entry" || fail "the desktop entry has no Chinese name"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
fi

# Relative to its own executable: the moved tree still works, from an unrelated working directory
# and with no folder named by the environment.
mv "$prefix" "$prefix-moved"
want=$(realpath "$prefix-moved/share/emberhold/assets")
got=$(cd / && env -u EMBERHOLD_ASSETS EMBERHOLD_PRINT_ASSET_ROOT=1 "$prefix-moved/bin/emberhold" 2>"$prefix-moved.err") ||
  fail "the installed game finds no art: $(cat "$prefix-moved.err")"
[[ $got == "$want" ]] || fail "the installed game uses $got, not $want"
[[ ! -s $prefix-moved.err ]] || fail "the installed game complains: $(cat "$prefix-moved.err")"
rm -rf "$prefix-moved" "$prefix-moved.err"
echo "installed_tree: ok"
