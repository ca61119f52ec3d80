#!/usr/bin/env bash
# Installs the Debian packages Lumicord needs to build and run (the program, lumicord-cli and
# the demo of scripts/run.sh); only the missing ones. scripts/install-test-deps.sh adds what
# only the tests need.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config git
    libpcap-dev libjsoncpp-dev libsqlite3-dev libfreexl-dev libgsf-1-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    # Chinese texts; xdg-mime and xdg-open find the application for the per-device sheet.
    fonts-wqy-microhei xdg-utils
    # The demo's namespaces (ip), its one-at-a-time lock (flock), setcap for capture rights.
    iproute2 util-linux libcap2-bin
)
exec scripts/install-missing.sh "${packages[@]}"
