#include "xdsl/ShdslPortDlg.h"

#include <vector>

#include "core/TextFields.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "res/ids/ShdslPort.h"
#include "res/ids/Strings.h"
#include "xdsl/PortProfileChoice.h"
#include "xdsl/RecordNames.h"
#include "xdsl/ShdslLineProfileDlgs.h"
#include "xdsl/ShdslPmThresholdProfileDlgs.h"

namespace ovram {

namespace {

constexpr int kNoneEntry = 0;
// The port's state as the radio buttons list it: enabled, disabled.
constexpr std::int64_t kAdminStates[] = {1, 2};

// The key of the PM threshold profiles (an empty name: all of them).
struct ProfileNameKey {
    char name[33];
};
static_assert(sizeof(ProfileNameKey) == 33);

} // namespace

CShdslPortDlg::CShdslPortDlg(ui::Window* parent)
    : CKDialog(IDD_SHDSL_PORT, parent),
      lists_{{IDC_SHDSLPORT_LINE, IDC_SHDSLPORT_LINE_SHOW, &ShdslPortValues::lineProfile},
             {IDC_SHDSLPORT_PM, IDC_SHDSLPORT_PM_SHOW, &ShdslPortValues::pmThresholdProfile}}
{
    // The port dialog only ever modifies: a user with 'q' alone cannot open it.
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::AdslPorts),
                 .needs = Needs::Ne,
                 .writes = kTableShdslPorts,
                 .writesFrom = WritesFrom::OpenerRow});
    static const Field<ShdslPortValues> kFields[] = {
        {IDC_SHDSLPORT_ENABLE, &ShdslPortValues::adminState, field::Radio{kAdminStates}},
    };
    BindFields(values_, kFields);
    for (ProfileList& list : lists_) {
        // Only the person's choice notifies: the program's selections are quiet.
        OnCommandCode(list.combo, ui::CBN_SELCHANGE, [this, &list] {
            list.chosen = true;
            OnSelChange(list);
        });
        OnCommandId(list.show, [this, &list] { OnShow(list); });
    }
}

bool CShdslPortDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    if (!StartOnPort(*this, IDC_SHDSLPORT_NAME))
        return false;
    SetTitle(title::kNe | title::kLocation);
    (void)UpdateData(false);
    return true;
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
    // Selected from the start: a list whose query fails is left as it opened.
    list.opened = kNoneEntry;
    (void)combo->SetCurSel(kNoneEntry);
    std::vector<Record> rows;
    if (QueryTable(table, key, rows, static_cast<std::uint32_t>(GetNeId())) != 0)
        return false;
    // Every profile of the NE is offered, whatever it holds.
    for (const Record& r : rows)
        combo->AddString(FieldText(r.name));
    list.opened = SelectProfileName(*combo, values_.*list.name);
    list.chosen = false;
    OnSelChange(list);
    return true;
}

void CShdslPortDlg::OnSelChange(const ProfileList& list)
{
    EnableControl(list.show, Item<ui::ComboBox>(list.combo)->GetCurSel() > kNoneEntry ? 1 : 0);
}

void CShdslPortDlg::OnShow(const ProfileList& list)
{
    const auto* combo = Item<ui::ComboBox>(list.combo);
    const int at = combo->GetCurSel();
    if (at <= kNoneEntry)
        return;
    const std::string name = combo->GetLBText(at);
    if (list.combo == IDC_SHDSLPORT_LINE)
        ShowProfileByName<CShdslLineProfileDlg, ShdslLineProfileRecord>(this, GetNeId(), name);
    else
        ShowProfileByName<CShdslPmThresholdProfileDlg, ShdslPmThresholdProfileRecord>(this, GetNeId(), name);
}

std::string CShdslPortDlg::NameToWrite(const ProfileList& list) const
{
    return ProfileNameToWrite(*Item<ui::ComboBox>(list.combo), list.chosen, values_.*list.name);
}

void CShdslPortDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    ShdslPortValues chosen;
    chosen.lineProfile = NameToWrite(lists_[0]);
    chosen.pmThresholdProfile = NameToWrite(lists_[1]);
    // The radio group wrote the state into values_ (UpdateData).
    chosen.adminState = values_.adminState;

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
