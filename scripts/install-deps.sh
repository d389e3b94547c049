#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need.
# Does nothing (and no apt-get update) when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  firebird-dev firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2
  libzip-dev zlib1g-dev libgtest-dev
  qt6-base-dev qt6-translations-l10n libgl-dev
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run this script as root (or install them with apt-get)." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
# Package scripts must not start a Firebird server: the tests start their own.
policy=/usr/sbin/policy-rc.d
created_policy=0
if [[ ! -e $policy ]]; then
  printf '#!/bin/sh\nexit 101\n' > "$policy"
  chmod +x "$policy"
  created_policy=1
fi
cleanup() { [[ $created_policy -eq 1 ]] && rm -f "$policy"; return 0; }
trap cleanup EXIT

# Firebird processes running before the install are someone else's and stay untouched.
firebird_pids() { { pgrep -x fbguard; pgrep -x firebird; } 2>/dev/null || true; }
running_before=" $(firebird_pids | tr '\n' ' ') "

export DEBIAN_FRONTEND=noninteractive
echo "firebird3.0-server shared/firebird/enabled boolean false" | debconf-set-selections 2>/dev/null || true
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

# Stop what a package script may still have started, and nothing else: not what ran before, nor
# the test server of a run side by side (it carries the FIREBIRD root of its own).
own_root() {
  local environment
  environment=$({ tr '\0' '\n' < "/proc/$1/environ"; } 2>/dev/null) || return 1
  [[ $'\n'$environment == *$'\n'FIREBIRD=* ]]
}
for pid in $(firebird_pids); do
  [[ $running_before == *" $pid "* ]] || own_root "$pid" || kill "$pid" 2>/dev/null || true
done
