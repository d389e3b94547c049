#!/usr/bin/env bash
# Runs a Firebird server of its own for the server tests, isolated from the machine's Firebird:
# its root is a fresh temporary folder holding its firebird.conf (a free port, loopback only), its
# own security database, its lock and temp folders, links to the system's plugins and messages and
# a copy of its character-set module. The system's /usr/sbin/firebird runs with FIREBIRD, FIREBIRD_LOCK and FIREBIRD_TMP
# pointing there; only that process (and the embedded isql that prepares the security database)
# sees them. The machine's configuration, its security database and any server already running
# (on 3050 or elsewhere) stay untouched; two runs side by side each get their own server.
#
#   firebird-server.sh start <password>   starts a server whose SYSDBA has <password> (letters,
#                                         digits and "_" only); prints its root folder, where
#                                         "port" holds the port and "server.pid" the process id
#   firebird-server.sh stop <root>        stops the server of that root (and only it) and removes
#                                         the root
set -euo pipefail

MARKER=.tce-firebird-root   # names a root made by this script

die() { echo "firebird-server.sh: $*" >&2; exit 1; }

# A file of an installed Debian package whose path ends with <suffix>.
package_file() {
  local package=$1 suffix=$2 path
  path=$(dpkg -L "$package" 2>/dev/null | grep -m1 -- "$suffix\$" || true)
  [[ -n $path && -e $path ]] || die "$package does not hold *$suffix (is it installed?)"
  echo "$path"
}

# Links the system's plugins, messages and their configuration into the root. The character-set
# module is copied instead: the system's fbintl.conf names it as $(root)/intl/fbintl, and the
# engine finds no character set (not even WIN1252) when that path is a link to another file.
link_system_files() {
  local root=$1 engine intl engine_dir msg
  engine=$(package_file firebird3.0-server-core /plugins/libEngine12.so)
  intl=$(package_file firebird3.0-server-core /intl/libfbintl.so)
  msg=$(package_file libfbclient2 /firebird.msg)
  engine_dir=$(dirname "$(dirname "$engine")")
  ln -s "$engine_dir/plugins" "$root/plugins"
  mkdir "$root/intl"
  cp "$intl" "$root/intl/"
  ln -s "$msg" "$root/firebird.msg"
  [[ -e $engine_dir/plugins.conf ]] && ln -s "$engine_dir/plugins.conf" "$root/plugins.conf"
  [[ -e $engine_dir/intl/fbintl.conf ]] && ln -s "$engine_dir/intl/fbintl.conf" "$root/intl/fbintl.conf"
  : > "$root/databases.conf"
}

# A port no process listens on, below the range the kernel hands out for outgoing connections.
free_port() {
  local low high port
  read -r low high < /proc/sys/net/ipv4/ip_local_port_range
  if (( low > 12000 )); then
    high=$((low - 1)); low=10000
  elif (( high < 63000 )); then
    low=$((high + 1)); high=65535
  else
    low=10000; high=65535
  fi
  for _ in $(seq 1 100); do
    port=$((low + $(od -An -N4 -tu4 /dev/urandom | tr -d ' ') % (high - low + 1)))
    [[ -z $(ss -Htln "sport = :$port") ]] && { echo "$port"; return 0; }
  done
  die "no free port found"
}

write_conf() {
  local root=$1 port=$2
  cat > "$root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
ServerMode = Super
UdfAccess = None
EOF
}

# Runs (execs) a program with the root's Firebird environment; nothing else gets it.
with_root_env() {
  local root=$1; shift
  env FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp" "$@"
}

# The root's security database from the package's script, SYSDBA with <password>, in one embedded
# isql session through the root's own configuration, so this file is the only security database
# written. The last query proves that SYSDBA landed in this very file.
create_security_db() {
  local root=$1 password=$2 sql output
  sql=$(package_file firebird3.0-server /security.sql)
  output=$(printf "%s\n" \
    "create database '$root/security3.fdb' user SYSDBA;" \
    "input '$sql';" \
    "create or alter user SYSDBA password '$password' using plugin Srp;" \
    "commit;" \
    "select 'sysdba_in_root' from plg\$srp where plg\$user_name = 'SYSDBA';" |
    with_root_env "$root" isql-fb -q -b 2>&1) || true
  [[ $output == *sysdba_in_root* ]] || die "could not create the security database in $root: $output"
}

# True when <pid> is the running firebird process of <root>: the system's server binary, its
# environment naming the root (a reused process id never matches; an ended one neither).
is_root_server() {
  local root=$1 pid=$2 environment
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == /usr/sbin/firebird ]] || return 1
  environment=$({ tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null) || return 1
  [[ $'\n'$environment$'\n' == *$'\n'"FIREBIRD=$root"$'\n'* ]]
}

# Waits up to <tenths> tenths of a second until the process is gone (or only a zombie).
wait_gone() {
  local pid=$1 tenths=$2 state
  for _ in $(seq 1 "$tenths"); do
    state=$(awk '/^State:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 0
    [[ -z $state || $state == Z ]] && return 0
    sleep 0.1
  done
  return 1
}

# Starts the server on <port>; true once that very process listens there. False when it ended,
# when another process took the port first, or after 20 s (it is stopped then).
launch_on() {
  local root=$1 port=$2 pid deadline=$((SECONDS + 20))
  write_conf "$root" "$port"
  # A simple command in the background: $! is the server's own process (env execs it).
  env FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp" /usr/sbin/firebird \
    >"$root/server.log" 2>&1 </dev/null &
  pid=$!
  echo "$pid" > "$root/server.pid"
  while (( SECONDS < deadline )) && kill -0 "$pid" 2>/dev/null; do
    if [[ -n $(ss -Htln "sport = :$port") ]]; then
      if [[ $(ss -Htlnp "sport = :$port") == *"pid=$pid,"* ]]; then
        echo "$port" > "$root/port"
        return 0
      fi
      break
    fi
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return 1
}

stop_root() {
  local root=$1 pid
  [[ -f $root/$MARKER ]] || die "$root is not a test server root"
  if [[ -f $root/server.pid ]]; then
    pid=$(<"$root/server.pid")
    if is_root_server "$root" "$pid"; then
      kill -TERM "$pid" 2>/dev/null || true
      if ! wait_gone "$pid" 100 && is_root_server "$root" "$pid"; then
        kill -KILL "$pid" 2>/dev/null || true
        wait_gone "$pid" 50 || true
      fi
    fi
  fi
  rm -rf -- "$root"
}

root=   # the root being started; removed again when the start fails
start() {
  local password=$1 port
  [[ $password =~ ^[A-Za-z0-9_]+$ ]] || die "the password may hold letters, digits and _ only"
  root=$(mktemp -d "${TMPDIR:-/tmp}/tce-firebird.XXXXXX")
  touch "$root/$MARKER"
  trap 'stop_root "$root"' EXIT   # a failed or interrupted start leaves nothing behind
  trap 'exit 130' INT
  trap 'exit 143' TERM
  mkdir "$root/lock" "$root/tmp"
  link_system_files "$root"
  write_conf "$root" 0
  create_security_db "$root" "$password"
  for _ in 1 2 3 4 5; do
    port=$(free_port)
    if launch_on "$root" "$port"; then
      trap - EXIT
      echo "$root"
      return 0
    fi
  done
  cat "$root/server.log" >&2 || true
  die "the Firebird server did not start"
}

case "${1:-}" in
  start) [[ $# -eq 2 ]] || die "usage: $0 start <password>"; start "$2" ;;
  stop) [[ $# -eq 2 ]] || die "usage: $0 stop <root>"; stop_root "$2" ;;
  *) echo "usage: $0 start <password> | stop <root>" >&2; exit 2 ;;
esac
