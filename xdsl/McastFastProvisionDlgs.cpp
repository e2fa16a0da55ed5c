/*
 * Adds one multicast channel to many line ports in two dialogs. The first gathers the channel
 * values, a range of slots, a card type and a service profile into a job and opens the second with
 * it. The second turns the job into a list of ports and works through the checked rows from a
 * timer, one port a tick: it queries, checks, then writes. The check marks are the work still to
 * do, and the enabled Stop button marks a run in progress. SetJob must come before DoModal, as
 * opening checks the job's addresses.
 */
#include "xdsl/McastFastProvisionDlgs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/EntityModel.h"
#include "core/TextFields.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/McastFastProvision.h"
#include "res/ids/Menus.h"
#include "res/ids/MulticastChannels.h"
#include "res/ids/Strings.h"
#include "xdsl/McastFastProvisionPlan.h"
#include "xdsl/MulticastChannelRules.h"
#include "xdsl/RecordNames.h"

namespace ovram {

namespace {

// The xDSL line ports and the shelves and slots that hold them.
constexpr int kLinePortKind = 9;
// Line-card models the fast provision offers: the models of the
// "ADSLModule" entity menu (its position among the entity context menus).
constexpr std::uint8_t kMenuClassAdslLineCard = 3;
// Card models that belong to any NE model.
constexpr std::uint32_t kAnyNeModel = 1;
// Treated just like kAnyNeModel in FillTypes: a card model with either value is offered for every
// NE.
constexpr std::uint32_t kAnyNeModelToo = 0x7fffffff;
constexpr std::uint8_t kNeLevelValue = 1;
// The level count an address must have to name a slot; both ends of a range are tested against it.
constexpr int kSlotLevels = 3;
// The state's buttons, in order: Enable, Disable.
constexpr std::int64_t kStateButtons[] = {kMcastEnabled, kMcastDisabled};
// The "MC_FASTPROV_LIST" submenu of the lists' context menu.
constexpr int kFastProvisionListMenu = 31;
constexpr int kImageDone = 23;
constexpr int kImageFailed = 24;
// The first port is tried almost at once after Go; the later ticks use the longer interval given
// to runner_.
constexpr int kFirstTickMs = 5;
constexpr int kNextTickMs = 100;

// The multicast service profile table answers every profile to an empty name.
struct ServiceProfileKey {
    char name[33];
};
// Fails the build if the key is ever anything but its 33 bytes, for example through an added
// field.
static_assert(sizeof(ServiceProfileKey) == 33);

} // namespace

// ---- the fast provision dialog ---------------------------------------------

CXdslMulticastChannelFastProvisionDlg::CXdslMulticastChannelFastProvisionDlg(ui::Window* parent)
    : CKTabDialog(IDD_XDSL_MCAST_FAST_PROVISION, parent)
{
    // Ties these controls to channel_: UpdateData(true) reads them into the record and
    // UpdateData(false) shows the record. The limit and the profile are missing here because they
    // live on the tab pages; OnList adds them.
    static const Field<McastChannelRecord> kFields[] = {
        {IDC_MFP_VPI, &McastChannelRecord::vpi, field::Range{.min = 0, .max = 255, .spin = IDC_MFP_VPI_SPIN, .wrap = true}},
        {IDC_MFP_VCI, &McastChannelRecord::vci,
         field::Range{.min = kMcastVciMin, .max = kMcastVciMax, .spin = IDC_MFP_VCI_SPIN, .wrap = true}},
        {IDC_MFP_VLAN, &McastChannelRecord::vlanId,
         field::Range{.min = kMcastVlanMin, .max = kMcastVlanMax, .spin = IDC_MFP_VLAN_SPIN, .wrap = true}},
        {IDC_MFP_ENABLE, &McastChannelRecord::adminState, field::Radio{kStateButtons}},
    };
    // The values the controls first show, through UpdateData(false) in OnInitDialog. The port
    // index is filled in much later, for each row of the list.
    channel_.vci = 32;
    channel_.vlanId = 1;
    channel_.adminState = kMcastEnabled;
    BindFields(channel_, kFields);
    SetContract({.open = ByMode(PrivilegeFunction::MulticastFastProvision), .needs = Needs::Ne});
    OnCommandCode(IDC_MFP_FROM_SHELF, ui::CBN_SELCHANGE,
                  [this] { OnShelfChange(IDC_MFP_FROM_SHELF, IDC_MFP_FROM_SLOT); });
    OnCommandCode(IDC_MFP_TO_SHELF, ui::CBN_SELCHANGE, [this] { OnShelfChange(IDC_MFP_TO_SHELF, IDC_MFP_TO_SLOT); });
    OnCommandCode(IDC_MFP_FROM_SLOT, ui::CBN_SELCHANGE, [this] { UpdateListState(); });
    OnCommandCode(IDC_MFP_TO_SLOT, ui::CBN_SELCHANGE, [this] { UpdateListState(); });
    OnCommandId(IDC_MFP_LIST, [this] { OnList(); });
    // An enabled channel asks checks not every mode serves: while Enable is
    // chosen there, List says why (a disabled channel lists as ever).
    for (const int id : {IDC_MFP_ENABLE, IDC_MFP_DISABLE})
        OnCommandId(id, [this] {
            // A reason of 0 lifts the hold, so choosing Disable frees List again. The state is
            // then worked out anew from the chosen range.
            HoldControl(IDC_MFP_LIST, IsDlgButtonChecked(IDC_MFP_ENABLE) != 0 ? McastEnableUnservedWhy() : 0);
            UpdateListState();
        });
}

bool CXdslMulticastChannelFastProvisionDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    SetTitle(title::kNe | title::kLocation);
    AddPage(IDD_MCAST_SERVICE_PROFILE_SELECT, &profilePage, "Multicast Service Profile");
    AddPage(IDD_MCAST_CHANNEL_LIMIT, &limitPage, "Channel Limit");
    // The same hold as in the click handler, applied once here because nobody has clicked a button
    // yet when the dialog opens.
    HoldControl(IDC_MFP_LIST, channel_.adminState == kMcastEnabled ? McastEnableUnservedWhy() : 0);
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        // Without the lock the store is not searched, and the combo boxes are filled for a null
        // NE.
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const EntityAddress start = GetEntity().Address();
        for (const int shelf : {IDC_MFP_FROM_SHELF, IDC_MFP_TO_SHELF})
            FillShelfCombo(Item<ui::ComboBox>(shelf), ne, &start, kLinePortKind, 0);
        // The shelf lists must be filled by now, since this reads the From shelf's selection. Both
        // slot lists use that one shelf, as both shelf lists were filled from the same start
        // address.
        const EntityAddress fromShelf = SlotAddress(IDC_MFP_FROM_SHELF, 0);
        for (const int slot : {IDC_MFP_FROM_SLOT, IDC_MFP_TO_SLOT})
            FillSlotCombo(Item<ui::ComboBox>(slot), ne, &fromShelf, kLinePortKind, 0);
    }
    // With fewer than two shelves there is nothing to choose, so the first entry is selected and
    // both lists are disabled.
    if (Item<ui::ComboBox>(IDC_MFP_FROM_SHELF)->GetCount() < 2) {
        for (const int shelf : {IDC_MFP_FROM_SHELF, IDC_MFP_TO_SHELF}) {
            (void)Item<ui::ComboBox>(shelf)->SetCurSel(0);
            EnableControl(shelf, 0);
        }
    }
    (void)UpdateData(false);
    (void)limitPage.UpdateData(false);
    FillTypes();
    // Happens when no card model fits the NE, and also when FillTypes could not find the NE in the
    // store.
    if (Item<ui::ComboBox>(IDC_MFP_TYPE)->GetCount() == 0) {
        ShowErrorMessage(IDS_ERR_UNKNOWN_ENTITY_TYPE);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    return true;
}

void CXdslMulticastChannelFastProvisionDlg::FillTypes()
{
    auto* types = Item<ui::ComboBox>(IDC_MFP_TYPE);
    types->ResetContent();
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    if (ne == nullptr)
        return;
    const std::uint32_t neModel = ne->root.GetDetectedType();
    const CModelCatalog& models = store.Models();
    for (std::size_t i = 0; i < models.ModelCount(); ++i) {
        const CEntityModel* m = models.ModelAt(i);
        if (m == nullptr || m->menuClass != kMenuClassAdslLineCard)
            continue;
        // A line card is offered if it belongs to this NE's detected model or to any model.
        if (m->neVendorType != neModel && m->neVendorType != kAnyNeModel && m->neVendorType != kAnyNeModelToo)
            continue;
        const int at = types->AddString(FieldText(m->name));
        // The model's type is stored at the position AddString returned, which need not be the end
        // of the list. SelectedData reads it back as the job's card type.
        types->SetItemData(at, m->vendorType);
    }
}

void CXdslMulticastChannelFastProvisionDlg::OnFirstShowHook()
{
    // OnInitDialog may already have ended the dialog, for want of card types; then nothing is
    // asked of the NE.
    if (IsEnded())
        return;
    const ServiceProfileKey any{};
    std::vector<McastServiceProfileRecord> profiles;
    // When the read fails the profile page gets no names from here, and OnList refuses to go on
    // without a chosen profile.
    if (QueryTable(kTableMcastServiceProfiles, any, profiles, static_cast<std::uint32_t>(GetNeId())) != 0)
        return;
    std::vector<std::string> names;
    for (const McastServiceProfileRecord& r : profiles)
        names.push_back(FieldText(r.name));
    profilePage.SetNames(names);
    (void)Item<ui::ComboBox>(IDC_MFP_TYPE)->SetCurSel(0);
    // Called once everything is filled, so that List and the type box start out matching the
    // preset range.
    UpdateListState();
}

std::uint32_t CXdslMulticastChannelFastProvisionDlg::SelectedData(int comboId) const
{
    const auto* combo = Item<ui::ComboBox>(comboId);
    const int at = combo->GetCurSel();
    // No selection gives 0, the same as an entry whose data is 0; where the difference matters, as
    // in OnList, GetCurSel is checked first.
    return at < 0 ? 0 : static_cast<std::uint32_t>(combo->GetItemData(at));
}

EntityAddress CXdslMulticastChannelFastProvisionDlg::SlotAddress(int shelfCombo, int slotCombo) const
{
    const auto shelf = static_cast<std::uint8_t>(SelectedData(shelfCombo));
    // A slotCombo of 0 stands for no combo box and gives the address of the shelf alone.
    const auto slot = static_cast<std::uint8_t>(slotCombo != 0 ? SelectedData(slotCombo) : 0);
    return MakeEntityAddress(kNeLevelValue, shelf, slot, 0, 0);
}

void CXdslMulticastChannelFastProvisionDlg::OnShelfChange(int shelfCombo, int slotCombo)
{
    if (!UpdateData(true))
        return;
    // The slot chosen before stays chosen where the new shelf has it.
    const EntityAddress keep = SlotAddress(shelfCombo, slotCombo);
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        // keep pairs the new shelf with the old slot number. It has to be read before this call,
        // which replaces the entries it was read from.
        FillSlotCombo(Item<ui::ComboBox>(slotCombo), ne, &keep, kLinePortKind, 0);
    }
    UpdateListState();
}

void CXdslMulticastChannelFastProvisionDlg::UpdateListState()
{
    if (!UpdateData(true))
        return;
    // Both are disabled first and enabled only at the end, so a range that fails the test leaves
    // them off.
    EnableControl(IDC_MFP_LIST, 0);
    EnableControl(IDC_MFP_TYPE, 0);
    const EntityAddress from = SlotAddress(IDC_MFP_FROM_SHELF, IDC_MFP_FROM_SLOT);
    const EntityAddress to = SlotAddress(IDC_MFP_TO_SHELF, IDC_MFP_TO_SLOT);
    bool neKnown = false;
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        // Only the fact that the NE exists is kept; its pointer is not used once the lock is gone.
        neKnown = hold.Held() && store.FindNe(static_cast<std::uint32_t>(GetNeId())) != nullptr;
    }
    // The shelf counts before the slot: 1/5 to 2/1 is in order, 1/5 to 1/4 is not, and 1/5 to 1/5
    // is a range of one slot.
    const bool ordered = to.shelf > from.shelf || (to.shelf == from.shelf && to.slot >= from.slot);
    if (neKnown && from.count == kSlotLevels && ordered) {
        EnableControl(IDC_MFP_LIST, 1);
        EnableControl(IDC_MFP_TYPE, 1);
    }
}

void CXdslMulticastChannelFastProvisionDlg::OnOK()
{
    // Enter lists, as the default button does.
    OnList();
}

void CXdslMulticastChannelFastProvisionDlg::OnList()
{
    // The list is made for a run that adds: it is not made without the right to.
    if (!RequireNe() || !RequireRight(PrivilegeFunction::MulticastFastProvision, access::kCreate) ||
        !UpdateAllPageData(1))
        return;
    static constexpr int kRequired[] = {IDC_MFP_FROM_SHELF, IDC_MFP_TO_SHELF, IDC_MFP_FROM_SLOT, IDC_MFP_TO_SLOT,
                                        IDC_MFP_TYPE};
    // Stops at the first box without a selection and points the error at it, so one missing choice
    // is reported at a time.
    for (const int id : kRequired)
        if (Item<ui::ComboBox>(id)->GetCurSel() < 0) {
            ShowErrorById(IDS_ERR_SELECT_ONE, id);
            return;
        }
    McastFastProvisionJob job;
    job.cardType = SelectedData(IDC_MFP_TYPE);
    // BuildRows looks the model up again and would show an empty list without it; here the error
    // can still point at the type box.
    if (BaseHost().Store().FindEntityModel(job.cardType) == nullptr) {
        ShowErrorById(IDS_ERR_UNKNOWN_ENTITY_TYPE, IDC_MFP_TYPE);
        return;
    }
    const std::string profile = profilePage.SelectedName();
    if (profile.empty()) {
        ShowPageError(&profilePage, IDS_ERR_SELECT_ONE, IDC_MCP_PROFILE);
        return;
    }
    job.from = SlotAddress(IDC_MFP_FROM_SHELF, IDC_MFP_FROM_SLOT);
    job.to = SlotAddress(IDC_MFP_TO_SHELF, IDC_MFP_TO_SLOT);
    job.channel = channel_;
    // Completes the copy with what the two tab pages hold; channel_ itself stays as typed, ready
    // for another List.
    job.channel.channelLimit = limitPage.values.channelLimit;
    CopyCut(job.channel.serviceProfile, profile.c_str());
    CXdslMulticastChannelFastProvisionListDlg list(this);
    const CEntityRef entity = GetEntity();
    list.SetNeEntity(GetNeId(), &entity);
    // The job is passed by now, since the list dialog checks it and builds its rows while opening.
    list.SetJob(job);
    list.DoModal();
}

// ---- the result list ---------------------------------------------------------

CXdslMulticastChannelFastProvisionListDlg::CXdslMulticastChannelFastProvisionListDlg(ui::Window* parent)
    : CKListDialog(IDD_XDSL_MCAST_FAST_PROVISION_LIST, parent), runner_(*this, kTimerId, kNextTickMs)
{
    DeclareList({.menu = ListMenu(kFastProvisionListMenu), .exportStem = "xDslMcFP"});
    // It adds the channel the person typed to the ports the person ticked.
    SetContract({.open = ByMode(PrivilegeFunction::MulticastFastProvision),
                 .needs = Needs::Ne,
                 .writes = kTableMcastChannelCreate,
                 .writesFrom = WritesFrom::Typed});
    // Each of these commands has a button and a menu entry with one action behind both. Stop,
    // bound below, has only its button.
    BindListCommands(*this, {{IDC_MFL_GO, ID_ADD, [this] { Go(); }},
                             {IDC_MFL_SELECT_ALL, ID_SELECT_ALL, [this] { CheckAll(true); }},
                             {IDC_MFL_DESELECT_ALL, ID_DESELECT_ALL, [this] { CheckAll(false); }}});
    OnCommandId(IDC_MFL_STOP, [this] { Stop(); });
}

bool CXdslMulticastChannelFastProvisionListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    // A range can only be planned between two slots, so a job whose ends are not slot addresses
    // closes the dialog before any row is built.
    if (job_.from.count != kSlotLevels || job_.to.count != kSlotLevels) {
        ShowErrorMessage(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    // The check boxes come before BuildRows, which ticks every row it adds.
    EnableCheckBoxes(IDC_LIST);
    SetListColumnsById(IDS_COL_FAST_PROVISION_PORTS, IDC_LIST);
    // The first column sorts by value, so row 10 comes after row 9; sorted as text it would come
    // before row 2.
    SortCellsBy(IDC_LIST, {{CellOrder::Number}, {CellOrder::Text}});
    ShowJob();
    BuildRows();
    return true;
}

void CXdslMulticastChannelFastProvisionListDlg::ShowJob()
{
    const McastChannelRecord& c = job_.channel;
    char vc[32];
    std::snprintf(vc, sizeof vc, "%u / %u", static_cast<unsigned>(c.vpi), static_cast<unsigned>(c.vci));
    SetDlgItemText(IDC_MFL_VC, vc);
    SetDlgItemText(IDC_MFL_VLAN, std::to_string(c.vlanId));
    SetDlgItemText(IDC_MFL_STATE, c.adminState == kMcastEnabled ? "enable" : "disable");
    SetDlgItemText(IDC_MFL_LIMIT, std::to_string(c.channelLimit));
    SetDlgItemText(IDC_MFL_PROFILE, FieldText(c.serviceProfile));
}

void CXdslMulticastChannelFastProvisionListDlg::BuildRows()
{
    ui::ListView* list = List();
    list->DeleteAllItems();
    CDataStore& store = BaseHost().Store();
    // Held to the end of the method, because the NE, the card model and the port names all come
    // from the store.
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    const CEntityModel* chosen = store.FindEntityModel(job_.cardType);
    // The list then stays empty, and Go does nothing on an empty list.
    if (ne == nullptr || chosen == nullptr)
        return;
    const auto ports = PlanMcastFastProvisionPorts(job_.from, job_.to, *chosen, NeEquipment(ne, store));
    for (const EntityIndex port : ports) {
        // Appends at the end and numbers from 1: with four rows present, the new one goes to index
        // 4 and reads "5".
        const int row = list->InsertItem(list->GetItemCount(), std::to_string(list->GetItemCount() + 1));
        const char* name = store.FormatEntityNameByIndex(ne, port, 0, 0);
        list->SetItemText(row, 1, name != nullptr ? name : "");
        // The port travels with its row, so it is still the right one after the list has been
        // sorted.
        list->SetItemData(row, static_cast<std::intptr_t>(port));
        list->SetCheck(row, true);
    }
}

bool CXdslMulticastChannelFastProvisionListDlg::IsRunning() const
{
    const auto* stop = Item<ui::Button>(IDC_MFL_STOP);
    // There is no separate flag: the Stop button's state is the run's state. Enabling that button
    // anywhere but in SetRunning would make Go refuse and ProvisionNext go ahead.
    return stop != nullptr && stop->IsEnabled();
}

void CXdslMulticastChannelFastProvisionListDlg::SetRunning(bool running)
{
    static constexpr int kIdleControls[] = {IDC_MFL_GO, IDC_MFL_SELECT_ALL, IDC_MFL_DESELECT_ALL, IDC_EXPORT,
                                            ui::IDCANCEL};
    for (const int id : kIdleControls)
        EnableControl(id, running ? 0 : 1);
    // The list stays usable during a run. Ticks changed on rows not yet reached count, since the
    // next checked row is looked up afresh at every tick.
    EnableControl(IDC_LIST, 1);
    EnableControl(IDC_MFL_STOP, running ? 1 : 0);
}

void CXdslMulticastChannelFastProvisionListDlg::Go()
{
    // Go adds a channel to every checked port: it asks the right to add
    // first, whatever the list was opened with, and says at once why a run
    // of many writes would send none.
    if (IsRunning() || !RequireNe() || !RequireRight(PrivilegeFunction::MulticastFastProvision, access::kCreate))
        return;
    if (List()->GetItemCount() == 0)
        return;
    // Must come before the timer starts, as ProvisionNext gives up unless the run is marked as
    // running.
    SetRunning(true);
    // Every run begins at the top, so rows left checked by an earlier run are tried again.
    nextRow_ = 0;
    runner_.StartAfter(kFirstTickMs);
}

void CXdslMulticastChannelFastProvisionListDlg::Stop()
{
    // Does no harm when nothing runs. Besides the button, the end of the list and a failed write
    // come through here, and each time the idle controls are enabled again.
    runner_.Stop();
    SetRunning(false);
}

void CXdslMulticastChannelFastProvisionListDlg::CheckAll(bool checked) { CheckAllRows(checked); }

void CXdslMulticastChannelFastProvisionListDlg::OnOK()
{
    // The list has no default button: Enter closes nothing.
}

void CXdslMulticastChannelFastProvisionListDlg::OnTimerHook(int id)
{
    CKListDialog::OnTimerHook(id);
    (void)runner_.OnTimer(id, [this] { return ProvisionNext(); });
}

void CXdslMulticastChannelFastProvisionListDlg::OnDestroyHook()
{
    // The timer is stopped before the base class tears the window down, so no tick can reach the
    // list after that.
    runner_.Stop();
    CKListDialog::OnDestroyHook();
}

// Handles one checked row and returns true to be called again at the next tick. Between ticks the
// dialog can react to Stop or to changed check marks.
bool CXdslMulticastChannelFastProvisionListDlg::ProvisionNext()
{
    if (!IsRunning())
        return false;
    // A copy for this port alone, so that job_ stays the same for every row.
    McastChannelRecord channel = job_.channel;
    ui::ListView* list = List();
    const int row = NextCheckedRow(nextRow_);
    // No checked row is left from nextRow_ on, so the run is complete.
    if (row < 0) {
        Stop();
        return false;
    }
    // Moved on before the checks and the write, so one run never tries the same row twice.
    nextRow_ = row + 1;
    list->EnsureVisible(row);
    list->SelectItem(row);
    channel.portIndex = static_cast<std::uint32_t>(list->GetItemData(row));
    // Lives until the method returns, and so covers the queries of PassesChecks as well as the
    // write.
    const CPduTraceSuspend trace;
    // A refused port rests the run: its row stays checked for a later Go.
    if (!PassesChecks(channel))
        return false;
    std::vector<std::uint8_t> echo;
    if (Write(comm::RecordAction::Create, kTableMcastChannelCreate, channel, echo, IDS_FAIL_UPDATE) != 0) {
        // The row keeps its check mark besides the failed image, so a later Go tries it again. The
        // rows after it are not attempted in this run.
        SetItemImage(row, kImageFailed, IDC_LIST);
        Stop();
        return false;
    }
    // Unchecked only after the write succeeded, so another Go passes over the ports already done.
    list->SetCheck(row, false);
    SetItemImage(row, kImageDone, IDC_LIST);
    return true;
}

// Asks the NE about one port before the write and returns false at the first obstacle. The order
// goes from the port's PVCs to its channels and then to the VLAN, so a later query is only sent
// when the earlier checks passed.
bool CXdslMulticastChannelFastProvisionListDlg::PassesChecks(const McastChannelRecord& channel)
{
    const PortQueryKey key{channel.portIndex, 0};
    std::vector<PvcRecord> pvcs;
    if (Query(kTablePvcs, key, pvcs, IDS_FAIL_QUERY) != 0)
        return false;
    // A disabled channel needs no more than a successful PVC query; the budget, overwrite and VLAN
    // checks apply to enabled channels.
    if (channel.adminState != kMcastEnabled)
        return true;
    // The refusal is itself the id of the message to show, and 0 means the budget allows the
    // channel.
    if (const int refusal = BudgetRefusal(CountEnabledPvcs(pvcs, channel.portIndex), channel.channelLimit)) {
        ShowErrorById(refusal);
        return false;
    }
    // Handed first to AgreedToOverwrite and then to WithinVlanMacLimit, so these two calls must
    // stay in this order.
    ExistingChannel existing;
    std::vector<McastChannelRecord> channels;
    if (Query(kTableMcastChannels, key, channels, IDS_FAIL_QUERY) != 0)
        return false;
    if (!AgreedToOverwrite(channels, channel.portIndex, existing))
        return false;
    // A check whose verdict could not be read refuses the port.
    const auto within = WithinVlanMacLimit(*this, channel.vlanId, channel.channelLimit, existing);
    if (!within)
        return false;
    // Three outcomes are kept apart: no value was dealt with above, false means the limit would be
    // exceeded and is reported here, and true lets the port pass.
    if (!*within) {
        ShowErrorById(IDS_ERR_VLAN_MAC_LIMIT_CHANNEL, IDC_MFL_VLAN);
        return false;
    }
    return true;
}

} // namespace ovram
