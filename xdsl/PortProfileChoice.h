#pragma once
// What the dialogs of one line port (ADSL, SHDSL) share: they open only on
// a port, show its name, and choose its profiles from lists that start
// with " <none>". A list the person left alone writes the name the port
// had, even one the list did not offer, so a change of state alone never
// takes a profile off the port.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/TextFields.h"
#include "kit/KDialog.h"
#include "kit/ServedInMode.h"
#include "platform/Resources.h"
#include "res/ids/Strings.h"

namespace ovram {

// A port's state as its radio buttons list it: enabled, disabled.
inline constexpr std::int64_t kPortAdminStates[] = {1, 2};

// The dialog's entity must be a port: else "Internal error" and the dialog
// ends (false). The port's name goes into the static nameId.
[[nodiscard]] bool StartOnPort(CKDialog& dialog, int nameId);

// Selects the entry spelled as the name without regard to case, else
// " <none>" (index 0); the index selected.
int SelectProfileName(ui::ComboBox& combo, const std::string& name);

// The name a list writes: the port's own while the person has chosen nothing
// in it (or it has no selection), else the entry chosen, empty for " <none>".
// Whether the list opened on " <none>" (a name it does not offer) does not
// matter: a " <none>" the person chose takes the profile off.
[[nodiscard]] std::string ProfileNameToWrite(const ui::ComboBox& combo, bool chosen, const std::string& portName);

// The base of a line port's dialog: it opens on a port (StartOnPort), titled
// with the NE and the location, and keeps the profile lists, each with a
// Show button that is grey on " <none>".
class CLinePortDlg : public CKDialog {
protected:
    // One profile list: its combo, its Show button and the port's own name
    // for it (in the dialog's values).
    struct ProfileList {
        int combo;
        int show;
        const std::string* portName;
        bool chosen = false; // the person picked an entry since the list was filled
    };

    CLinePortDlg(int templateId, int nameId, ui::Window* parent);

    // In the constructor: the port's state radio group (enabled, disabled) on
    // values.adminState, and each list's selection and Show button; the
    // values and the lists live as long as the dialog.
    template <class Values>
    void BindPort(Values& values, int stateRadioId, std::span<ProfileList> lists)
    {
        const Field<Values> state[] = {{stateRadioId, &Values::adminState, field::Radio{kPortAdminStates}}};
        BindFields(values, state);
        BindProfileLists(lists);
    }
    bool OnInitDialog() override;

    // " <none>" and the names of the table's records the port may take
    // (offered, or all when null), the port's own name selected; false when
    // the query failed, the list left on " <none>" with nothing selected.
    // A table the mode does not serve is not asked for: the list holds the
    // port's own name alone and, with its Show, stays greyed saying why,
    // and the port keeps that profile.
    template <class Record, class Key>
    bool FillNames(ProfileList& list, TableCode table, const Key& key, bool (*offered)(const Record&) = nullptr)
    {
        auto* combo = Item<ui::ComboBox>(list.combo);
        combo->ResetContent();
        combo->AddString(ui::LoadString(IDS_NONE));
        if (HoldUnserved(*this, list.combo, table, kEmsQuery) != 0) {
            (void)HoldUnserved(*this, list.show, table, kEmsQuery);
            if (!list.portName->empty())
                combo->AddString(*list.portName);
            SelectPortName(list);
            return true;
        }
        std::vector<Record> rows;
        if (QueryTable(table, key, rows, static_cast<std::uint32_t>(GetNeId())) != 0)
            return false;
        for (const Record& r : rows)
            if (offered == nullptr || offered(r))
                combo->AddString(FieldText(r.name));
        SelectPortName(list);
        return true;
    }
    std::string NameToWrite(const ProfileList& list) const;
    // Writes the port's record with the chosen state, line and PM threshold
    // profiles (and what the dialog put in it before); when the NE took it,
    // the chosen values are the dialog's and it ends with OK.
    template <class Record, class Values>
    void WritePortAndClose(Record& r, Values& values, const Values& chosen)
    {
        r.portIndex = GetEntity().Index();
        CopyCut(r.lineProfile, chosen.lineProfile.c_str());
        CopyCut(r.pmThresholdProfile, chosen.pmThresholdProfile.c_str());
        r.adminState = chosen.adminState;
        if (Write(comm::RecordAction::Modify, r, IDS_FAIL_UPDATE) != 0)
            return;
        values = chosen;
        EndDialog(ui::IDOK);
    }
    // Opens the named profile of the list in show mode.
    virtual void ShowProfile(const ProfileList& list, const std::string& name) = 0;

private:
    void BindProfileLists(std::span<ProfileList> lists);
    void SelectPortName(ProfileList& list);
    void OnSelChange(const ProfileList& list);
    void OnShow(const ProfileList& list);

    int nameId_;
};

} // namespace ovram
