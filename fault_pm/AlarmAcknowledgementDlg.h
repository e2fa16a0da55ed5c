#pragma once
// CAlarmAcknowledgementDlg: shows who acknowledged the alarms of one entity,
// when, and with what comment (as the server keeps them), and sends a new
// acknowledgement in the name of the logged-in user. The caller sets the NE
// and entity, and the modify access mode when the user may acknowledge;
// after IDOK it reads the new user and the time sent.

#include <cstdint>
#include <string>

#include "kit/KDialog.h"

namespace ovram {

class CAlarmAcknowledgementDlg : public CKDialog {
public:
    struct Texts {
        std::string currentUser;
        std::string currentTime;
        std::string newUser;
        std::string newTime;
        std::string comment;
    };

    explicit CAlarmAcknowledgementDlg(ui::Window* parent = nullptr);

    const Texts& GetTexts() const { return texts_; }
    const std::string& GetNewUser() const { return texts_.newUser; }
    // The acknowledgement time sent (0 until one has been sent).
    std::uint32_t GetResultTime() const { return resultTime_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    Texts texts_;
    std::uint32_t resultTime_ = 0;
};

} // namespace ovram
