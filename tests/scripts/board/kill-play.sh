#!/bin/sh
# kill-play.sh MERGEFRONT WORK_DIR [RUNS]
# Kills the game at random moments while it buys units, many times, and checks after each kill
# that the save is a complete record, the one before a purchase or the one after it: the coins
# spent always match the units on the board (each purchase raises its kind's price by 128, so
# the prices tell how many units were bought and what they cost). Each run goes on from the
# file the previous kill left; every few runs start again from a rich player with a free board.
set -eu
bin=$1; work=$2; runs=${3:-40}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
rm -rf "$work"
mkdir -p "$work/seed"
printf 'until tappable=btnAgree 10\ntap btnAgree\nuntil state=Prepare 10\nquit\n' |
    "$bin" --headless --script - --data-dir "$work/seed" --screen 720x1280 2>/dev/null
"$bin" save dump "$work/seed/UserDataPath" >"$work/seed.json"
# A rich player past the first two tutorial steps, so every tap of a buy button buys.
sed -e 's/"Gold": 512,/"Gold": 1000000,/' -e 's/"completedTutID": \[\],/"completedTutID": [0, 6],/' \
    "$work/seed.json" >"$work/rich.json"
grep -q '"Gold": 1000000' "$work/rich.json"
grep -q '"completedTutID": \[0, 6\]' "$work/rich.json"
"$bin" save write UserData "$work/rich.json" "$work/rich.bin"

play="$work/play.mfs"
{
    echo 'until state=Prepare 10'
    i=0
    while [ $i -lt 8 ]; do
        printf 'buy melee\nwait 0.05\nbuy range\nwait 0.05\n'
        i=$((i + 1))
    done
    echo 'quit'
} >"$play"

# The record's purchases: "gold meleePrice rangePrice units" from the save tool's dump; a unit
# bought while the board has no stage (a bonus level) waits in the waiting units.
facts() {
    "$bin" save dump "$1" | awk '
        /"Gold":/ { gsub(/[^0-9-]/, "", $2); gold = $2 }
        /"_goldBuyMeele":/ { gsub(/[^0-9-]/, "", $2); melee = $2 }
        /"_goldBuyRange":/ { gsub(/[^0-9-]/, "", $2); range = $2 }
        /"quanIDs": \[/ || /"listWaitingUnits": \[/ { inIds = 1 }
        inIds && /"(Danh_Gan|Danh_Xa)_[0-9]+"/ { units++ }
        inIds && /\]/ { inIds = 0 }
        END { print gold, melee, range, units + 0 }'
}
spent() {  # coins paid for n units at 288, 416, 544, ...
    echo $(( $1 * 288 + 128 * $1 * ($1 - 1) / 2 ))
}

data="$work/data"
seed=$$
kills=0; mid=0; run=0; last=-1
while [ $run -lt "$runs" ]; do
    if [ $((run % 5)) -eq 0 ]; then
        rm -rf "$data"; mkdir -p "$data"; cp "$work/rich.bin" "$data/UserDataPath"
    fi
    "$bin" --headless --data-dir "$data" --screen 720x1280 --script "$play" >/dev/null 2>&1 &
    pid=$!
    # A moment from the start-up to the end of the purchases (about 0.06 to 0.3 s in).
    seed=$(( (seed * 1103515245 + 12345) % 2147483648 ))
    delay=$(( 60 + seed % 240 ))
    sleep "$(printf '0.%03d' "$delay")"
    if kill -9 "$pid" 2>/dev/null; then kills=$((kills + 1)); fi
    wait "$pid" 2>/dev/null || true
    if ! out=$(facts "$data/UserDataPath" 2>&1); then
        echo "run $run (killed after ${delay} ms): the save does not load: $out" >&2
        exit 1
    fi
    set -- $out
    gold=$1; melee=$2; range=$3; units=$4
    nm=$(( (melee - 288) / 128 )); nr=$(( (range - 288) / 128 ))
    want=$(( 1000000 - $(spent $nm) - $(spent $nr) ))
    if [ "$gold" -ne "$want" ] || [ "$units" -ne $((2 + nm + nr)) ]; then
        echo "run $run (killed after ${delay} ms): $gold coins, $units units after $nm melee and $nr ranged purchases (want $want coins, $((2 + nm + nr)) units)" >&2
        exit 1
    fi
    bought=$((nm + nr))
    if [ $((run % 5)) -ne 0 ] && [ "$bought" -lt "$last" ]; then
        echo "run $run: progress went back from $last to $bought purchases" >&2
        exit 1
    fi
    [ "$bought" -gt 0 ] && [ "$bought" -lt 13 ] && mid=$((mid + 1))
    last=$bought
    run=$((run + 1))
done
echo "$runs runs, $kills killed mid-run, $mid saves caught between the first and the last purchase; every save whole"
