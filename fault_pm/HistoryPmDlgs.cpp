#include "fault_pm/HistoryPmDlgs.h"

#include <vector>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/PmRecords.h"
#include "fault_pm/PmRecordRows.h"
#include "kit/PduTraceSuspend.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The value columns of the ADSL charts: the second counters, the cells
// and CVs on the right axis, the init counts.
const std::vector<int> kAdslChartColumns = {2, 3, 4, 5, -6, -7, -8, 9, 10};
const std::vector<int> kShdslChartColumns = {2, 3, 4, 5, -6};

// The request of table 811: the port and the side (1 CO, 2 RT).
struct ShdslHistoryQuery {
    std::uint32_t portIndex;
    std::uint32_t side;
    std::uint8_t reserved[4];
};
static_assert(sizeof(ShdslHistoryQuery) == 12);
// The request of tables 616 and 617: the port and a zero.
struct AdslHistoryQuery {
    std::uint32_t portIndex;
    std::uint32_t reserved;
};
static_assert(sizeof(AdslHistoryQuery) == 8);

constexpr std::uint32_t kShdslSideCo = 1;
constexpr std::uint32_t kShdslSideRt = 2;

} // namespace

CAdslHistoryPmDlg::CAdslHistoryPmDlg(ui::Window* parent)
    : CPmIntervalListDlg(IDD_ADSL_HISTORY_PM, "xDslPmH", IDS_COL_ADSL_HISTORY_PM,
                         {Setting::ChartPmHistory, "Seconds / Times", "Cells / Bits", kAdslChartColumns}, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::HistoryPm), .needs = Needs::Ne, .portClass = kProvClassAdslPort});
    SetGraphFollowsSelection(true);
}

int CAdslHistoryPmDlg::Refresh(bool /*silent*/)
{
    // A read under the current PM's right too, which the base asks only
    // before a write.
    if (!RequireRight(PrivilegeFunction::CurrentPm, access::kQuery))
        return 0;
    ClearRows();
    const CPduTraceSuspend trace;
    const AdslHistoryQuery key{GetEntity().Index(), 0};
    for (const PmSide side : {PmSide::Co, PmSide::Rt}) {
        std::vector<AdslIntervalPmRecord> rows;
        const int rc = QueryTable(side == PmSide::Co ? kTableHistoryPmAtucPhys : kTableHistoryPmAturPhys, key, rows,
                                  static_cast<std::uint32_t>(GetNeId()));
        if (rc != 0)
            return rc;
        for (const AdslIntervalPmRecord& r : rows)
            AppendRow(AdslIntervalCells(r, side, true));
    }
    EndLoad();
    return 0;
}

CShdslHistoryPmDlg::CShdslHistoryPmDlg(ui::Window* parent)
    : CPmIntervalListDlg(IDD_SHDSL_HISTORY_PM, "ShdslPmH", IDS_COL_SHDSL_HISTORY_PM,
                         {Setting::ChartPmHistory, "Seconds", "Frames", kShdslChartColumns}, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::HistoryPm), .needs = Needs::Ne, .portClass = kProvClassShdslPort});
    SetGraphFollowsSelection(true);
}

int CShdslHistoryPmDlg::Refresh(bool /*silent*/)
{
    // A read under the current PM's right too, which the base asks only
    // before a write.
    if (!RequireRight(PrivilegeFunction::CurrentPm, access::kQuery))
        return 0;
    ClearRows();
    const CPduTraceSuspend trace;
    for (const PmSide side : {PmSide::Co, PmSide::Rt}) {
        const ShdslHistoryQuery key{GetEntity().Index(), side == PmSide::Co ? kShdslSideCo : kShdslSideRt, {}};
        std::vector<ShdslIntervalPmRecord> rows;
        const int rc = QueryTable(kTableShdslHistoryPm, key, rows, static_cast<std::uint32_t>(GetNeId()));
        if (rc != 0)
            return rc;
        for (const ShdslIntervalPmRecord& r : rows)
            AppendRow(ShdslIntervalCells(r, side));
    }
    EndLoad();
    return 0;
}

CXdslLongTermPmDlg::CXdslLongTermPmDlg(ui::Window* parent)
    : CPmIntervalListDlg(IDD_LONG_TERM_PM, "xDslPmS", IDS_COL_LONG_TERM_PM,
                         {Setting::ChartPmLongTerm, "Seconds / Times", "Cells / Bits", kAdslChartColumns}, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::LongTermPm), .needs = Needs::Ne, .portClass = kProvClassAdslPort});
}

int CXdslLongTermPmDlg::Refresh(bool /*silent*/)
{
    ClearRows();
    const CPduTraceSuspend trace;
    const LongTermPmQuery key{GetEntity().Index(), start_, stop_};
    for (const PmSide side : {PmSide::Co, PmSide::Rt}) {
        std::vector<AdslIntervalPmRecord> rows;
        const int rc = QueryTable(side == PmSide::Co ? kTableLongTermPmAtucPhys : kTableLongTermPmAturPhys, key,
                                  rows, static_cast<std::uint32_t>(GetNeId()));
        if (rc != 0)
            return rc;
        // The collected RT records are shown as they came.
        for (const AdslIntervalPmRecord& r : rows)
            AppendRow(AdslIntervalCells(r, side, false));
    }
    EndLoad();
    return 0;
}

} // namespace ovram
