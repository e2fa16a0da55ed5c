/*
 * Edits the subscriber of one xDSL line port, spread over the dialog's own fields and two pages.
 * On first show the combos are brought to the context's port level by level; outside add mode they
 * are then locked and the port's subscriber is read into form_ and the pages. OK copies the
 * controls back, checks them, builds a record from them and sends it as a create or a modify. The
 * record is kept in saved_ only after the write succeeded, so callers should read it only after
 * IDOK.
 */
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/NeRecord.h"
#include "core/TextFields.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "res/ids/Strings.h"
#include "res/ids/Subscriber.h"
#include "xdsl/RecordNames.h"
#include "xdsl/SubscriberCombos.h"
#include "xdsl/SubscriberDlgs.h"

namespace ovram {

namespace {

constexpr SubscriberPortCombos kCombos{IDC_SUB_LOCATION, IDC_SUB_NE, IDC_SUB_SHELF, IDC_SUB_SLOT, IDC_SUB_PORT};
// The closing 0 ends the list that EnableControls walks.
constexpr std::uint16_t kPortCombos[] = {IDC_SUB_LOCATION, IDC_SUB_NE, IDC_SUB_SHELF, IDC_SUB_SLOT, IDC_SUB_PORT, 0};

// Strips spaces and tabs at both ends: in "  ab " the first kept character is at 2 and the last at
// 3, so 3 - 2 + 1 = 2 characters remain. Text of blanks alone becomes empty, which OnOK then
// refuses.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Also false when the store lock isn't gained in time, so callers then treat the NE as unknown.
bool NeKnown(std::uint32_t neId)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    return hold && store.FindNe(neId) != nullptr;
}

} // namespace

// ---- pages ---------------------------------------------------------------------

CSubscriberClassTypePage::CSubscriberClassTypePage() : CKDialog(IDD_SUBSCRIBER_CLASS_TYPE)
{
    static const Field<CSubscriberClassTypePage> kFields[] = {
        {IDC_SUB_HOME, &CSubscriberClassTypePage::classChoice, field::Radio{}},
        {IDC_SUB_PPPOE, &CSubscriberClassTypePage::serviceChoice, field::Radio{}},
    };
    BindFields(*this, kFields);
}

void CSubscriberClassTypePage::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_SUB_HOME_ICON, kImageHomeUser, *this);
    PaintListIcon(dc, IDC_SUB_ENTERPRISE_ICON, kImageEnterpriseUser, *this);
}

CSubscriberContactPage::CSubscriberContactPage() : CKDialog(IDD_SUBSCRIBER_CONTACT)
{
    // Bound to the Contact struct rather than the page, which lets ReadSubscriber replace all four
    // texts in one assignment.
    static const Field<Contact> kFields[] = {
        {IDC_SUB_PHONE, &Contact::telephone, field::Text{.maxChars = 20}},
        {IDC_SUB_MOBILE, &Contact::mobile, field::Text{.maxChars = 20}},
        {IDC_SUB_EMAIL, &Contact::email, field::Text{.maxChars = 60}},
        {IDC_SUB_ADDRESS, &Contact::address, field::Text{.maxChars = 120}},
    };
    BindFields(contact, kFields);
}

// ---- the dialog ------------------------------------------------------------------

CSubscriberDataDlg::CSubscriberDataDlg(ui::Window* parent) : CKTabDialog(IDD_SUBSCRIBER_DATA, parent)
{
    static const Field<Form> kFields[] = {
        {IDC_SUB_ID, &Form::id, field::Text{.maxChars = 20}},
        {IDC_SUB_NAME, &Form::name, field::Text{.maxChars = 20}},
    };
    BindFields(form_, kFields);
    // Outside add mode OK waits for the port's subscriber to have been read,
    // so a failed read never writes empty fields over it.
    SetContract({.open = ByMode(PrivilegeFunction::Subscribers),
                 .showModeReadOnly = true,
                 .reads = kTableSubscribers,
                 .okWaitsForRead = true,
                 .writes = kTableSubscribers,
                 .writesFrom = WritesFrom::Read});
    // Each combo's handler refills what lies below it. The port combo has no handler because no
    // level depends on it.
    OnCommandCode(IDC_SUB_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChange(); });
    OnCommandCode(IDC_SUB_NE, ui::CBN_SELCHANGE, [this] { OnNeChange(); });
    OnCommandCode(IDC_SUB_SHELF, ui::CBN_SELCHANGE, [this] { RefillFrom(IDC_SUB_SLOT); });
    OnCommandCode(IDC_SUB_SLOT, ui::CBN_SELCHANGE, [this] { RefillFrom(IDC_SUB_PORT); });
}

bool CSubscriberDataDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    AddPage(IDD_SUBSCRIBER_CLASS_TYPE, &classPage, "Class/Type");
    AddPage(IDD_SUBSCRIBER_CONTACT, &contactPage, "Contact");
    return true;
}

void CSubscriberDataDlg::OnFirstShowHook()
{
    if (IsEnded())
        return;
    const bool adding = GetAccessMode() == kAccessAdd;
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    // The locations come first because the NE list is filled from the location selected here, and
    // OnNeChange in turn fills the port levels from the selected NE.
    FillSubscriberLocations(*this, kCombos, static_cast<std::uint32_t>(GetLocationId()));
    FillSubscriberNes(*this, kCombos, ComboData(*this, IDC_SUB_LOCATION), neId, false);
    (void)UpdateData(false);
    OnNeChange();
    // FillSubscriberNes falls back to the first NE when the context's isn't listed, so outside add
    // mode the selection is compared with the context as well.
    if (!NeKnown(ComboData(*this, IDC_SUB_NE)) || (!adding && ComboData(*this, IDC_SUB_NE) != neId))
        ShowErrorById(IDS_ERR_UNKNOWN_NE);
    // The port of the context, level by level, each followed by its change.
    const EntityAddress a = GetEntity().Address();
    const std::uint8_t levels[] = {a.shelf, a.slot, a.port};
    const int combos[] = {IDC_SUB_SHELF, IDC_SUB_SLOT, IDC_SUB_PORT};
    // Selecting a shelf must be followed by a refill before its slots can be selected, and the
    // same holds for slot and port. For 2/3/4 the loop selects shelf 2, refills slots and ports,
    // selects slot 3, refills ports and selects port 4. A level the address doesn't reach, or
    // whose number isn't listed, stays on its first item.
    for (int i = 0; i < 3; ++i) {
        if (auto* combo = Item<ui::ComboBox>(combos[i]); combo != nullptr && combo->GetCount() > 0)
            (void)combo->SetCurSel(0);
        if (a.count >= kLevelShelf + i)
            SelectComboData(*this, combos[i], levels[i]);
        if (i < 2)
            RefillFrom(combos[i + 1]);
    }
    // Any level that couldn't be selected makes the rebuilt index differ from the context's, so
    // one comparison covers all three.
    if (!adding && ChosenPort() != GetEntity().Index())
        ShowErrorById(IDS_ERR_NO_ENTITY);
    (void)UpdateData(false);
    if (adding)
        return;
    // An existing subscriber belongs to its port, so only add mode lets the user choose another.
    EnableControls(kPortCombos, 0);
    ReadSubscriber();
}

// Asks for a single record by the chosen port, so the combos must already stand on it. The form
// and pages change only after the reply has passed the checks.
void CSubscriberDataDlg::ReadSubscriber()
{
    SubscriberQuery key{};
    key.entityIndex = ChosenPort();
    key.firstRecord = 1;
    key.maxCount = 1;
    std::vector<SubscriberRecord> rows;
    comm::ReplyHeader header;
    const int rc = Query(kTableSubscribers, key, rows, header, IDS_FAIL_QUERY);
    if (MarkRead(rc) != 0)
        return;
    // An answer without the port's subscriber is no read: OK would write
    // the empty form over it.
    if (header.type != kEmsReply || header.tableCode != kTableSubscribers || rows.empty()) {
        (void)MarkRead(kNetDrvNoData);
        return;
    }
    // The last record wins.
    for (const SubscriberRecord& r : rows) {
        form_.id = FieldText(r.subscriberId);
        form_.name = FieldText(r.name);
        classPage.classChoice = ClassChoiceOf(r.subscriberClass);
        classPage.serviceChoice = ServiceChoiceOf(r.service);
        contactPage.contact = {FieldText(r.telephone), FieldText(r.mobile), FieldText(r.email), FieldText(r.address)};
    }
    (void)UpdateAllPageData(0);
}

void CSubscriberDataDlg::OnLocationChange()
{
    // Both selections are read as arguments before the call empties the NE combo, so the NE chosen
    // so far survives if the new location lists it too.
    FillSubscriberNes(*this, kCombos, ComboData(*this, IDC_SUB_LOCATION), ComboData(*this, IDC_SUB_NE), false);
    OnNeChange();
}

// Runs after any change of the NE selection, by the user or from code, since both the port levels
// and the OK button depend on it.
void CSubscriberDataDlg::OnNeChange()
{
    RefillFrom(IDC_SUB_SHELF);
    // Besides what the contract allows (not in show mode, the port's
    // subscriber read), OK needs an NE the store knows.
    EnableControl(ui::IDOK, NeKnown(ComboData(*this, IDC_SUB_NE)) && AllowsOk() ? 1 : 0);
}

void CSubscriberDataDlg::RefillFrom(int comboId)
{
    RefillSubscriberPortCombos(*this, kCombos, comboId, kSubscriberDataKind, false);
}

// A combo without a selection counts as 0 at its level.
EntityIndex CSubscriberDataDlg::ChosenPort() const
{
    return MakeEntityIndex(1, static_cast<std::uint8_t>(ComboData(*this, IDC_SUB_SHELF)),
                           static_cast<std::uint8_t>(ComboData(*this, IDC_SUB_SLOT)),
                           static_cast<std::uint8_t>(ComboData(*this, IDC_SUB_PORT)), 0);
}

// Nothing is sent until all checks pass; each refusal returns with the dialog still open and the
// input kept.
void CSubscriberDataDlg::OnOK()
{
    if (!UpdateAllPageData(1))
        return;
    for (const auto& [text, control] : {std::pair{&form_.id, IDC_SUB_ID}, std::pair{&form_.name, IDC_SUB_NAME}}) {
        if (!text->empty() && (*text)[0] == '*') {
            // Selects the star itself, so that typing replaces it.
            if (auto* edit = Item<ui::Edit>(control))
                edit->SetSel(0, 1);
            ShowErrorById(IDS_ERR_LEADING_STAR, control);
            return;
        }
    }
    const std::uint32_t neId = ComboData(*this, IDC_SUB_NE);
    if (!NeKnown(neId)) {
        ShowErrorById(IDS_ERR_UNKNOWN_NE, IDC_SUB_NE);
        return;
    }
    // Trimming comes before the blank check, so a name made of spaces counts as missing.
    form_.id = Trimmed(form_.id);
    form_.name = Trimmed(form_.name);
    if (form_.id.empty() || form_.name.empty()) {
        ShowErrorById(IDS_ERR_DATA_BLANK, form_.id.empty() ? IDC_SUB_ID : IDC_SUB_NAME);
        return;
    }
    const bool adding = GetAccessMode() == kAccessAdd;
    if (!adding && AskMessage(IDS_ASK_MODIFY_SUBSCRIBER, kQuestion) != ui::IDYES)
        return;

    // Starts zeroed, so what isn't set below, such as the record's number, goes out as 0; the list
    // dialog puts its own number back afterwards.
    SubscriberRecord r{};
    r.neId = neId;
    r.portIndex = ChosenPort();
    CopyCut(r.subscriberId, form_.id.c_str());
    CopyCut(r.name, form_.name.c_str());
    r.subscriberClass = ClassOfChoice(classPage.classChoice);
    r.service = ServiceOfChoice(classPage.serviceChoice);
    CopyCut(r.telephone, contactPage.contact.telephone.c_str());
    CopyCut(r.mobile, contactPage.contact.mobile.c_str());
    CopyCut(r.email, contactPage.contact.email.c_str());
    CopyCut(r.address, contactPage.contact.address.c_str());
    const CEntityRef port(r.portIndex);
    // Moves the dialog's context to the chosen NE and port, which in add mode can differ from
    // those it was opened with.
    SetNeEntity(static_cast<int>(neId), &port);

    std::vector<SubscriberRecord> replies;
    const int rc = adding ? Write(comm::RecordAction::Create, kTableSubscriberCreate, r, replies, IDS_FAIL_ADD)
                          : Write(comm::RecordAction::Modify, kTableSubscribers, r, replies, IDS_FAIL_UPDATE);
    if (rc != 0)
        return;
    // Reached only after a successful write; a failed one leaves the dialog open and saved_ as it
    // was.
    saved_ = r;
    SetChangeFlags(static_cast<std::uint16_t>(GetChangeFlags() | (adding ? kChangeAdd : kChangeModify)));
    EndDialog(ui::IDOK);
}

} // namespace ovram
