#pragma once
// "Firmware File Information": what a local firmware image is before it is
// uploaded: its version from the header, and the NE model and firmware kind
// whose configured type tag the header carries.

#include <string>

#include "kit/KDialog.h"

namespace ovram {

class CFirmwareFileInformationDlg : public CKDialog {
public:
    explicit CFirmwareFileInformationDlg(ui::Window* parent = nullptr);

    // Before DoModal: the image's path (at most 255 characters are kept).
    void SetFilePath(const std::string& path);

protected:
    void OnFirstShowHook() override;

private:
    std::string path_;
};

} // namespace ovram
