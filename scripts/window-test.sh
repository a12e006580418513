#!/usr/bin/env bash
# Starts the real window under Xvfb on a fresh application directory, waits until the
# interface has created and migrated its database, and keeps a screenshot of what it drew.
# Usage: scripts/window-test.sh [build-dir]   (default: build)
set -u

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
app="$build/bin/noctavo"
shots="$build/screenshots"
timeout_s=60
# As many as the interface declares: the start is over once the last of them is recorded.
expected_migrations="$(grep -cE '^    version: [0-9]+,$' "$root/ui/data/migrations.ts")"

result() {
    if [ "$1" = passed ]; then
        echo "window: passed"
        exit 0
    fi
    echo "window: failed ($1)"
    exit 1
}

[ -x "$app" ] || result "no executable at $app"
[ "$expected_migrations" -gt 0 ] 2>/dev/null || result "no migrations found in ui/data/migrations.ts"
for tool in xvfb-run sqlite3 import; do
    command -v "$tool" >/dev/null || result "$tool is not installed"
done

scratch="$(mktemp -d)"
log="$scratch/noctavo.log"
outer=""
cleanup() {
    if [ -n "$outer" ] && kill -0 "$outer" 2>/dev/null; then
        kill -TERM -- "-$outer" 2>/dev/null || kill -TERM "$outer" 2>/dev/null
        wait "$outer" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export WEBKIT_DISABLE_DMABUF_RENDERER=1 NOCTAVO_CONSOLE=1
# A loopback port nobody listens on: a check that runs before the window closes is refused at
# once instead of reaching for the network.
export NOCTAVO_UPDATE_URL=http://127.0.0.1:9/latest.json
mkdir -p "$XDG_CONFIG_HOME" "$shots"
db="$XDG_CONFIG_HOME/app.noctavo.desktop/noctavo.db"
shot="$shots/window.png"
rm -f "$shot"

# The app and the screenshot must share one X display, so both run inside one xvfb-run; the
# wrapper waits for a flag file that this script drops once the database is ready.
ready="$scratch/ready" done_flag="$scratch/shot-done"
# shellcheck disable=SC2016
setsid xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
    "$1" >"$2" 2>&1 &
    app=$!
    while [ ! -e "$3" ] && kill -0 "$app" 2>/dev/null; do sleep 0.2; done
    if [ -e "$3" ]; then
        sleep 2
        import -window root "$4" >>"$2" 2>&1
        touch "$5"
    fi
    kill -TERM "$app" 2>/dev/null
    wait "$app"
' window-test "$app" "$log" "$ready" "$shot" "$done_flag" &
outer=$!

migrated() {
    [ -s "$db" ] || return 1
    local count
    count="$(sqlite3 -readonly "$db" 'SELECT count(*) FROM schema_migrations' 2>/dev/null)" || return 1
    [ "$count" = "$expected_migrations" ]
}

deadline=$((SECONDS + timeout_s))
why=""
until migrated; do
    if ! kill -0 "$outer" 2>/dev/null; then
        why="the app exited before its database was migrated"
        break
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
        why="no migrated database after ${timeout_s} s"
        break
    fi
    sleep 0.5
done

if [ -z "$why" ]; then
    touch "$ready"
    for _ in $(seq 1 60); do
        [ -e "$done_flag" ] && break
        kill -0 "$outer" 2>/dev/null || break
        sleep 0.5
    done
    [ -s "$shot" ] || why="no screenshot was taken"
fi

# Ask the app to end, then make sure the whole Xvfb group is gone.
touch "$ready"
for _ in $(seq 1 20); do
    kill -0 "$outer" 2>/dev/null || break
    sleep 0.5
done
if [ -n "$why" ]; then
    echo "--- noctavo output (last 40 lines)" >&2
    tail -n 40 "$log" >&2 2>/dev/null
    result "$why"
fi
result passed
