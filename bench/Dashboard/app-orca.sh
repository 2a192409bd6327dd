#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what the Orca screen reader says of the real app, key by key. It
# runs Vantora in a private Xvfb on a private session bus with the
# accessibility bus up, and Orca headless beside it: speech-dispatcher with
# eSpeak NG on a null sound device, in a scratch HOME, Orca's debug log
# line-buffered. Then it sends keys to the app's window with xdotool, a
# pause after each, and prints under each key the lines that Orca spoke
# ("SPEECH OUTPUT" in its log).
#
# The keys are ORCA_KEYS, words for xdotool key separated by spaces; by
# default a round through the window menu, a round of Tab through the
# window, then steps through the CPU graph's bars, then rounds through the
# interface menu and the machines menu (for the sections as laid out now).
# "Tab*N" repeats a key N times; "focus=Processor_14" has the object named
# "Processor 14" focused through the accessibility bus, as a screen reader
# may (a processor scrolled out of view, say).
#
#   bench/Dashboard/app-orca.sh
#   ORCA_KEYS="Tab Tab Left Left Home" bench/Dashboard/app-orca.sh
#   APP=path/to/vantora ORCA_PAUSE=2 bench/Dashboard/app-orca.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" \
    "${RELIABILITY_PACKAGES[@]}" "${ATSPI_PACKAGES[@]}" "${ORCA_PACKAGES[@]}"

source bench/Reliability/xvfb-session.sh
build_app

processors=$(grep -c '^cpu[0-9]' /proc/stat)
# The window menu's button, the first stop, and its menu: opened with
# Space, walked, closed with Escape.
default_keys="Tab space Down Down Escape"
# A Tab round from there back round to the CPU graph: the summary graphs
# (and the Disk box's menu button), one stop a processor, the network
# box's menu button and graphs, the second row's, the machines button, the
# window menu's button, and on.
default_keys+=" Tab*$((processors + 17))"
# The CPU graph's bars; then on to the interface menu's button, and the
# menu: opened with Space, walked with the arrows, closed with Escape,
# opened again with Return, End and Home, closed; then on to the machines
# button and its menu.
default_keys+=" Left Left Right Home End"
default_keys+=" Tab*$((processors + 4)) space Down Down Up Up Up Escape Return End Home Escape"
default_keys+=" Tab*10 space Down Escape"
keys=${ORCA_KEYS:-$default_keys}
pause=${ORCA_PAUSE:-1.5}

# Speech to no sound device.
printf 'pcm.!default {\n  type null\n}\n' >"$HOME/.asoundrc"
mkdir -p "$HOME/.config/speech-dispatcher"
sed 's/^#\? *AudioOutputMethod .*/AudioOutputMethod "alsa"/' /etc/speech-dispatcher/speechd.conf \
    >"$HOME/.config/speech-dispatcher/speechd.conf"
grep -q '^AudioOutputMethod' "$HOME/.config/speech-dispatcher/speechd.conf" ||
    echo 'AudioOutputMethod "alsa"' >>"$HOME/.config/speech-dispatcher/speechd.conf"

# Orca's module started by hand: `orca` itself would refuse to start beside
# another user's Orca, and `orca --replace` would end theirs.
cat >"$SCRATCH/orca-run.py" <<'PY'
import sys
sys.prefix = "/usr"
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca
manager = orca.getSettingsManager()
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
PY

# focus=NAME among the keys (underscores for spaces): the object named NAME
# (or "NAME: ...") in the app's accessible tree is given the focus through
# AT-SPI.
cat >"$SCRATCH/focus.py" <<'PY'
import sys
import pyatspi
name = sys.argv[1].replace("_", " ")
def find(node):
    if node is None:
        return None
    if node.name == name or node.name.startswith(name + ": "):
        return node
    for child in node:
        hit = find(child)
        if hit is not None:
            return hit
    return None
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "Vantora":
        target = find(app)
        if target is None:
            print(f"app-orca.sh: nothing named {name!r}", file=sys.stderr)
            sys.exit(1)
        target.queryComponent().grabFocus()
        break
PY

export APP SCRATCH keys pause
dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    bus=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus |
        awk "/uint32/ { print \$2 }")
    app= orca=
    # Each step may find its process gone already; under errexit a failing
    # step would make the whole run fail after everything was printed. The
    # speech-dispatcher that Orca starts leaves the process tree: it goes by its socket.
    trap "kill \$orca \$app 2>/dev/null || true; pkill -f \"socket-path \$SCRATCH/\" || true
          kill \$launcher 2>/dev/null || true; wait || true; kill \$bus 2>/dev/null || true" EXIT
    sleep 0.5
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null
    "$APP" >"$SCRATCH/app.log" 2>&1 &
    app=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name "^Vantora\$" 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "app-orca.sh: no window" >&2; exit 1; }
    log=$SCRATCH/orca.log
    /usr/bin/python3 "$SCRATCH/orca-run.py" "$log" >"$SCRATCH/orca.out" 2>&1 &
    orca=$!
    sleep 8
    xdotool windowfocus --sync "$window"
    sleep "$pause"
    # What Orca spoke since the given count of utterances, without its echo
    # of the key itself ("tab ") and its voice settings.
    spoken() {
        grep -a "SPEECH OUTPUT: " "$log" | sed -n "$(( $1 + 1 )),\$p" |
            sed -e "s/^.*SPEECH OUTPUT: /    /" -e "s/ *{.established.: [A-Za-z]*}\$//" |
            grep -av "^    .[a-z_]* .\$" || true
    }
    seen=$(grep -ac "SPEECH OUTPUT: " "$log" || true)
    echo "(window focused)"; spoken 0; seen=$(grep -ac "SPEECH OUTPUT: " "$log" || true)
    for word in $keys; do
        key=${word%%\**}; times=1
        [ "$key" != "$word" ] && times=${word#*\*}
        for _ in $(seq "$times"); do
            if [ "${key#focus=}" != "$key" ]; then
                # An assistive technology focusing an object of the app
                # by its accessible name, as a screen reader may.
                /usr/bin/python3 "$SCRATCH/focus.py" "${key#focus=}" || true
            else
                xdotool key --window "$window" "$key" 2>/dev/null || xdotool key "$key"
            fi
            sleep "$pause"
            echo "$key:"
            spoken "$seen"
            seen=$(grep -ac "SPEECH OUTPUT: " "$log" || true)
        done
    done
    if grep -aq "bad content sent to speak" "$log"; then
        echo "(Orca refused $(grep -ac "bad content sent to speak" "$log") utterances: bad content sent to speak)"
    fi
'
