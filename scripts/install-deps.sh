#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail

packages=(
  build-essential binutils cmake ninja-build pkg-config clang
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libssl-dev libpng-dev libfreetype-dev fonts-dejavu-core
  libjpeg62-turbo-dev libgif-dev libjpeg-turbo-progs
  libcurl4-openssl-dev ca-certificates
  nginx-light openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
