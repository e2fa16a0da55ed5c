#!/usr/bin/python3
"""pass_persist handler of the simulated NE.

snmpd hands every request below the NE's enterprise subtree to this process
(one line per field on stdin, see snmpd.conf(5), "pass_persist"). The objects
come from a data file (ne.dat format, described at its top); sets change the
objects of this process only, so every agent run starts from the file.

Usage: ne_agent.py [--subtree OID] DATAFILE [TRACEFILE]

With --subtree, only the objects below that OID are loaded: snmpd hands
this process nothing else, and every simulated NE starts one handler per
subtree, each reading the same file.
"""

import bisect
import sys

ENT = (1, 3, 6, 1, 4, 1, 32473, 1300)
MIB2 = (1, 3, 6, 1, 2, 1)

# Data-file type -> (pass type, ASN.1 kind used for the type check of a set)
TYPES = {
    'INTEGER': ('integer', 'int'),
    'STRING': ('string', 'octets'),
    'HEX': ('octet', 'octets'),
    'OID': ('objectid', 'oid'),
    'IPADDRESS': ('ipaddress', 'ip'),
    'COUNTER': ('counter', 'counter'),
    'GAUGE': ('gauge', 'gauge'),
    'TIMETICKS': ('timeticks', 'ticks'),
    'COUNTER64': ('counter64', 'counter64'),
}
# Type words snmpd uses on a set line -> kind
SET_KINDS = {
    'integer': 'int', 'string': 'octets', 'octet': 'octets', 'objectid': 'oid',
    'ipaddress': 'ip', 'counter': 'counter', 'gauge': 'gauge', 'unsigned': 'gauge',
    'timeticks': 'ticks', 'counter64': 'counter64',
}


def parse_oid(text):
    text = text.strip()
    if text.startswith('ent.'):
        base, rest = ENT, text[4:]
    elif text.startswith('mib-2.'):
        base, rest = MIB2, text[6:]
    else:
        base, rest = (), text.lstrip('.')
    return base + tuple(map(int, filter(None, rest.split('.'))))


ENT_TEXT = '.'.join(map(str, ENT))
MIB2_TEXT = '.'.join(map(str, MIB2))


def oid_dotted(text):
    """An OID of the data file as plain dots ("1.3.6..."), without parsing
    its numbers: cheap enough to sort out the lines of other subtrees."""
    if text.startswith('ent.'):
        return ENT_TEXT + text[3:]
    if text.startswith('mib-2.'):
        return MIB2_TEXT + text[5:]
    return text.lstrip('.')


def oid_text(oid):
    return '.' + '.'.join(str(x) for x in oid)


class Store:
    def __init__(self):
        self.objects = {}   # oid -> [type, value text, writable]
        self.keys = []      # sorted oids
        self.tables = {}    # entry oid -> RowStatus column
        # A set of a trigger column starts the target column of the same row
        # on a run of values, one more each time the cell is read (a line
        # card's firmware burning, then finished): trigger -> (target, values)
        self.follows = {}
        self.pending = {}   # cell oid -> values still to come
        # Cells a row made by a RowStatus create gets besides those the SET
        # carried, as the NE fills them itself (a next hop's learned MAC):
        # entry oid -> [(column, type, value text)]
        self.defaults = {}
        # Row tables without a RowStatus column whose rows go when one
        # column is set to a value (an access-control entry set to action 0):
        # entry oid -> (column, value text). A row such a table makes by a
        # plain SET gets the @default cells too.
        self.destroys = {}
        # The NE's own writes into a table that has no creatable rows (its
        # current alarms): setting the control object to "INDEX V1 V2 ..."
        # writes the row's cells, made when missing, so that the table says
        # what a trap that follows says: control oid -> (entry oid,
        # [(column, type)]).
        self.rowsets = {}
        # ---- verdicts for one candidate: a set of the trigger column to
        # exactly this value starts the target column on its own run,
        # after (and so instead of) the trigger's @follow (a check refusing
        # one port, or one VLAN): trigger -> [(value, target, values)]
        self.follows_when = {}
        # ---- line tests (loop diagnosis, loop monitoring, single-ended)
        # A port's line test as the NE runs it: a start command puts the
        # test's state into running for a number of reads of the state,
        # then into its end (succeeded, or failed with a reason), or leaves
        # it running under another profile (another client's test holds
        # the port); a stop command cancels it: group oid -> LineTest
        self.line_tests = {}

    def load(self, path, subtree=None):
        below = None if subtree is None else oid_dotted(subtree.strip()) + '.'
        with open(path, encoding='utf-8') as f:
            for number, raw in enumerate(f, 1):
                line = raw.rstrip('\r\n')
                if not line.strip() or line.lstrip().startswith('#'):
                    continue
                if below is not None and not line.startswith('@') \
                        and not oid_dotted(line.split(None, 1)[0]).startswith(below):
                    continue
                try:
                    self._line(line)
                except (ValueError, KeyError, IndexError) as e:
                    sys.stderr.write('%s:%d: %s\n' % (path, number, e))
        self.keys = sorted(self.objects)

    def _line(self, line):
        if line.startswith('@'):
            parts = line.split(None, 2)
            if parts[0] == '@table':
                self.tables[parse_oid(parts[1])] = int(parts[2])
            elif parts[0] == '@default':
                words = line.split(None, 4)
                kind = words[3].upper()
                value = words[4] if len(words) > 4 else ''
                if kind == 'HEX':
                    value = value.replace(' ', '')
                self.defaults.setdefault(parse_oid(words[1]), []).append((int(words[2]), kind, value))
            elif parts[0] == '@rowset':
                words = line.split()
                self.rowsets[parse_oid(words[1])] = (
                    parse_oid(words[2]),
                    [(int(c), t.upper()) for c, t in (w.split(':') for w in words[3:])])
            elif parts[0] == '@destroy':
                words = line.split()
                self.destroys[parse_oid(words[1])] = (int(words[2]), words[3])
            elif parts[0] == '@follow-when':
                words = line.split()
                self.follows_when.setdefault(parse_oid(words[1]), []).append(
                    (words[2], parse_oid(words[3]), words[4:]))
            elif parts[0] == '@looptest':
                test = LineTest(line.split()[1:])
                self.line_tests[test.group] = test
            elif parts[0] == '@follow':
                words = line.split()
                self.follows[parse_oid(words[1])] = (parse_oid(words[2]), words[3:])
            return  # system-group lines belong to snmpd's configuration
        parts = line.split(None, 3)
        oid = parse_oid(parts[0])
        kind = parts[1].upper()
        if kind not in TYPES:
            raise ValueError('unknown type ' + parts[1])
        access = parts[2]
        if access not in ('ro', 'rw'):
            raise ValueError('access must be ro or rw')
        value = parts[3] if len(parts) > 3 else ''
        if kind == 'STRING' and value == '""':
            value = ''
        if kind == 'OID':
            value = oid_text(parse_oid(value))
        if kind == 'HEX':
            value = value.replace(' ', '')
            bytes.fromhex(value)
        self.objects[oid] = [kind, value, access == 'rw']

    def table_of(self, oid):
        """(entry oid, RowStatus column, column, index) of a cell of a row table."""
        for entry, status_col in self.tables.items():
            n = len(entry)
            if oid[:n] == entry and len(oid) > n + 1:
                return entry, status_col, oid[n], oid[n + 1:]
        return None

    def get(self, oid):
        if oid in self.objects:
            return oid, self.objects[oid]
        row = self.table_of(oid)
        if row is None:
            return None
        # snmpd reads every object before it sets it and refuses the set of
        # an object it cannot read, so a missing cell of a row table answers
        # a zero value of its column's type; walks never show such cells.
        entry, _, column, _ = row
        prefix = entry + (column,)
        kind = 'INTEGER'
        for k in self.keys[bisect.bisect_left(self.keys, prefix):]:
            if k[:len(prefix)] != prefix:
                break
            kind = self.objects[k][0]
            break
        zero = {'STRING': '', 'HEX': '', 'OID': '.0.0', 'IPADDRESS': '0.0.0.0'}.get(kind, '0')
        return oid, [kind, zero, True]

    def getnext(self, oid):
        i = bisect.bisect_right(self.keys, oid)
        if i < len(self.keys):
            k = self.keys[i]
            return k, self.objects[k]
        return None

    def _put(self, oid, kind, value, writable):
        if oid not in self.objects:
            bisect.insort(self.keys, oid)
        self.objects[oid] = [kind, value, writable]

    def _remove_row(self, entry, index):
        n = len(entry)
        for k in [k for k in self.keys if k[:n] == entry and k[n + 1:] == index]:
            del self.objects[k]
        self.keys = [k for k in self.keys if k in self.objects]

    def set(self, oid, type_word, value):
        kind = SET_KINDS.get(type_word)
        if kind is None:
            return 'wrong-type'
        value = decode_set_value(type_word, value)
        if oid in self.rowsets and kind == 'octets' and oid in self.objects:
            return self._set_row(oid, *octets_entry(type_word, value))
        row = self.table_of(oid)
        current = self.objects.get(oid)
        if current is None and row is None:
            return 'not-writable'
        if current is not None and not current[2] and row is None:
            return 'not-writable'
        if current is not None and TYPES[current[0]][1] != kind:
            return 'wrong-type'
        if row is not None and row[0] in self.destroys:
            entry, _, column, index = row
            if (column, value) == (self.destroys[entry][0], self.destroys[entry][1]):
                self._remove_row(entry, index)
                return 'DONE'
            if not any(k[:len(entry)] == entry and k[len(entry) + 1:] == index for k in self.keys):
                for column_default, kind_default, value_default in self.defaults.get(entry, []):
                    cell = entry + (column_default,) + index
                    if cell not in self.objects:
                        self._put(cell, kind_default, value_default, True)
        if row is not None:
            entry, status_col, column, index = row
            if column == status_col:
                if kind != 'int':
                    return 'wrong-type'
                status = int(value)
                if status == 6:
                    self._remove_row(entry, index)
                    return 'DONE'
                if current is None:
                    # A new row: createAndGo and active make it active,
                    # createAndWait leaves it not in service.
                    if status not in (1, 4, 5):
                        return 'inconsistent-value'
                    status = 2 if status == 5 else 1
                    for column_default, kind_default, value_default in self.defaults.get(entry, []):
                        cell = entry + (column_default,) + index
                        if cell not in self.objects:
                            self._put(cell, kind_default, value_default, True)
                elif status not in (1, 2):
                    return 'inconsistent-value'
                self._put(oid, 'INTEGER', str(status), True)
                return 'DONE'
        data_kind = current[0] if current is not None else data_type_of(type_word, value)
        if data_kind in ('STRING', 'HEX'):
            data_kind, value = octets_entry(type_word, value)
        self._put(oid, data_kind, value, True)
        self._start_follow(oid)
        self._start_follow_when(oid, value)
        for test in self.line_tests.values():
            test.on_set(self, oid, value)
        return 'DONE'

    def _set_row(self, control, kind, text):
        entry, columns = self.rowsets[control]
        words = text.split() if kind == 'STRING' else []
        if len(words) != len(columns) + 1:
            return 'wrong-value'
        try:
            index = tuple(int(part) for part in words[0].split('.'))
            values = [str(int(w)) for w in words[1:]]
        except ValueError:
            return 'wrong-value'
        for (column, cell_kind), cell_value in zip(columns, values):
            cell = entry + (column,) + index
            writable = cell in self.objects and self.objects[cell][2]
            self._put(cell, cell_kind, cell_value, writable)
        self._put(control, 'STRING', text, True)
        return 'DONE'

    def _start_follow(self, oid):
        for trigger, (target, values) in self.follows.items():
            n = len(trigger)
            if oid[:n] != trigger or len(oid) <= n or not values:
                continue
            cell = target + oid[n:]
            # "$" stands for the value just set (a command whose outcome the
            # NE then reports as its state).
            values = [self.objects[oid][1] if v == '$' else v for v in values]
            kind, _, writable = self.objects.get(cell, ['INTEGER', '', False])
            self._put(cell, kind, values[0], writable)
            self.pending[cell] = list(values[1:])

    def _start_follow_when(self, oid, value):
        for trigger, rules in self.follows_when.items():
            n = len(trigger)
            if oid[:n] != trigger or len(oid) <= n:
                continue
            for wanted, target, values in rules:
                if value != wanted or not values:
                    continue
                cell = target + oid[n:]
                kind, _, writable = self.objects.get(cell, ['INTEGER', '', False])
                self._put(cell, kind, values[0], writable)
                self.pending[cell] = list(values[1:])

    def advance(self, found):
        """After a cell was read: the next value of its run, if it has one."""
        if found is not None:
            for test in self.line_tests.values():
                test.on_read(self, found[0])
        if found is None or found[0] not in self.pending:
            return
        cell = found[0]
        values = self.pending[cell]
        if values:
            self.objects[cell][1] = values.pop(0)
        if not values:
            del self.pending[cell]


class LineTest:
    """One scalar group's line test: the port, the command, the state and
    the reason are columns of the group (instance 0).

    @looptest <group> <command col> <state col> <reason col> <reads> <end state> <reason>
    @looptest <group> <command col> <state col> <reason col> <reads> busy <profile col> <other profile>

    After a start (command 1) the state reads as running (1) <reads> times
    (at least once), then as the end state with the reason; "busy" keeps it running under the
    other profile instead. A stop (command 2) cancels the test (state 4);
    the number of stops is kept in column 99 of the group."""

    RUNNING, CANCELLED, START, STOP = '1', '4', '1', '2'
    STOPS_COLUMN = 99

    def __init__(self, words):
        self.group = parse_oid(words[0])
        self.command, self.state, self.reason, self.reads = (int(w) for w in words[1:5])
        self.busy = words[5] == 'busy'
        if self.busy:
            self.profile, self.other = int(words[6]), words[7]
        else:
            self.end, self.why = words[5], words[6]
        self.left = None   # reads still running, None when no test runs

    def cell(self, column):
        return self.group + (column, 0)

    def _put(self, store, column, value):
        kind = store.objects.get(self.cell(column), ['INTEGER'])[0]
        store._put(self.cell(column), kind, value, True)

    def on_set(self, store, oid, value):
        if oid != self.cell(self.command):
            return
        if value == self.START:
            self._put(store, self.state, self.RUNNING)
            self._put(store, self.reason, '0')
            self.left = self.reads
            if self.busy:
                self._put(store, self.profile, self.other)
        elif value == self.STOP:
            self.left = None
            self._put(store, self.state, self.CANCELLED)
            stops = store.objects.get(self.cell(self.STOPS_COLUMN), ['INTEGER', '0'])[1]
            store._put(self.cell(self.STOPS_COLUMN), 'INTEGER', str(int(stops) + 1), False)

    def on_read(self, store, oid):
        if oid != self.cell(self.state) or self.left is None or self.busy:
            return
        self.left -= 1
        if self.left > 0:
            return
        self.left = None
        self._put(store, self.state, self.end)
        self._put(store, self.reason, self.why)


def decode_set_value(type_word, value):
    value = value.strip()
    if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
        value = value[1:-1]
    if type_word == 'objectid':
        value = oid_text(parse_oid(value))
    return value


def data_type_of(type_word, value):
    for name, (word, _) in TYPES.items():
        if word == type_word:
            return name
    return 'GAUGE' if type_word == 'unsigned' else 'STRING'


def octets_entry(type_word, value):
    """Octets of a set kept as text when printable, else as hex."""
    if type_word == 'octet':
        hexdigits = value.replace(' ', '').replace('"', '')
        data = bytes.fromhex(hexdigits) if hexdigits else b''
    else:
        data = value.encode('latin-1')
    if all(0x20 <= b < 0x7f for b in data):
        return 'STRING', data.decode('ascii')
    return 'HEX', data.hex()


def answer(found):
    if found is None:
        return 'NONE\n'
    oid, (kind, value, _) = found
    word = TYPES[kind][0]
    if kind == 'HEX':
        value = ' '.join(value[i:i + 2] for i in range(0, len(value), 2))
    return '%s\n%s\n%s\n' % (oid_text(oid), word, value)


def snapshot(store):
    """What the NE holds: each object's type and value."""
    return {oid: (kind, value) for oid, (kind, value, _) in store.objects.items()}


def trace_changes(trace, before, after):
    """One line per object a set changed, made or removed, so that a test
    can tell a set that wrote back what the NE held from one that changed
    it: "! change OID OLD -> NEW", OLD or NEW "-" for an object that was
    not there."""
    def shown(entry):
        return '-' if entry is None else '%s %s' % entry

    def octets(entry):
        # A text and its bytes in hex are the same value: the data file
        # writes an octet string one way, a set may store it the other.
        if entry is not None and entry[0] == 'STRING':
            return ('octets', entry[1].encode('latin-1'))
        if entry is not None and entry[0] == 'HEX':
            return ('octets', bytes.fromhex(entry[1]))
        return entry
    for oid in sorted(set(before) | set(after)):
        if octets(before.get(oid)) != octets(after.get(oid)):
            trace.write('! change %s %s -> %s\n' % (oid_text(oid), shown(before.get(oid)), shown(after.get(oid))))


class Traced:
    """Copies every line read or written to a trace file (debugging aid)."""

    def __init__(self, stream, trace):
        self.stream, self.trace = stream, trace

    def readline(self):
        line = self.stream.readline()
        self.trace.write('< ' + line)
        return line

    def write(self, text):
        self.trace.write('> ' + text)
        self.stream.write(text)

    def flush(self):
        self.stream.flush()


def main():
    args = sys.argv[1:]
    subtree = None
    if args[:1] == ['--subtree']:
        subtree, args = args[1], args[2:]
    store = Store()
    store.load(args[0], subtree)
    inp = sys.stdin
    out = sys.stdout
    trace = open(args[1], 'a', buffering=1) if len(args) > 1 else None
    if trace:
        inp = Traced(inp, trace)
        out = Traced(out, trace)
    while True:
        cmd = inp.readline()
        if not cmd:
            return
        cmd = cmd.strip()
        if cmd == 'PING':
            out.write('PONG\n')
        elif cmd in ('get', 'getnext'):
            try:
                oid = parse_oid(inp.readline())
            except ValueError:
                out.write('NONE\n')
            else:
                found = store.get(oid) if cmd == 'get' else store.getnext(oid)
                out.write(answer(found))
                store.advance(found)
        elif cmd == 'set':
            oid_line = inp.readline()
            value_line = inp.readline().rstrip('\n')
            before = snapshot(store) if trace else None
            try:
                type_word, _, value = value_line.partition(' ')
                result = store.set(parse_oid(oid_line), type_word, value)
            except ValueError:
                result = 'wrong-value'
            # Traced before the answer: once the manager has its reply, the
            # trace holds what the set changed.
            if trace:
                trace_changes(trace, before, snapshot(store))
            out.write(result + '\n')
        elif cmd == '':
            continue
        else:
            out.write('NONE\n')
        out.flush()


if __name__ == '__main__':
    main()
