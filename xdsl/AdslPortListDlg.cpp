/*
 * Lists the ADSL ports under an entity and runs the commands on them, from editing a port to
 * resetting it or opening its performance data. Refresh reads the port table into rows_, and each
 * list item carries its index into that vector, so painting and commands find the record however
 * the list is sorted. Which commands are offered depends on the NE's standing, the selection and
 * the visible buttons. After an edit the one row is updated in place, while a subscriber change
 * reads the whole list again.
 */
#include "xdsl/AdslPortListDlg.h"

#include "core/NeRecord.h"
#include "core/wire/layouts/CommandRecords.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/HistoryPmDlgs.h"
#include "fault_pm/LongTermPmDlgs.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/AdslPortList.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "xdsl/AdslPortDlg.h"
#include "xdsl/MulticastChannelListDlg.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/RecordNames.h"
#include "xdsl/SubscriberDlgs.h"
#include "xdsl/XdslVcVlanListDlg.h"

namespace ovram {

namespace {

// The "xDSL_xTUC_LIST" submenu of the list context menus.
constexpr int kAdslPortListMenu = 6;
// A port counts as enabled or up at exactly this value; the text, images and grey colour treat any
// other number as disabled or down.
constexpr std::uint32_t kAdminEnabled = 1;
constexpr std::uint32_t kAdminDisabled = 2;
constexpr std::uint32_t kLinkUp = 1;
// An NE record in this state keeps the live-line commands greyed.
constexpr int kNeStateOne = 1;
// Indexes into the list's image list, shared by the rows and the legend so that both show the same
// icon.
constexpr int kImageLinkUp = 5;
constexpr int kImageLinkDown = 8;
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr ui::Color kDisabledText = 0x808080;
// Reset Port takes a live line down: it asks the NEs' execute right.
constexpr Right kResetRight{PrivilegeFunction::Nes, access::kExecute};

// Uses just the less-than operator and returns -1, 0 or 1. A subtraction could overflow or, on
// unsigned values, lose the sign.
int Compare(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }
// The record's unsigned fields are ordered as signed numbers, so 0xFFFFFFFF sorts as -1, before 0.
int CompareSigned(std::uint32_t a, std::uint32_t b)
{
    return Compare(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
}

// A dialog of the list's NE and the entity given, run modally over the list.
template <class Dialog>
void RunFor(CKDialog& list, const CEntityRef& entity)
{
    // The entity is passed by address, so it must outlive DoModal; a temporary in the caller's
    // argument does, as it lasts until RunFor returns.
    Dialog dlg(&list);
    dlg.SetNeEntity(list.GetNeId(), &entity);
    dlg.DoModal();
}

bool HasSubscriber(const AdslPortRecord& p) { return FieldText(p.subscriber).empty() == false; }

// Orders by the number Refresh gave the row. The port name column uses this too, so sorting by
// name restores the order of the reply rather than comparing text.
int ByArrival(const AdslPortRow& a, const AdslPortRow& b) { return Compare(a.number, b.number); }

// N is deduced from the member, so name fields of different lengths share this one column builder.
template <std::size_t N>
ListColumn<AdslPortRow> NameColumn(char (AdslPortRecord::*member)[N])
{
    // The member pointer is captured by value because the column's functions run long after this
    // call has returned.
    return {[member](const AdslPortRow& r) { return FieldText(r.port.*member); },
            [member](const AdslPortRow& a, const AdslPortRow& b) {
                return detail::CompareText(FieldText(a.port.*member), FieldText(b.port.*member));
            }};
}

// A state shown as a word, sorted by its number.
ListColumn<AdslPortRow> StateColumn(std::uint32_t AdslPortRecord::*member,
                                    std::string (*text)(const AdslPortRecord&))
{
    // The text argument is a plain function pointer, so a lambda passed for it must not capture
    // anything.
    return {[text](const AdslPortRow& r) { return text(r.port); },
            [member](const AdslPortRow& a, const AdslPortRow& b) {
                return CompareSigned(a.port.*member, b.port.*member);
            }};
}

} // namespace

// No value means there is nothing to decide on, and PortCommands then keeps its previous answer.
// That is different from a value with commands switched off.
std::optional<AdslPortCommands> AdslPortCommandStates(PortListNe ne, bool rowSelected)
{
    // There is no default branch: an NE in service leaves the switch and gets the full set below,
    // where the selected row matters.
    switch (ne) {
    case PortListNe::Missing:
        return std::nullopt;
    case PortListNe::StateOne:
        // The port's settings, channels and profiles, but nothing that asks
        // the line itself.
        return AdslPortCommands{.show = true, .modify = true, .vcVlan = true, .mcChannel = true, .profile = true};
    case PortListNe::OutOfService:
        return AdslPortCommands{};
    case PortListNe::InService:
        break;
    }
    // Without a row the commands that need a port of their own stay off; the
    // others open their port selection or the list's entity.
    return AdslPortCommands{.show = rowSelected,
                            .modify = rowSelected,
                            .vcVlan = true,
                            .mcChannel = true,
                            .rateStatus = true,
                            .profile = true,
                            .resetPort = rowSelected,
                            .currentPm = true,
                            .historyPm = true,
                            .longTermPm = true};
}

bool IsListedPort(const CEntityRef& entity, EntityIndex port)
{
    // The list may be opened on a port itself or on something above it, such as its card; the
    // first test covers the port, the second the levels above.
    return port == entity.Index() || entity.IsAncestorOf(port) != 0;
}

// The order of the columns has to agree with the headings in IDS_COL_ADSL_PORTS and with the kCol
// constants used for images and hiding. Each entry pairs a text function with a comparison.
std::vector<ListColumn<AdslPortRow>> AdslPortColumns()
{
    using R = AdslPortRow;
    // Class and service are left blank for a port without a subscriber, since their numbers would
    // otherwise show as a word. Sorting still uses the raw numbers, so blank cells need not end up
    // together.
    const auto subscriberText = [](auto text) {
        return [text](const R& r) { return HasSubscriber(r.port) ? std::string(text(r.port)) : std::string(); };
    };
    return {
        {[](const R& r) { return std::to_string(r.number); }, ByArrival},
        {[](const R& r) { return r.portName; }, ByArrival},
        NameColumn(&AdslPortRecord::lineProfile),
        NameColumn(&AdslPortRecord::pmThresholdProfile),
        NameColumn(&AdslPortRecord::policingProfile),
        StateColumn(&AdslPortRecord::adminState,
                    [](const AdslPortRecord& p) {
                        return std::string(p.adminState == kAdminEnabled ? "enable" : "disable");
                    }),
        StateColumn(&AdslPortRecord::linkStatus,
                    [](const AdslPortRecord& p) { return std::string(p.linkStatus == kLinkUp ? "up" : "down"); }),
        NameColumn(&AdslPortRecord::subscriber),
        {subscriberText([](const AdslPortRecord& p) { return SubscriberClassText(p.subscriberClass); }),
         [](const R& a, const R& b) { return CompareSigned(a.port.subscriberClass, b.port.subscriberClass); }},
        {subscriberText([](const AdslPortRecord& p) { return SubscriberServiceText(p.subscriberService); }),
         [](const R& a, const R& b) { return CompareSigned(a.port.subscriberService, b.port.subscriberService); }},
    };
}

CAdslPortListDlg::CAdslPortListDlg(ui::Window* parent) : CKListDialog(IDD_ADSL_PORT_LIST, parent)
{
    // The list itself is opened in show mode. The port dialog gets its mode separately from the
    // Show or Modify command.
    SetAccessMode(kAccessShow);
    // A command is offered while its button is shown and the NE's standing
    // allows it (the list's own Subscriber rule for that command); the menu
    // greys what the buttons do not offer.
    const auto port = [this](int button, int command, std::function<void()> run, bool AdslPortCommands::*state) {
        // Builds one command from its button, menu id, action and flag. The inner lambda copies
        // button and state because it is called later, when these parameters are gone.
        return ListCommandDecl{.button = button,
                               .command = command,
                               .run = std::move(run),
                               .available = [this, button, state] {
                                   // Visibility is tested first, so hiding a button also withdraws
                                   // its menu command. The flags are worked out anew on each call,
                                   // which keeps them in step with the NE and the selection.
                                   return IsControlVisible(button) != 0 && PortCommands().*state;
                               }};
    };
    using C = AdslPortCommands;
    DeclareList({.menu = kAdslPortListMenu,
                 .exportStem = "xDslLine",
                 .commands = {
                     port(IDC_SHOW, ID_SHOW, [this] { OpenPort(kAccessShow); }, &C::show),
                     port(IDC_MODIFY, ID_MODIFY, [this] { OpenPort(kAccessModify); }, &C::modify),
                     port(IDC_APL_VC_VLAN, ID_XDSL_VC_VLAN, [this] { OpenVcVlan(); }, &C::vcVlan),
                     port(IDC_APL_MC_CHANNEL, ID_XDSL_MULTICAST_CHANNEL, [this] { OpenMcChannels(); }, &C::mcChannel),
                     port(IDC_APL_RATE_STATUS, ID_XDSL_RATE_STATUS, [this] { OpenRateStatus(); }, &C::rateStatus),
                     port(IDC_APL_PROFILE, ID_ADSL_PROFILE, [this] { OpenProfiles(); }, &C::profile),
                     port(IDC_APL_RESET_PORT, ID_RESET, [this] { ResetPort(); }, &C::resetPort),
                     {.button = IDC_APL_SUBSCRIBER,
                      .command = ID_XDSL_SUBSCRIBER,
                      .run = [this] { OpenSubscriber(); },
                      .available =
                          [this] {
                              // The subscriber command does not use the NE flags; it depends on
                              // its button and on the shared port list rule, which is told whether
                              // a row is selected.
                              return IsControlVisible(IDC_APL_SUBSCRIBER) != 0 &&
                                     CanOpenPortListSubscriber(SelectedRow() >= 0);
                          }},
                     port(IDC_APL_CURRENT_PM, ID_XDSL_CURRENT_PM, [this] { OpenCurrentPm(); }, &C::currentPm),
                     port(IDC_APL_HISTORY_PM, ID_XDSL_HISTORY_PM, [this] { OpenHistoryPm(); }, &C::historyPm),
                     port(IDC_APL_LONG_TERM_PM, ID_XDSL_LONG_TERM_PM, [this] { OpenLongTermPm(); }, &C::longTermPm),
                 }});
    // Opening is governed by the ADSL port function, but the one table this list writes itself,
    // the port reset, falls under the NE function. Port settings are written by the port dialog
    // under its own contract.
    SetContract({.open = ByMode(PrivilegeFunction::AdslPorts),
                 .needs = Needs::Ne,
                 .reads = kTableAdslPorts,
                 .writes = kTablePortReset,
                 .writeFunction = PrivilegeFunction::Nes,
                 .writesFrom = WritesFrom::Typed});
}

bool CAdslPortListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    // The image lists are set up here, before the first Refresh assigns icons to the rows.
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    // The list is bound to rows_ itself, so Refresh clears and refills that vector instead of
    // using another.
    BindRecords(IDS_COL_ADSL_PORTS, rows_, AdslPortColumns());
    return true;
}

void CAdslPortListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    // The NE keeps no subscribers and no long-term PM of its own: those live
    // on the server.
    if (BaseHost().IsDirectControl() != 0) {
        // Hiding these buttons also disables their menu commands, through the visibility test in
        // the command declarations.
        ShowControl(IDC_APL_SUBSCRIBER, 0);
        ShowControl(IDC_APL_LONG_TERM_PM, 0);
        // The three subscriber columns go together, and they are hidden before the first Refresh
        // at the end of this function fills the list.
        for (const int column : {kColSubscriber, kColClass, kColService})
            SetColumnHidden(column, 1, IDC_LIST);
    }
    (void)Refresh(false);
}

int CAdslPortListDlg::Refresh(bool /*silent*/)
{
    // Records and list items are dropped together, so no item is left with an index into rows that
    // are gone.
    rows_.clear();
    if (ui::ListView* list = List())
        list->DeleteAllItems();
    const CEntityRef context = GetEntity();
    const PortQueryKey key{context.Index(), 0};
    std::vector<AdslPortRecord> ports;
    // The result is not tested before filling: the list shows whatever records arrived, and the
    // code goes back to the caller.
    const int rc = ReadTable(key, ports, static_cast<std::uint32_t>(GetNeId()));
    // Every port the reply holds under the entity is kept: the reply may run
    // on past the entity's last port, and an NE may have more ports than
    // any fixed store would hold.
    for (const AdslPortRecord& p : ports) {
        if (!IsListedPort(context, p.portIndex))
            continue;
        // Numbers count the kept ports and not the reply's records: if the second of three is
        // skipped, the others get 1 and 2. The size is read before the row is added, hence the
        // plus one.
        rows_.push_back({static_cast<std::uint32_t>(rows_.size() + 1), p, PortName(p.portIndex)});
    }
    // Filling comes first, because WriteRow needs the items in place to read their index and set
    // their images.
    FillBoundList(ListId());
    ui::ListView* list = List();
    for (int row = 0; row < list->GetItemCount(); ++row)
        WriteRow(row);
    // Refilling the list can change the selection, so the commands are evaluated again at the end.
    UpdateListCommands();
    return rc;
}

// Takes the position on screen, not the index in rows_. After a sort the item at position 0 may
// carry index 7, and its data leads to the right record.
void CAdslPortListDlg::WriteRow(int row)
{
    ui::ListView* list = List();
    const auto index = static_cast<std::size_t>(list->GetItemData(row));
    // An item whose data does not point into rows_ is left as it is.
    if (index >= rows_.size())
        return;
    const AdslPortRow& r = rows_[index];
    WriteBoundRow(row);
    // The icons are set apart from the bound text, so whoever changes a row's state must come
    // through here for both to follow.
    SetSubItemImage(row, kColAdmin, r.port.adminState == kAdminEnabled ? kImageEnabled : kImageDisabled, IDC_LIST);
    SetSubItemImage(row, kColLink, r.port.linkStatus == kLinkUp ? kImageLinkUp : kImageLinkDown, IDC_LIST);
}

std::string CAdslPortListDlg::PortName(EntityIndex port) const
{
    CDataStore& store = BaseHost().Store();
    // The lock is held until the function returns. The name is copied into the returned string
    // before the lock is released, so the store's pointer is not used afterwards.
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, port, 0, 0) : nullptr;
    // A lock that was not obtained, an unknown NE and a port without a name all give an empty
    // string.
    return name != nullptr ? name : "";
}

PortListNe CAdslPortListDlg::NeStanding() const
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    // Failing to get the lock looks the same as a missing NE, so the commands keep their last
    // state for that call.
    const CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    if (ne == nullptr)
        return PortListNe::Missing;
    // This state is tested before the service flag and wins over it, so such an NE is reported as
    // StateOne even when it is out of service.
    if (ne->state == kNeStateOne)
        return PortListNe::StateOne;
    return ne->root.IsInService() == 0 ? PortListNe::OutOfService : PortListNe::InService;
}

// Recomputes commands_ and returns a reference to it. The reference sees later updates, so copy a
// flag if it has to survive another call.
const AdslPortCommands& CAdslPortListDlg::PortCommands()
{
    const bool row = SelectedRow() >= 0;
    // A missing NE changes nothing: the commands stay as they were.
    if (std::optional<AdslPortCommands> c = AdslPortCommandStates(NeStanding(), row)) {
        // A port's rate status opens through the dialog's own opener: while
        // none is registered only the port selection is reached.
        c->rateStatus = c->rateStatus && (!row || Opener<opens::AdslRateStatus>() != nullptr);
        // The stored set is replaced as a whole, after the rate status flag has been adjusted.
        commands_ = *c;
    }
    return commands_;
}

void CAdslPortListDlg::OnRowOpen(int /*row*/)
{
    // Opening a row obeys the same rule as the Show command, so it does nothing while that command
    // is off.
    if (IsListCommandOn(ID_SHOW))
        OpenPort(kAccessShow);
}

// The base class is not called, so Enter leaves the list open.
void CAdslPortListDlg::OnOK()
{
    // Enter shows the selected port; with none it does nothing.
    if (SelectedRow() >= 0)
        OnRowOpen(SelectedRow());
}

void CAdslPortListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    CKListDialog::OnDrawHook(dc);
    // The legend uses the same constants as WriteRow; a new icon there needs its counterpart here.
    PaintListIcon(dc, IDC_APL_LEGEND_ENABLE, kImageEnabled, *this);
    PaintListIcon(dc, IDC_APL_LEGEND_DISABLE, kImageDisabled, *this);
    PaintListIcon(dc, IDC_APL_LEGEND_LINK_UP, kImageLinkUp, *this);
    PaintListIcon(dc, IDC_APL_LEGEND_LINK_DOWN, kImageLinkDown, *this);
}

void CAdslPortListDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                                        int listId)
{
    // The base class sets the colours first, so that the grey below is not overwritten. The two
    // background colours stay as the base left them.
    CKListDialog::OnCustomDrawCell(item, column, text, left, right, listId);
    if (listId != IDC_LIST)
        return;
    const auto index = static_cast<std::size_t>(List()->GetItemData(item));
    if (index < rows_.size() && rows_[index].port.adminState != kAdminEnabled)
        text = kDisabledText;
}

// Gives both the position in the list and the index into rows_. It is empty without a usable
// selection, which callers must test.
std::optional<CKDialog::StoredRow> CAdslPortListDlg::SelectedPort() { return SelectedStoredRow(rows_.size()); }

// Lets a command work on one port or on everything the list covers: with no row selected, or with
// an item that has no record, it returns the list's own entity.
CEntityRef CAdslPortListDlg::SelectedPortOrEntity() const
{
    const int row = SelectedRow();
    if (row >= 0) {
        const auto index = static_cast<std::size_t>(List()->GetItemData(row));
        if (index < rows_.size())
            return CEntityRef(rows_[index].port.portIndex);
    }
    return GetEntity();
}

void CAdslPortListDlg::OpenPort(std::uint8_t mode)
{
    const auto selected = SelectedPort();
    if (!selected)
        return;
    // This reference is used again after the modal dialog closes, so rows_ must not be refilled or
    // grow while the dialog is open.
    AdslPortRow& r = rows_[selected->index];
    const CEntityRef port(r.port.portIndex);
    CAdslPortDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &port);
    dlg.SetAccessMode(mode);
    // The order follows the members of AdslPortValues. The state is reduced to 1 or 2 so the
    // dialog's radio group gets a value it knows: a record holding 0 is passed as 2.
    dlg.SetValues({FieldText(r.port.lineProfile), FieldText(r.port.pmThresholdProfile),
                   FieldText(r.port.policingProfile),
                   r.port.adminState == kAdminEnabled ? kAdminEnabled : kAdminDisabled});
    // The list's rows are the port records it read.
    dlg.CarryOpenerRead(true);
    // Cancel and show mode leave the row untouched.
    if (dlg.DoModal() != ui::IDOK || mode != kAccessModify)
        return;
    // The row and its record take what the port dialog wrote; the state's
    // grey follows at once.
    const AdslPortValues& written = dlg.GetValues();
    // snprintf cuts the name to the field and terminates it, and the "%s" format keeps a percent
    // sign in a name from being read as a directive.
    std::snprintf(r.port.lineProfile, sizeof r.port.lineProfile, "%s", written.lineProfile.c_str());
    std::snprintf(r.port.pmThresholdProfile, sizeof r.port.pmThresholdProfile, "%s",
                  written.pmThresholdProfile.c_str());
    std::snprintf(r.port.policingProfile, sizeof r.port.policingProfile, "%s", written.policingProfile.c_str());
    // Compared before the assignment below, since afterwards the old state is gone.
    const bool stateChanged = r.port.adminState != written.adminState;
    r.port.adminState = written.adminState;
    // Rewrites the row where it stands. The list is not sorted again, even if the edited column is
    // the sort key.
    WriteRow(selected->row);
    if (stateChanged)
        List()->Invalidate();
}

// Without a selected row the dialog covers the list's whole entity, which is why this command does
// not require a selection.
void CAdslPortListDlg::OpenVcVlan() { RunFor<CXdslVcVlanListDlg>(*this, SelectedPortOrEntity()); }

void CAdslPortListDlg::OpenMcChannels() { RunFor<CXdslMulticastChannelListDlg>(*this, SelectedPortOrEntity()); }

// Used by the commands that need one particular port when none is selected. The mode tells the
// selection dialog which view was asked for, and it is set before the dialog runs.
void CAdslPortListDlg::OpenPortSelection(int mode)
{
    const CEntityRef entity = GetEntity();
    CXdslPortSelectionDlg dlg(this);
    dlg.SetMode(mode);
    dlg.SetNeEntity(GetNeId(), &entity);
    dlg.DoModal();
}

void CAdslPortListDlg::OpenRateStatus()
{
    // The command flags may date from before the NE went missing, so its standing is checked again
    // here.
    if (NeStanding() == PortListNe::Missing)
        return;
    if (SelectedRow() < 0) {
        OpenPortSelection(CXdslPortSelectionDlg::kRateStatus);
        return;
    }
    // The opener may not be registered; PortCommands then switches the command off for a selected
    // row, and this test covers a direct call.
    if (const auto& open = Opener<opens::AdslRateStatus>())
        open(static_cast<std::uint32_t>(GetNeId()), SelectedPortOrEntity());
}

void CAdslPortListDlg::OpenProfiles()
{
    CProfileListDlg dlg(this);
    dlg.SetFamily(kFamilyAdsl);
    dlg.SetTemplateMode(0);
    dlg.SetInitialPage(0);
    // Only the NE is passed, not the selected port, so the selection makes no difference to this
    // dialog.
    dlg.SetNeEntity(GetNeId());
    dlg.DoModal();
}

void CAdslPortListDlg::ResetPort()
{
    const auto selected = SelectedPort();
    // The selection is tested first, so the question does not appear without a port to reset. The
    // same right is used for asking and for writing.
    if (!selected || !ConfirmWrite(IDS_ASK_RESET_PORT, kResetRight, kQuestion))
        return;
    // The reset record carries just the port's index, taken from the stored record and not from
    // the row's position.
    const EntityIndexRecord port{rows_[selected->index].port.portIndex};
    std::vector<EntityIndexRecord> echo;
    // Zero means success and brings the hint; the failure text is handed to Write. The list is not
    // read again, so the link column keeps showing the state from the last Refresh.
    if (Write(kResetRight, comm::RecordAction::Modify, kTablePortReset, port, echo, IDS_FAIL_RESET_PORT) == 0)
        ShowHintById(IDS_DONE_RESET_PORT);
}

void CAdslPortListDlg::OpenSubscriber()
{
    // The port is copied into a local because its address is passed on below. A null pointer there
    // stands for no selected row, and the list's entity goes along in both cases.
    const CEntityRef port = SelectedPortOrEntity();
    // The port's record carries its subscriber as the server keeps it: the
    // list is read again rather than guessed from the dialog.
    if (OpenPortListSubscriber(static_cast<std::uint32_t>(GetNeId()), SelectedRow() >= 0 ? &port : nullptr,
                               GetEntity()))
        (void)Refresh(false);
}

void CAdslPortListDlg::OpenCurrentPm()
{
    // The PM view works on one port, so without a row the port selection comes first; history PM
    // follows the same pattern.
    if (SelectedRow() >= 0)
        RunFor<CAdslCurrentPmDlg>(*this, SelectedPortOrEntity());
    else
        OpenPortSelection(CXdslPortSelectionDlg::kCurrentPm);
}

void CAdslPortListDlg::OpenHistoryPm()
{
    if (SelectedRow() >= 0)
        RunFor<CAdslHistoryPmDlg>(*this, SelectedPortOrEntity());
    else
        OpenPortSelection(CXdslPortSelectionDlg::kHistoryPm);
}

// Unlike current and history PM, this opens directly on the list's entity when no row is selected,
// without the port selection.
void CAdslPortListDlg::OpenLongTermPm() { RunFor<CXdslLongTermPmListDlg>(*this, SelectedPortOrEntity()); }

} // namespace ovram
