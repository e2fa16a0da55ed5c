#include "xdsl/ShdslPortDlg.h"

#include <cctype>
#include <vector>

#include "app/DialogOpeners.h"
#include "app/ManagerApp.h"
#include "app/MessageOps.h"
#include "app/PduTraceSuspend.h"
#include "app/StoreLock.h"
#include "core/EntityAddress.h"
#include "core/ValueHelpers.h"
#include "core/wire/records/ProfileRecords.h"
#include "core/wire/records/XdslPortRecords.h"
#include "res/ids/ShdslPort.h"
#include "res/ids/Strings.h"
#include "xdsl/RecordNames.h"

namespace ovram {

namespace {

constexpr int kNoneEntry = 0;
constexpr int kPortLevels = 4;

// The key of the PM threshold profiles (an empty name: all of them).
struct ProfileNameKey {
    char name[33];
};
static_assert(sizeof(ProfileNameKey) == 33);

bool SameTextIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

CShdslPortDlg::CShdslPortDlg(ui::Window* parent)
    : CKDialog(IDD_SHDSL_PORT, parent),
      lists_{{IDC_SHDSLPORT_LINE, IDC_SHDSLPORT_LINE_SHOW, &ShdslPortValues::lineProfile},
             {IDC_SHDSLPORT_PM, IDC_SHDSLPORT_PM_SHOW, &ShdslPortValues::pmThresholdProfile}}
{
    // The port dialog only ever modifies: a user with 'q' alone cannot open it.
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::AdslPorts), .needs = Needs::Ne, .writes = kTableShdslPorts});
    for (const ProfileList& list : lists_) {
        OnCommandCode(list.combo, ui::CBN_SELCHANGE, [this, &list] { OnSelChange(list); });
        OnCommandId(list.show, [this, &list] { OnShow(list); });
    }
}

bool CShdslPortDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    if (GetEntity().Address().count != kPortLevels) {
        ShowErrorMessage(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    SetTitle(title::kNe | title::kLocation);
    {
        CManagerApp& app = App();
        const CStoreLock hold(&app);
        CNeRecord* ne = hold.Held() ? app.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const char* name = ne != nullptr ? app.FormatEntityName(ne, GetEntity().Address(), 0, 0) : nullptr;
        SetDlgItemText(IDC_SHDSLPORT_NAME, name != nullptr ? name : "");
    }
    stateIndex_ = values_.adminState == 1 ? 0 : 1;
    (void)UpdateData(false);
    return true;
}

void CShdslPortDlg::DoDataExchange(ui::DataExchange& dx)
{
    CKDialog::DoDataExchange(dx);
    dx.Radio(IDC_SHDSLPORT_ENABLE, stateIndex_);
}

void CShdslPortDlg::OnFirstShowHook()
{
    const CPduTraceSuspend trace;
    // A failed query ends the filling: the lists after it stay empty and
    // OK writes for them the names the port had.
    const ShdslLineProfileRecord anyLine{};
    const ProfileNameKey anyName{};
    if (FillNames<ShdslLineProfileRecord>(lists_[0], kTableShdslLineProfiles, anyLine))
        (void)FillNames<ShdslPmThresholdProfileRecord>(lists_[1], kTableShdslPmThresholdProfiles, anyName);
}

template <class Record, class Key>
bool CShdslPortDlg::FillNames(ProfileList& list, TableCode table, const Key& key)
{
    auto* combo = Item<ui::ComboBox>(list.combo);
    combo->ResetContent();
    combo->AddString(ui::LoadString(IDS_NONE));
    (void)combo->SetCurSel(kNoneEntry);
    std::vector<Record> rows;
    if (QueryTable(table, key, rows, static_cast<std::uint32_t>(GetNeId())) != 0)
        return false;
    // Every profile of the NE is offered, whatever it holds.
    for (const Record& r : rows)
        combo->AddString(FieldText(r.name));
    const std::string& name = values_.*list.name;
    list.opened = kNoneEntry;
    for (int i = kNoneEntry + 1; !name.empty() && i < combo->GetCount(); ++i)
        if (SameTextIgnoringCase(combo->GetLBText(i), name)) {
            list.opened = i;
            break;
        }
    (void)combo->SetCurSel(list.opened);
    OnSelChange(list);
    return true;
}

void CShdslPortDlg::OnSelChange(const ProfileList& list)
{
    const bool shown = list.combo == IDC_SHDSLPORT_LINE ? static_cast<bool>(Opener<opens::ShdslLineProfileShow>())
                                                        : static_cast<bool>(Opener<opens::ShdslPmThresholdProfileShow>());
    EnableControl(list.show, shown && Item<ui::ComboBox>(list.combo)->GetCurSel() > kNoneEntry ? 1 : 0);
}

void CShdslPortDlg::OnShow(const ProfileList& list)
{
    const auto* combo = Item<ui::ComboBox>(list.combo);
    const int at = combo->GetCurSel();
    if (at <= kNoneEntry)
        return;
    const std::string name = combo->GetLBText(at);
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    if (list.combo == IDC_SHDSLPORT_LINE) {
        if (const auto& open = Opener<opens::ShdslLineProfileShow>())
            open(neId, name);
    } else if (const auto& open = Opener<opens::ShdslPmThresholdProfileShow>()) {
        open(neId, name);
    }
}

std::string CShdslPortDlg::NameToWrite(const ProfileList& list) const
{
    const auto* combo = Item<ui::ComboBox>(list.combo);
    const int at = combo->GetCurSel();
    // Left as it opened, or never filled: the port keeps what it had, even
    // a name the NE did not list (shown as " <none>").
    if (at < 0 || list.opened < 0 || at == list.opened)
        return values_.*list.name;
    return at == kNoneEntry ? std::string() : combo->GetLBText(at);
}

void CShdslPortDlg::OnOK()
{
    if (!RequireNe() || !UpdateData(true))
        return;
    ShdslPortValues chosen;
    chosen.lineProfile = NameToWrite(lists_[0]);
    chosen.pmThresholdProfile = NameToWrite(lists_[1]);
    chosen.adminState = stateIndex_ == 0 ? 1 : 2;

    ShdslPortRecord r{};
    r.portIndex = GetEntity().Index();
    CopyCut(r.lineProfile, chosen.lineProfile.c_str());
    CopyCut(r.pmThresholdProfile, chosen.pmThresholdProfile.c_str());
    r.adminState = chosen.adminState;
    if (Write(comm::RecordAction::Modify, r, IDS_FAIL_UPDATE) != 0)
        return;
    values_ = chosen;
    EndDialog(ui::IDOK);
}

} // namespace ovram
