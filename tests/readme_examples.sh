#!/usr/bin/env bash
# Runs every example of README.md: each line "$ lunacal-cli …" (or "$ TZ=… lunacal-cli …")
# inside a fenced block,
# with the lines after it (up to the next "$ " line or the end of the block) as the
# output it must print. The commands run in a fresh folder (an example may write a
# file there) with the build's lunacal-cli first on PATH, through bash, so that a pipe
# in an example works as it is written.
#
# Usage: readme_examples.sh README.md FOLDER_OF_LUNACAL_CLI
set -uo pipefail
readme=$1
bin=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0 passed=0
in_block=0 command='' expected=''

run_example() {
  [ -n "$command" ] || return 0
  local actual
  actual=$(cd "$work" && PATH="$bin:$PATH" bash -c "$command" 2>&1)
  if [ "$actual" == "$expected" ]; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: \$ $command"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/  /'
  fi
  command='' expected=''
}

while IFS= read -r line || [ -n "$line" ]; do
  if [[ $line == '```'* ]]; then
    run_example
    in_block=$((1 - in_block))
    continue
  fi
  [ "$in_block" -eq 1 ] || continue
  if [[ $line =~ ^\$\ ([A-Z_]+=[^ ]+\ )*lunacal-cli ]]; then
    run_example
    command=${line#\$ }
  elif [ -n "$command" ]; then
    if [ -z "$expected" ]; then expected=$line; else expected+=$'\n'"$line"; fi
  fi
done <"$readme"
run_example

echo "README examples: $passed passed, $failures failed"
[ "$passed" -gt 0 ] && [ "$failures" -eq 0 ]
