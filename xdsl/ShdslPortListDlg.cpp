/*
 * Lists the SHDSL ports at or below one entity of an NE and runs the commands offered for them.
 * Refresh queries the port table, keeps the matching records in rows_ and fills the bound list.
 * The item data of a list row is its index into rows_, so handlers go from the selection to the
 * record through that index, not through the row's position. The constructor ties buttons and menu
 * commands to handlers and to availability tests, most of them answered by PortCommands. Modify
 * copies the values the port dialog wrote into the row without a new query, while a subscriber
 * change reloads the list.
 */
#include "xdsl/ShdslPortListDlg.h"

#include <array>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/CommandRecords.h"
#include "fault_pm/HistoryPmDlgs.h"
#include "fault_pm/LongTermPmDlgs.h"
#include "fault_pm/ShdslCurrentPmDlg.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "kit/EntityCombos.h"
#include "kit/ListImages.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/Menus.h"
#include "res/ids/ShdslPort.h"
#include "res/ids/Strings.h"
#include "xdsl/ListedEntity.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/RecordNames.h"
#include "xdsl/ShdslPortDlg.h"
#include "xdsl/SubscriberDlgs.h"
#include "xdsl/SubscriberRules.h"
#include "xdsl/XdslVcVlanListDlg.h"

namespace ovram {

namespace {

constexpr ui::Color kGreyText = 0x808080;
constexpr std::uint32_t kEnabled = 1;
constexpr std::uint32_t kLinkUp = 1;
// The NE record state in which the NE is being configured offline.
constexpr int kNeStateConfiguring = 1;

using Row = CShdslPortListDlg::Row;

// The order must match the column list given to BindRecords in OnInitDialog: the same numbers
// choose the text in CellText and address cells in SetSubItemImage and SetColumnHidden.
enum Column : int {
    kNumber,
    kPort,
    kLineProfile,
    kPmProfile,
    kAdminState,
    kLinkStatus,
    kSubscriber,
    kClass,
    kService,
    kColumns
};

std::string CellText(const Row& r, int column)
{
    const ShdslPortRecord& p = r.port;
    // An empty subscriber name marks a port without a subscriber. Its class and service then show
    // as blank, so that a code of 0 is not read as a real class or service.
    const bool subscribed = p.subscriber[0] != '\0';
    switch (column) {
    case kNumber: return std::to_string(r.number);
    case kPort: return r.portName;
    case kLineProfile: return FieldText(p.lineProfile);
    case kPmProfile: return FieldText(p.pmThresholdProfile);
    // Only the value 1 counts as enabled; 2, 0 or anything else reads "disable". WriteRow and the
    // grey drawing test the same way, so text, icon and colour agree.
    case kAdminState: return p.adminState == kEnabled ? "enable" : "disable";
    case kLinkStatus: return p.linkStatus == kLinkUp ? "up" : "down";
    case kSubscriber: return subscribed ? FieldText(p.subscriber) : std::string();
    // In the subscriber register's coding, as the ADSL list reads it.
    case kClass: return !subscribed ? std::string() : SubscriberClassText(p.subscriberClass);
    case kService: return !subscribed ? std::string() : SubscriberServiceText(p.subscriberService);
    default: return {};
    }
}

// Pairs the text of a column with its sort order. The two are independent: the text comes from
// CellText, while the comparison works on the records themselves, so a numeric column is not
// ordered by its displayed words.
ListColumn<Row> Shown(Column column, std::function<int(const Row&, const Row&)> compare)
{
    return {[column](const Row& r) { return CellText(r, column); }, std::move(compare)};
}

// Signed, as the NE's numbers are compared.
template <class Get>
std::function<int(const Row&, const Row&)> AsSigned(Get get)
{
    // A field holding 0xFFFFFFFF is compared as -1, below 0, and not as the largest value.
    return [get](const Row& a, const Row& b) {
        return detail::CompareNumbers(static_cast<std::int32_t>(get(a.port)), static_cast<std::int32_t>(get(b.port)));
    };
}

template <class Get>
std::function<int(const Row&, const Row&)> AsName(Get get)
{
    return [get](const Row& a, const Row& b) { return detail::CompareText(get(a.port), get(b.port)); };
}

} // namespace

CShdslPortListDlg::CShdslPortListDlg(ui::Window* parent) : CKListDialog(IDD_SHDSL_PORT_LIST, parent)
{
    // A port command is offered while the NE's standing and the selection
    // allow it (PortCommands); Subscriber by the list's own rule for it.
    const auto port = [this](int button, int command, std::function<void()> run, bool PortStates::*state) {
        // The pointer to member picks one flag: with &S::reset the test returns
        // PortCommands().reset. PortCommands is run anew for each such question, so the answer
        // follows the NE and the selection at that moment.
        return ListCommandDecl{.button = button,
                               .command = command,
                               .run = std::move(run),
                               .available = [this, state] { return PortCommands().*state; }};
    };
    using S = PortStates;
    DeclareList({.menu = ListMenu(list_menu::kShdslPortList),
                 .exportStem = "ShdslSpan",
                 .commands = {
                     port(IDC_SPL_MODIFY, ID_MODIFY, [this] { Modify(); }, &S::modify),
                     port(IDC_SPL_VC_VLAN, ID_XDSL_VC_VLAN, [this] { VcVlan(); }, &S::vcVlan),
                     port(IDC_SPL_RATE_STATUS, ID_XDSL_RATE_STATUS, [this] { RateStatus(); }, &S::rate),
                     port(IDC_SPL_PROFILE, ID_SHDSL_PORT_PROFILE, [this] { Profiles(); }, &S::profile),
                     port(IDC_SPL_RESET, ID_RESET, [this] { ResetPort(); }, &S::reset),
                     port(IDC_SPL_CURRENT_PM, ID_XDSL_CURRENT_PM, [this] { CurrentPm(); }, &S::current),
                     port(IDC_SPL_HISTORY_PM, ID_XDSL_HISTORY_PM, [this] { HistoryPm(); }, &S::history),
                     port(IDC_SPL_LONG_TERM_PM, ID_XDSL_LONG_TERM_PM, [this] { LongTermPm(); }, &S::longTerm),
                     {.button = IDC_SPL_SUBSCRIBER,
                      .command = ID_XDSL_SUBSCRIBER,
                      .run = [this] { Subscriber(); },
                      .available = [this] { return CanOpenPortListSubscriber(SelectedRow() >= 0); }},
                 }});
    // The only table this dialog writes itself is the port reset. Port settings are written by
    // CShdslPortDlg under its own contract.
    SetContract({.open = ByMode(PrivilegeFunction::AdslPorts),
                 .needs = Needs::Ne,
                 .reads = kTableShdslPorts,
                 .writes = kTablePortReset,
                 .writesFrom = WritesFrom::Typed});
}

bool CShdslPortListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    // WriteRow puts state and link icons into cells, so the image list has to be in place before
    // the first fill.
    SetSubItemImageList(IDC_LIST);
    // Calls all rows equal, so Number and Port impose no order of their own; in particular, port
    // names are not compared as text.
    const auto arrival = [](const Row&, const Row&) { return 0; };
    BindRecords(IDS_COL_SHDSL_PORTS, rows_,
                {Shown(kNumber, arrival), Shown(kPort, arrival),
                 Shown(kLineProfile, AsName([](const ShdslPortRecord& p) { return FieldText(p.lineProfile); })),
                 Shown(kPmProfile, AsName([](const ShdslPortRecord& p) { return FieldText(p.pmThresholdProfile); })),
                 Shown(kAdminState, AsSigned([](const ShdslPortRecord& p) { return p.adminState; })),
                 Shown(kLinkStatus, AsSigned([](const ShdslPortRecord& p) { return p.linkStatus; })),
                 Shown(kSubscriber, AsName([](const ShdslPortRecord& p) { return FieldText(p.subscriber); })),
                 Shown(kClass, AsSigned([](const ShdslPortRecord& p) { return p.subscriberClass; })),
                 Shown(kService, AsSigned([](const ShdslPortRecord& p) { return p.subscriberService; }))});
    // The NE keeps no subscribers in direct control.
    if (BaseHost().IsDirectControl() != 0) {
        ShowControl(IDC_SPL_SUBSCRIBER, 0);
        ShowControl(IDC_SPL_LONG_TERM_PM, 0);
        // The columns are hidden, not dropped from the binding, so the Column numbers mean the
        // same in both modes.
        for (const int column : {kSubscriber, kClass, kService})
            SetColumnHidden(column, 1, IDC_LIST);
    }
    return true;
}

void CShdslPortListDlg::OnFirstShowHook()
{
    // The first query runs here, after OnInitDialog has bound the columns. Its code is dropped
    // because Refresh lists whatever records arrived.
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    (void)Refresh(false);
}

// Queries with the listed entity as key, filters and names the records, then fills the list and
// adds the icons. The query's code is returned, but an error does not stop the filling.
int CShdslPortListDlg::Refresh(bool /*silent*/)
{
    const std::uint32_t listed = StartListedRefresh(*this, rows_);
    ShdslPortRecord key{};
    key.portIndex = listed;
    std::vector<ShdslPortRecord> ports;
    const int rc = QueryTable(kTableShdslPorts, key, ports, static_cast<std::uint32_t>(GetNeId()));
    {
        // The store is locked only for naming the ports, not during the query or the filling of
        // the list. Without the lock or the NE, ne is null and the ports are still listed, with
        // empty names.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const CEntityRef own(listed);
        for (const ShdslPortRecord& p : ports) {
            // The NE may answer with ports beyond the entity asked for.
            if (p.portIndex != listed && own.IsAncestorOf(p.portIndex) != 1)
                continue;
            // The limit counts only ports that passed the filter: the 673rd match ends the loop.
            if (rows_.size() == kMaxPorts)
                break;
            const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, p.portIndex, 0, 0) : nullptr;
            // The number is the size before the insertion plus one, so an empty vector gives 1. A
            // null name is replaced because std::string must not be built from a null pointer.
            rows_.push_back({static_cast<std::uint32_t>(rows_.size() + 1), p, name != nullptr ? name : ""});
        }
    }
    FillBoundList(ListId());
    // This walks list positions, whose order need not be that of rows_; the item data supplies the
    // matching index.
    for (int row = 0; row < List()->GetItemCount(); ++row)
        WriteRow(row, static_cast<std::size_t>(List()->GetItemData(row)));
    UpdateListCommands();
    return rc;
}

// Takes the list position and the index into rows_ separately, since they can differ. The bound
// texts are written first, then the two icons. Modify reads the state icon back, so it must keep
// following adminState.
void CShdslPortListDlg::WriteRow(int row, std::size_t index)
{
    WriteBoundRow(row);
    const ShdslPortRecord& p = rows_[index].port;
    SetSubItemImage(row, kAdminState, p.adminState == kEnabled ? list_image::kEnabled : list_image::kDisabled, IDC_LIST);
    SetSubItemImage(row, kLinkStatus, p.linkStatus == kLinkUp ? list_image::kLinkUp : list_image::kLinkDown, IDC_LIST);
}

void CShdslPortListDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                                         int listId)
{
    // The base class goes first so that the grey set below is not overwritten by its colours.
    CKListDialog::OnCustomDrawCell(item, column, text, left, right, listId);
    if (listId != IDC_LIST || List() == nullptr || item < 0 || item >= List()->GetItemCount())
        return;
    const auto index = static_cast<std::size_t>(List()->GetItemData(item));
    // The index is checked because a paint could come while the list items and rows_ do not match;
    // such a cell keeps the base colours.
    if (index < rows_.size() && rows_[index].port.adminState != kEnabled)
        text = kGreyText;
}

// Turns the selected list position into an index into rows_, or -1 without a selection. If
// position 0 carries item data 4, the result is 4.
int CShdslPortListDlg::SelectedIndex() const
{
    const int row = SelectedRow();
    return row < 0 ? -1 : static_cast<int>(List()->GetItemData(row));
}

// Does no range check: callers must pass an index of an existing row, so a -1 from SelectedIndex
// has to be handled first.
CEntityRef CShdslPortListDlg::RowPort(std::size_t index) const { return CEntityRef(rows_[index].port.portIndex); }

CEntityRef CShdslPortListDlg::SelectedOrOwnEntity() const
{
    const int index = SelectedIndex();
    if (index >= 0)
        return RowPort(static_cast<std::size_t>(index));
    return ListedEntity(*this);
}

// Updates states_ and returns a reference to it. The flags are carried from call to call, so a
// result can depend on earlier ones: after an NE out of service has cleared them all, a return to
// service without a selected row leaves them clear until a row is selected.
const CShdslPortListDlg::PortStates& CShdslPortListDlg::PortCommands()
{
    int neState = 0;
    bool inService = false;
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        // A missing NE changes nothing.
        if (ne == nullptr)
            return states_;
        // Copied out under the lock, because ne must not be used once the block has ended.
        neState = ne->state;
        inService = ne->root.IsInService() != 0;
    }
    const bool row = SelectedRow() >= 0;
    // Tested before the service state, so an NE being configured offline keeps its settings
    // commands even when not in service. Modify is offered here without a selected row too, which
    // is why Modify() checks for one itself.
    if (neState == kNeStateConfiguring) {
        // Being configured offline: settings only, nothing that asks the line.
        states_ = {.modify = true, .vcVlan = true, .rate = false, .profile = true, .reset = false,
                   .current = false, .history = false, .longTerm = false};
    } else if (!inService) {
        states_ = {false, false, false, false, false, false, false, false};
    } else if (!row) {
        // The others keep their state.
        states_.modify = false;
        // Reset, like Modify, needs one chosen port. The other commands can open the port
        // selection, use the list's own entity or, for the profiles, the NE.
        states_.reset = false;
    } else {
        states_ = {true, true, true, true, true, true, true, true};
    }
    // Dialogs of other folders that are not there yet stay greyed.
    if (!Opener<opens::ShdslRateStatus>() && row)
        states_.rate = false;
    return states_;
}

void CShdslPortListDlg::OnRowOpen(int /*row*/) { Modify(); }

void CShdslPortListDlg::Subscriber()
{
    // Without a selected row a null port is passed, so the fallback entity held here goes unused
    // and GetEntity() alone tells what is listed.
    const CEntityRef port = SelectedOrOwnEntity();
    // The register's changes reach the rows as the NE's records carry them.
    if (OpenPortListSubscriber(static_cast<std::uint32_t>(GetNeId()), SelectedRow() >= 0 ? &port : nullptr,
                               GetEntity()))
        (void)Refresh(false);
}

void CShdslPortListDlg::OnOK()
{
    // Enter modifies the selected port; the list is not closed by it.
    if (SelectedRow() >= 0)
        Modify();
}

// These are the same four images WriteRow puts into the cells, so a change of icon there has to be
// made here as well.
void CShdslPortListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_SPL_ICON_ENABLE, list_image::kEnabled, *this);
    PaintListIcon(dc, IDC_SPL_ICON_DISABLE, list_image::kDisabled, *this);
    PaintListIcon(dc, IDC_SPL_ICON_UP, list_image::kLinkUp, *this);
    PaintListIcon(dc, IDC_SPL_ICON_DOWN, list_image::kLinkDown, *this);
}

void CShdslPortListDlg::Modify()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    const auto index = static_cast<std::size_t>(List()->GetItemData(row));
    // A reference into rows_, used again after the dialog closes. It holds only while rows_ is not
    // refilled, so no Refresh may be put between here and the last use.
    ShdslPortRecord& stored = rows_[index].port;
    ShdslPortValues values;
    values.lineProfile = FieldText(stored.lineProfile);
    values.pmThresholdProfile = FieldText(stored.pmThresholdProfile);
    // Taken from the icon, which knows two states, so the dialog gets 1 or 2: a record with
    // adminState 0 shows the disabled icon and is passed on as 2.
    values.adminState = GetSubItemImage(row, kAdminState, IDC_LIST) == list_image::kEnabled ? 1 : 2;
    CShdslPortDlg dlg(this);
    const CEntityRef port = RowPort(index);
    dlg.SetNeEntity(GetNeId(), &port);
    dlg.SetValues(values);
    // The row holds the port's record only as the list read it.
    dlg.CarryOpenerRead(true);
    if (dlg.DoModal() != ui::IDOK)
        return;
    const ShdslPortValues& written = dlg.GetValues();
    // Has to be worked out before the record is overwritten below, when the two would be equal.
    const bool stateChanged = stored.adminState != written.adminState;
    CopyCut(stored.lineProfile, written.lineProfile.c_str());
    CopyCut(stored.pmThresholdProfile, written.pmThresholdProfile.c_str());
    stored.adminState = written.adminState;
    WriteRow(row, index);
    // Its grey follows the new state at once.
    if (stateChanged)
        List()->Invalidate();
}

void CShdslPortListDlg::VcVlan()
{
    CXdslVcVlanListDlg dlg(this);
    const CEntityRef entity = SelectedOrOwnEntity();
    dlg.SetNeEntity(GetNeId(), &entity);
    dlg.DoModal();
}

// For commands that need one port when no row is selected. The mode tells the selection dialog
// which command asked, and the list's own entity is passed along.
void CShdslPortListDlg::OpenPortSelection(int mode)
{
    CXdslPortSelectionDlg dlg(this);
    dlg.SetMode(mode);
    const CEntityRef entity = ListedEntity(*this);
    dlg.SetNeEntity(GetNeId(), &entity);
    dlg.DoModal();
}

// The port selection opened without a row does not need the ShdslRateStatus opener, so
// PortCommands greys the command for a missing opener only when a row is selected.
void CShdslPortListDlg::RateStatus()
{
    const int index = SelectedIndex();
    if (index < 0) {
        OpenPortSelection(CXdslPortSelectionDlg::kRateStatus);
        return;
    }
    // The opener can be empty; the command then does nothing.
    if (const auto& open = Opener<opens::ShdslRateStatus>())
        open(static_cast<std::uint32_t>(GetNeId()), RowPort(static_cast<std::size_t>(index)));
}

void CShdslPortListDlg::Profiles()
{
    CProfileListDlg dlg(this);
    dlg.SetFamily(kFamilyShdsl);
    dlg.SetTemplateMode(0);
    dlg.SetInitialPage(0);
    // The null entity opens the profiles for the NE as a whole, whatever port is selected.
    dlg.SetNeEntity(GetNeId(), nullptr);
    dlg.DoModal();
}

void CShdslPortListDlg::ResetPort()
{
    const int index = SelectedIndex();
    if (index < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // The confirmation and the write below name the same right, execute on Nes, which differs from
    // the AdslPorts right that opens this list. Change both together.
    if (!ConfirmWrite(IDS_ASK_RESET_PORT, Right{PrivilegeFunction::Nes, access::kExecute}, kQuestion))
        return;
    const EntityIndexRecord port{rows_[static_cast<std::size_t>(index)].port.portIndex};
    std::vector<std::uint8_t> echo;
    // The reply in echo is not looked at; the code 0 alone means success. The rows are not read
    // again, so the link status shown stays that of the last Refresh.
    if (Write(Right{PrivilegeFunction::Nes, access::kExecute}, comm::RecordAction::Modify, kTablePortReset, port, echo,
              IDS_FAIL_RESET_PORT) == 0)
        ShowHintById(IDS_DONE_RESET_PORT);
}

void CShdslPortListDlg::CurrentPm()
{
    const int index = SelectedIndex();
    if (index < 0)
        OpenPortSelection(CXdslPortSelectionDlg::kCurrentPm);
    else
        OpenForEntity<CShdslCurrentPmDlg>(static_cast<std::uint32_t>(GetNeId()), RowPort(static_cast<std::size_t>(index)));
}

void CShdslPortListDlg::HistoryPm()
{
    const int index = SelectedIndex();
    if (index < 0)
        OpenPortSelection(CXdslPortSelectionDlg::kHistoryPm);
    else
        OpenForEntity<CShdslHistoryPmDlg>(static_cast<std::uint32_t>(GetNeId()), RowPort(static_cast<std::size_t>(index)));
}

void CShdslPortListDlg::LongTermPm()
{
    // Unlike the current and history windows, this one takes the list's own entity without a
    // selection, so no port has to be chosen first.
    OpenForEntity<CXdslLongTermPmListDlg>(static_cast<std::uint32_t>(GetNeId()), SelectedOrOwnEntity());
}

} // namespace ovram
