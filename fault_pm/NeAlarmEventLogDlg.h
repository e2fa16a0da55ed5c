#pragma once
// CNeAlarmEventLogDlg: the NE's own alarm and event log in direct control,
// read a page of record numbers at a time (or from the head of the log),
// each entry named from the entity models, filtered by severity, "Cleared"
// and alarm name, counted per severity, sorted, opened in the detailed
// dialog and exported. Times are the NE's, moved by the offset between the
// NE's clock and this computer's, read when the dialog opens.
//
// The caller sets the NE (SetNeEntity) before DoModal.

#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/ListPaging.h"
#include "kit/KListDialog.h"
#include "res/ids/Menus.h"

namespace ovram {

class CNeRecord;

// A range of the log's record numbers, as the two range edits hold it.
struct LogRange {
    std::int32_t first = 1;
    std::int32_t last = 100;
    bool operator==(const LogRange&) const = default;
};

namespace ne_log {
// The NE numbers its log entries 1..100000 and never sends more than a page
// of 5000 at a time.
inline constexpr std::int32_t kMaxSequence = 100000;
inline constexpr std::int32_t kMaxPage = 5000;

// The lower and upper bound in order, each within 1..100000, at most a page apart.
LogRange Normalize(LogRange r);
// Next page: the range moved up by its size, its end no further than 100000.
LogRange Next(LogRange r);
// Previous page: moved down by its size; below the first record it wraps to
// the last page of the numbers, or starts at 1.
LogRange Previous(LogRange r);
// The spin's step: the range moved by its size times delta, wrapping at either end.
LogRange Spin(LogRange r, int delta);

// Which paging controls a range leaves enabled: "<<" (the head of the log)
// whenever the range is in order; the log has no ">>".
using PagingState = PageControls;
PagingState Paging(const LogRange& r);

// The seconds to add to an NE time to read it in this computer's time:
// the NE's clock less its zone, less its up time, less this computer's
// bias (seconds west of UTC).
std::int32_t ClockOffset(const NeTimeRecord& clock, long biasWestSeconds);
} // namespace ne_log

class CNeAlarmEventLogDlg : public CKListDialog {
public:
    // The entries a load keeps, in the order received.
    static constexpr std::size_t kStoreSize = 5000;

    // One kept entry: the record, its state (0: no row at load; otherwise
    // 0x100 and its class bit, 0x104 for a cleared entry), its severity and
    // entity type.
    struct Entry {
        NeAlarmLogRecord record{};
        std::uint16_t state = 0;
        std::int32_t severity = 0;
        // The model's note, as the row's entity type shows it.
        std::string entityType;
    };
    // Counters in the order of their texts.
    enum Counter : int { kCritical = 0, kMajor, kMinor, kWarning, kInfo, kCleared, kCounterCount };

    struct Display {
        int critical = 1;
        int major = 1;
        int minor = 1;
        int warning = 1;
        int info = 1;
        int cleared = 1;
        int nameFilter = 0;
        std::string name;
        std::int32_t first = 1;
        std::int32_t last = 100;
    };

    explicit CNeAlarmEventLogDlg(ui::Window* parent = nullptr);

    Display& GetDisplay() { return display_; }
    LogRange Range() const { return {display_.first, display_.last}; }
    const std::vector<Entry>& Store() const { return store_; }
    std::size_t ReceivedCount() const { return received_; }
    std::int32_t GetClockOffset() const { return clockOffset_; }
    std::uint32_t CounterValue(Counter c) const { return counters_[c]; }

    // Reads count entries (0: the configured page) from sequence first, or
    // from the head of the log when first is 0. False when nothing was read.
    bool LoadLog(std::uint32_t first, std::uint32_t count);
    void OnRefresh();
    void OnNextPage();
    void OnPreviousPage();
    void OnHeadOfLog();
    void OnSpin(int delta);
    void ApplyLogFilters();
    void OnDetail();

protected:
    // The log has no acknowledgement.
    std::vector<int> GreyedCommands() override { return {ID_ACKNOWLEDGE}; }
    void OnRowOpen(int /*row*/) override { OnDetail(); }
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnOK() override;

private:
    // The entry's row (when it passes the name filter and a model names it);
    // its state word, 0 for no row. Sets the entry's severity.
    std::uint16_t AddLogRow(Entry& entry, std::size_t index, CNeRecord* ne);
    bool NormalizeRange();
    void UpdatePaging();
    void OnRangeEdited();
    // The fields into the controls, without the edits' change notifications.
    void ShowFields();
    void ResetCounters();
    void WriteCounters();
    void Resort();
    // Moves the range edits to r, updates the paging controls and loads r.
    void LoadRange(const LogRange& r);

    Display display_;
    std::vector<Entry> store_;
    std::size_t received_ = 0;
    std::int32_t clockOffset_ = 0;
    std::uint32_t counters_[kCounterCount] = {};
    int showing_ = 0;
};

} // namespace ovram
