#include "ne/NeAutoSyncPage.h"

#include "res/ids/NeDialogs.h"

namespace ovram {

namespace {

// The NE record's auto-sync values.
constexpr std::uint32_t kModeOff = 0;
constexpr std::uint32_t kModeNeToServer = 1;
constexpr std::uint32_t kModeServerToNe = 2;

} // namespace

CNeAutoSyncPage::CNeAutoSyncPage() : CKDialog(IDD_NE_AUTOSYNC_PAGE) {}

void CNeAutoSyncPage::DoDataExchange(ui::DataExchange& dx)
{
    CKDialog::DoDataExchange(dx);
    dx.Radio(IDC_NE_SYNC_DISABLE, choice);
}

int AutoSyncChoiceOfMode(std::uint32_t mode)
{
    if (mode == kModeOff)
        return CNeAutoSyncPage::kDisable;
    return mode == kModeNeToServer ? CNeAutoSyncPage::kNeToServer : CNeAutoSyncPage::kServerToNe;
}

std::uint32_t AutoSyncModeOfChoice(int choice)
{
    if (choice == CNeAutoSyncPage::kDisable)
        return kModeOff;
    return choice == CNeAutoSyncPage::kNeToServer ? kModeNeToServer : kModeServerToNe;
}

} // namespace ovram
