#pragma once
// CConnectionPage: the client options' page of the server driver's ports
// and time-outs. The two ports can be changed only where the configuration
// allows it ([SYSTEM] CHANGEPORT); otherwise they are shown only.

#include "kit/KDialog.h"

namespace ovram {

class CConnectionPage : public CKDialog {
public:
    struct Values {
        int serverPort = 19460;
        int trapPort = 19461;
        int waitSeconds = 35;
        int helloSeconds = 10;
    };

    CConnectionPage();

    // Takes the page's data into the settings and writes the LINK group;
    // false (nothing stored) when a value is refused.
    bool Save();
    const Values& GetValues() const { return values_; }

protected:
    bool OnInitDialog() override;

private:
    Values values_;
};

} // namespace ovram
