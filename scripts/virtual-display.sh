# Sourced by the scripts that drive the real window under a virtual X display of their own.
# Gives them a scratch folder $work, a list $pids of the processes they start (ended in reverse
# order on exit: the program first, the display last) and start_virtual_display.

work=$(mktemp -d)
pids=()
end_started_processes() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap end_started_processes EXIT

# Xvfb picks a free display itself (another program may own any fixed number) and writes its
# number to the descriptor given; DISPLAY is then set to it.
start_virtual_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
}
