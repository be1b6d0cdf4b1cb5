#!/usr/bin/env bash
# Checks that every C++ source keeps the format of the repository's .clang-format: clang-format would
# change nothing. Exits 77 (skipped) on a machine without clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format not found: the format is not checked"
  exit 77
fi
find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 clang-format --dry-run --Werror
echo "format ok"
