#!/bin/sh
# The commands of lunacal-cli, as `lunacal-cli help --commands` lists them, against the
# lists kept elsewhere: the manual page's synopsis and its COMMANDS section, entry by
# entry and in the same order, and the bash completion the build made from it.
#   command_lists.sh LUNACAL_CLI MANUAL_PAGE [COMPLETION]
set -eu
cli=$1 page=$2 completion=${3-}
fail() { echo "FAIL: $*" >&2; exit 1; }

commands=$("$cli" help --commands) || fail "$cli help --commands failed"
[ -n "$commands" ] || fail "$cli help --commands lists nothing"
expected=$(printf '%s\n' "$commands" | tr '\n' ' ')

# SYNOPSIS: one ".B name" line a command.
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$page" | sed -n 's/^\.B \([a-z][a-z-]*\)$/\1/p' | tr '\n' ' ')
[ "$synopsis" = "$expected" ] || fail "the manual page's synopsis lists '$synopsis', lunacal-cli '$expected'"

# COMMANDS: each entry is a .TP whose tag line begins with the command's name.
entries=$(sed -n '/^\.SH COMMANDS/,/^\.SH /p' "$page" | sed -n '/^\.TP/{n;s/^\.BR\{0,1\} \([a-z][a-z-]*\).*/\1/p;}' | tr '\n' ' ')
[ "$entries" = "$expected" ] || fail "the manual page's COMMANDS lists '$entries', lunacal-cli '$expected'"

if [ -n "$completion" ]; then
  [ -f "$completion" ] || fail "no completion at $completion (the bash_completion target makes it)"
  line=$(grep '^_lunacal_cli_commands=' "$completion")
  [ "$line" = "_lunacal_cli_commands=\"${expected% }\"" ] || fail "the completion has $line, lunacal-cli '$expected'"
fi
echo "lunacal-cli's commands in the manual page${completion:+ and the completion}: $expected"
