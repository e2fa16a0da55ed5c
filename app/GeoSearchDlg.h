#pragma once
// CGeoSearchDlg: the map view's search for an NE by name.

#include <cstddef>
#include <string>

#include "kit/KDialog.h"

namespace ovram {

// What the NE search looks for and how.
struct GeoSearchOptions {
    std::string text;      // at most 20 characters
    int fullName = 0;      // the whole name must match
    int matchCase = 0;
    int fromBeginning = 1; // from the first NE rather than after the selected one
};

// The search dialog: the caller fills the options, shows it and reads them
// back after OK.
class CGeoSearchDlg : public CKDialog {
public:
    CGeoSearchDlg();
    GeoSearchOptions options;

    static constexpr std::size_t kMaxText = 20;

protected:
    bool OnInitDialog() override;
};

} // namespace ovram
