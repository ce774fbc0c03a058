#!/usr/bin/env bash
# Two machines sharing Murvel's folder through two real Syncthing instances (Debian's package),
# each with a home of its own and loopback addresses only: no discovery, no relays, no NAT, no
# usage reports. For each case they share a folder, are cut off (Syncthing's pause), run Murvel
# on both sides (the command line, and a running window on the second), and meet again. Then on
# both sides every task added is in data.txt or finished in log.txt, no finished task is back,
# each finished task is logged once, the two folders are equal and no conflict copy is left.
# Every wait is on Syncthing's REST events. Prints how long the meeting took to end equal.
# Usage: test_syncthing_x11.sh PATH_TO_MURVEL
set -uo pipefail
murvel=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

for tool in syncthing curl jq; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
st_pids=()
app=
trap '[ -n "$app" ] && kill $app 2>/dev/null; for p in "${st_pids[@]}"; do kill $p 2>/dev/null; done;
      for p in "${st_pids[@]}"; do wait $p 2>/dev/null; done; x11_cleanup; rm -rf "$work"' EXIT

# The cases: name, then what each side runs while they are cut off ("a;b" runs a, then b).
#   add T      murvel add T              done   murvel done (the finished text is noted)
#   next       murvel next               type T the running window (second side) adds T
#   fill N     N tasks added at once     junk   a folder named as a conflict copy of data.txt
cases=(
    "adds_on_both_sides|fill 2|add a1;add a2|add b1;type w1"
    "finish_on_one_side|fill 3|done|add b1;type w1"
    "finishes_on_both_sides|fill 4|done|next;done;type w1"
    "rewrote_a_full_queue|fill 127|add a1|add b1;next"
    "unreadable_conflict_copy|fill 2|add a1|junk;add b1;type w1"
)
junk_name="data.sync-conflict-20000101-000000-JUNKJNK.txt"

# The text of Murvel's own files that stays on each machine, as the README tells it.
stignore='// Murvel: the backup and the temporary files of a save stay on each machine
data.txt.bak
.data.txt.*
.log.txt.*
.pamo.ini.*
murvel.lock'

free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 30000))
        ss -Htln "sport = :$port" | grep -q . || { echo "$port"; return; }
    done
}

# Homes, keys and configuration of the two machines.
declare -A gui listen key id home
for side in a b; do
    home[$side]=$work/home-$side
    gui[$side]=$(free_port)
    listen[$side]=$(free_port)
    key[$side]=key-$side-$RANDOM$RANDOM
    syncthing generate --home="${home[$side]}" >"$work/generate-$side.log" 2>&1 ||
        { echo "FAIL: syncthing generate" >&2; cat "$work/generate-$side.log" >&2; exit 1; }
    id[$side]=$(syncthing serve --home="${home[$side]}" --device-id 2>/dev/null)
    [ -n "${id[$side]}" ] || { echo "FAIL: no device ID" >&2; exit 1; }
done
other() { [ "$1" = a ] && echo b || echo a; }

for side in a b; do
    peer=$(other $side)
    {
        echo '<configuration version="36">'
        for entry in "${cases[@]}"; do
            name=${entry%%|*}
            dir=$work/$side/$name
            mkdir -p "$dir/.stfolder"
            printf '%s\n' "$stignore" >"$dir/.stignore"
            echo "  <folder id=\"$name\" label=\"$name\" path=\"$dir\" type=\"sendreceive\" rescanIntervalS=\"3600\" fsWatcherEnabled=\"true\" fsWatcherDelayS=\"1\">"
            echo "    <device id=\"${id[a]}\"></device><device id=\"${id[b]}\"></device>"
            echo "    <maxConflicts>10</maxConflicts>"
            echo "  </folder>"
        done
        echo "  <device id=\"${id[$side]}\" name=\"$side\"><address>dynamic</address></device>"
        echo "  <device id=\"${id[$peer]}\" name=\"$peer\"><address>tcp://127.0.0.1:${listen[$peer]}</address></device>"
        echo "  <gui enabled=\"true\" tls=\"false\"><address>127.0.0.1:${gui[$side]}</address><apikey>${key[$side]}</apikey></gui>"
        echo "  <options>"
        echo "    <listenAddress>tcp://127.0.0.1:${listen[$side]}</listenAddress>"
        echo "    <globalAnnounceEnabled>false</globalAnnounceEnabled>"
        echo "    <localAnnounceEnabled>false</localAnnounceEnabled>"
        echo "    <relaysEnabled>false</relaysEnabled>"
        echo "    <natEnabled>false</natEnabled>"
        echo "    <urAccepted>-1</urAccepted>"
        echo "    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>"
        echo "    <crashReportingEnabled>false</crashReportingEnabled>"
        echo "    <startBrowser>false</startBrowser>"
        echo "    <reconnectionIntervalS>1</reconnectionIntervalS>"
        echo "  </options>"
        echo '</configuration>'
    } >"${home[$side]}/config.xml"
done

for side in a b; do
    HOME=${home[$side]} STNODEFAULTFOLDER=1 syncthing serve --home="${home[$side]}" \
        --no-browser --no-restart --no-upgrade --logfile="$work/syncthing-$side.log" \
        >>"$work/syncthing-$side.log" 2>&1 &
    st_pids+=($!)
done

# rest SIDE METHOD PATH: one call of the machine's REST API; the answer on standard output.
rest() {
    curl -sf --max-time 70 -X "$2" -H "X-API-Key: ${key[$1]}" "http://127.0.0.1:${gui[$1]}$3"
}

# wait_until SECONDS DESCRIPTION COMMAND...: runs the command again after each event of either
# machine until it succeeds; false when the time runs out first.
declare -A since=([a]=0 [b]=0)
wait_until() {
    local limit=$1 what=$2 side answer last
    shift 2
    local end=$((SECONDS + limit))
    while ! "$@"; do
        if [ $SECONDS -ge $end ]; then
            echo "FAIL: $what (after $limit s)" >&2
            return 1
        fi
        for side in a b; do
            answer=$(rest $side GET "/rest/events?since=${since[$side]}&timeout=1") || { failures=$((failures + 1)); continue; }
            last=$(jq -r 'map(.id) | max // empty' <<<"$answer")
            [ -n "$last" ] && since[$side]=$last
        done
    done
}

# The API answers once the instance is up; there are no events to wait for before it is.
up() { rest a GET /rest/system/ping >/dev/null && rest b GET /rest/system/ping >/dev/null; }
for i in $(seq 600); do up && break; sleep 0.05; done
up || { echo "FAIL: Syncthing did not start" >&2; tail "$work"/syncthing-*.log >&2; exit 1; }

connected() {
    [ "$(rest a GET /rest/system/connections | jq -r ".connections[\"${id[b]}\"].connected")" = true ] &&
        [ "$(rest b GET /rest/system/connections | jq -r ".connections[\"${id[a]}\"].connected")" = true ]
}
apart() {
    [ "$(rest a GET /rest/system/connections | jq -r ".connections[\"${id[b]}\"].connected")" = false ] &&
        [ "$(rest b GET /rest/system/connections | jq -r ".connections[\"${id[a]}\"].connected")" = false ]
}
wait_until 60 "the machines connect" connected || exit 1

x11_start --wm || exit 1

# The files of a folder that travel, by name and contents.
content() {
    (cd "$1" && find . -path ./.stfolder -prune -o -type f ! -name .stignore ! -name data.txt.bak \
        -print | sort | while read -r f; do echo "== $f"; cat "$f"; done)
}
# Both folders of case $1 hold the same, both machines are idle with nothing more to pull,
# and no conflict copy is left but the junk one.
settled() {
    local name=$1 side status
    for side in a b; do
        status=$(rest $side GET "/rest/db/status?folder=$name") || return 1
        [ "$(jq -r '.state' <<<"$status")" = idle ] || return 1
        [ "$(jq -r '.needTotalItems' <<<"$status")" = 0 ] || return 1
        [ "$(rest $side GET "/rest/db/completion?folder=$name&device=${id[$(other $side)]}" |
            jq -r '.completion')" = 100 ] || return 1
        [ -z "$(find "$work/$side/$name" -mindepth 1 -name '*conflict*' ! -name "$junk_name")" ] || return 1
    done
    [ "$(content "$work/a/$name")" = "$(content "$work/b/$name")" ]
}
scan() { rest "$1" POST "/rest/db/scan?folder=$2" >/dev/null; }

# run SIDE DIR CASE COMMANDS: what one machine does while cut off.
run() {
    local side=$1 dir=$2 name=$3 step word arg out
    IFS=';' read -ra steps <<<"$4"
    for step in "${steps[@]}"; do
        word=${step%% *}
        arg=${step#* }
        case "$word" in
        add)
            "$murvel" --dir "$dir" add "$name-$arg" || echo "add $arg: status $?" >>"$work/errors"
            echo "$name-$arg" >>"$work/$name.added"
            ;;
        fill)
            local texts=()
            for i in $(seq "$arg"); do texts+=("$name-t$i"); done
            "$murvel" --dir "$dir" add "${texts[@]}" || echo "fill: status $?" >>"$work/errors"
            printf '%s\n' "${texts[@]}" >>"$work/$name.added"
            ;;
        done)
            out=$("$murvel" --dir "$dir" done) || echo "done: status $?" >>"$work/errors"
            echo "$out" >>"$work/$name.finished"
            ;;
        next)
            "$murvel" --dir "$dir" next >/dev/null || echo "next: status $?" >>"$work/errors"
            ;;
        type)
            local before
            before=$("$murvel" --dir "$dir" list | wc -l)
            xdotool type --delay 5 "$name-$arg"
            xdotool key Return
            echo "$name-$arg" >>"$work/$name.added"
            grown() { [ "$("$murvel" --dir "$dir" list | wc -l)" -gt "$before" ]; }
            check "$name: the window adds $arg" x11_wait_for grown
            ;;
        junk)
            mkdir -p "$dir/$junk_name" && echo x >"$dir/$junk_name/inside"
            ;;
        esac
    done
    scan "$side" "$name"
}

for entry in "${cases[@]}"; do
    IFS='|' read -r name setup on_a on_b <<<"$entry"
    a=$work/a/$name b=$work/b/$name
    : >"$work/$name.added"
    : >"$work/$name.finished"
    run a "$a" "$name" "$setup"
    wait_until 60 "$name: the first list reaches the second machine" settled "$name" || { failures=$((failures + 1)); continue; }
    wait_until 60 "$name: the machines connect" connected || { failures=$((failures + 1)); continue; }

    # The second machine's window runs through the cut and the meeting.
    (cd "$b" && exec "$murvel") &
    app=$!
    win=$(x11_window_of $app) || {
        echo "FAIL: $name: no window appeared" >&2
        failures=$((failures + 1)) app=
        continue
    }
    xdotool mousemove --window "$win" 412 60 click 1 # the entry panel, its box focused

    rest a POST "/rest/system/pause?device=${id[b]}" >/dev/null
    rest b POST "/rest/system/pause?device=${id[a]}" >/dev/null
    wait_until 30 "$name: the machines are cut off" apart || { failures=$((failures + 1)); continue; }
    run a "$a" "$name" "$on_a"
    run b "$b" "$name" "$on_b"

    met=$(date +%s%N)
    rest a POST "/rest/system/resume?device=${id[b]}" >/dev/null
    rest b POST "/rest/system/resume?device=${id[a]}" >/dev/null
    check "$name: the machines connect again" wait_until 90 "$name: the machines connect" connected
    joined=$(date +%s%N)
    check "$name: the folders end equal without conflict copies" \
        wait_until 120 "$name: the folders settle" settled "$name"
    echo "$name: connected after $(((joined - met) / 1000000)) ms," \
        "equal $((($(date +%s%N) - joined) / 1000000)) ms after that"

    for side in a b; do
        dir=$work/$side/$name
        tasks=$(tr -d '\r' <"$dir/data.txt")
        logged=$(sed -n 's/^.* \*\*\* //p' "$dir/log.txt" 2>/dev/null | tr -d '\r')
        everything=$(printf '%s\n%s\n' "$tasks" "$logged" | sed '/^$/d' | sort)
        wanted=$(sed '/^$/d' "$work/$name.added" | sort)
        check "$name/$side: every task added is listed or finished, once" \
            test "$everything" = "$wanted"
        finished=$(sed '/^$/d' "$work/$name.finished" | sort)
        check "$name/$side: every finished task is logged once" \
            test "$(echo "$logged" | sed '/^$/d' | sort)" = "$finished"
        revived=$(comm -12 <(echo "$tasks" | sort) <(echo "$logged" | sort) | sed '/^$/d')
        check "$name/$side: no finished task came back: $revived" test -z "$revived"
        check "$name/$side: no conflict copy of Murvel's files is left" \
            test -z "$(find "$dir" -mindepth 1 -name '*conflict*' ! -name "$junk_name")"
    done
    if [ -d "$a/$junk_name" ]; then
        err=$("$murvel" --dir "$a" list 2>&1 >/dev/null)
        check "$name: the unreadable copy stays and is told: $err" \
            sh -c "[ -d '$b/$junk_name' ] && printf '%s' \"\$1\" | grep -qF '$junk_name'" - "$err"
    fi

    xdotool key Escape
    check "$name: the window ends" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
    app=
done

check "no command failed: $(cat "$work/errors" 2>/dev/null)" test ! -e "$work/errors"
check_summary
