#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quillmoor needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

# firebird3.0-server brings the server program the tests start for themselves
# (tests/server); installing it may also start the system's Firebird service,
# which nothing here uses.
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-image-formats-plugins qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-common firebird3.0-utils
  firebird3.0-server
  libjpeg62-turbo-dev libjpeg-turbo-progs
  libbenchmark-dev
  fonts-noto-cjk
  xvfb xauth
  exiv2
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev librsvg2-bin
  poppler-utils fonts-droid-fallback fonts-urw-base35 fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
