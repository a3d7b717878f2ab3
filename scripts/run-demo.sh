#!/usr/bin/env bash
# Builds everything, starts the substitute service with demo data and runs the
# client against it in an isolated demo profile (never your own config, data
# or temporary directories).
#
#   FLAVOUR                  the flavour to run (default quarnixvpn), e.g. fennoxvpn
#   QUARNIX_DEMO_DIR         the demo profile (default ~/.cache/<flavour>-demo)
#   QUARNIX_DEMO_SHOT_DELAY  seconds before the screenshot without a display (default 8)
#
# With $DISPLAY or $WAYLAND_DISPLAY the client opens a real window; closing it
# stops the service. Without a display it runs under Xvfb, writes a
# screenshot whose path is printed, and stops.
#
# Connect needs NetworkManager with its strongSwan plug-in on the system bus;
# the script says at start whether it answers here.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

DEMO_EMAIL="demo@quarnix.example"
DEMO_PASSWORD="demo-pass-1"
FLAVOUR=${FLAVOUR:-quarnixvpn}
case "$FLAVOUR" in
  quarnixvpn|bellothvpn|driskelvpn|fennoxvpn|joltrinvpn|marvushvpn|pellacorvpn|vpnsorvane|tindralvpn) ;;
  *) echo "Unknown flavour \"$FLAVOUR\"; one of: quarnixvpn bellothvpn driskelvpn fennoxvpn joltrinvpn marvushvpn pellacorvpn vpnsorvane tindralvpn" >&2
     exit 2 ;;
esac
DEMO_DIR=${QUARNIX_DEMO_DIR:-$HOME/.cache/$FLAVOUR-demo}
SHOT_DELAY=${QUARNIX_DEMO_SHOT_DELAY:-8}
BUILD_DIR=$(realpath -m "${BUILD_DIR:-build}")

# True when NetworkManager answers on the system bus; false when it does not
# or when neither nmcli nor dbus-send is there to ask.
network_manager_answers() {
  if command -v nmcli >/dev/null 2>&1; then
    [ "$(timeout 5 nmcli -t -f RUNNING general 2>/dev/null)" = running ]
  elif command -v dbus-send >/dev/null 2>&1; then
    timeout 5 dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.NetworkManager 2>/dev/null | grep -q 'boolean true'
  else
    return 1
  fi
}
if network_manager_answers; then
  NM_LINE="NetworkManager is running here: Connect brings the tunnel up through it (strongSwan plug-in needed)."
else
  NM_LINE="NetworkManager is not running here: signing in, servers and quota work, but Connect will report that the tunnel cannot be brought up."
fi
echo "$NM_LINE"

scripts/install-deps.sh
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNIX_ALL_FLAVOURS=ON
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

umask 077
mkdir -p "$DEMO_DIR"/{home,config/"$FLAVOUR",data,cache,tmp,runtime,service}
chmod 700 "$DEMO_DIR" "$DEMO_DIR/runtime"
DEMO_DIR=$(cd "$DEMO_DIR" && pwd)

SERVICE_OUT="$DEMO_DIR/service.out"
SERVICE_LOG="$DEMO_DIR/service.log"
SERVICE_PID=""
stop_service() {
  if [ -n "$SERVICE_PID" ] && kill -0 "$SERVICE_PID" 2>/dev/null; then
    kill -TERM "$SERVICE_PID" 2>/dev/null || true
    wait "$SERVICE_PID" 2>/dev/null || true
  fi
  SERVICE_PID=""
}
trap stop_service EXIT
trap 'exit 130' INT TERM

: >"$SERVICE_OUT"
"$BUILD_DIR/service/quarnix-service" --demo --data-dir "$DEMO_DIR/service" \
  --listen 127.0.0.1:0 --control 127.0.0.1:0 >"$SERVICE_OUT" 2>"$SERVICE_LOG" &
SERVICE_PID=$!

for _ in $(seq 1 300); do
  grep -qx ready "$SERVICE_OUT" && break
  kill -0 "$SERVICE_PID" 2>/dev/null || { echo "quarnix-service failed to start:" >&2; cat "$SERVICE_LOG" >&2; exit 1; }
  sleep 0.1
done
grep -qx ready "$SERVICE_OUT" || { echo "quarnix-service did not get ready" >&2; exit 1; }

CA_FILE=$(sed -n 's/^CA certificate: //p' "$SERVICE_OUT")
API_URL=$(sed -n 's/^API: //p' "$SERVICE_OUT")
SERVICE_HOST=${API_URL#https://}
SERVICE_HOST=${SERVICE_HOST%/api}

json_text() { # a JSON string literal of $1
  local s=${1//\\/\\\\}
  s=${s//\"/\\\"}
  printf '"%s"' "$s"
}
printf '{"service_host": %s, "service_ca_file": %s}\n' \
  "$(json_text "$SERVICE_HOST")" "$(json_text "$CA_FILE")" >"$DEMO_DIR/config/$FLAVOUR/build-settings.json"

echo
echo "Flavour:            $FLAVOUR"
echo "Substitute service: $API_URL (log: $SERVICE_LOG)"
echo "Demo profile:       $DEMO_DIR"
echo "Demo account:       $DEMO_EMAIL"
echo "Password:           $DEMO_PASSWORD"
echo "PINs mailed by the service land in $DEMO_DIR/service/outbox/"
echo "$NM_LINE"
echo

CLIENT="$BUILD_DIR/app/$FLAVOUR"
# X11 finds its authority through HOME unless told; keep the real one.
export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority}
PROFILE_ENV=(HOME="$DEMO_DIR/home" XDG_CONFIG_HOME="$DEMO_DIR/config" XDG_DATA_HOME="$DEMO_DIR/data"
             XDG_CACHE_HOME="$DEMO_DIR/cache" TMPDIR="$DEMO_DIR/tmp")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # A real window; the session's runtime directory stays (Wayland lives there).
  env "${PROFILE_ENV[@]}" "$CLIENT" || true
  exit 0
fi

SHOT="$DEMO_DIR/screenshot-$(date +%Y%m%d-%H%M%S).png"
# The inner script gets every path as an argument, never spliced into its text.
xvfb-run -a -s "-screen 0 1280x900x24" env "${PROFILE_ENV[@]}" XDG_RUNTIME_DIR="$DEMO_DIR/runtime" \
  QT_QPA_PLATFORM=xcb bash -c '
    client=$1; shot=$2; delay=$3
    "$client" &
    pid=$!
    sleep "$delay"
    if kill -0 "$pid" 2>/dev/null; then
      import -window root "$shot" || echo "screenshot failed" >&2
      kill -TERM "$pid" 2>/dev/null || true
    else
      echo "the client ended early" >&2
    fi
    wait "$pid" 2>/dev/null || true
  ' demo "$CLIENT" "$SHOT" "$SHOT_DELAY"

if [ -s "$SHOT" ]; then
  echo "Screenshot: $SHOT"
else
  echo "No screenshot was written" >&2
  exit 1
fi
