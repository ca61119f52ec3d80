#!/usr/bin/env bash
# Installs what building and running need (scripts/install-deps.sh), then the Debian packages
# only the tests use; only the missing ones.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

packages=(
    # GoogleTest, the benchmarks, the fuzz targets and the format check
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libfuzzer-14-dev libclang-rt-14-dev clang-format
    # The workbook round trips against Perl's reader and writer and LibreOffice
    libspreadsheet-parseexcel-perl libspreadsheet-writeexcel-perl libreoffice-calc-nogui
    # The package test: a display and its window search, the package and metadata checkers
    xvfb xauth xdotool lintian desktop-file-utils appstream file
)
exec scripts/install-missing.sh "${packages[@]}"
