#!/usr/bin/env bash
# Builds the Debian package: a release tree in build/package with Debian's hardening flags and
# warnings as errors (no tests, no benchmarks), then cpack. Prints the package's path.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/package

# Debian's build flags (stack protector, fortified functions, read-only relocations bound at
# start), as packages built by dpkg-buildpackage get them. CMake reads them when it first
# configures a tree, so a tree configured with other flags is configured anew.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
CXXFLAGS="$CPPFLAGS $CXXFLAGS"
CFLAGS="$CPPFLAGS $CFLAGS"
export CFLAGS CXXFLAGS
flags_file=$build/package-flags
if [ ! -f "$flags_file" ] || [ "$(cat "$flags_file")" != "$CXXFLAGS $LDFLAGS" ]; then
    rm -f "$build/CMakeCache.txt"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMICORD_WERROR=ON \
    -DLUMICORD_BUILD_TESTS=OFF -DLUMICORD_BUILD_BENCH=OFF >/dev/null
echo "$CXXFLAGS $LDFLAGS" >"$flags_file"
cmake --build "$build" -j "$(nproc)" >"$build/package-build.log" 2>&1 || {
    tail -40 "$build/package-build.log" >&2
    echo "package.sh: the release build failed (log: $build/package-build.log)" >&2
    exit 1
}
rm -f "$build"/lumicord_*.deb
(cd "$build" && cpack -G DEB >package-cpack.log 2>&1) || {
    cat "$build/package-cpack.log" >&2
    echo "package.sh: cpack failed" >&2
    exit 1
}
ls "$build"/lumicord_*.deb
