/*
 * Edits one location through a wire record: the constructor ties the text fields to record_,
 * OnInitDialog fills it and the two combos from the data store, and OnOK reads the controls back
 * and sends one create or modify request. The superior and the map are not bound fields; their ids
 * are kept as combo item data and fetched by SelectedData. Store pointers are used only while a
 * CStoreLock is held, which is why the record takes its own copies of the texts.
 */
#include "app/LocationDlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/TextFields.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// How many characters each text of the location keeps.
constexpr int kNameChars = 20;
constexpr int kCommentChars = 60;
constexpr int kContactChars = 20;
constexpr int kEmailChars = 60;

// Cuts blanks and tabs at both ends; a text of nothing else becomes empty. For "  ab " the first
// kept character is at 2 and the last at 3, so two characters are taken.
std::string Trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The contact person of a location into the record.
void CopyContact(LocationWireRecord& r, const CLocationRecord& l)
{
    PutFieldText(r.contactName, FieldText(l.contactName));
    PutFieldText(r.telephone, FieldText(l.telephone));
    PutFieldText(r.mobile, FieldText(l.mobile));
    PutFieldText(r.email, FieldText(l.email));
}

} // namespace

CLocationDlg::CLocationDlg(ui::Window* parent) : CKDialog(IDD_LOCATION, parent)
{
    static const Field<LocationWireRecord> kFields[] = {
        {IDC_LOCATION_NAME, &LocationWireRecord::name, field::Text{kNameChars, field::kRequired}},
        {IDC_LOCATION_COMMENT, &LocationWireRecord::description, field::Text{kCommentChars}},
        {IDC_CONTACT_NAME, &LocationWireRecord::contactName, field::Text{kContactChars}},
        {IDC_CONTACT_TELEPHONE, &LocationWireRecord::telephone, field::Text{kContactChars}},
        {IDC_CONTACT_MOBILE, &LocationWireRecord::mobile, field::Text{kContactChars}},
        {IDC_CONTACT_EMAIL, &LocationWireRecord::email, field::Text{kEmailChars}},
    };
    BindFields(record_, kFields);
    // A location changed is the one the client keeps of the server's, read
    // from that store as the dialog opens; one added is typed whole.
    SetContract({.open = ByMode(PrivilegeFunction::Locations),
                 .needs = Needs::LocationUnlessAdding,
                 .showModeWritesNothing = true,
                 .writes = kTableLocations,
                 .writesFrom = WritesFrom::Read});
}

// Has to be called before the dialog opens, since OnInitDialog reads both ids. For a location the
// store holds, the superior given here is replaced by the stored parent.
void CLocationDlg::SetLocation(std::uint32_t locationId, std::uint32_t superiorId)
{
    SetLocationId(static_cast<int>(locationId));
    superiorId_ = superiorId;
}

bool CLocationDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    const bool adding = GetAccessMode() == kAccessAdd;

    CDataStore& store = BaseHost().Store();
    {
        CStoreLock lock(store);
        // Adding ignores any id set earlier, so no existing location is looked up and the record
        // starts with id 0.
        const std::uint32_t own = adding ? 0 : static_cast<std::uint32_t>(GetLocationId());
        const CLocationRecord* location = own != 0 ? store.FindLocation(own) : nullptr;
        if (location != nullptr)
            superiorId_ = location->parentId;

        // Where the superior list begins depends on the case. An add starts at the user's scope
        // location, or at the first root when there is no scope. A root location starts at the
        // first root as well, after an entry for the company. Otherwise it starts at the current
        // superior. A start that is not found stays null and adds nothing.
        const CLocationRecord* start = nullptr;
        if (adding) {
            const std::uint32_t home = store.UserScope();
            start = home != 0 ? store.FindLocation(home) : store.FirstRootLocation();
        } else if (superiorId_ == 0) {
            auto* combo = Item<ui::ComboBox>(IDC_SUPERIOR_LOCATION);
            const int i = combo->AddString(BaseHost().Settings().company);
            // Item data 0 stands for no superior: if this entry stays selected, OnOK sends
            // parentId 0 and the location remains a root.
            combo->SetItemData(i, 0);
            combo->SetCurSel(i);
            start = store.FirstRootLocation();
        } else {
            start = store.FindLocation(superiorId_);
        }
        FillSuperiorCombo(start);

        record_ = LocationWireRecord{};
        record_.locationId = own;
        const CLocationRecord* superior = superiorId_ != 0 ? store.FindLocation(superiorId_) : nullptr;
        std::uint32_t mapId = 0;
        if (location != nullptr) {
            SetTitle(title::kLocation);
            PutFieldText(record_.name, FieldText(location->name));
            PutFieldText(record_.description, FieldText(location->description));
            CopyContact(record_, *location);
            mapId = location->mapId;
        } else {
            SetTitle(title::kNew);
            // A new location begins with the contact person and map of its superior as defaults
            // the operator can overwrite.
            if (superior != nullptr) {
                CopyContact(record_, *superior);
                mapId = superior->mapId;
            }
        }
        FillMapCombo(store, mapId);
        // A location the store no longer holds leaves nothing to change.
        (void)MarkRead(adding || location != nullptr ? 0 : 1);
    }
    // The lock is already released here; filling the controls needs only the copies in record_.
    UpdateData(false);
    return true;
}

void CLocationDlg::FillSuperiorCombo(const CLocationRecord* start)
{
    for (const CLocationRecord* l = start; l != nullptr; l = l->GetNextSibling())
        AddSuperiors(l);
}

// Walks depth first, so a location is added before its children. One that is not listed itself
// still has its children visited, because they may be in scope.
void CLocationDlg::AddSuperiors(const CLocationRecord* location)
{
    // The dialog's own location and its subtree can never be its superior.
    if (GetAccessMode() != kAccessAdd && location->id == static_cast<std::uint32_t>(GetLocationId()))
        return;
    // The current superior is listed even outside the user's scope; without it the combo could not
    // show or keep the present parent.
    if (location->id == superiorId_ || location->inScope != 0) {
        auto* combo = Item<ui::ComboBox>(IDC_SUPERIOR_LOCATION);
        const int i = combo->AddString(location->name);
        combo->SetItemData(i, location->id);
        if (location->id == superiorId_)
            combo->SetCurSel(i);
    }
    for (const CLocationRecord* c = location->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        AddSuperiors(c);
}

void CLocationDlg::FillMapCombo(CDataStore& store, std::uint32_t mapId)
{
    auto* combo = Item<ui::ComboBox>(IDC_LOCATION_MAP);
    const auto add = [combo](const CMapRecord& map) {
        const int i = combo->AddString(map.name);
        combo->SetItemData(i, map.id);
    };
    // The root map is added separately, ahead of the maps the store counts. If mapId matches no
    // entry, the first entry is selected.
    add(store.RootMap());
    for (std::size_t i = 0; i < store.MapCount(); ++i)
        if (const CMapRecord* map = store.MapAt(i))
            add(*map);
    const int at = combo->FindItemData(mapId);
    combo->SetCurSel(at >= 0 ? at : 0);
}

// Gives 0 when nothing is selected, the same value the company entry carries.
std::uint32_t CLocationDlg::SelectedData(int comboId) const
{
    const auto* combo = Item<ui::ComboBox>(comboId);
    const int i = combo->GetCurSel();
    return i >= 0 ? combo->GetItemData(i) : 0;
}

void CLocationDlg::OnOK()
{
    // False means the field contents were not accepted; the dialog stays open and nothing is sent.
    if (!UpdateData(true))
        return;
    const bool adding = GetAccessMode() == kAccessAdd;
    // Trimmed before the duplicate check, so that " North" is compared, and later sent, as
    // "North".
    const std::string name = Trim(FieldText(record_.name));
    PutFieldText(record_.name, name);
    if (adding) {
        CDataStore& store = BaseHost().Store();
        bool exists = false;
        {
            // The lock covers just the lookup and is gone before the error is shown, so the store
            // is not held while the operator reads it.
            CStoreLock lock(store);
            exists = store.LocationNameExists(name.c_str()) != 0;
        }
        if (exists) {
            ShowErrorById(IDS_ERR_DATA_EXISTS, IDC_LOCATION_NAME);
            return;
        }
    }
    PutFieldText(record_.description, Trim(FieldText(record_.description)));
    // An add sends id 0, as the new location has none yet; its id arrives in the reply.
    record_.locationId = adding ? 0 : static_cast<std::uint32_t>(GetLocationId());
    const std::uint32_t superior = SelectedData(IDC_SUPERIOR_LOCATION);
    record_.parentId = superior;
    record_.mapId = SelectedData(IDC_LOCATION_MAP);

    std::vector<LocationWireRecord> replies;
    const int rc = adding ? Write(comm::RecordAction::Create, kTableLocationCreate, record_, replies, IDS_FAIL_ADD)
                          : Write(comm::RecordAction::Modify, kTableLocations, record_, replies, IDS_FAIL_UPDATE);
    if (rc != 0)
        return; // the driver has shown its failure; the operator may try again
    // A successful answer without records leaves the id as it was.
    if (!replies.empty())
        SetLocationId(static_cast<int>(replies.front().locationId));
    superiorId_ = superior;
    EndDialog(ui::IDOK);
}

} // namespace ovram
