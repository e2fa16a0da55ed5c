/*
 * Shows the rate status of one xDSL port as a list and walks through the ports of its card. The
 * base class builds the fixed item rows at first show. After that every refresh runs the
 * subclass's QueryRateStatus: ShowPort takes the name and the neighbours from the local store, the
 * status record is read from the NE, and its texts fill the value columns. Navigation, reading and
 * power commands all work on the dialog's current entity, so moving means replacing that entity
 * and refreshing. ShowPort has to come before the read, since it blanks the previous port's
 * values.
 */
#include "xdsl/RateStatusDlgs.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "kit/ServedInMode.h"
#include "core/StoreLock.h"
#include "platform/Resources.h"
#include "res/ids/RateStatus.h"
#include "res/ids/Strings.h"
#include "xdsl/RateStatusRows.h"

namespace ovram {

namespace {

// The ADSL list has a column for each direction; the SHDSL list has one value column, so kColValue
// and kColDown share index 1.
constexpr int kColItem = 0;
constexpr int kColDown = 1;
constexpr int kColUp = 2;
constexpr int kColValue = 1;
constexpr int kFirstPort = 1;
// Level words in the port's name, without " <ALL>".
constexpr int kNameShowAll = 0;
constexpr int kNameWithWords = 1;

} // namespace

// ---------------------------------------------------------------- base

CRateStatusDlgBase::CRateStatusDlgBase(const Layout& layout, ui::Window* parent)
    : CKDialog(layout.templateId, parent), layout_(layout)
{
    // QueryRateStatus is pure virtual here, but the lambda calls it only when the command arrives,
    // so the subclass's version runs.
    OnCommandId(IDC_REFRESH, [this] { (void)QueryRateStatus(); });
    OnCommandId(layout.first, [this] { OnFirst(); });
    OnCommandId(layout.previous, [this] { OnPrevious(); });
    OnCommandId(layout.next, [this] { OnNext(); });
    OnCommandId(layout.last, [this] { OnLast(); });
    OnCommandId(IDC_EXPORT, [this] { ExportList(*this, Item<ui::ListView>(IDC_LIST), layout_.exportStem); });
}

// Columns are set before rows, and rows before the first query, because SetCell only writes into
// rows that already exist. The item texts must follow the order of the row enums, which serve as
// row indexes.
void CRateStatusDlgBase::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    SetListColumnsById(layout_.columnsStringId, IDC_LIST);
    auto* list = Item<ui::ListView>(IDC_LIST);
    const std::string items = ui::LoadString(layout_.itemsStringId);
    // Splits at each bar: for "A|B", from=0 and bar=1 insert "A", then from=2 and bar=3 (the size)
    // insert "B", and from=4 ends the loop. The min turns a failed find into the end of the text.
    for (std::size_t from = 0; from <= items.size();) {
        const std::size_t bar = std::min(items.find('|', from), items.size());
        (void)list->InsertItem(list->GetItemCount(), items.substr(from, bar - from));
        from = bar + 1;
    }
    (void)QueryRateStatus();
}

// Blanks every column but the item texts, which are inserted once and must survive each refresh.
void CRateStatusDlgBase::ClearValues()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int columns = list->GetColumnCount();
    for (int row = 0; row < list->GetItemCount(); ++row)
        for (int c = kColItem + 1; c < columns; ++c)
            (void)list->SetItemText(row, c, "");
}

void CRateStatusDlgBase::SetCell(int row, int column, const std::string& text)
{
    (void)Item<ui::ListView>(IDC_LIST)->SetItemText(row, column, text);
}

bool CRateStatusDlgBase::ShowPort()
{
    // What is shown comes from the NE's record in the store, which no request asks.
    if (!RequireNe())
        return false;
    // Name and values are blanked before the lookup, so a port that is not found leaves nothing of
    // the previous one on screen.
    SetDlgItemText(layout_.portName, "");
    ClearValues();
    std::string name;
    bool found = false;
    bool onCard = false;
    // Both steps start as false, so a node without a parent card gets no navigation.
    PortSteps steps;
    {
        CDataStore& store = BaseHost().Store();
        // The lock covers this block only. The name is copied into a string and the steps are
        // computed inside it, so no tree pointer is used afterwards and the error message appears
        // with the lock released.
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        if (CEntityNode* node = ne != nullptr ? FindEntityByIndex(ne, GetEntity().Index()) : nullptr) {
            found = true;
            const char* text = store.FormatEntityName(ne, GetEntity().Address(), kNameShowAll, kNameWithWords);
            name = text != nullptr ? text : "";
            if (const CEntityNode* card = node->GetParent()) {
                onCard = true;
                // With 24 ports, position 0 allows only forward steps and position 23 only back
                // steps, as 23 + 1 is not below 24.
                steps = PortStepsAt(node->GetPosition(), card->UsedChildren());
            }
        }
    }
    if (!found) {
        ShowErrorById(IDS_ERR_NO_ENTITY);
        return false;
    }
    SetDlgItemText(layout_.portName, name);
    EnableControl(IDC_REFRESH, onCard ? 1 : 0);
    EnableControl(layout_.first, steps.back ? 1 : 0);
    EnableControl(layout_.previous, steps.back ? 1 : 0);
    EnableControl(layout_.next, steps.forward ? 1 : 0);
    EnableControl(layout_.last, steps.forward ? 1 : 0);
    return onCard;
}

// Looks the card up anew on each call, so the count follows the store; a lock not held or an
// unknown NE also gives 0.
int CRateStatusDlgBase::CardPortCount()
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    const CEntityNode* node = ne != nullptr ? FindEntityByIndex(ne, GetEntity().Index()) : nullptr;
    const CEntityNode* card = node != nullptr ? node->GetParent() : nullptr;
    return card != nullptr ? card->UsedChildren() : 0;
}

void CRateStatusDlgBase::MoveTo(int portNumber)
{
    // Only an address at port level can be moved. Previous on port 1 asks for port 0 and is
    // dropped here; a number the store has no node for is reported by ShowPort during the refresh.
    const EntityAddress& at = GetEntity().Address();
    if (at.count != kLevelPort || portNumber < kFirstPort)
        return;
    CEntityRef port;
    port.SetLevels(at.ne, at.shelf, at.slot, static_cast<std::uint8_t>(portNumber), 0);
    SetNeEntity(GetNeId(), &port);
    (void)QueryRateStatus();
}

void CRateStatusDlgBase::OnFirst() { MoveTo(kFirstPort); }
void CRateStatusDlgBase::OnPrevious() { MoveTo(GetEntity().Address().port - 1); }
void CRateStatusDlgBase::OnNext() { MoveTo(GetEntity().Address().port + 1); }
// Uses the port count as the last port's number, which relies on ports being numbered from 1
// without gaps: 24 ports lead to port 24. A count of 0 leaves the context alone.
void CRateStatusDlgBase::OnLast()
{
    if (const int count = CardPortCount(); count > 0)
        MoveTo(count);
}

// ---------------------------------------------------------------- ADSL

CAdslCurrentRateStatusDlg::CAdslCurrentRateStatusDlg(ui::Window* parent)
    : CRateStatusDlgBase({IDD_ADSL_RATE_STATUS, IDS_COL_ADSL_RATE_STATUS, IDS_ADSL_RATE_ITEMS,
                          "AdslRateStatus", IDC_RATE_PORT, IDC_RATE_FIRST, IDC_RATE_PREVIOUS, IDC_RATE_NEXT,
                          IDC_RATE_LAST},
                         parent)
{
    // Names both tables the dialog touches: the status that QueryRateStatus reads and the
    // transition that TransitTo writes.
    SetContract({.open = ByMode(PrivilegeFunction::RateStatus),
                 .needs = Needs::Ne,
                 .portClass = kProvClassAdslPort,
                 .reads = kTableAdslRateStatus,
                 .writes = kTablePowerStateTransition,
                 .writesFrom = WritesFrom::Typed});
    OnCommandId(IDC_RATE_TO_L0, [this] { TransitTo(kPowerStateL0); });
    OnCommandId(IDC_RATE_TO_L2, [this] { TransitTo(kPowerStateL2); });
    // The L3 command is sent as the CO's state (2); state 3, initiated by the CPE, is only ever
    // reported.
    OnCommandId(IDC_RATE_TO_L3, [this] { TransitTo(kPowerStateL3ByCo); });
}

bool CAdslCurrentRateStatusDlg::OnInitDialog()
{
    if (!CRateStatusDlgBase::OnInitDialog())
        return false;
    // The status reads in every mode; a change of the power state only
    // where the mode carries it: elsewhere its buttons say why.
    for (const int id : {IDC_RATE_TO_L0, IDC_RATE_TO_L2, IDC_RATE_TO_L3})
        (void)HoldUnserved(*this, id, kTablePowerStateTransition, kEmsModify);
    return true;
}

// ShowPort calls this before every read, so the power buttons stay disabled until a new record
// says which commands the line admits, and remain so if the read fails.
void CAdslCurrentRateStatusDlg::ClearValues()
{
    CRateStatusDlgBase::ClearValues();
    for (const int id : {IDC_RATE_TO_L0, IDC_RATE_TO_L2, IDC_RATE_TO_L3})
        EnableControl(id, 0);
}

int CAdslCurrentRateStatusDlg::QueryRateStatus()
{
    if (!ShowPort())
        return 0;
    // The key is taken after ShowPort has confirmed the port. A failed read returns 0 with the
    // table still blank.
    const std::uint32_t key = GetEntity().Index();
    AdslRateStatusRecord record{};
    if (ReadRecord(key, record) != 0)
        return 0;
    const AdslRateCells cells = AdslRateStatusCells(record);
    for (int row = 0; row < kAdslRateRows; ++row) {
        SetCell(row, kColDown, cells.down[static_cast<std::size_t>(row)]);
        SetCell(row, kColUp, cells.up[static_cast<std::size_t>(row)]);
    }
    // For example, a line under manual management in L2 with a nonzero downstream rate enables L0
    // and L3, while a rate of 0 enables none.
    const PowerCommands allowed = AdslPowerCommands(record);
    EnableControl(IDC_RATE_TO_L0, allowed.l0 ? 1 : 0);
    EnableControl(IDC_RATE_TO_L2, allowed.l2 ? 1 : 0);
    EnableControl(IDC_RATE_TO_L3, allowed.l3 ? 1 : 0);
    return 1;
}

// Checks that the mode can carry the command, writes it, waits, then refreshes. The wait blocks
// the calling thread for 2000 ms towards L0 and 3000 ms towards the other states. A refused or
// failed command returns early, leaving the table as it was.
void CAdslCurrentRateStatusDlg::TransitTo(std::uint32_t state)
{
    // Reached all the same (its key), a command the mode cannot carry says so.
    if (RefuseUnserved(kTablePowerStateTransition, kEmsModify, IDS_FAIL_UPDATE))
        return;
    const CPduTraceSuspend trace;
    // The command can take the line out of service: it asks the execute
    // right, though the window opens for anyone who may look.
    const AdslPowerStateCommandRecord command{GetEntity().Index(), state};
    // The replies are not examined; the return code alone decides whether to wait and read again.
    std::vector<AdslPowerStateCommandRecord> replies;
    if (Write(Right{PrivilegeFunction::RateStatus, access::kExecute}, comm::RecordAction::Modify,
              kTablePowerStateTransition, command, replies, IDS_FAIL_UPDATE) != 0)
        return;
    // The line changes its state only some time after the NE took the
    // command; read it before that and it shows the old state.
    std::this_thread::sleep_for(std::chrono::milliseconds(state == kPowerStateL0 ? kSettleAfterWakeMs
                                                                                : kSettleAfterSleepMs));
    (void)QueryRateStatus();
}

// ---------------------------------------------------------------- SHDSL

CShdslCurrentRateStatusDlg::CShdslCurrentRateStatusDlg(ui::Window* parent)
    : CRateStatusDlgBase({IDD_SHDSL_RATE_STATUS, IDS_COL_SHDSL_RATE_STATUS,
                          IDS_SHDSL_RATE_ITEMS, "ShdslRateStatus", IDC_SHDSL_RATE_PORT, IDC_SHDSL_RATE_FIRST,
                          IDC_SHDSL_RATE_PREVIOUS, IDC_SHDSL_RATE_NEXT, IDC_SHDSL_RATE_LAST},
                         parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::RateStatus),
                 .needs = Needs::Ne,
                 .portClass = kProvClassShdslPort,
                 .reads = kTableShdslRateStatus});
}

// Same sequence as the ADSL query, but with one value per row and no commands to enable, so the
// base ClearValues suffices.
int CShdslCurrentRateStatusDlg::QueryRateStatus()
{
    if (!ShowPort())
        return 0;
    const std::uint32_t key = GetEntity().Index();
    ShdslRateStatusRecord record{};
    if (ReadRecord(key, record) != 0)
        return 0;
    const auto values = ShdslRateStatusCells(record);
    for (int row = 0; row < kShdslRateRows; ++row)
        SetCell(row, kColValue, values[static_cast<std::size_t>(row)]);
    return 1;
}

} // namespace ovram
