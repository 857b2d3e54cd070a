# Sourced by the tests of the built programs, once $work (the run's own
# folder) is made: fail, the hang bound, Qt's runtime folder and waitfor.
fail() { echo "FAIL: $*"; tail -20 "$work/out" 2>/dev/null; exit 1; }
hang_bound=90
# Qt's runtime folder is one of this run's own: without XDG_RUNTIME_DIR
# Qt makes one in the temporary folder and leaves it there.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# waitfor <what> <condition...>: until the condition holds, at most the hang
# bound; the program started last ($pid, when set) must run meanwhile.
waitfor() {
  local what=$1 start=$SECONDS
  shift
  until "$@"; do
    [ -z "${pid:-}" ] || kill -0 "$pid" 2>/dev/null || fail "$what: the program ended first"
    [ $((SECONDS - start)) -lt $hang_bound ] || fail "$what: not within ${hang_bound} s"
    sleep 0.05
  done
}
