#pragma once
// CAlarmEventDlg: the alarms active now, or the alarm and event history,
// that match a set of criteria, asked of the server page by page and listed
// with names, entity and times resolved on the client. The page is narrowed
// further by severity, acknowledged or not and alarm name without asking the
// server again; a row opens its detail or the acknowledgement. The network-
// wide count of one severity's active alarms also becomes the data store's
// count of that severity, which the alarm summary shows.
//
// The caller sets the location, NE and entity (SetNeEntity; the entity's
// subtree with Criteria().subtree) and the criteria, then runs DoModal.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/wire/layouts/AlarmRecords.h"
#include "core/LocalTimeTexts.h"
#include "fault_pm/AlarmPresentation.h"
#include "kit/KListDialog.h"

namespace ovram {

struct AlarmEventCriteria {
    int active = 0;                 // 1 active alarms, 0 the history
    int onlyAcknowledged = 0;
    std::uint32_t modelType = 0;    // 0 any model
    std::uint32_t alarmMask = 0;    // bit i = alarm i of that model; 0 any
    int subtree = 0;                // 1 the entity and everything below it
    int severity = 0;               // 0 any, 1..5
    std::uint32_t fromTime = 0;     // occurrence window; 0 open
    std::uint32_t toTime = 0;
};

class CAlarmEventDlg : public CKListDialog {
public:
    // Row class word of a stored record: 0 no row; else 0x100, the severity
    // bit and the acknowledgement bit; a record no model names is kUnnamed.
    // (the bits of the display mask, alarm_mask).
    static constexpr std::uint16_t kClassNotAcknowledged = alarm_mask::kNotAcknowledged;
    static constexpr std::uint16_t kClassAcknowledged = alarm_mask::kAcknowledged;
    static constexpr std::uint16_t kUnnamed = 0xFFFF;

    using Display = AlarmDisplay;
    // Counters of the rows listed, critical .. info.
    static constexpr int kSeverityCount = 5;

    explicit CAlarmEventDlg(ui::Window* parent = nullptr);

    AlarmEventCriteria& Criteria() { return criteria_; }
    Display& GetDisplay() { return display_; }
    const AlarmEventQuery& GetQuery() const { return query_; }
    std::span<const AlarmEventRecord> Stored() const { return store_; }
    std::span<const std::uint16_t> ClassWords() const { return classWords_; }
    const std::uint32_t (&Counters() const)[kSeverityCount] { return counters_; }
    // Records of the last page that name an NE or entity this client does not
    // hold, so that no row can show them.
    std::uint32_t Unplaced() const { return unplaced_; }

    // Loads the page (the list base moves it).
    void Query();
    int Refresh(bool silent) override;
    // Lists the stored page again through the display boxes and name filter.
    void ApplyFilter();
    void OnDetail();
    void OnAcknowledge();

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnOK() override;

private:
    // The row of store entry j through the name filter; its class word.
    std::uint16_t AddRecordRow(const AlarmEventRecord& r, std::size_t j);
    void BuildQueryRecord();
    // Whether an NE of a sub-location counts as one of the location's.
    void ReadIncludeSub();
    // The boxes back to what the query can hold.
    void ResetDisplayBoxes();
    void WriteCounters();
    void ClearRows();
    // Says beside the counts how many records of the page have no row.
    void ShowUnplaced();
    bool IsNetworkSeverityCount() const;
    void OnRowOpen(int /*row*/) override { OnDetail(); }

    AlarmEventCriteria criteria_;
    Display display_;
    AlarmEventQuery query_{};
    std::vector<AlarmEventRecord> store_;
    std::vector<std::uint16_t> classWords_;
    std::uint32_t counters_[kSeverityCount] = {};
    std::uint32_t unplaced_ = 0;
    CLocalTimeTexts times_;
    // What one listing looks up once and reuses for its rows (the data store
    // is held while it lists, so none of it changes meanwhile).
    struct Listing {
        struct Alarms {
            std::vector<const CEntityAlarmDef*> defs;
            std::string names;
        };
        std::string neName;
        CNeRecord* ne = nullptr;
        bool neKnown = false;
        std::map<std::pair<const CEntityModel*, std::uint32_t>, Alarms> alarms;
        std::unordered_map<std::uint64_t, std::string> entityNames;
        std::array<std::string, kSeverityCount> severityTexts;
        // A row's four date texts, which the formatter's one buffer cannot hold at once.
        std::array<std::string, 4> times;
    };
    Listing listing_;
    bool includeSub_ = true;
};

} // namespace ovram
