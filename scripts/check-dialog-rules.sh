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
#    values come from (.writesFrom): the dialog would write what nobody read;
#  - a stored change through RunRequest, which checks nothing: the tables a
#    RunRequest names (or, where its request names none, every table of its
#    file) are on kCommandTables of core/wire/TableCodes.h, the commands
#    that store nothing; a stored change goes through Write/WriteRequest.
#  - a request sent on a driver the file takes itself (comm::Query/Modify/
#    Add/Delete on *driver): it skips every check of the write; a dialog
#    reads and writes through its base, a frame command through the kit's
#    CCommandRunner, and a request of its own making goes through the base's
#    RunRequest/WriteRequest, which hands it the driver. The one exception
#    is below, with its reason.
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
# A contract from SetContract( to the first "})" after it.
unsourced=""
for f in $(grep -lE '\.writes\s*=' "${files[@]}" | grep '\.cpp$' || true); do
  unsourced+=$(awk -v f="$f" '
    /SetContract\(/ { inside = 1; text = ""; line = NR }
    inside { text = text $0 "\n" }
    inside && /\}\)/ {
      inside = 0
      if (text ~ /\.writes[ \t]*=/ && text !~ /\.writesFrom[ \t]*=/) print f ":" line ": SetContract without .writesFrom"
    }' "$f")
done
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

# Searched in the dialog folders only: app/'s views (the map saving its
# NEs' places) are no dialogs and have no base to send through. The alarm
# synchronisation is free to any user and changes nothing on the NE; its
# boards follow under the same wait window as its command.
direct_allowed='^(app/|fault_pm/AlarmSync\.cpp:)'
report "a request on a driver the file takes itself (go through the base or CCommandRunner)" \
  "$(src '\bcomm::(Query|Modify|Add|Delete)\w*\s*(<[^>]*>)?\s*\(\s*\*' | grep -vE "$direct_allowed" || true)"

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
