#!/usr/bin/env python3
"""A change of stored values reaches a driver only with the write gate's pass
(comm/WritePass.h). Each road around the gate that a dialog, a view or a
helper of the kit once took is written here as a small source against the
real headers and compiled with -fsyntax-only: it must fail, and fail for the
gate (the message names it), not for a slip of the snippet. One source that
reads, writes and sends a command the gate's way must compile.

Usage: write_gate_compile_test.py <c++ compiler> <source root> <generated headers>"""
import concurrent.futures
import os
import re
import subprocess
import sys
import unittest

COMPILER, ROOT, GENERATED = (sys.argv[1:4] + [None, None, None])[:3]

HEAD = """
#include <cstdint>
#include <span>
#include <vector>
#include "comm/TypedRequest.h"
#include "core/wire/layouts/LogonRecords.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
using namespace ovram;
"""

# The messages by which each kind of refusal is known, in clang's words and gcc's.
GATE = r"write gate's pass"                 # the static_assert of a change without a pass
PROTECTED = r"protected"                    # a raw request of the driver's own
PRIVATE = r"private"                        # a pass made outside the gate
NEEDS_PASS = r"WritePass"                   # a call whose only form takes a pass
NOT_CONSTANT = r"not a constant expression|consteval"  # a command table that is none, or not known

# (the road, the source after HEAD, the message the compiler must give)
ROADS = [
    ("comm::Create on a driver taken from the host", """
int F() {
    UserDataRecord u{};
    std::vector<UserDataRecord> echo;
    return comm::Create(*BaseHost().CurrentDriver(), kTableAddUser, u, echo);
}""", GATE),
    ("comm::RequestRecords of a change on a driver", """
int F(comm::CNetDrv* driver) {
    UserDataRecord u{};
    std::vector<UserDataRecord> echo;
    return comm::RequestRecords(*driver, comm::RecordAction::Modify, kTableUsers,
                                std::span<const UserDataRecord>(&u, 1), echo, {.neId = 1});
}""", GATE),
    ("a driver bound to a reference first", """
int F() {
    comm::CNetDrv& d = *BaseHost().CurrentDriver();
    UserDataRecord u{};
    std::vector<UserDataRecord> echo;
    return comm::Modify(d, kTableUsers, u, echo, {.neId = 1});
}""", GATE),
    ("a change naming only its table", """
int F(comm::CNetDrv& d) {
    UserDataRecord u{};
    std::vector<UserDataRecord> echo;
    return comm::Delete<kTableUsers>(d, u, echo, {.neId = 1});
}""", GATE),
    ("RunRequest calling a writing helper of another file", """
#include "server/PreparedRequest.h"
class CDlg : public CKDialog {
public:
    CDlg() : CKDialog(1) {}
    int Go(const CPreparedRequest& prepared) {
        return RunRequest(0, 1, [&](comm::CNetDrv& d, const comm::RequestOptions& o) { return prepared.Send(d, o); });
    }
};""", NEEDS_PASS),
    ("RunRequest on a variable table", """
class CDlg : public CKDialog {
public:
    CDlg() : CKDialog(1) {}
    TableCode table = kTableAlarmSync;
    int Go() {
        const std::uint8_t unused = 0;
        std::vector<std::uint8_t> none;
        return RunRequest(0, 1, [&](comm::CNetDrv& d, const comm::RequestOptions& o) {
            return comm::Command(d, table, unused, none, o);
        });
    }
};""", NOT_CONSTANT),
    ("RunRequest sending a table that stores values as a command", """
class CDlg : public CKDialog {
public:
    CDlg() : CKDialog(1) {}
    int Go() {
        UserDataRecord u{};
        std::vector<std::uint8_t> none;
        return RunRequest(0, 1, [&](comm::CNetDrv& d, const comm::RequestOptions& o) {
            return comm::Command(d, kTableUsers, u, none, o);
        });
    }
};""", NOT_CONSTANT),
    ("RunRequest with a change inside", """
class CDlg : public CKDialog {
public:
    CDlg() : CKDialog(1) {}
    int Go() {
        UserDataRecord u{};
        std::vector<UserDataRecord> echo;
        return RunRequest(0, 1, [&](comm::CNetDrv& d, const comm::RequestOptions& o) {
            return comm::Modify(d, kTableUsers, u, echo, o);
        });
    }
};""", GATE),
    ("a raw RequestEmsMsg", """
int F(comm::CNetDrv& d) {
    std::uint8_t zero = 0;
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsModify, kTableUsers, 1, &zero, 1);
    EmsMsg* reply = nullptr;
    return d.RequestEmsMsg(&msg, &reply, 0, -2, 0);
}""", PROTECTED),
    ("a raw SendEmsMsg", """
int F(comm::CNetDrv& d) {
    EmsMsg msg{};
    return d.SendEmsMsg(&msg, -2);
}""", PROTECTED),
    ("a raw RequestAndRead", """
int F(comm::CNetDrv& d) {
    EmsMsg msg{};
    return d.RequestAndRead(&msg, 0, -2, nullptr, [](const EmsMsg&) { return 0; });
}""", PROTECTED),
    ("a pass made outside the gate", """
int F(comm::CNetDrv& d) {
    const comm::WritePass pass;
    UserDataRecord u{};
    std::vector<UserDataRecord> echo;
    return comm::Modify(pass, d, kTableUsers, u, echo);
}""", PRIVATE),
    ("a raw write placed in the kit", """
namespace ovram {
// A helper of the kit's own, beside the dialog base.
inline int WriteForTheDialog(CKDialog& dialog, const UserDataRecord& u) {
    std::vector<UserDataRecord> echo;
    return comm::Modify(*BaseHost().CurrentDriver(), kTableUsers, u, echo,
                        {.neId = static_cast<std::uint32_t>(dialog.GetNeId())});
}
}""", GATE),
    ("the SNMP manager's Set without a pass", """
#include "snmp/SnmpMgr.h"
bool F(CSnmpMgrSession* s, SnmpVarBindList& list) {
    std::int32_t status = 0, index = 0;
    return SnmpMgrSet(s, list, status, index);
}""", NEEDS_PASS),
    ("the agent link's Set without a pass", """
#include "snmp/SnmpAgentLink.h"
bool F(snmp::drv::ISnmpAgentLink& link, snmp::drv::BindingList& list) {
    std::int32_t status = 0, index = 0;
    return link.Set(list, status, index, 1000);
}""", NEEDS_PASS),
    ("an upload started without the gate", """
#include "ne/FtpTransfer.h"
bool F() { return StartUploadWorker(TransferKind::FirmwareUpload, [] {}, 1000); }""", NEEDS_PASS),
]

# The gate's way: what a dialog does every day compiles.
THE_GATES_WAY = """
#include "kit/CommandRunner.h"
#include "server/PreparedRequest.h"
class CDlg : public CKDialog {
public:
    CDlg() : CKDialog(1) {
        SetContract({.open = kNoRightAtOpen, .reads = kTableUsers, .writes = kTableUsers,
                     .writesFrom = WritesFrom::Read});
    }
    int Go(const CPreparedRequest& prepared) {
        std::vector<UserDataRecord> rows;
        int rc = Read(rows);
        UserDataRecord u{};
        rc = rc != 0 ? rc : Write(comm::RecordAction::Modify, u);
        const std::uint8_t unused = 0;
        std::vector<std::uint8_t> none;
        rc = rc != 0 ? rc : RunRequest(0, 1, [&](comm::CNetDrv& d, const comm::RequestOptions& o) {
            return comm::Command(d, kTableAlarmSync, unused, none, o);
        });
        return rc != 0 ? rc : WriteRequest(kNoLetterAsked, 0, 1,
                                           [&](const comm::WritePass& pass, comm::CNetDrv& d,
                                               const comm::RequestOptions& o) { return prepared.Send(pass, d, o); });
    }
};
int Frame() {
    const CCommandRunner reset({.needsNe = true}, 1);
    return reset.Send(kTableAlarmSync, std::uint8_t{0});
}
"""


def Compile(source):
    done = subprocess.run([COMPILER, "-std=c++20", "-fsyntax-only", "-I", ROOT, "-I", GENERATED, "-x", "c++", "-"],
                          input=HEAD + source, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class WriteGate(unittest.TestCase):
    def test_every_road_around_the_gate_fails_to_compile_with_the_gates_message(self):
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(lambda road: Compile(road[1]), ROADS))
        for (what, _, message), (code, out) in zip(ROADS, results):
            with self.subTest(what):
                self.assertNotEqual(code, 0, "compiled:\n" + out)
                self.assertRegex(out, message)

    def test_the_gates_way_compiles(self):
        code, out = Compile(THE_GATES_WAY)
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    if None in (COMPILER, ROOT, GENERATED):
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])
