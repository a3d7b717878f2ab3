#!/bin/bash
# End-to-end tunnel test: the client's model (e2e_tunnel_driver) toggles a
# real IKEv2/EAP-MSCHAPv2 tunnel through its Linux backend, NetworkManager and
# its strongSwan plug-in to a strongSwan responder. Everything lives in two
# network namespaces joined by a veth pair, with a private system bus; the
# host's network, /run and D-Bus are left alone.
#
#   e2e_tunnel.sh <path to e2e_tunnel_driver>
# Exit: 0 passed, 1 failed, 77 skipped (the machine cannot make namespaces;
# when CI=true and running as root, a skip fails instead).
# Environment: E2E_TIMEOUT (hard limit in seconds, default 120), E2E_KEEP=1
# keeps the work directory with every log.
set -uo pipefail

if [ -z "${E2E_INNER:-}" ]; then
  E2E_INNER=1 exec timeout -k 10 "${E2E_TIMEOUT:-120}" bash "$0" "$@"
fi

DRIVER=${1:?usage: e2e_tunnel.sh <e2e_tunnel_driver>}
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=${QUARNIX_SOURCE_DIR:-$(cd "$HERE/../.." && pwd)}
T0=$(date +%s%N)
log()  { printf '[%7.3fs] %s\n' "$(( $(date +%s%N) - T0 ))e-9" "$*"; }
skip() {
  echo "############################################################"
  echo "## e2e_tunnel SKIPPED: $*"
  echo "############################################################"
  # CI runs as root precisely so that this test runs: there, a skip hides a
  # broken runner and fails the run instead.
  if [ "${CI:-}" = true ] && [ "$(id -u)" = 0 ]; then
    echo "## CI runs as root, where this test must run: counting the skip as a failure"
    exit 1
  fi
  exit 77
}
show_logs() {  # the tails of the logs, so that a failure in CI can be read
  local f
  for f in "${L:-/nonexistent}"/*; do
    [ -s "$f" ] || continue
    echo "----- $(basename "$f") (last lines)"; tail -n 12 "$f"
  done
}
die()  { log "FAIL: $*"; show_logs; exit 1; }

# --- can this machine do it at all? -------------------------------------------
[ "$(id -u)" = 0 ] || skip "needs root to create network namespaces (running as uid $(id -u))"
PROBE=qxe2e-probe-$$
ip netns add "$PROBE" 2>/tmp/qxe2e-probe.$$ || skip "cannot create a network namespace: $(cat /tmp/qxe2e-probe.$$)"
ip netns del "$PROBE"; rm -f /tmp/qxe2e-probe.$$

NEEDED=(NetworkManager nmcli nm-online dbus-daemon pki swanctl ping ip dpkg-query
        /usr/lib/ipsec/charon /usr/lib/ipsec/charon-nm
        /usr/lib/ipsec/plugins/libstrongswan-kernel-libipsec.so
        /usr/lib/ipsec/plugins/libstrongswan-eap-mschapv2.so
        /usr/lib/NetworkManager/VPN/nm-strongswan-service.name)
have_all() { for b in "${NEEDED[@]}"; do command -v "$b" >/dev/null || [ -e "$b" ] || return 1; done; }
# The project's script installs what is missing (it takes seconds even when
# nothing is, so it runs only then).
have_all || bash "$SOURCE_DIR/scripts/install-deps.sh" >/dev/null || die "scripts/install-deps.sh failed"
for b in "${NEEDED[@]}"; do
  command -v "$b" >/dev/null || [ -e "$b" ] || die "missing $b after installing the packages"
done
[ -x "$DRIVER" ] || die "no driver at $DRIVER"

# --- names ------------------------------------------------------------------------
WORK=$(mktemp -d /tmp/qxe2e.XXXXXX)
chmod 700 "$WORK"
NSC=qxe2e-$$-c NSS=qxe2e-$$-s          # client / responder namespaces
VC=qxc$$ VS=qxs$$                      # veth ends
C_IP=192.0.2.1 S_IP=192.0.2.2          # outer link, inside our namespaces only
INNER=198.51.100.1                     # reachable only through the tunnel
POOL=198.51.100.10-198.51.100.20
PORT=9000 VPN_USER=e2e-user REMOTE_ID=vpn.e2e.test
BUS=$WORK/run/dbus/system_bus_socket
VICI=unix://$WORK/run/charon.vici
L=$WORK/logs
SERVER_PID="" FAILS=0
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$BUS
# The password lives in a 0600 file and goes to the driver on standard input.
( umask 077; head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20 > "$WORK/password" )

cleanup() {
  set +e; trap - EXIT INT TERM
  [ -n "$SERVER_PID" ] && kill -CONT "$SERVER_PID" 2>/dev/null
  # Everything in our namespaces was started here. charon-nm goes first, so
  # that NetworkManager, its parent, is still there to reap it.
  local cnm="" p ns alive all=""
  for p in $(ip netns pids "$NSC" 2>/dev/null); do
    [ "$(cat /proc/"$p"/comm 2>/dev/null)" = charon-nm ] && cnm="$cnm $p"
  done
  [ -n "$cnm" ] && kill -TERM $cnm 2>/dev/null
  for _ in $(seq 30); do
    alive=0; for p in $cnm; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break; sleep 0.1
  done
  for ns in "$NSC" "$NSS"; do
    for p in $(ip netns pids "$ns" 2>/dev/null); do all="$all $p"; kill -TERM "$p" 2>/dev/null; done
  done
  for _ in $(seq 50); do
    [ -z "$(ip netns pids "$NSC" 2>/dev/null)$(ip netns pids "$NSS" 2>/dev/null)" ] && break
    sleep 0.1
  done
  for ns in "$NSC" "$NSS"; do
    for p in $(ip netns pids "$ns" 2>/dev/null); do kill -KILL "$p" 2>/dev/null; done
    ip netns del "$ns" 2>/dev/null
  done
  wait 2>/dev/null
  for _ in $(seq 20); do   # until the last of them has been reaped
    alive=0; for p in $all; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break; sleep 0.1
  done
  if [ "${E2E_KEEP:-0}" = 1 ]; then log "logs kept in $WORK"; else rm -rf "$WORK"; fi
  log "cleaned up"
}
trap cleanup EXIT
trap 'log "interrupted"; exit 124' INT TERM
mkdir -p "$WORK"/{pki,run/dbus,nm/{conf.d,sysconf.d,connections,lib},client,prefs,data,server/swanctl/{x509,x509ca,private}} "$L"

# --- a CA for this run, and the responder's certificate -----------------------------
( cd "$WORK/pki" &&
  pki --gen --type rsa --size 2048 --outform pem > ca.key &&
  pki --self --ca --lifetime 2 --in ca.key --type rsa --dn "CN=Quarnix E2E CA" --outform pem > ca.pem &&
  pki --gen --type rsa --size 2048 --outform pem > server.key &&
  pki --pub --in server.key --type rsa |
    pki --issue --lifetime 2 --cacert ca.pem --cakey ca.key --dn "CN=$REMOTE_ID" --san "$REMOTE_ID" \
        --flag serverAuth --flag ikeIntermediate --outform pem > server.pem ) 2> "$L/pki.log" \
  || die "pki ($L/pki.log)"
cp "$WORK/pki/ca.pem" "$WORK/server/swanctl/x509ca/"
cp "$WORK/pki/server.pem" "$WORK/server/swanctl/x509/"
install -m 600 "$WORK/pki/server.key" "$WORK/server/swanctl/private/"
log "test CA ready"

# --- namespaces and the link between them -----------------------------------------
ip netns add "$NSC" && ip netns add "$NSS" || die "ip netns add"
ip link add "$VC" netns "$NSC" type veth peer name "$VS" netns "$NSS" || die "veth pair"
ip -n "$NSC" link set lo up && ip -n "$NSS" link set lo up
ip -n "$NSS" addr add "$S_IP/24" dev "$VS" && ip -n "$NSS" link set "$VS" up
ip -n "$NSS" addr add "$INNER/32" dev lo
ip -n "$NSC" link set "$VC" up

# --- responder: charon + swanctl, ESP in user space (the kernel has none) ---------
# The client sends to a port other than 500, so the responder takes it as its
# NAT-T port. Its child SA offers AES-CBC: user-space ESP has no AES-GCM.
PLUGINS="random nonce gmp gcrypt pem pkcs1 pkcs8 x509 revocation constraints pubkey aes sha1 sha2 md5 hmac kdf curve25519 kernel-libipsec kernel-netlink socket-default"
cat > "$WORK/server/strongswan.conf" <<EOF
charon {
  port = 9500
  port_nat_t = $PORT
  load = $PLUGINS vici updown attr eap-identity eap-mschapv2
  filelog {
    responder { path = $L/charon-responder.log
      default = 1
      ike = 2
      flush_line = yes }
  }
  plugins { vici { socket = $VICI } }
}
EOF
cat > "$WORK/server/swanctl/swanctl.conf" <<EOF
connections {
  rw {
    version = 2
    local_addrs = $S_IP
    pools = vpool
    send_certreq = no
    local { auth = pubkey
      certs = server.pem
      id = $REMOTE_ID }
    remote { auth = eap-mschapv2
      eap_id = %any }
    children { net { local_ts = 0.0.0.0/0
        esp_proposals = aes128-sha256,aes256-sha256,aes128-sha1 } }
  }
}
pools { vpool { addrs = $POOL } }
secrets { eap-user { id = $VPN_USER
    secret = "$(cat "$WORK/password")" } }
EOF
chmod 600 "$WORK/server/swanctl/swanctl.conf"
ip netns exec "$NSS" sh -c "mount -t tmpfs -o size=4m qxe2e-run /run &&
  STRONGSWAN_CONF=$WORK/server/strongswan.conf exec /usr/lib/ipsec/charon" > "$L/responder.out" 2>&1 &
SERVER_PID=$!
for _ in $(seq 150); do [ -S "$WORK/run/charon.vici" ] && break; sleep 0.1; done
[ -S "$WORK/run/charon.vici" ] || die "responder did not start ($L/responder.out)"
SWANCTL_DIR=$WORK/server/swanctl swanctl --load-all --uri "$VICI" > "$L/swanctl.log" 2>&1 || die "swanctl ($L/swanctl.log)"
# `ip netns exec sh -c 'exec charon'`: the pid we hold is charon itself.
[ "$(cat /proc/$SERVER_PID/comm 2>/dev/null)" = charon ] || die "responder pid $SERVER_PID is not charon"
log "responder on $S_IP:$PORT (pid $SERVER_PID)"

# --- private system bus --------------------------------------------------------------
sed -e '/<user>/d' -e '/<fork\/>/d' -e '/<standard_system_servicedirs\/>/d' -e '/<servicehelper>/d' \
    -e '/<pidfile>/d' -e '/<syslog\/>/d' -e '/if_selinux_enabled/d' \
    -e '/<include ignore_missing="yes">\/etc\/dbus-1\/system.conf<\/include>/d' \
    -e "s#<listen>.*</listen>#<listen>unix:path=$BUS</listen>#" \
    -e 's#<includedir>system.d</includedir>#<includedir>/usr/share/dbus-1/system.d</includedir>#' \
    /usr/share/dbus-1/system.conf > "$WORK/dbus-system.conf"
ip netns exec "$NSC" dbus-daemon --config-file="$WORK/dbus-system.conf" --nofork --nopidfile > "$L/dbus.log" 2>&1 &
for _ in $(seq 100); do [ -S "$BUS" ] && break; sleep 0.1; done
[ -S "$BUS" ] || die "dbus-daemon ($L/dbus.log)"

# --- NetworkManager in the client namespace, its own mounts --------------------------
cat > "$WORK/nm/NetworkManager.conf" <<EOF
[main]
plugins=keyfile
auth-polkit=false
dns=none
rc-manager=unmanaged
systemd-resolved=false
hostname-mode=none
no-auto-default=*
dhcp=internal
[logging]
level=INFO
domains=DEFAULT,VPN:DEBUG,VPN_PLUGIN:DEBUG,AGENTS:DEBUG
[keyfile]
path=$WORK/nm/connections
unmanaged-devices=*,except:interface-name:$VC
[connectivity]
enabled=false
EOF
# charon-nm reads /etc/strongswan.conf; NetworkManager's mount namespace gets ours.
cat > "$WORK/client/strongswan.conf" <<EOF
charon-nm {
  load = $PLUGINS eap-identity eap-md5 eap-gtc eap-mschapv2
  filelog {
    nm { path = $L/charon-nm.log
      default = 1
      ike = 2
      flush_line = yes }
  }
}
EOF
ip netns exec "$NSC" sh -c "set -e
  mount -o remount,ro /sys     # a writable /sys makes NetworkManager wait for udev
  mount -t tmpfs -o size=8m,mode=755 qxe2e-run /run
  mkdir -p /run/dbus /run/NetworkManager
  mount --bind $WORK/run/dbus /run/dbus
  mount --bind $WORK/nm/lib /var/lib/NetworkManager
  mount --bind $WORK/client/strongswan.conf /etc/strongswan.conf
  exec /usr/sbin/NetworkManager --debug --config=$WORK/nm/NetworkManager.conf \
    --config-dir=$WORK/nm/conf.d --system-config-dir=$WORK/nm/sysconf.d \
    --state-file=$WORK/nm/lib/NetworkManager.state \
    --intern-config=$WORK/nm/lib/NetworkManager-intern.conf" > "$L/nm.log" 2>&1 &
timeout 25 nm-online -s -q -t 20 || die "NetworkManager did not start ($L/nm.log)"
timeout 10 nmcli connection add type ethernet ifname "$VC" con-name qxe2e-uplink ipv4.method manual \
  ipv4.addresses "$C_IP/24" ipv4.gateway "$S_IP" ipv6.method disabled connection.autoconnect no >/dev/null \
  || die "uplink profile"
timeout 20 nmcli -w 15 connection up qxe2e-uplink >/dev/null || die "uplink ($L/nm.log)"
# Only the tunnel's own routing table may reach the inner address.
ip -n "$NSC" route add unreachable 198.51.100.0/24
ip netns exec "$NSC" ping -c1 -W1 "$INNER" >/dev/null 2>&1 && die "$INNER reachable without the tunnel"
log "NetworkManager up; $INNER unreachable without the tunnel"

# --- the client ------------------------------------------------------------------------
log "driver starts"
ESC=$'\e'
T_DRIVER=$(date +%s%N)
ip netns exec "$NSC" env ${E2E_DRIVER_ENV:-} XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/client" HOME="$WORK/client" \
  TMPDIR="$WORK/client" QT_QPA_PLATFORM=offscreen \
  "$DRIVER" "$S_IP" "$PORT" "$VPN_USER" "$REMOTE_ID" "$WORK/pki/ca.pem" "$INNER" "$SERVER_PID" "$WORK/prefs" \
  < "$WORK/password" 2>"$L/driver.err" | tee "$L/driver.log" |
  sed -e "/^$ESC\[[0-9;]*m\(┌\|└\)/d" -e 's/^/    driver /'   # the log's frame lines only in driver.log
DRIVER_RC=${PIPESTATUS[0]}
log "driver ended with $DRIVER_RC after $(( ($(date +%s%N) - T_DRIVER) / 1000000 )) ms"

[ "$DRIVER_RC" = 0 ] || { FAILS=$((FAILS + 1)); log "FAIL: driver checks"; }
# The client's profile is visible to its own user only.
PROFILE=$(grep -l '^service-type=org.freedesktop.NetworkManager.strongswan' "$WORK/nm/connections"/* 2>/dev/null | head -n 1)
if [ -n "$PROFILE" ] && grep -qxE "permissions=user:$(id -un):?;" "$PROFILE"; then
  log "PASS: the VPN profile is visible to $(id -un) only"
else
  FAILS=$((FAILS + 1)); log "FAIL: the VPN profile's permissions: $(grep -h '^permissions' "${PROFILE:-/dev/null}")"
fi
if grep -rqF -f "$WORK/password" "$WORK/nm/connections" "$WORK/data" 2>/dev/null; then
  FAILS=$((FAILS + 1)); log "FAIL: the password was written to a file"
else log "PASS: the password is in neither the NetworkManager profile nor the client's files"; fi

[ "$FAILS" = 0 ] || { show_logs; log "e2e_tunnel: FAILED ($FAILS)"; exit 1; }
log "e2e_tunnel: OK"
