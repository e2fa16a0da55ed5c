/*
 * Ties one radio group to the NE record's reserved120 word and folds a stored mode onto the three
 * values its buttons stand for.
 */
#include "ne/NeAutoSyncPage.h"

#include "res/ids/NeDialogs.h"

namespace ovram {

namespace {

// The group's buttons, in order: disable, server-to-NE, NE-to-server.
constexpr std::int64_t kButtonModes[] = {kAutoSyncOff, kAutoSyncServerToNe, kAutoSyncNeToServer};

} // namespace

CNeAutoSyncPage::CNeAutoSyncPage(NeWireRecord& record) : CKDialog(IDD_NE_AUTOSYNC_PAGE)
{
    // A button's place in kButtonModes decides the value, so the second button stands for 2 and
    // the third for 1.
    static const Field<NeWireRecord> kFields[] = {
        {IDC_NE_SYNC_DISABLE, &NeWireRecord::reserved120, field::Radio{kButtonModes}},
    };
    BindFields(record, kFields);
}

std::uint32_t OfferedAutoSyncMode(int mode)
{
    if (mode == static_cast<int>(kAutoSyncOff) || mode == static_cast<int>(kAutoSyncNeToServer))
        return static_cast<std::uint32_t>(mode);
    return kAutoSyncServerToNe;
}

} // namespace ovram
