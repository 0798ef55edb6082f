#!/bin/sh
# Runs a test under a private D-Bus session bus with a fresh, unlocked keyring in a throw-away
# home folder, so that the secure store is exercised for real without touching the user's
# keyring. Usage: private_keyring.sh <test executable> [arguments...]
# CORVANE_KEYRING_RUN tells the test it runs here; CORVANE_PRIVATE_KEYRING that the keyring
# answers. When the bus or the keyring daemon is missing the test runs without the latter and
# skips its keyring cases.
test_exe="$1"
shift
export CORVANE_KEYRING_RUN=1

if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  exec "$test_exe" "$@"
fi

home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"

env -u XDG_CURRENT_DESKTOP -u DBUS_SESSION_BUS_ADDRESS \
  HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
  dbus-run-session -- sh -c '
    # The keyring password only unlocks this throw-away keyring.
    if printf %s throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
      export CORVANE_PRIVATE_KEYRING=1
    fi
    exec "$@"' sh "$test_exe" "$@"
