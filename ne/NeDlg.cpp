#include "ne/NeDlg.h"

#include <cstring>
#include <vector>

#include "core/DataStore.h"
#include "core/NetAddress.h"
#include "core/TextFields.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "ne/NeAutoSyncPage.h"
#include "ne/NeManagementIpPage.h"
#include "ne/NeMib2SystemPage.h"
#include "ne/NePositionPage.h"
#include "ne/NeSecurityPage.h"
#include "ne/NeTextChecks.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kNameChars = 20;
// The SNMP port the dialogs give every NE they send.
constexpr std::uint16_t kSnmpPort = 161;
// Entity models of this level are NE models.
constexpr std::uint8_t kNeModelLevel = 1;

bool SameSubnet(const std::uint8_t (&a)[4], const std::uint8_t (&b)[4], const std::uint8_t (&mask)[4])
{
    for (int i = 0; i < 4; ++i)
        if ((a[i] & mask[i]) != (b[i] & mask[i]))
            return false;
    return true;
}

} // namespace

CNeDlg::CNeDlg(ui::Window* parent)
    : CKTabDialog(IDD_NE, parent), security_(std::make_unique<CNeSecurityPage>(record_)),
      position_(std::make_unique<CNePositionPage>(record_)), autoSync_(std::make_unique<CNeAutoSyncPage>(record_)),
      mib2Page_(std::make_unique<CNeMib2SystemPage>(mib2Edited_)),
      managementIp_(std::make_unique<CNeManagementIpPage>(mib2Edited_))
{
    static const Field<NeWireRecord> kFields[] = {
        {IDC_NE_NAME, &NeWireRecord::name, field::Text{kNameChars}},
        {IDC_NE_ADDRESS, &NeWireRecord::address, field::Address{}},
    };
    BindFields(record_, kFields);
    OnCommandCode(IDC_NE_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChanged(); });
    SetContract({.open = ByMode(PrivilegeFunction::Nes),
                 .needs = Needs::NeUnlessAdding,
                 .showModeWritesNothing = true,
                 .writes = kTableNes,
                 .writesFrom = WritesFrom::Read});
}

CNeDlg::~CNeDlg() = default;

bool CNeDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    Item<ui::Edit>(IDC_NE_NAME)->SetLimitText(kNameChars);
    return true;
}

void CNeDlg::OnFirstShowHook()
{
    const bool adding = GetAccessMode() == kAccessAdd;
    const bool direct = BaseHost().IsDirectControl() != 0;

    // In direct control every page shown is the NE's own: without the MIB-2
    // group there is nothing to write back, so OK waits for it there.
    DialogContract mib2 = mib2Page_->Contract();
    mib2.okWaitsForRead = direct;
    mib2Page_->SetContract(mib2);
    // To the server the NE's record is what OK sends back: OK waits for it.
    DialogContract own = Contract();
    own.okWaitsForRead = !direct;
    SetContract(own);

    AddPage(IDD_NE_SECURITY_PAGE, security_.get(), "Security");
    AddPage(IDD_NE_POSITION_PAGE, position_.get(), "Position");
    AddPage(IDD_NE_AUTOSYNC_PAGE, autoSync_.get(), "Auto-sync");
    AddPage(IDD_NE_MIB2_PAGE, mib2Page_.get(), "MIB2 System-MIB");
    AddPage(IDD_NE_MANAGEMENT_IP_PAGE, managementIp_.get(), "Management IP");
    // Auto-sync stays hidden: the mode sent is the NE's own, or server-to-NE
    // for a new one. MIB-2 and Management IP appear once the NE answered.
    HidePage(autoSync_.get());
    HidePage(mib2Page_.get());
    HidePage(managementIp_.get());
    if (direct) {
        // In direct control the NE's identity is not ours to change.
        HidePage(security_.get());
        HidePage(position_.get());
        for (int id : {IDC_NE_NAME, IDC_NE_ADDRESS, IDC_NE_LOCATION, IDC_NE_MODEL})
            EnableControl(id, 0);
    }

    if (adding)
        FillForNewNe();
    else
        FillFromNe();
}

void CNeDlg::FillFromNe()
{
    SetTitle(title::kNe | title::kLocation);
    (void)BaseHost().SetPduTrace(0, 1);
    // The reply refreshes the store's record of the NE, which is read below;
    // a failure has shown its box and the store's values are used.
    std::vector<NeWireRecord> rows;
    const int neRead = Query<kTableNes>(std::uint8_t{0}, rows, IDS_FAIL_QUERY);

    std::uint32_t model = 0;
    CDataStore& store = BaseHost().Store();
    {
        CStoreLock lock(store);
        CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
        // The store's record of the NE is what the dialog writes back to the
        // server, refreshed by the reply: a failed read leaves it unsent. In
        // direct control it is never sent.
        const bool direct = BaseHost().IsDirectControl() != 0;
        (void)MarkRead(ne != nullptr && (direct || neRead == 0) ? 0 : kNetDrvNoData);
        if (ne != nullptr) {
            SetLocationId(ne->locationId);
            PutFieldText(record_.name, FieldText(ne->name));
            std::memcpy(record_.address, ne->ip, sizeof record_.address);
            // The server's record of the NE names its model; the store keeps
            // it as the NE node's reported type.
            model = ne->root.GetDetectedType();
            if (store.FindEntityModel(model) == nullptr)
                model = ne->GetProvisionedType(1);
            neModel_ = model;
            PutFieldText(record_.ftpUser, FieldText(ne->ftpUser));
            PutFieldText(record_.ftpPassword, FieldText(ne->ftpPassword));
            security_->verification = FieldText(record_.ftpPassword);
            PutFieldText(record_.community, FieldText(ne->community));
            record_.snmpVersion = ne->snmpVersion == 1 ? 1 : 0;
            record_.reserved120 = OfferedAutoSyncMode(ne->autoSync);
            record_.mapX = ne->mapX;
            record_.mapY = ne->mapY;
        }
    }
    FillLocationCombo();
    FillModelCombo(model);
    EnableControl(IDC_NE_MODEL, 0);

    const bool direct = BaseHost().IsDirectControl() != 0;
    // A peer that let the first read time out is not asked again: the
    // second wait would end in the same box, and the page stays unread.
    if (neRead == kNetDrvTimeout)
        (void)mib2Page_->MarkRead(neRead);
    else if (ReadMib2(direct)) {
        ShowPage(mib2Page_.get(), direct ? 1 : 0);
        ShowPage(managementIp_.get(), 0);
    }
    (void)BaseHost().SetPduTrace(1, 1);
    UpdateAllPageData(0);
    OnLocationChanged();
}

bool CNeDlg::HasMib2Record() const { return mib2Page_->ReadSucceeded(); }

bool CNeDlg::ReadMib2(bool sayFailure)
{
    // The page reads its group: a page whose read failed never writes.
    std::vector<NeMib2SystemRecord> rows;
    int rc = mib2Page_->Query(kTableMib2System, rows, sayFailure ? IDS_FAIL_QUERY : 0);
    if (rc == 0 && rows.empty())
        rc = kNetDrvNoData;
    if (mib2Page_->MarkRead(rc) != 0)
        return false;
    // What no page edits goes back as the NE said it.
    mib2_ = rows.front();
    mib2Edited_ = mib2_;
    if (GetAccessMode() != kAccessShow && GetAccessMode() != kAccessModify)
        for (int id : {IDC_MIB2_CONTACT, IDC_MIB2_NAME, IDC_MIB2_LOCATION})
            mib2Page_->Item<ui::Edit>(id)->SetReadOnly(true);
    return true;
}

void CNeDlg::FillForNewNe()
{
    SetTitle(title::kNew);
    FillLocationCombo();
    FillModelCombo(0);
    SetNewNeSecurity(*security_);
    record_.reserved120 = kAutoSyncServerToNe;
    UpdateAllPageData(0);
    OnLocationChanged();
    position_->CenterPosition();
    UpdateAllPageData(0);
    position_->MoveMarker();
}

void SetNewNeSecurity(CNeSecurityPage& page)
{
    const NeCredentialDefaults defaults = GetNeCredentialDefaults();
    NeWireRecord& r = page.Record();
    PutFieldText(r.ftpUser, defaults.ftpUser);
    PutFieldText(r.ftpPassword, defaults.ftpPassword);
    page.verification = FieldText(r.ftpPassword);
    PutFieldText(r.community, defaults.community);
    r.snmpVersion = 0;
}

void CNeDlg::FillLocationCombo()
{
    FillNeLocationCombo(*Item<ui::ComboBox>(IDC_NE_LOCATION), static_cast<std::uint32_t>(GetLocationId()));
}

void FillNeLocationCombo(ui::ComboBox& combo, std::uint32_t locationId)
{
    combo.ResetContent();
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    const auto add = [&combo](const char* text, std::uint32_t id) {
        const int i = combo.AddString(text);
        combo.SetItemData(i, id);
    };
    // Depth first from a location: itself, its sub-tree, its following
    // siblings with theirs; only locations in the user's scope.
    const auto walk = [&add](const CLocationRecord* from, auto&& self) -> void {
        for (const CLocationRecord* l = from; l != nullptr; l = l->GetNextSibling()) {
            if (l->inScope != 0)
                add(l->name, l->id);
            self(l->GetFirstChild(), self);
        }
    };
    const std::uint32_t scope = store.UserScope();
    if (const CLocationRecord* home = scope != 0 ? store.FindLocation(scope) : nullptr; home != nullptr) {
        walk(home, walk);
    } else {
        add(BaseHost().Settings().company.c_str(), 0);
        walk(store.FirstRootLocation(), walk);
    }
    combo.SetCurSel(combo.FindItemData(locationId));
}

void CNeDlg::FillModelCombo(std::uint32_t model)
{
    auto* combo = Item<ui::ComboBox>(IDC_NE_MODEL);
    combo->ResetContent();
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    const CModelCatalog& models = store.Models();
    for (std::size_t i = 0; i < models.ModelCount(); ++i) {
        const CEntityModel* m = models.ModelAt(i);
        if (m == nullptr || m->level != kNeModelLevel)
            continue;
        const int at = combo->AddString(m->GetDisplayName());
        combo->SetItemData(at, m->vendorType);
    }
    const int at = GetNeId() != 0 ? combo->FindItemData(model) : 0;
    combo->SetCurSel(at);
}

void CNeDlg::OnLocationChanged() { ShowLocationMapBounds(*position_, SelectedLocation()); }

void ShowLocationMapBounds(CNePositionPage& page, std::uint32_t locationId)
{
    float west = 0, east = 0, north = 0, south = 0;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        if (const CMapRecord* map = store.GetMapForLocationId(locationId); map != nullptr) {
            west = map->west;
            east = map->east;
            north = map->north;
            south = map->south;
        }
    }
    page.SetBounds(west, east, north, south);
    page.ShowBounds();
}

std::uint32_t CNeDlg::SelectedLocation() const
{
    const auto* combo = Item<ui::ComboBox>(IDC_NE_LOCATION);
    const int i = combo->GetCurSel();
    // An NE whose location the combo does not offer keeps it.
    return i >= 0 ? combo->GetItemData(i) : static_cast<std::uint32_t>(GetLocationId());
}

std::uint32_t CNeDlg::SelectedModel() const
{
    const auto* combo = Item<ui::ComboBox>(IDC_NE_MODEL);
    const int i = combo->GetCurSel();
    return i >= 0 ? combo->GetItemData(i) : neModel_;
}

bool CNeDlg::CheckIdentity()
{
    const std::string name = TrimBlanks(FieldText(record_.name));
    PutFieldText(record_.name, name);
    SetDlgItemText(IDC_NE_NAME, name);
    if (name.empty()) {
        ShowErrorById(IDS_ERR_DATA_BLANK, IDC_NE_NAME);
        return false;
    }
    auto* addressControl = Item<ui::IpAddressControl>(IDC_NE_ADDRESS);
    std::uint32_t address = 0;
    const bool blank = addressControl->IsBlank() || addressControl->GetAddress(address) != 4;
    const IpAddr ip = UInt32ToIp(address);
    bool nameTaken = false;
    bool addressTaken = false;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        const CNeRecord* byName = store.FindNeByName(name.c_str());
        nameTaken = byName != nullptr && byName->neId != static_cast<std::uint32_t>(GetNeId());
        const CNeRecord* byAddress = store.FindNeByAddress(ip.data(), kSnmpPort);
        addressTaken = byAddress != nullptr && byAddress->neId != static_cast<std::uint32_t>(GetNeId());
    }
    if (nameTaken) {
        ShowErrorById(IDS_ERR_DATA_EXISTS, IDC_NE_NAME);
        return false;
    }
    // 0.0.0.0 is what a new NE starts with: it names no NE.
    if (blank || address == 0) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_NE_ADDRESS);
        return false;
    }
    if (addressTaken) {
        ShowErrorById(IDS_ERR_DATA_EXISTS, IDC_NE_ADDRESS);
        return false;
    }
    return true;
}

bool CNeDlg::CheckSecurity() { return CheckNeSecurityPage(*this, *security_); }

namespace {

// A community, FTP user or FTP password of the page: trimmed in the record,
// not blank, host-name characters only (the first other one is selected).
template <std::size_t N>
bool CheckPageText(CKTabDialog& host, CKDialog* page, int controlId, char (&member)[N])
{
    const std::string text = TrimBlanks(FieldText(member));
    PutFieldText(member, text);
    if (text.empty()) {
        host.ShowPageError(page, IDS_ERR_DATA_BLANK, controlId);
        return false;
    }
    if (const int bad = FirstInvalidHostNameChar(text); bad >= 0) {
        page->SetDlgItemText(controlId, text);
        host.ShowPageError(page, IDS_ERR_INVALID_CHARACTERS, controlId);
        page->Item<ui::Edit>(controlId)->SetSel(bad, bad + 1);
        return false;
    }
    return true;
}

} // namespace

bool CheckNeSecurityPage(CKTabDialog& host, CNeSecurityPage& page)
{
    NeWireRecord& r = page.Record();
    if (!CheckPageText(host, &page, IDC_NE_FTP_USER, r.ftpUser) ||
        !CheckPageText(host, &page, IDC_NE_FTP_PASSWORD, r.ftpPassword))
        return false;
    if (FieldText(r.ftpPassword) != TrimBlanks(page.verification)) {
        host.ShowPageError(&page, IDS_ERR_DATA_INCONSISTENT, IDC_NE_FTP_PASSWORD, 0, IDC_NE_FTP_VERIFICATION);
        return false;
    }
    return CheckPageText(host, &page, IDC_NE_COMMUNITY, r.community);
}

bool CNeDlg::CheckManagementIp()
{
    // The address fields have refused a text that is no address; left are
    // the hosts' addresses and the gateway's subnet, each refusal said on
    // its own control.
    CKDialog* page = managementIp_.get();
    const NeMib2SystemRecord& m = mib2Edited_;
    const struct {
        const std::uint8_t* address;
        int controlId;
    } hosts[] = {{m.inBandAddress, IDC_INBAND_ADDRESS}, {m.outBandAddress, IDC_OUTBAND_ADDRESS}};
    for (const auto& h : hosts) {
        if (IsIpAddressZero(h.address) != 0 || IsValidHostIpAddress(h.address) != 0) {
            ShowPageError(page, IDS_ERR_IP_ADDRESS, h.controlId);
            return false;
        }
    }
    const bool inband = SameSubnet(m.gateway, m.inBandAddress, m.inBandMask);
    const bool outband = SameSubnet(m.gateway, m.outBandAddress, m.outBandMask);
    if (!inband && !outband) {
        ShowPageError(page, IDS_ERR_GATEWAY_SUBNET, IDC_DEFAULT_GATEWAY, 0, IDC_INBAND_ADDRESS, IDC_OUTBAND_ADDRESS);
        return false;
    }
    return true;
}

void CNeDlg::CompleteNeRecord()
{
    record_.neId = static_cast<std::uint32_t>(GetNeId());
    record_.state = 0;
    record_.locationId = SelectedLocation();
    record_.model = SelectedModel();
    record_.port = kSnmpPort;
}

bool CNeDlg::ManagementAddressesChanged(const NeMib2SystemRecord& sent) const
{
    return std::memcmp(sent.inBandAddress, mib2_.inBandAddress, 4) != 0 ||
           std::memcmp(sent.inBandMask, mib2_.inBandMask, 4) != 0 ||
           std::memcmp(sent.outBandAddress, mib2_.outBandAddress, 4) != 0 ||
           std::memcmp(sent.outBandMask, mib2_.outBandMask, 4) != 0 ||
           std::memcmp(sent.gateway, mib2_.gateway, 4) != 0;
}

void CNeDlg::OnOK()
{
    const bool modifying = GetAccessMode() == kAccessModify;
    const bool direct = BaseHost().IsDirectControl() != 0;
    // What the contract keeps OK from (show mode; in direct control the NE's
    // group unread) is not reached by Enter or a command either.
    if (!AllowsOk())
        return;
    if (UpdateAllPageData(1) == 0)
        return;
    // In direct control the identity and the access data are the NE's and
    // not sent: only what can be corrected on a visible page is checked.
    if (!direct && (!CheckIdentity() || !CheckSecurity()))
        return;
    if (direct && IsPageShown(managementIp_.get()) != 0 && !CheckManagementIp())
        return;
    // The write checks again that the NE is there: another client may have
    // deleted it while the question was open.
    if (modifying && !ConfirmWrite(IDS_ASK_MODIFY, ActionRight(comm::RecordAction::Modify), kWarningQuestion))
        return;

    if (!direct) {
        CompleteNeRecord();
        sent_ = record_;
        std::vector<NeWireRecord> replies;
        const int rc = modifying
                           ? Write(comm::RecordAction::Modify, kTableNes, sent_, replies, IDS_FAIL_UPDATE)
                           : Write(comm::RecordAction::Create, kTableNeCreate, sent_, replies, IDS_FAIL_ADD);
        if (rc != 0)
            return;
        if (!replies.empty())
            SetNeId(static_cast<int>(replies.front().neId));
    }
    if (IsPageShown(mib2Page_.get()) != 0) {
        const NeMib2SystemRecord record = mib2Edited_;
        std::vector<NeMib2SystemRecord> replies;
        if (mib2Page_->Write(comm::RecordAction::Modify, kTableMib2System, record, replies, IDS_FAIL_UPDATE) != 0)
            return;
        if (direct && ManagementAddressesChanged(record))
            (void)AskMessage(IDS_RELOGIN_AFTER_IP_CHANGE, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    }
    SetLocationId(static_cast<int>(SelectedLocation()));
    EndDialog(ui::IDOK);
}

int OpenNeDialog(std::uint8_t accessMode, std::uint32_t neId, std::uint32_t locationId, std::uint32_t* resultNeId,
                 std::uint32_t* resultLocationId, ui::Window* parent)
{
    CNeDlg dlg(parent);
    dlg.SetAccessMode(accessMode);
    if (accessMode == kAccessAdd)
        dlg.SetLocationId(static_cast<int>(locationId));
    else
        dlg.SetNeEntity(static_cast<int>(neId));
    const int result = dlg.DoModal();
    if (result == ui::IDOK) {
        if (resultNeId != nullptr)
            *resultNeId = static_cast<std::uint32_t>(dlg.GetNeId());
        if (resultLocationId != nullptr)
            *resultLocationId = static_cast<std::uint32_t>(dlg.GetLocationId());
    }
    return result;
}

} // namespace ovram
