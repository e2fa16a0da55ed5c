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

#include "xdsl/PortProfileChoice.h"

namespace ovram {

struct ShdslPortValues {
    std::string lineProfile;        // empty: none
    std::string pmThresholdProfile;
    std::uint32_t adminState = 1;   // 1 enabled, 2 disabled
};

class CShdslPortDlg : public CLinePortDlg {
public:
    explicit CShdslPortDlg(ui::Window* parent = nullptr);

    void SetValues(const ShdslPortValues& values) { values_ = values; }
    const ShdslPortValues& GetValues() const { return values_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void ShowProfile(const ProfileList& list, const std::string& name) override;

    ShdslPortValues values_;
    ProfileList lists_[2];
};

} // namespace ovram
