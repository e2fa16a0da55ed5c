#!/usr/bin/env bash
# Fails on what no dialog may write by hand, where a plain search finds it
# without false alarms:
#  - a raw timer (SetTimer/KillTimer): a dialog's timers are CTickRunners;
#  - a delete sent as a modify (RecordAction::Modify on a table code whose
#    name says Delete): the action names what the request does;
#  - a name of a dialog folder's own for a privilege function: functions are
#    named once, in core/PrivilegeFunctions.def (a profile kind's kFunction
#    member is the kind's declaration, not a name of its own);
#  - OK greyed by hand for show mode: the contract says the dialog writes
#    nothing in show mode (showModeWritesNothing) and the base greys it;
#  - a spin range restated beside its field row (a SetRange on a spin that a
#    field::Range of the same file names, or whose edit, the spin's name
#    without _SPIN, a field::Range row binds): the row names its spin and the
#    base sets the range;
#  - a hand comparator (CompareItems) in a dialog: a list declares its
#    columns' orders (RecordColumns, SortCellsBy, SortRecordsBy) and the list
#    base sorts;
#  - a local name for a resource id (constexpr int kCmdProfile = ID_...): a
#    dialog uses the name its template or menu gives the control or command;
#  - a question type of a dialog's own (constexpr unsigned k... = ui::MB_YESNO
#    ...): the kit's kQuestion and kWarningQuestion (kit/MessageOps.h) are
#    the program's questions;
#  - a question type spelt out where it is asked (ui::MB_YESNO |
#    ui::MB_ICONWARNING | ui::MB_DEFBUTTON2 or its MB_ICONQUESTION twin):
#    the same kit names say it;
#  - a contract that names a table it writes (.writes) and not where the
#    values come from (.writesFrom): the dialog would write what nobody read.
#    Searched wherever a contract is written: in SetContract, in a
#    DialogContract held in a variable or made by a helper, and a contract
#    whose writes are assigned member by member;
#  - a stored change through RunRequest, which checks nothing: the tables a
#    RunRequest names (or, where its request names none, every table of its
#    file) are on kCommandTables of core/wire/TableCodes.h, the commands
#    that store nothing; a stored change goes through Write/WriteRequest.
#  - a request sent on a driver the file takes itself (comm::Query/Modify/
#    Add/Delete on *driver): it skips every check of the base (a change
#    without the write gate's pass does not compile, but a read would skip
#    the base's check of the context); a dialog reads and writes through its
#    base, a frame command through the kit's CCommandRunner, and a request
#    of its own making goes through the base's RunRequest/WriteRequest,
#    which hands it the driver.
# And, over every folder of the program (not the tests), what would hand
# out the write gate's pass (comm/WritePass.h) beside the gate:
#  - the gate itself (WriteGate::Through) called anywhere but by the dialog
#    base and the frame commands' runner;
#  - the tests' road to a change (TestWriteRoad), whose place is
#    tests/support alone;
#  - a driver of the program's own (a class derived from CNetDrv), which
#    holds the pass of its worker, anywhere but comm/ and snmp/.
# The shell's own dialogs in app/ are held to the same rules; the frame and
# the views there are not dialogs (the frame's tick is its own timer), so in
# app/ only the files of classes derived from a dialog base are searched.
#
# Usage: scripts/check-dialog-rules.sh [source root]
set -euo pipefail
root=$(cd "${1:-.}" && pwd)
cd "$root"
folders=()
for f in fault_pm ne xdsl bridge server; do
  [ -d "$f" ] && folders+=("$f")
done
[ ${#folders[@]} -gt 0 ] || { echo "no dialog folders under $root"; exit 2; }
# Every dialog folder's files, and the files of app/'s dialog classes: a
# header deriving a class from a dialog base, and its source.
files=()
while IFS= read -r f; do files+=("$f"); done < <(
  find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort
  if [ -d app ]; then
    for h in $(grep -rlE --include='*.h' 'public\s+CK(List|Tab)?Dialog\b' app | sort); do
      echo "$h"
      [ -f "${h%.h}.cpp" ] && echo "${h%.h}.cpp"
    done
  fi)

status=0
report() { # title, matches
  if [ -n "$2" ]; then
    echo "$1:"
    echo "$2" | sed 's/^/  /'
    status=1
  fi
}
src() { grep -nHE "$@" "${files[@]}" || true; }

report "a raw timer (use a CTickRunner)" "$(src '\b(SetTimer|KillTimer)\s*\(')"
report "a delete sent as a modify" "$(src 'RecordAction::Modify\s*,\s*kTable\w*Delete\b')"
report "a privilege function named outside core/PrivilegeFunctions.def" \
  "$(src '^\s*(inline\s+)?(constexpr|const)\s+(PrivilegeFunction\s+\w+\s*=|auto\s+\w+\s*=\s*PrivilegeFunction::)')"
# A view's list is no dialog's (the trap log keeps its ring's order itself).
views=$(grep -lE 'public\s+CKFormView\b' "${files[@]}" | sed -E 's/\.(h|cpp)$//' | sort -u || true)
comparators=$(src '\bCompareItems\s*\(' | while IFS= read -r hit; do
  grep -qxF "$(echo "${hit%%:*}" | sed -E 's/\.(h|cpp)$//')" <<< "$views" || echo "$hit"
done)
report "a hand comparator (declare the columns' orders)" "$comparators"
report "OK greyed by hand for show mode (declare showModeWritesNothing)" \
  "$(src 'EnableControl\(\s*ui::IDOK\s*,[^;]*kAccessShow')"
report "a local name for a resource id (use the name its template or menu declares)" \
  "$(src '^\s*(inline\s+)?(static\s+)?constexpr\s+(int|unsigned|auto)\s+k\w+\s*=\s*ID[A-Z]*_\w+\s*;')"
report "a question type of a dialog's own (use kQuestion or kWarningQuestion of kit/MessageOps.h)" \
  "$(src '^\s*(inline\s+)?(static\s+)?constexpr\s+unsigned\s+\w+\s*=\s*ui::MB_YESNO\b')"
report "a question type spelt out (use kQuestion or kWarningQuestion of kit/MessageOps.h)" \
  "$(src 'MB_YESNO\s*\|\s*(ui::)?MB_ICON(WARNING|QUESTION)\s*\|\s*(ui::)?MB_DEFBUTTON2\b')"
# A contract from SetContract( or DialogContract (a variable, a helper's
# result) to the brace that closes its first one; and a contract whose
# .writes is assigned on its own, which must have its .writesFrom assigned
# in the same file.
unsourced=""
for f in $(grep -lE '\.writes\s*=' "${files[@]}" || true); do
  unsourced+=$(awk -v f="$f" '
    function depth(s,    n, i, c) { n = 0; for (i = 1; i <= length(s); ++i) { c = substr(s, i, 1); if (c == "{") ++n; else if (c == "}") --n } return n }
    # A line that names a contract and ends there (a parameter, a contract
    # passed on by name) holds none.
    !inside && /SetContract\(|DialogContract[ \t&]*[A-Za-z_(]|DialogContract[ \t]*\{/ && !(/;[ \t]*$/ && !/\{/) {
      inside = 1; text = ""; line = NR; level = 0; opened = 0
    }
    inside {
      text = text $0 "\n"
      level += depth($0)
      if (index($0, "{") > 0) opened = 1
      if (opened && level <= 0) {
        inside = 0
        if (text ~ /\.writes[ \t]*=/ && text !~ /\.writesFrom[ \t]*=/) print f ":" line ": a contract without .writesFrom"
      }
    }
    /[A-Za-z_)\]][ \t]*\.writes[ \t]*=[^=]/ { assigned = assigned NR " " }
    /[A-Za-z_)\]][ \t]*\.writesFrom[ \t]*=[^=]/ { sourced = 1 }
    END { if (assigned != "" && !sourced) print f ":" assigned ": .writes assigned without .writesFrom" }
  ' "$f")$'\n'
done
unsourced=$(echo "$unsourced" | sed '/^$/d')
report "a contract that writes without saying where its values come from (.writesFrom)" "$unsourced"

commands=""
[ -f core/wire/TableCodes.h ] && commands=$(awk '/kCommandTables\[\] = \{/ { on = 1; next } on && /\};/ { on = 0 }
  on { gsub(/[ ,\t]/, ""); if ($0 ~ /^kTable/) print }' core/wire/TableCodes.h)
stored=""
for f in $(grep -lE '\bRunRequest\s*\(' "${files[@]}" | grep '\.cpp$' || true); do
  named=$(awk '/[^A-Za-z_]RunRequest[ \t]*\(/ { on = 1 } on { print } on && /\}\);/ { on = 0 }' "$f" |
    { grep -oE '\bkTable\w+' || true; } | sort -u)
  [ -n "$named" ] || named=$({ grep -oE '\bkTable\w+' "$f" || true; } | sort -u)
  for t in $named; do
    grep -qxF "$t" <<< "$commands" || stored+="$f: $t sent through RunRequest"$'\n'
  done
done
report "a stored change through RunRequest (write it through Write/WriteRequest, or list a command table in kCommandTables)" "${stored%$'\n'}"

# Searched in the dialog folders only: app/'s views and the log-on are no
# dialogs and have no base to send through.
direct_allowed='^app/'
report "a request on a driver the file takes itself (go through the base or CCommandRunner)" \
  "$(src '\bcomm::(Query|Modify|Add|Delete)\w*\s*(<[^>]*>)?\s*\(\s*\*' | grep -vE "$direct_allowed" || true)"

# Every folder of the program, the tests left out.
program=()
while IFS= read -r f; do program+=("$f"); done < <(
  find . \( -path './build*' -o -path './.*' -o -path './tests' \) -prune -o -type f \
       \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
whole() { [ ${#program[@]} -eq 0 ] || grep -nHE "$@" "${program[@]}" || true; }
report "the write gate called beside the dialog base and the frame commands' runner" \
  "$(whole '\bWriteGate::Through\b' | grep -vE '^(kit/KDialog\.cpp|kit/CommandRunner\.cpp|kit/WriteGate\.h):' || true)"
report "the tests' road to a change in the program (its place is tests/support)" \
  "$(whole '\bTestWriteRoad\b' | grep -vE '^comm/WritePass\.h:' || true)"
report "a driver of the program's own outside comm/ and snmp/ (it holds its worker's pass)" \
  "$(whole '\b(class|struct)\s+\w+\s*(final\s*)?:\s*(public|protected|private)?\s*(ovram::)?(comm::)?CNetDrv\b' |
     grep -vE '^(comm|snmp)/' || true)"

spins=""
for f in $(grep -lE 'field::Range\{' "${files[@]}" | grep '\.cpp$' || true); do
  while IFS= read -r hit; do
    spin=$(echo "$hit" | sed -E 's/.*SpinControl>\(([A-Z0-9_]+)\)->SetRange.*/\1/')
    edit=${spin%_SPIN}
    if tr '\n' ' ' < "$f" | grep -qE "field::Range\{[^}]*\b$spin\b|\{\s*$edit\s*,[^{}]*field::Range\{"; then
      spins+="$f:$hit"$'\n'
    fi
  done < <(grep -nE 'SpinControl>\([A-Z0-9_]+\)->SetRange\(' "$f" || true)
done
report "a spin range restated beside its field row" "${spins%$'\n'}"

[ $status -eq 0 ] && echo "the dialog folders keep the kit's rules"
exit $status
