# Sourced by the window tests and the screenshots: start_xvfb starts a virtual X server
# of its own (Xvfb picks a free display number and writes it into $work/display),
# keeps its process id in $server for the caller's cleanup and exports DISPLAY; where
# the server does not start, one FAILED line with its log and exit status 1.
start_xvfb() {
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  server=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAILED: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}
