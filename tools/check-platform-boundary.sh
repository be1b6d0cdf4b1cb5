#!/usr/bin/env bash
# Checks that only src/platform/ talks to the operating system: no other source of the game includes a
# system header of POSIX or Windows. The game builds for Linux, Windows and the browser from the same
# sources because of it.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|dirent\.h|sys/[^>]*|windows\.h|winbase\.h|io\.h|direct\.h|shellapi\.h|shlobj\.h)>'
if found="$(grep -rnE "$pattern" src --include='*.cpp' --include='*.h' | grep -v '^src/platform/')"; then
  echo "system headers outside src/platform/:"
  echo "$found"
  exit 1
fi
echo "platform boundary ok"
