#!/usr/bin/env bash
# The package test, as root: builds a release tree in build/package and the Debian package
# (cpack), checks it with lintian and the desktop and AppStream validators, installs it with
# dpkg -i, then, as a non-root member of the group lumicord, runs the installed lumicord-cli on a
# veth segment against lumicord-devsim (scan, then one batch, whose logs must land in that
# user's data folder), checks that a user outside the group cannot run it, starts the desktop
# program under Xvfb with its menu entry's command and waits for its window, purges the package
# and checks that nothing of it is left outside the user's data folder. Users, namespaces, the
# simulator and Xvfb are removed on any exit.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "package-test.sh installs a package, adds users and makes namespaces: run it as root" >&2
    exit 1
fi

started=$SECONDS
scripts/install-test-deps.sh # lintian, the validators, Xvfb and xdotool, when run on its own
build=build/package
app_id=org.lumicord.Lumicord
member=lumicord-ci     # in the group lumicord
outsider=lumicord-cx   # not in it
ns=lpkg-app            # the CLI's namespace, adapter lpkg-a
devns=lpkg-dev         # the simulator's, adapter lpkg-d
devices=6
# Present while this script may have the package installed, so a run that was killed outright
# is cleaned up by the next one (and a package installed by hand is never touched).
marker=/var/lib/lumicord-package-test
work=$(mktemp -d /tmp/lpkg.XXXXXX)
devsim_pid=
send_pid=
xvfb_pid=
gui_pid=

say() { echo "package-test: $*"; }
fail() {
    echo "package-test: FAILED: $*" >&2
    exit 1
}

remove_everything() {
    local pid
    for pid in "$gui_pid" "$send_pid" "$devsim_pid" "$xvfb_pid"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    ip netns del "$ns" 2>/dev/null || true
    ip netns del "$devns" 2>/dev/null || true
    for u in "$member" "$outsider"; do
        if id "$u" >/dev/null 2>&1; then
            userdel --force --remove "$u" >/dev/null 2>&1 || true
        fi
    done
    if [ -e "$marker" ]; then
        dpkg --purge lumicord >/dev/null 2>&1 || true
        rm -f "$marker"
    fi
}
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    remove_everything
    rm -rf "$work"
    [ "$status" -eq 0 ] || say "cleaned up after the failure"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if dpkg-query -W -f='${Status}' lumicord 2>/dev/null | grep -q "installed" && [ ! -e "$marker" ]; then
    fail "the package lumicord is installed on this machine; purge it first (dpkg --purge lumicord)"
fi
remove_everything # what a killed run left behind

# The package.
say "building the package in $build (scripts/package.sh)"
scripts/package.sh >/dev/null || fail "scripts/package.sh failed"
deb=$(ls "$build"/lumicord_*.deb)
say "built $deb"
dpkg-deb --field "$deb" Package Version Section Priority Depends Recommends

say "lintian:"
set +e
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.raw" 2>&1
lintian_status=$?
set -e
grep -v "running with root privileges" "$work/lintian.raw" >"$work/lintian.txt" || true
cat "$work/lintian.txt"
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"
[ -s "$work/lintian.txt" ] || say "lintian: no tags"

# Installing.
touch "$marker"
dpkg -i "$deb" >"$work/dpkg-install.log" 2>&1 || {
    cat "$work/dpkg-install.log" >&2
    fail "dpkg -i failed"
}
dpkg -L lumicord >"$work/files"
say "installed $(wc -l <"$work/files") paths"

desktop=/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
say "desktop-file-validate $desktop: clean"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate: /usr/share/metainfo/$app_id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size x $size icon: $icon"
done
for tool in lumicord lumicord-cli; do
    [ "$(readlink "/usr/bin/$tool")" = "../lib/lumicord/$tool" ] ||
        fail "/usr/bin/$tool is not a link to ../lib/lumicord/$tool"
    real=/usr/lib/lumicord/$tool
    [ "$(stat -c '%U:%G %a' "$real")" = "root:lumicord 750" ] ||
        fail "$real is $(stat -c '%U:%G %a' "$real"), not root:lumicord 750"
    dpkg-statoverride --list "$real" >/dev/null || fail "no statoverride for $real"
    getcap "$real" | grep -q "cap_net_admin,cap_net_raw=eip" || fail "$real lacks its capabilities"
done
[ -f /usr/lib/lumicord/ExcelTemplate/Template.xls ] || fail "no ExcelTemplate/Template.xls"
say "group lumicord, statoverrides, capabilities, links, icons and metadata in place"

useradd --create-home --shell /bin/sh --groups lumicord "$member"
useradd --create-home --shell /bin/sh "$outsider"
home=$(getent passwd "$member" | cut -d: -f6)
cp docs/examples/settings.xml "$home/"
chown "$member:" "$home/settings.xml"

# as_user USER: sets as_user_command to the command line prefix that runs a command in the
# CLI's namespace as USER, with the user's groups, in their home folder, with a login's
# environment and no capabilities of its own. Each step execs the next, so a process started
# in the background with it is the program itself.
as_user() {
    local user_home
    user_home=$(getent passwd "$1" | cut -d: -f6)
    as_user_command=(ip netns exec "$ns" setpriv --reuid="$1" --regid="$1" --init-groups
        env -i -C "$user_home" HOME="$user_home" USER="$1" LOGNAME="$1" PATH=/usr/bin:/bin)
}

# The segment: lpkg-a in the CLI's namespace, lpkg-d in the simulator's.
ip netns add "$ns"
ip netns add "$devns"
ip -n "$ns" link add lpkg-a type veth peer name lpkg-d netns "$devns"
ip -n "$ns" link set lpkg-a address 02:4c:50:00:00:01 up
ip -n "$devns" link set lpkg-d address 02:4c:50:00:00:02 up
ip netns exec "$devns" "$build/bin/lumicord-devsim" -i lpkg-d -n "$devices" \
    --out "$work/received" >"$work/devsim.log" 2>&1 &
devsim_pid=$!

set +e
as_user "$outsider"
"${as_user_command[@]}" /usr/bin/lumicord-cli --version >"$work/outsider.txt" 2>&1
status=$?
set -e
grep -q "Permission denied" "$work/outsider.txt" ||
    fail "$outsider, not in the group, ran lumicord-cli (status $status): $(cat "$work/outsider.txt")"
say "a user outside the group cannot run lumicord-cli: $(head -1 "$work/outsider.txt")"

as_user "$member"
"${as_user_command[@]}" /usr/bin/lumicord-cli scan -i lpkg-a >"$work/scan.txt" 2>&1 || fail "scan as $member: $(cat "$work/scan.txt")"
found=$(grep -cE '^([0-9a-f]{2}:){5}[0-9a-f]{2}' "$work/scan.txt" || true)
[ "$found" -eq "$devices" ] || fail "scan as $member found $found devices, not $devices: $(cat "$work/scan.txt")"
say "scan as $member found all $devices simulated devices"

# The result store lives while the tool runs (it is removed when the tool ends): it must appear
# in the user's data folder, never in the program directory.
data=$home/.local/share/lumicord
"${as_user_command[@]}" /usr/bin/lumicord-cli send -i lpkg-a --config settings.xml --all \
    >"$work/send.txt" 2>&1 &
send_pid=$!
deadline=$((SECONDS + 20))
until [ -f "$data/data.mdb" ]; do
    kill -0 "$send_pid" 2>/dev/null || fail "send ended before data.mdb appeared in $data: $(cat "$work/send.txt")"
    [ $SECONDS -lt $deadline ] || fail "no data.mdb in $data within 20 s of send"
    sleep 0.1
done
[ "$(stat -c %U "$data/data.mdb")" = "$member" ] || fail "$data/data.mdb is not $member's"
wait "$send_pid" || fail "send as $member: $(cat "$work/send.txt")"
send_pid=
ok=$(grep -c "result: success" "$work/send.txt" || true)
[ "$ok" -eq "$devices" ] || fail "send as $member: $ok of $devices succeeded: $(cat "$work/send.txt")"
say "send --config settings.xml --all as $member: $ok of $devices devices succeeded"
compgen -G "$data/Log/*/Success.txt" >/dev/null || fail "no daily log in $data/Log"
logged=$(cat "$data"/Log/*/Success.txt | grep -ciE '^([0-9a-f]{2}:){5}[0-9a-f]{2}'$'\t' || true)
[ "$logged" -eq "$devices" ] ||
    fail "the daily log $(ls "$data"/Log/*/Success.txt) holds $logged devices, not $devices"
for written in data.mdb Log Diagnostic.log; do
    [ ! -e "/usr/lib/lumicord/$written" ] || fail "the tool wrote /usr/lib/lumicord/$written"
done
say "data.mdb was in $data while the tool ran; the daily log $(cd "$data" && ls Log/*/Success.txt)" \
    "holds the $devices devices"

# Root may write to /usr/lib/lumicord, but the installed program still writes to root's own
# data folder, so a purge leaves nothing behind.
root_home=$work/root-home
mkdir -p "$root_home"
ip netns exec "$ns" env -u XDG_DATA_HOME HOME="$root_home" /usr/bin/lumicord-cli scan -i lpkg-a \
    >"$work/root-scan.txt" 2>&1 || fail "scan as root: $(cat "$work/root-scan.txt")"
[ -d "$root_home/.local/share/lumicord/Log" ] || fail "root's scan made no data folder in $root_home"
left=$(find /usr/lib/lumicord /usr/share/lumicord -newer "$work/files" | head -5)
[ -z "$left" ] || fail "root's scan wrote into the installed program: $left"
say "as root too, the installed tool wrote only to its user's data folder"

# The desktop program, started with the menu entry's command under Xvfb.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -1)
command=$(echo "$exec_line" | sed 's/ *%[fFuUick]//g')
[ -n "$command" ] || fail "no Exec= in $desktop"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 20))
until [ -s "$work/display" ]; do
    [ $SECONDS -lt $deadline ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.2
done
display=:$(head -1 "$work/display")
"${as_user_command[@]}" DISPLAY="$display" sh -c "exec $command" >"$work/gui.log" 2>&1 &
gui_pid=$!
deadline=$((SECONDS + 30))
until window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Lumicord$' 2>/dev/null); do
    kill -0 "$gui_pid" 2>/dev/null || fail "\"$command\" ended before its window appeared: $(cat "$work/gui.log")"
    [ $SECONDS -lt $deadline ] || fail "no Lumicord window within 30 s of \"$command\""
    sleep 0.2
done
say "\"$command\" (Exec= of $desktop) showed its window $(echo "$window" | head -1) as $member"
[ "$(ps -o user= -p "$gui_pid")" = "$member" ] || fail "the desktop program does not run as $member"
[ -f "$data/data.mdb" ] || fail "the desktop program has no data.mdb in $data"
[ ! -e /usr/lib/lumicord/data.mdb ] || fail "the desktop program wrote /usr/lib/lumicord/data.mdb"
kill -TERM "$gui_pid"
deadline=$((SECONDS + 10))
while kill -0 "$gui_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the desktop program did not end within 10 s of SIGTERM"
    sleep 0.2
done
gui_pid=
say "the desktop program closed"

# Removing.
dpkg --purge lumicord >"$work/dpkg-purge.log" 2>&1 || {
    cat "$work/dpkg-purge.log" >&2
    fail "dpkg --purge failed"
}
rm -f "$marker"
left=()
while read -r path; do
    # Folders of other packages stay; the package's own (named for it) must go.
    [ -d "$path" ] && [ ! -L "$path" ] && [[ "$path" != *lumicord* ]] && continue
    [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
[ ! -e /usr/lib/lumicord ] || fail "/usr/lib/lumicord is left after purge"
[ ! -e /var/lib/lumicord-package ] || fail "/var/lib/lumicord-package is left after purge"
if dpkg-statoverride --list | grep -q lumicord; then
    fail "statoverrides left after purge: $(dpkg-statoverride --list | grep lumicord)"
fi
! getent group lumicord >/dev/null || fail "the group lumicord is left after purge"
if getcap -r /usr/bin /usr/lib 2>/dev/null | grep -q lumicord; then
    fail "capabilities left after purge"
fi
compgen -G "$data/Log/*/Success.txt" >/dev/null || fail "purge removed the user's data folder $data"
say "purged: no file, folder, statoverride, group or capability of the package is left;" \
    "$data is kept"
say "passed in $((SECONDS - started)) s"
