#!/usr/bin/env bash
# Installs with apt-get whatever the build, the content pack and the tests need and this machine lacks.
# Sourced by ./play and ./test; checks first and installs only what is missing.

QUARZEL_PACKAGES=(
  g++ cmake make pkg-config clang-format
  libsdl2-dev libpng-dev libfreetype-dev fonts-dejavu-core libstb-dev
  libvorbis-dev  # the content tool encodes the music as Ogg Vorbis
  googletest libgtest-dev libbenchmark-dev
  espeak-ng
  xvfb xdotool imagemagick
  desktop-file-utils appstream x11-xkb-utils
  xfonts-base  # the fonts of SDL's message boxes under Xvfb
)

quarzel_ensure_packages() {
  local missing=()
  local p
  for p in "${QUARZEL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo -n)
    else
      echo "These packages are missing: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}), or run this script as root." >&2
      exit 1
    fi
  fi
  if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update; then
    echo "apt-get update failed; cannot install ${missing[*]}" >&2
    exit 1
  fi
  if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; then
    echo "apt-get install failed for: ${missing[*]}" >&2
    exit 1
  fi
}

# The browser build (tools/web/build) and its tests in a real browser (tests/web): Emscripten, Debian's
# Chromium, and npm for the tests' driver. A Node.js from elsewhere brings its own npm, which Debian's
# would clash with: Debian's comes only where no npm is found.
QUARZEL_WEB_PACKAGES=(emscripten chromium python3)

quarzel_ensure_web_packages() {
  local QUARZEL_PACKAGES=("${QUARZEL_WEB_PACKAGES[@]}")
  command -v npm >/dev/null 2>&1 || QUARZEL_PACKAGES+=(npm)
  quarzel_ensure_packages
}
