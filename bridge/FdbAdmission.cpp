/*
 * Puts a candidate entry before the NE's check and turns the verdict into what the add does next:
 * refuse, ask, or go on. RunFdbCheck stores the candidate, queries the verdict and puts the
 * candidate's own fields back into the reply. JudgeFdbVerdict then compares these with the
 * existing entry described in the same record, first for the verdicts both kinds share, then by
 * JudgeStatic or JudgeAcl. Nothing is kept between calls, so the record has to carry all that the
 * judging needs.
 */
#include "bridge/FdbAdmission.h"

#include <cstring>
#include <vector>

#include "core/wire/TableCodes.h"
#include "kit/KDialog.h"
#include "kit/ServedInMode.h"
#include "platform/MessageBox.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Verdicts of the check as far as an add acts on them; any other verdict
// raises no objection.
enum Verdict : std::uint32_t {
    // Also the value in a zero-initialised record, so a reply that was never filled in leads to a
    // refusal.
    kNeverRan = 0,
    kNoPvc = 2,
    kReserved = 3,
    kSpoofedOrLearned = 4,
    kInDatabase = 5,
    kClearsEntries = 6,
    kKindConflict = 7,
    kMacLimit = 8,
};

// Statuses of the existing entry the verdicts name.
constexpr std::uint32_t kLearnedUnique = 1;
constexpr std::uint32_t kLearnedUniqueNonAged = 8;
constexpr std::uint32_t kAclDeny = static_cast<std::uint32_t>(FdbCandidateKind::Deny);
constexpr std::uint32_t kAclPermit = static_cast<std::uint32_t>(FdbCandidateKind::Permit);
constexpr std::uint32_t kStatic = static_cast<std::uint32_t>(FdbCandidateKind::Static);

constexpr std::uint32_t kRoutedMode = 1;

bool SamePvc(const FdbCheckRecord& r)
{
    // Meaningful only while the candidate's port, VPI and VCI stand in the record, which
    // RunFdbCheck sees to.
    return r.existingPortIndex == r.portIndex && r.existingVpi == r.vpi && r.existingVci == r.vci;
}

FdbVerdictAction Refuse(int message, FdbOutline outline = FdbOutline::Mac) { return {message, 0, outline}; }
FdbVerdictAction Ask(int question) { return {0, question, FdbOutline::Mac}; }

// The verdicts both kinds of add read alike.
std::optional<FdbVerdictAction> CommonAction(const FdbCheckRecord& r)
{
    switch (r.verdict) {
    case kNeverRan:
        return Refuse(IDS_ERR_CHECK_NEVER_RUN, FdbOutline::Ok);
    case kReserved:
        return Refuse(IDS_MAC_RESERVED);
    case kSpoofedOrLearned:
        // One verdict covers two cases, told apart by the existing entry's status: 1 or 8 says the
        // MAC is already learned, any other status gives the spoofed message.
        return Refuse(r.existingStatus == kLearnedUnique || r.existingStatus == kLearnedUniqueNonAged ? IDS_MAC_IN_FDB
                                                                                                       : IDS_MAC_SPOOFED);
    case kMacLimit:
        return Refuse(IDS_ERR_FDB_MAC_LIMIT, FdbOutline::Pvc);
    default:
        return std::nullopt;
    }
}

// An empty action lets the add go on with neither message nor question. kNoPvc ends there too:
// unlike a static entry, an access-control entry is not refused for it.
FdbVerdictAction JudgeAcl(const FdbCheckRecord& r, bool permit)
{
    const std::uint32_t s = r.existingStatus;
    switch (r.verdict) {
    // Three pairs are refused: permit against deny, permit against static, and deny against
    // permit. A deny that meets a static entry goes on.
    case kKindConflict:
        if (permit && s == kAclDeny)
            return Refuse(IDS_ACL_DENIED_FDB_EXISTS_PERMIT);
        if (permit && s == kStatic)
            return Refuse(IDS_STATIC_FDB_EXISTS);
        if (!permit && s == kAclPermit)
            return Refuse(IDS_ACL_PERMITTED_FDB_EXISTS);
        return {};
    case kInDatabase:
        // For a permit the port comes first: an entry on another port refuses whatever its status.
        // On the same port only a permit on the same PVC does, so the same MAC under another VCI
        // goes on.
        if (permit) {
            if (r.existingPortIndex != r.portIndex)
                return Refuse(IDS_MAC_IN_FDB);
            if (SamePvc(r) && s == kAclPermit)
                return Refuse(IDS_ACL_ENTRY_EXISTS);
            return {};
        }
        // For a deny an entry on another port or PVC raises no objection.
        if (SamePvc(r) && s == kStatic)
            return Refuse(IDS_STATIC_ENTRY_EXISTS);
        if (SamePvc(r) && s == kAclDeny)
            return Refuse(IDS_ACL_ENTRY_EXISTS);
        return {};
    case kClearsEntries:
        return Ask(permit ? IDS_ASK_CLEAR_OLD_FDB : IDS_ASK_CLEAR_LEARNED_FDB);
    default:
        return {};
    }
}

FdbVerdictAction JudgeStatic(const FdbCheckRecord& r)
{
    switch (r.verdict) {
    case kNoPvc:
        return Refuse(IDS_ERR_NO_VC_VLAN, FdbOutline::Pvc);
    case kKindConflict:
        return Refuse(IDS_ACL_PERMITTED_FDB_EXISTS_ANY);
    case kClearsEntries:
        return Ask(IDS_ASK_CLEAR_LEARNED_FDB);
    case kInDatabase:
        // Same order as for a permit: another port refuses at once, then only a static or deny
        // entry on the very same PVC does.
        if (r.existingPortIndex != r.portIndex)
            return Refuse(IDS_MAC_IN_FDB);
        if (SamePvc(r) && r.existingStatus == kStatic)
            return Refuse(IDS_STATIC_ENTRY_EXISTS);
        if (SamePvc(r) && r.existingStatus == kAclDeny)
            return Refuse(IDS_ACL_DENIED_FDB_EXISTS);
        return {};
    default:
        return {};
    }
}

} // namespace

FdbCheckRecord FdbCandidate(FdbCandidateKind kind, std::uint32_t port, std::uint8_t vpi, std::uint16_t vci,
                            const std::uint8_t* mac)
{
    FdbCheckRecord c{};
    c.status = static_cast<std::uint32_t>(kind);
    // The caller owes a non-null pointer to at least sizeof c.mac bytes. Fields not set here stay
    // 0.
    std::memcpy(c.mac, mac, sizeof c.mac);
    c.portIndex = port;
    c.vpi = vpi;
    c.vci = vci;
    return c;
}

FdbVerdictAction JudgeFdbVerdict(const FdbCheckRecord& reply, FdbCandidateKind kind)
{
    // The shared verdicts have to be settled first: JudgeStatic and JudgeAcl would take kNeverRan
    // to their default and let the add go on.
    if (const auto common = CommonAction(reply))
        return *common;
    return kind == FdbCandidateKind::Static ? JudgeStatic(reply) : JudgeAcl(reply, kind == FdbCandidateKind::Permit);
}

FdbCheckRecord FdbVerdictOf(std::span<const FdbCheckRecord> replies)
{
    if (replies.empty()) {
        FdbCheckRecord never{};
        never.verdict = kNeverRan;
        return never;
    }
    return replies.front();
}

std::optional<FdbCheckRecord> RunFdbAdmissionCheck(CKDialog& dialog, const FdbCheckRecord& candidate)
{
    // The check stands before an add: the create right is the one it asks.
    return RunFdbCheck(dialog, kTablePvcMacControl, dialog.ActionRight(comm::RecordAction::Create), candidate);
}

std::optional<FdbCheckRecord> RunFdbCheck(CKDialog& dialog, TableCode table, const Right& right,
                                          const FdbCheckRecord& candidate)
{
    // A mode that cannot carry the check sends nothing and says so.
    if (RefuseUnserved(table, kEmsModify, IDS_FAIL_UPDATE))
        return std::nullopt;
    std::vector<std::uint8_t> echo;
    if (dialog.Write(right, comm::RecordAction::Modify, table, candidate, echo, IDS_FAIL_UPDATE) != 0)
        return std::nullopt;
    // The key is empty, so nothing in the query ties the verdict to this candidate; that is why it
    // is sent only after the modify succeeded.
    const FdbCheckRecord any{};
    std::vector<FdbCheckRecord> verdict;
    if (dialog.Query(table, any, verdict, IDS_FAIL_QUERY) != 0)
        return std::nullopt;
    // The verdict answers for the candidate the client sent, whatever the
    // NE echoes of it: the comparisons with the existing entry are made
    // against what is being added.
    FdbCheckRecord judged = FdbVerdictOf(verdict);
    // The verdict and the existing entry's fields stay the NE's. Without these copies, a reply
    // with portIndex 0 would make an entry on the candidate's own port look like one on another
    // port, and JudgeStatic would refuse it with IDS_MAC_IN_FDB.
    std::memcpy(judged.mac, candidate.mac, sizeof judged.mac);
    judged.status = candidate.status;
    judged.portIndex = candidate.portIndex;
    judged.vpi = candidate.vpi;
    judged.vci = candidate.vci;
    return judged;
}

std::optional<std::uint16_t> AskAboutRoutedPvc(CKDialog& dialog, std::uint32_t port, std::uint8_t vpi,
                                               std::uint16_t vci)
{
    PvcPortKey key{};
    key.portIndex = port;
    std::vector<PvcRecord> pvcs;
    if (dialog.Query(kTablePvcs, key, pvcs, IDS_FAIL_QUERY) != 0)
        return std::nullopt;
    std::uint16_t vlan = 0;
    for (const PvcRecord& pvc : pvcs) {
        // The query names only the port, so the PVC is picked out here by port, VPI and VCI
        // together.
        if (pvc.portIndex != port || pvc.vpi != vpi || pvc.vci != vci)
            continue;
        if (pvc.rfc2684Mode == kRoutedMode && AskMessage(IDS_ASK_PVC_NOT_BRIDGED, kQuestion) != ui::IDYES)
            return std::nullopt;
        // The loop goes on after a match, so of several matching records the last one's VLAN
        // counts. As 0 is a valid result, callers recognise a stop by the missing value, not by 0.
        vlan = pvc.vlanId;
    }
    return vlan;
}

} // namespace ovram
