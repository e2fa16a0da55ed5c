/*
 * Shows and edits the upstream mapping of the eight priorities to queues and DSCP codes. record_
 * is the state the steps share: the constructor gives it defaults, the first show draws those,
 * then reads the current record and draws again, and OK writes a copy that replaces record_ only
 * once the write has succeeded. The enable switch travels through the bound fields and UpdateData,
 * while the queue and DSCP combos are moved by hand through their item data.
 */
#include "bridge/UpstreamCosMappingDlg.h"

#include <cstdio>

#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "res/ids/Bridge.h"

namespace ovram {

namespace {

constexpr int kQueueCombos[8] = {IDC_COS_QUEUE0, IDC_COS_QUEUE1, IDC_COS_QUEUE2, IDC_COS_QUEUE3,
                                 IDC_COS_QUEUE4, IDC_COS_QUEUE5, IDC_COS_QUEUE6, IDC_COS_QUEUE7};
constexpr int kDscpCombos[8] = {IDC_COS_DSCP0, IDC_COS_DSCP1, IDC_COS_DSCP2, IDC_COS_DSCP3,
                                IDC_COS_DSCP4, IDC_COS_DSCP5, IDC_COS_DSCP6, IDC_COS_DSCP7};
constexpr std::uint8_t kQueueCount = 8;
constexpr std::uint32_t kAfClasses = 4;
constexpr std::uint32_t kAfDropPrecedences = 3;
// The re-marking's buttons, in order: Enable, Disable.
constexpr std::int64_t kDscpButtons[] = {1, 0};
// The query key is one zero byte.
constexpr std::uint8_t kCosKey = 0;

// Finds the entry by its item data, not by position. A value that no entry carries, such as queue
// 0, leaves the earlier selection standing.
void Select(ui::ComboBox* combo, std::uint32_t data)
{
    if (const int at = combo->FindItemData(data); at >= 0)
        combo->SetCurSel(at);
}

std::uint32_t Selected(ui::ComboBox* combo)
{
    return static_cast<std::uint32_t>(combo->GetItemData(combo->GetCurSel()));
}

} // namespace

// Positions 1 to 12 are their own codes, so only the ends need a case: position 0 gives 13 and
// position 13 gives 0. A position outside 0..13 is taken as the nearer end.
std::uint32_t DscpCodeAt(int position)
{
    if (position <= 0)
        return kDscpExpedited;
    if (position >= kDscpCodeCount - 1)
        return kDscpBestEffort;
    return static_cast<std::uint32_t>(position);
}

std::string DscpText(std::uint32_t code)
{
    if (code == kDscpExpedited)
        return "Expedited Forwarding";
    if (code == kDscpBestEffort)
        return "Best Effort";
    // Codes 13 and 0 are answered above and 4 * 3 = 12 is the last AF code, so this catches 14 and
    // up.
    if (code > kAfClasses * kAfDropPrecedences)
        return {};
    char text[8];
    // Counted from zero, the quotient is the class and the remainder the drop precedence: code 6
    // gives 5 / 3 + 1 = 2 and 5 % 3 + 1 = 3, so AF23.
    std::snprintf(text, sizeof text, "AF%u%u", (code - 1) / kAfDropPrecedences + 1, (code - 1) % kAfDropPrecedences + 1);
    return text;
}

CUpstreamCosMappingDlg::CUpstreamCosMappingDlg(ui::Window* parent) : CKDialog(IDD_COS_MAPPING, parent)
{
    SetAccessMode(kAccessModify);
    // Opening asks 'q'; OK asks 'm' again right before the write, and waits
    // for the NE's answer: the default queues are no setting of the NE's.
    SetContract({.open = Always(PrivilegeFunction::CosMapping, access::kQuery),
                 .needs = Needs::Ne,
                 .reads = kTableCosMapping,
                 .okWaitsForRead = true,
                 .writes = kTableCosMapping,
                 .writesFrom = WritesFrom::Read});
    for (std::uint8_t p = 0; p < 8; ++p)
        record_.queueOfPriority[p] = kDefaultQueueOfPriority[p];
    record_.dscpEnabled = 1;
    static const Field<CosMappingRecord> kFields[] = {
        {IDC_COS_DSCP_ENABLE, &CosMappingRecord::dscpEnabled, field::Radio{kDscpButtons}},
    };
    BindFields(record_, kFields);
}

// Draws record_ into the controls. Without dscpCarried the re-marking's combos and buttons are
// greyed, but they still show what record_ holds.
void CUpstreamCosMappingDlg::ShowRecord(bool dscpCarried)
{
    for (int p = 0; p < 8; ++p) {
        Select(Item<ui::ComboBox>(kQueueCombos[p]), record_.queueOfPriority[p]);
        Select(Item<ui::ComboBox>(kDscpCombos[p]), record_.dscpOfPriority[p]);
        EnableControl(kDscpCombos[p], dscpCarried ? 1 : 0);
    }
    (void)UpdateData(false);
    EnableControl(IDC_COS_DSCP_ENABLE, dscpCarried ? 1 : 0);
    EnableControl(IDC_COS_DSCP_DISABLE, dscpCarried ? 1 : 0);
}

void CUpstreamCosMappingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    for (int p = 0; p < 8; ++p) {
        // The lists must be filled before ShowRecord runs, since Select can only pick entries that
        // exist.
        auto* queue = Item<ui::ComboBox>(kQueueCombos[p]);
        queue->ResetContent();
        for (std::uint8_t q = 1; q <= kQueueCount; ++q)
            queue->SetItemData(queue->AddString(std::to_string(q)), q);
        auto* dscp = Item<ui::ComboBox>(kDscpCombos[p]);
        dscp->ResetContent();
        for (int at = 0; at < kDscpCodeCount; ++at)
            dscp->SetItemData(dscp->AddString(DscpText(DscpCodeAt(at))), DscpCodeAt(at));
    }
    // Puts the defaults up first, so that a failed read below, which just returns, leaves them on
    // show.
    ShowRecord(true);

    // The server keeps only the queues (its rows are shorter); the DSCP
    // re-marking is the NE's own, so in server mode it is shown greyed and
    // not taken for something read.
    if (BaseHost().IsDirectControl() == 0) {
        CosMappingReplyRecord reply{};
        if (ReadRecord(kCosKey, reply) != 0)
            return;
        for (int p = 0; p < 8; ++p)
            record_.queueOfPriority[p] = reply.queueOfPriority[p];
        ShowRecord(false);
        return;
    }
    // Read into a local record, so that a failed read leaves record_ as it was.
    CosMappingRecord read{};
    if (ReadRecord(kCosKey, read) != 0)
        return;
    record_ = read;
    // Anything but on shows, and goes back, as off.
    record_.dscpEnabled = read.dscpEnabled == 1 ? 1 : 0;
    ShowRecord(true);
}

void CUpstreamCosMappingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Copied after UpdateData, so the switch's new state is in it. The combos go into the copy
    // only, so a failed write leaves the queues and codes of record_ alone.
    CosMappingRecord record = record_;
    for (int p = 0; p < 8; ++p)
        record.queueOfPriority[p] = static_cast<std::uint8_t>(Selected(Item<ui::ComboBox>(kQueueCombos[p])));
    // In server mode the DSCP combos are greyed, and the copy keeps the codes it took from
    // record_.
    if (BaseHost().IsDirectControl() != 0) {
        for (int p = 0; p < 8; ++p)
            record.dscpOfPriority[p] = Selected(Item<ui::ComboBox>(kDscpCombos[p]));
    }
    // A failed write keeps the dialog open, so the user's choices are still there for another try.
    if (Write(comm::RecordAction::Modify, record) != 0)
        return;
    record_ = record;
    EndDialog(ui::IDOK);
}

} // namespace ovram
