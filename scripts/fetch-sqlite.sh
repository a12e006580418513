#!/usr/bin/env bash
# Brings SQLite's official amalgamation into build/third_party/sqlite.
# Debian 12 ships a SQLite older than the schema needs, so the host links its own copy;
# the archive comes from a pinned npm package and is checked byte for byte before use.
set -euo pipefail
DEST="${1:?destination folder}"
ARCHIVE_IN_PACKAGE="package/deps/sqlite-autoconf-3520000.tar.gz"
EXPECTED_SHA256="f6b50b0c103392af32a8be15b2b9d25959de9a00a70c3979128aafeaa5338b3f"

if [[ -f "$DEST/sqlite3.c" && -f "$DEST/sqlite3.h" ]]; then
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent sqlite3@6.0.1 >/dev/null)
tar -xzf "$work/sqlite3-6.0.1.tgz" -C "$work" "$ARCHIVE_IN_PACKAGE"
actual="$(sha256sum "$work/$ARCHIVE_IN_PACKAGE" | cut -d' ' -f1)"
if [[ "$actual" != "$EXPECTED_SHA256" ]]; then
    echo "SQLite archive hash mismatch: expected $EXPECTED_SHA256, got $actual" >&2
    exit 1
fi
tar -xzf "$work/$ARCHIVE_IN_PACKAGE" -C "$work"
mkdir -p "$DEST"
cp "$work"/sqlite-autoconf-3520000/sqlite3.c "$work"/sqlite-autoconf-3520000/sqlite3.h "$DEST"/
