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
#include "xdsl/PortProfileChoice.h"

namespace ovram {

struct AdslPortValues {
    std::string lineProfile;        // empty: none
    std::string pmThresholdProfile;
    std::string policingProfile;
    std::uint32_t adminState = 1;   // 1 enabled, 2 disabled
};

// What the line card's service type control was read as.
enum class ServiceTypeControl { NotRead, Unknown, Enabled, Disabled };

class CAdslPortDlg : public CLinePortDlg {
public:
    explicit CAdslPortDlg(ui::Window* parent = nullptr);

    void SetValues(const AdslPortValues& values) { values_ = values; }
    const AdslPortValues& GetValues() const { return values_; }
    ServiceTypeControl GetServiceTypeControl() const { return stc_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    bool FillProfileLists();
    void ReadServiceTypeControl();
    void ShowProfile(const ProfileList& list, const std::string& name) override;
    // The DSCP rule: 1 passed, 0 refused or failed; pppoe tells whether the
    // port carries enabled PPPoE channels.
    bool PolicingAllowed(const std::string& policing, bool& pppoe);

    AdslPortValues values_;
    ProfileList lists_[3];
    ServiceTypeControl stc_ = ServiceTypeControl::NotRead;
};

} // namespace ovram
