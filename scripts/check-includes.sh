#!/usr/bin/env bash
# Keeps the folders' dependencies one way (docs/architecture.md): program/ puts the features
# together (the command-line entry points in main/ may use one directly); a feature includes app/
# basics and the libraries below, never another feature or program/; app/ and the libraries
# include no feature; only main/ includes program/.
# Prints each include that breaks this and fails; prints "includes: ok" otherwise.
set -uo pipefail
cd "$(dirname "$0")/../src"

features=(overlay picker hotkeys tooltips skin)
is_feature() {
    local f
    for f in "${features[@]}"; do [ "$1" = "$f" ] && return 0; done
    return 1
}

broken=0
while IFS= read -r hit; do
    file=${hit%%:*}
    from=${file%%/*}
    to=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$hit")
    [ "$from" = "$to" ] && continue
    reason=""
    if [ "$to" = program ] && [ "$from" != main ]; then
        reason="only main/ includes program/"
    elif is_feature "$to" && [ "$from" != program ] && [ "$from" != main ]; then
        reason="a feature is included by program/ (and the entry points) alone"
    elif [ "$to" = app ] && [ "$from" != program ] && [ "$from" != main ] && ! is_feature "$from"; then
        reason="the libraries below app/ do not include it"
    fi
    if [ -n "$reason" ]; then
        echo "$hit"
        echo "    $from/ -> $to/: $reason"
        broken=$((broken + 1))
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' --include='*.h' --include='*.cpp' .  | sed 's|^\./||')

if [ "$broken" -ne 0 ]; then
    echo "includes: $broken against the one-way dependencies"
    exit 1
fi
echo "includes: ok"
