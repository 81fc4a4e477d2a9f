#!/usr/bin/env bash
# The journey from the splash into the first area in Turkish: the voice lines come from
# the Turkish clips (the log names the file each clip path was resolved to), the choice is
# stored and stays for the next start; an English run resolves nothing to Turkish, also
# on a machine set to Turkish (a headless run does not look at the system's language).
# Usage: language.sh PROGRAM
set -u
bin="$1"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

environment=(env)
journey() { # data folder, log file, more options...
  local data="$1" log="$2"
  shift 2
  "${environment[@]}" "$bin" --headless --data-dir "$data" --seed 4 --script "$here/journey.txt" --seconds 25 --log "$log" \
    --dump-tree "$@" 2>/dev/null | head -1
}
stored() { "$bin" --data-dir "$1" --dump-progress | grep -o '"GameLanguage": "[a-z]*"' | grep -o '[a-z]*"$' | tr -d '"'; }
# The Turkish file that a clip path was resolved to, as the log names it.
resolved() { grep -o "clip $1 in tr: .*" "$2" | head -1 | sed 's/.*: //'; }

scene=$(journey "$work/tr" "$work/tr.log" --language tr)
[ "$scene" = "scene GamePlay1" ] || fail "the Turkish journey reaches the first area (got '$scene')"
# The girl opens the first area: its map line, in her voice, in Turkish.
file=$(resolved Sounds_Intro/map1_1 "$work/tr.log")
case "$file" in
  */tr/Sounds_Intro/map1_1.ogg) [ -s "$file" ] || fail "the Turkish map line $file is not there" ;;
  *) fail "the map line is not resolved to the Turkish clip (got '$file')" ;;
esac
[ -n "$(resolved Sounds_Intro/hello1_0 "$work/tr.log")" ] || fail "the greeting is not spoken in Turkish"
[ "$(stored "$work/tr")" = tr ] || fail "--language tr is stored as the choice"

# The next start, with no option, keeps the stored choice.
journey "$work/tr" "$work/again.log" > /dev/null
[ -n "$(resolved Sounds_Intro/map1_1 "$work/again.log")" ] || fail "the stored Turkish is not kept at the next start"

environment=(env LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8 LC_MESSAGES=tr_TR.UTF-8)
scene=$(journey "$work/en" "$work/en.log")
[ "$scene" = "scene GamePlay1" ] || fail "the English journey reaches the first area (got '$scene')"
if grep -q " in tr: " "$work/en.log"; then fail "an English run resolved a clip to Turkish"; fi
[ "$(stored "$work/en")" = en ] || fail "a headless first start stores English"

[ "$failures" -eq 0 ] || exit 1
echo "language: all checks passed"
