#pragma once
// CShdslPortDlg: the state and the two profiles (line, PM threshold) of one
// SHDSL line port, written as one port record. Opened by the SHDSL port
// list's Modify, which gives the port's current values and reads them back
// after OK:
//
//   CShdslPortDlg dlg;                     // modify mode from construction
//   dlg.SetNeEntity(neId, &portRef);       // a port (four levels)
//   dlg.SetValues(values);
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetValues() ...   // as written
//
// A profile list the user left alone writes the name the port
// already had, even when the NE no longer lists it: an OK that changes only
// the state never takes a profile off the port. " <none>" chosen writes an
// empty name, which takes the profile off.

#include <cstdint>
#include <string>

#include "kit/KDialog.h"

namespace ovram {

struct ShdslPortValues {
    std::string lineProfile;        // empty: none
    std::string pmThresholdProfile;
    std::uint32_t adminState = 1;   // 1 enabled, 2 disabled
};

class CShdslPortDlg : public CKDialog {
public:
    explicit CShdslPortDlg(ui::Window* parent = nullptr);

    void SetValues(const ShdslPortValues& values) { values_ = values; }
    const ShdslPortValues& GetValues() const { return values_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // One profile list: its combo, its Show button, the value it edits and
    // the entry selected when it was filled (-1: never filled).
    struct ProfileList {
        int combo;
        int show;
        std::string ShdslPortValues::*name;
        int opened = -1;
        bool chosen = false; // the person picked an entry since the list was filled
    };

    // " <none>" and the names of the table's records; false when the query failed.
    template <class Record, class Key>
    bool FillNames(ProfileList& list, TableCode table, const Key& key);
    void OnSelChange(const ProfileList& list);
    void OnShow(const ProfileList& list);
    std::string NameToWrite(const ProfileList& list) const;

    ShdslPortValues values_;
    ProfileList lists_[2];
};

} // namespace ovram
