# What the package tests share: PASS/FAIL lines that set `failed`, and millisecond timings.
# Sourced, not run.
failed=0
check() {
    local name=$1
    shift
    if "$@"; then echo "PASS $name"; else echo "FAIL $name"; failed=1; fi
}
now() { date +%s%N; }
ms_since() { echo $(( ($(now) - $1) / 1000000 )); }
