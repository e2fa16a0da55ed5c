#pragma once
// The NE's admission check of a new filtering-database entry (table 484):
// the client stores the candidate (a static MAC, or a source MAC that an
// access-control list permits or denies) with a modify of the table and
// reads the verdict back with a query of it. The NE decides; the client
// turns the verdict, with the entry the candidate collides with, into the
// message that refuses the add, the question it asks first, or nothing.
//
//   const auto reply = RunFdbAdmissionCheck(dialog, FdbCandidate(FdbCandidateKind::Static, port, vpi, vci, mac));
//   if (!reply) return;                                  // the check failed: shown, no add
//   const FdbVerdictAction act = JudgeFdbVerdict(*reply, FdbCandidateKind::Static);
//   if (act.refusal != 0) ...show it, outline act.outline, stop...
//   if (act.question != 0) ...ask it, stop unless Yes...
//
// Both adds then ask about a routed PVC (AskAboutRoutedPvc) before they
// send the entry.

#include <cstdint>
#include <optional>
#include <span>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/DialogContract.h"

namespace ovram {

class CKDialog;

// What is being added: a source MAC an access-control list permits or
// denies, or a static MAC. The values are the entry statuses the NE keeps
// them under.
enum class FdbCandidateKind : std::uint32_t { Deny = 4, Permit = 5, Static = 7 };

// The control a refusal points at: the MAC the user typed, the add itself
// (the check never ran), or the PVC (its label, or its VPI and VCI).
enum class FdbOutline { Mac, Ok, Pvc };

struct FdbVerdictAction {
    int refusal = 0;   // the message that stops the add, 0 when none
    int question = 0;  // the question asked before going on, 0 when none
    FdbOutline outline = FdbOutline::Mac;
};

[[nodiscard]] FdbCheckRecord FdbCandidate(FdbCandidateKind kind, std::uint32_t port, std::uint8_t vpi,
                                          std::uint16_t vci, const std::uint8_t* mac);

// What the add does on the NE's verdict about the candidate.
[[nodiscard]] FdbVerdictAction JudgeFdbVerdict(const FdbCheckRecord& reply, FdbCandidateKind kind);

// The verdict of a reply to the check's query: its first record, or, when
// it holds none, a record whose verdict says the check never ran, so that
// a reply without a verdict never lets an entry in.
[[nodiscard]] FdbCheckRecord FdbVerdictOf(std::span<const FdbCheckRecord> replies);

// The two requests of the check through the dialog's base (its create
// right asked again, its wait dialog, its NE): the NE's verdict, or nothing
// when either request failed (the failure was shown).
[[nodiscard]] std::optional<FdbCheckRecord> RunFdbAdmissionCheck(CKDialog& dialog, const FdbCheckRecord& candidate);
// The same two requests on a check table of its own (the spoofed MAC's
// check before it is permitted), asking `right` before them.
[[nodiscard]] std::optional<FdbCheckRecord> RunFdbCheck(CKDialog& dialog, TableCode table, const Right& right,
                                                        const FdbCheckRecord& candidate);

// The PVC an entry goes to, read from the NE's PVCs of its port: a routed
// PVC asks whether to add all the same. The VLAN of the PVC (0 when the
// port has no such PVC), or nothing when the read failed or the user did
// not answer Yes.
[[nodiscard]] std::optional<std::uint16_t> AskAboutRoutedPvc(CKDialog& dialog, std::uint32_t port, std::uint8_t vpi,
                                                             std::uint16_t vci);

// The 410 query key: a PVC's key with only the port filled.
struct PvcPortKey {
    std::uint32_t portIndex;  // +0
    std::uint8_t vpi;         // +4 sent as 0
    std::uint8_t reserved5;   // +5
    std::uint16_t vci;        // +6 sent as 0
};
OVRAM_RECORD_SIZE(PvcPortKey, 8);

} // namespace ovram
