#pragma once
// CCommandDlg: "Command", a free command line sent to an NE as it is typed
// (blanks trimmed). Administrators only; Send is offered only for an NE in
// service whose equipment is the model it was planned as.

#include <cstdint>

#include "core/wire/layouts/CommandRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CCommandDlg : public CKDialog {
public:
    static constexpr int kMaxCommandChars = 1023;

    explicit CCommandDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;

private:
    void OnLocationChanged();
    void OnNeChanged();
    void OnSend();
};

} // namespace ovram
