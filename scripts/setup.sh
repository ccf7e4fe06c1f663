#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when any is missing.
set -euo pipefail
packages=(
  build-essential ccache cmake ninja-build lld pkg-config python3 sqlite3
  libcurl4-openssl-dev nlohmann-json3-dev libplist-dev libsqlite3-dev libssl-dev
  libcpp-httplib-dev libturbojpeg0-dev libpng-dev libgumbo-dev libreadline-dev
  libqrencode-dev libzbar-dev libhowardhinnant-date-dev tzdata
  libcairo2-dev libpango1.0-dev fonts-wqy-microhei
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)
# One look at the package database for all of them.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p installed" <<<"$installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
