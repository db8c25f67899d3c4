# Sourced by the scripts that need an X server of their own (the package and
# failure-box tests, the benchmarks, the screenshot).
#
# start_private_xvfb WORK SCREEN [OPTION...] starts Xvfb with one screen
# of SCREEN (WIDTHxHEIGHTxDEPTH) and the options given, on a display number
# the server picks itself among the free ones (-displayfd), so that it
# never meets another server on the machine, without TCP, and without the
# reset an X server makes when its last client leaves (a test's programs
# come and go one after another, and one that connects during a reset on a
# loaded machine may find no display). WORK is a folder
# for its display number and its log. It exports DISPLAY and sets
# xvfb_pid, for the caller to end it; when no server is up within 5 s it
# prints the server's log and returns 1.
start_private_xvfb() {
    local work=$1 screen=$2
    shift 2
    Xvfb -displayfd 1 -noreset "$@" -screen 0 "$screen" -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local _
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    if [ ! -s "$work/display" ]; then
        cat "$work/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}
