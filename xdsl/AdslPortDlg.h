#pragma once
// CAdslPortDlg: the state and the three profiles (line, PM threshold,
// traffic policing) of one ADSL line port, written as one port record. It
// shows, read-only, whether service type control is on for the port's line
// card. The opener gives the port's current values and reads them back
// after OK:
//
//   CAdslPortDlg dlg;
//   dlg.SetNeEntity(neId, &portRef);       // a port (four levels)
//   dlg.SetAccessMode(kAccessModify);      // kAccessShow: nothing is written
//   dlg.SetValues(values);
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetValues() ...   // as written
//
// A profile list the user left alone writes the name the port
// already had, even when the list did not offer it: an OK that changes only
// the state never takes a profile off the port. A policing profile that
// re-marks DSCP is refused on a port with enabled PPPoE channels.

#include <cstdint>
#include <string>

#include "core/wire/TableCodes.h"
#include "kit/KDialog.h"

namespace ovram {

struct AdslPortValues {
    std::string lineProfile;        // empty: none
    std::string pmThresholdProfile;
    std::string policingProfile;
    std::uint32_t adminState = 1;   // 1 enabled, 2 disabled
};

// What the line card's service type control was read as.
enum class ServiceTypeControl { NotRead, Unknown, Enabled, Disabled };

class CAdslPortDlg : public CKDialog {
public:
    explicit CAdslPortDlg(ui::Window* parent = nullptr);

    void SetValues(const AdslPortValues& values) { values_ = values; }
    const AdslPortValues& GetValues() const { return values_; }
    ServiceTypeControl GetServiceTypeControl() const { return stc_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // One of the three profile lists: its combo, Show button and the value
    // it edits, and the entry selected when the lists were filled.
    struct ProfileList {
        int combo;
        int show;
        std::string AdslPortValues::*name;
        int opened = -1;
        bool chosen = false; // the person picked an entry since the list was filled
    };

    bool FillProfileLists();
    // " <none>" and the names of the table's records the port may take
    // (offered, or all when null); false when the query failed.
    template <class Record, class Key>
    bool FillNames(ProfileList& list, TableCode table, const Key& key, bool (*offered)(const Record&));
    void ReadServiceTypeControl();
    void SelectOpenerName(ProfileList& list);
    void OnSelChange(const ProfileList& list);
    void OnShow(const ProfileList& list);
    std::string NameToWrite(const ProfileList& list) const;
    // The DSCP rule: 1 passed, 0 refused or failed; pppoe tells whether the
    // port carries enabled PPPoE channels.
    bool PolicingAllowed(const std::string& policing, bool& pppoe);

    AdslPortValues values_;
    ProfileList lists_[3];
    ServiceTypeControl stc_ = ServiceTypeControl::NotRead;
};

} // namespace ovram
