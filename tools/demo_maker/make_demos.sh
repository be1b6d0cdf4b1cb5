#!/usr/bin/env bash
# Makes the winning demos of content/demos again: every mission of the campaign (or those named) is
# played by demo_maker with what the shop sells by then, and its demo written to content/demos/NAME.dem.
# Run after any change that alters how the game plays (the replay test of ./test notices such a change).
#   tools/demo_maker/make_demos.sh [BUILD_DIR] [NAME...]     BUILD_DIR default: build (an optimised build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
shift || true
maker="$build/tools/demo_maker/demo_maker"
data="$build/data"
if [[ ! -x "$maker" || ! -d "$data" ]]; then
  echo "make_demos.sh: build demo_maker and the content pack first: cmake --build $build --target demo_maker content_pack" >&2
  exit 1
fi

# NAME | what the shop sells it by then | how the bot plays it (demo_maker options). A mission may have
# more than one line: they are tried in turn until one wins.
missions=(
  "hafentor|pistol,pmag|--no-silencer --knife"
  "hafentor|pistol,pmag|--no-silencer"
  "marktgasse|pistol,silencer,pmag*6|"
  "wasserstelle|pistol,silencer,pmag*17|"
  "fischmarkt|pistol,silencer,pmag*20|"
  "bahnhof|pistol,silencer,pmag*20,mg,mgmag*5|"
  "funkstation|pistol,silencer,pmag*20,mg,mgmag*10|"
  "containerkai|pistol,silencer,pmag*20,mg,mgmag*20|"
  "botschaft|pistol,silencer,pmag*20,mg,mgmag*20|"
  "wuestenfort|pistol,silencer,pmag*20,mg,mgmag*20|"
  "werft|pistol,silencer,pmag*20,mg,mgmag*20|"
  "raffinerie|pistol,silencer,pmag*20,mg,mgmag*20|--targets 5 --minutes 20 --seeds 4"
  "hauptquartier|pistol,silencer,pmag*20,mg,mgmag*20|--targets 6"
)

declare -A won=()
names=()
for entry in "${missions[@]}"; do
  IFS='|' read -r name loadout options <<<"$entry"
  if [[ $# -gt 0 && ! " $* " =~ " $name " ]]; then continue; fi
  if [[ ! " ${names[*]} " =~ " $name " ]]; then names+=("$name"); fi
  if [[ -n "${won[$name]:-}" ]]; then continue; fi
  echo "== $name $options"
  # shellcheck disable=SC2086
  if "$maker" --data "$data" --map "$name" --out "content/demos/$name.dem" --loadout "$loadout" $options; then
    won[$name]=1
  fi
done
failed=0
for name in "${names[@]}"; do
  if [[ -z "${won[$name]:-}" ]]; then
    echo "make_demos.sh: no winning demo for $name" >&2
    failed=1
  fi
done
exit $failed
