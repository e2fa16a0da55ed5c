#pragma once
// CTrapSumView: the alarm summary under the location tree (view code 6):
// how many critical, major and minor alarms are active in the network and
// how many NEs are off line and on line. The alarm counts are the data
// store's (the server's summary notifications in server mode, the NE's
// alarm summary in direct control); the NE counts come from the NE list.
// Detail on a row opens the alarms or NEs behind its number.

#include <array>
#include <cstdint>
#include <functional>

#include "kit/KFormView.h"

namespace ovram {

class CTrapSumView : public CKFormView {
public:
    // Rows of the summary, in order.
    enum Row : int { kCritical = 0, kMajor, kMinor, kNeOffline, kNeOnline, kRowCount };

    // What lies behind a row that the dialogs of other folders show (the NE
    // list of the off-line and on-line rows) opens through
    // opens::AlarmSummaryDetail; until registered, Detail of such a row does
    // nothing.

    CTrapSumView();

    void Refresh() override;
    void OnDetail();
    void OnExport();

    // The numbers the rows show now.
    std::array<std::uint32_t, kRowCount> Counts() const;

protected:
    void OnFirstShowHook() override;
    void OnSize(int width, int height) override;

private:
    void FitColumns();
    void OnContextMenu();

    bool stopWhileModal_ = false;
};

} // namespace ovram
