#!/usr/bin/env python3
"""scripts/check-dialog-rules.sh on small trees of its own: each rule's fault,
planted in a dialog, fails the check and is named; the same text where the
rule does not reach (a view's list, the frame's tick, a spin without a field
row) passes."""
import os
import subprocess
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "check-dialog-rules.sh")

DIALOG_H = "class CFooDlg : public CKListDialog {\n%s};\n"
VIEW_H = "class CFooView : public CKFormView {\n%s};\n"
COMPARATOR = "    int CompareItems(std::intptr_t a, std::intptr_t b, unsigned key) override;\n"
COMMAND_TABLES = ("inline constexpr TableCode kCommandTables[] = {\n"
                  "    kTableAlarmSync,\n    kTableAtmOamLoopback,\n};\n")
RUN_REQUEST = ("    const int rc = RunRequest(IDS_FAIL, neId, [&](comm::CNetDrv& d, const comm::RequestOptions& o) {\n"
               "        return comm::Modify(d, %s, record, none, o);\n"
               "    });\n")
FIELD_ROW = "static const Field<R> kFields[] = {{IDC_FOO, &R::foo, field::Range{1, 10}}};\n"


class CheckDialogRules(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            for path, text in files.items():
                full = os.path.join(tmp, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
            # Every tree has a dialog folder, so that an empty case still runs.
            os.makedirs(os.path.join(tmp, "ne"), exist_ok=True)
            done = subprocess.run(["bash", SCRIPT, tmp], capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_each_rule_names_its_fault_and_spares_what_it_does_not_reach(self):
        # (what, files, the rule's title when it fails, None when it passes)
        cases = [
            ("a dialog's comparator", {"xdsl/FooDlg.h": DIALOG_H % COMPARATOR}, "a hand comparator"),
            ("a shell dialog's comparator", {"app/FooDlg.h": DIALOG_H % COMPARATOR,
                                             "app/FooDlg.cpp": "int CFooDlg::CompareItems(std::intptr_t a)\n"},
             "a hand comparator"),
            ("a view's comparator", {"fault_pm/FooView.h": VIEW_H % COMPARATOR,
                                     "fault_pm/FooView.cpp": "int CFooView::CompareItems(std::intptr_t a)\n"}, None),
            ("a dialog's raw timer", {"bridge/FooDlg.cpp": "    SetTimer(1, 100);\n"}, "a raw timer"),
            ("a shell dialog's raw timer", {"app/FooDlg.h": DIALOG_H % "",
                                            "app/FooDlg.cpp": "    KillTimer(1);\n"}, "a raw timer"),
            ("the frame's tick", {"app/MainFrame.cpp": "    SetTimer(kTickTimer, 100);\n"}, None),
            ("a delete sent as a modify",
             {"server/FooDlg.cpp": "Write(comm::RecordAction::Modify, kTableFooDelete, r);\n"},
             "a delete sent as a modify"),
            ("a privilege function of a dialog's own",
             {"ne/FooDlg.cpp": "constexpr PrivilegeFunction kFoo = PrivilegeFunction::Nes;\n"},
             "a privilege function named outside"),
            ("a spin range beside its field row",
             {"xdsl/FooDlg.cpp": FIELD_ROW + "Item<ui::SpinControl>(IDC_FOO_SPIN)->SetRange(1, 10);\n"},
             "a spin range restated"),
            ("a shell page's spin range beside its field row",
             {"app/FooPage.h": "class CFooPage : public CKDialog {\n};\n",
              "app/FooPage.cpp": FIELD_ROW + "Item<ui::SpinControl>(IDC_FOO_SPIN)->SetRange(1, 10);\n"},
             "a spin range restated"),
            ("a warning question spelt out",
             {"ne/FooDlg.cpp": "AskMessage(IDS_ASK_DELETE, ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2);\n"},
             "a question type spelt out"),
            ("a shell dialog's question spelt out",
             {"app/FooDlg.h": DIALOG_H % "",
              "app/FooDlg.cpp": "AskMessage(IDS_ASK_EXIT, ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2);\n"},
             "a question type spelt out"),
            ("the kit's question", {"ne/FooDlg.cpp": "AskMessage(IDS_ASK_DELETE, kWarningQuestion);\n"}, None),
            ("a question defaulting to Yes",
             {"ne/FooDlg.cpp": "AskMessage(IDS_ASK_SAVE, ui::MB_YESNO | ui::MB_ICONQUESTION);\n"}, None),
            ("a contract that writes and says not from where",
             {"ne/FooDlg.cpp": "    SetContract({.open = ByMode(PrivilegeFunction::Nes),\n"
                               "                 .writes = kTableNes});\n"},
             "a contract that writes without saying where"),
            ("a shell dialog's contract that writes and says not from where",
             {"app/FooDlg.h": DIALOG_H % "",
              "app/FooDlg.cpp": "    SetContract({.open = kNoRightAtOpen, .writes = kTableUsers});\n"},
             "a contract that writes without saying where"),
            ("a contract that writes from its read",
             {"ne/FooDlg.cpp": "    SetContract({.open = ByMode(PrivilegeFunction::Nes),\n"
                               "                 .writes = kTableNes,\n"
                               "                 .writesFrom = WritesFrom::Read});\n"
                               "    SetContract(kChecksNothingAtOpen);\n"}, None),
            ("a stored change through RunRequest",
             {"core/wire/TableCodes.h": COMMAND_TABLES,
              "ne/FooDlg.cpp": RUN_REQUEST % "kTableCommandLine"},
             "a stored change through RunRequest"),
            ("a request of a variable table in a file naming a stored table",
             {"core/wire/TableCodes.h": COMMAND_TABLES,
              "ne/FooDlg.cpp": RUN_REQUEST % "family_.table" + "constexpr Family kFoo{kTableNes};\n"},
             "a stored change through RunRequest"),
            ("a command that stores nothing through RunRequest",
             {"core/wire/TableCodes.h": COMMAND_TABLES,
              "ne/FooDlg.cpp": RUN_REQUEST % "kTableAtmOamLoopback"}, None),
            ("a request on a driver the dialog takes itself",
             {"bridge/FooDlg.cpp": "    if (comm::Query(*driver, kTableFoo, key, rows, {.neId = neId}) != 0)\n"},
             "a request on a driver the file takes itself"),
            ("a typed request on a driver the dialog takes itself",
             {"ne/FooDlg.cpp": "    (void)comm::Query<kTableBoards>(*BaseHost().CurrentDriver(), key, rows);\n"},
             "a request on a driver the file takes itself"),
            ("a request of the dialog's making on the driver its base hands it",
             {"core/wire/TableCodes.h": COMMAND_TABLES,
              "ne/FooDlg.cpp": RUN_REQUEST % "kTableAtmOamLoopback"}, None),
            # The alarm synchronisation goes through the frame commands' runner now.
            ("the alarm synchronisation on a driver of its own",
             {"fault_pm/AlarmSync.cpp": "    const int rc = comm::Modify(*driver, kTableAlarmSync, unused, none, o);\n"},
             "a request on a driver the file takes itself"),
            ("a map view's read of its own", {"app/GeoView.cpp": "    (void)comm::Query(*driver, kTableNes, k, r);\n"},
             None),
            # A contract is searched wherever it is written.
            ("a contract that writes held in a variable",
             {"ne/FooDlg.cpp": "    const DialogContract contract{.open = ByMode(PrivilegeFunction::Nes),\n"
                               "                                  .writes = kTableNes};\n"
                               "    SetContract(contract);\n"},
             "a contract that writes without saying where"),
            ("a contract that writes made by a helper",
             {"xdsl/FooDlg.h": "inline DialogContract FooContract(bool adding)\n{\n"
                               "    return {.open = ByMode(PrivilegeFunction::Nes),\n"
                               "            .writes = adding ? kTableNeCreate : kTableNes};\n}\n"},
             "a contract that writes without saying where"),
            ("a contract whose writes are assigned on their own",
             {"bridge/FooDlg.cpp": "    DialogContract c = Base();\n    c.writes = kTableNes;\n    SetContract(c);\n"},
             "a contract that writes without saying where"),
            ("a contract held in a variable that says where",
             {"ne/FooDlg.cpp": "    const DialogContract contract{.open = ByMode(PrivilegeFunction::Nes),\n"
                               "                                  .writes = kTableNes,\n"
                               "                                  .writesFrom = WritesFrom::Read};\n"
                               "    SetContract(contract);\n"
                               "    c.writes = kTableNes;\n    c.writesFrom = WritesFrom::Typed;\n"},
             None),
            # What would hand out the pass beside the gate, anywhere in the program.
            ("the gate called by a helper", {"app/FooView.cpp": "    return WriteGate::Through(store, {}, r, w);\n"},
             "the write gate called beside"),
            ("the gate called by the dialog base", {"kit/KDialog.cpp": "    return WriteGate::Through(store, c, r, w);\n"},
             None),
            ("the tests' road in the program",
             {"comm/Foo.cpp": "namespace ovram::comm {\nstruct TestWriteRoad { };\n}\n"},
             "the tests' road to a change in the program"),
            ("the tests' road in the tests",
             {"tests/support/TestWriteRoad.h": "struct TestWriteRoad { static WritePass Pass(); };\n"}, None),
            ("a driver of a dialog folder's own",
             {"ne/FooDriver.h": "class CFooDriver final : public comm::CNetDrv {\n};\n"},
             "a driver of the program's own outside comm/ and snmp/"),
            ("the direct-control driver", {"snmp/SnmpNetDrv.h": "class CSnmpNetDrv : public comm::CNetDrv {\n};\n"},
             None),
            ("a spin without a field row",
             {"xdsl/FooDlg.cpp": FIELD_ROW + "Item<ui::SpinControl>(IDC_BAR_SPIN)->SetRange(1, 10);\n"}, None),
        ]
        for what, files, fails in cases:
            with self.subTest(what):
                code, out = self.check(files)
                if fails is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(fails, out)


if __name__ == "__main__":
    unittest.main()
