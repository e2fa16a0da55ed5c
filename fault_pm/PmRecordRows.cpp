/*
 * Turns performance records into the texts of list rows and into plain counter values, and reads
 * numbers back out of such texts. Counters are first compared with what their interval can hold; a
 * reading beyond that is replaced by placeholders or zeros, depending on the record type. The
 * functions keep no state between calls, and the order of the cells they return has to match the
 * columns of the list that shows them.
 */
#include "fault_pm/PmRecordRows.h"

#include <cstdio>
#include <cstdlib>

#include "core/DateTime.h"
#include "platform/Resources.h"
#include "res/ids/Charts.h"

namespace ovram {

namespace {

// What one 15-minute interval can hold: 900 seconds, and at most 49 CRC
// anomalies a second (44100 in the interval, 4233600 in a day).
constexpr std::uint32_t k15MinSeconds = 900;
constexpr std::uint32_t kDaySeconds = 86400;
constexpr std::uint32_t k15MinCrc = 44100;
// 96 intervals of 44100 each.
constexpr std::uint32_t kDayCrc = 4233600;
// An ATM cell is 424 bits; the rate is the interval's average in kbit/s.
constexpr double kCellRateFactor = 424.0 / 900.0 / 1000.0;
constexpr const char* kNotCounted = "---";

std::string Number(std::uint32_t v) { return std::to_string(v); }

// 90000 cells give "90000 / 42.4". The count stands first, so LeadingNumber can read it back from
// the cell.
std::string CellsAndRate(std::uint32_t cells)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lu / %.1f", static_cast<unsigned long>(cells), cells * kCellRateFactor);
    return text;
}

std::string SideText(PmSide side) { return ui::LoadString(side == PmSide::Co ? IDS_SIDE_CO : IDS_SIDE_RT); }

// The limit itself is allowed: 900 seconds pass in a 15-minute interval, 901 do not.
bool Over(std::uint32_t limit, std::initializer_list<std::uint32_t> values)
{
    for (std::uint32_t v : values)
        if (v > limit)
            return true;
    return false;
}

// The four second counters share one limit; the CRC anomalies need their own, as many can fall
// into one second.
bool ShdslBlockOver(const ShdslCounters& c, std::uint32_t secondsLimit, std::uint32_t crcLimit)
{
    return Over(secondsLimit, {c.es, c.ses, c.uas, c.losws}) || c.crcAnomalies > crcLimit;
}

std::array<std::uint32_t, 5> Values(const ShdslCounters& c) { return {c.es, c.ses, c.uas, c.losws, c.crcAnomalies}; }

} // namespace

// A CO row is checked on six counters, an RT row on four and just when rangeCheckRt is set. The
// two init counters are left out for RT because its row never shows them.
std::vector<std::string> AdslIntervalCells(const AdslIntervalPmRecord& record, PmSide side, bool rangeCheckRt)
{
    const AdslIntervalPmRecord& r = record;
    const bool co = side == PmSide::Co;
    // Counts no 15-minute interval can hold are no measurement: the row says
    // there is no data rather than showing zeros, which would read as a
    // clean interval.
    if (co ? Over(k15MinSeconds, {r.loss, r.es, r.ses, r.uas, r.fullInits, r.failedInits})
           : rangeCheckRt && Over(k15MinSeconds, {r.loss, r.es, r.ses, r.uas})) {
        // The placeholder row has the same 11 cells as a normal one, with the time left empty and
        // the side kept: a CO record with es at 901 gives "", the CO text and nine "---".
        std::vector<std::string> none(11, kNotCounted);
        none[0].clear();
        none[1] = SideText(side);
        return none;
    }
    return {FormatDateTimeShort(static_cast<std::time_t>(r.time)),
            SideText(side),
            Number(r.loss),
            Number(r.es),
            Number(r.ses),
            Number(r.uas),
            co ? CellsAndRate(r.txCells) : kNotCounted,
            co ? CellsAndRate(r.rxCells) : kNotCounted,
            Number(r.cv),
            co ? Number(r.fullInits) : kNotCounted,
            co ? Number(r.failedInits) : kNotCounted};
}

std::vector<std::string> ShdslIntervalCells(const ShdslIntervalPmRecord& record, PmSide side)
{
    ShdslIntervalPmRecord r = record;
    if (ShdslBlockOver(r.counters, k15MinSeconds, k15MinCrc))
        r = ShdslIntervalPmRecord{};
    const ShdslCounters& c = r.counters;
    return {FormatDateTimeShort(static_cast<std::time_t>(r.time)),
            SideText(side),
            Number(c.es),
            Number(c.ses),
            Number(c.uas),
            Number(c.losws),
            Number(c.crcAnomalies)};
}

// The record is taken by value, so clearing it leaves the caller's copy alone. Elapsed seconds are
// filled in for the CO side; for RT they keep the view's defaults.
ShdslCurrentView ShdslCurrentValues(ShdslCurrentPmRecord r, PmSide side)
{
    ShdslCurrentView view;
    if (side == PmSide::Co) {
        // One elapsed time out of range drops the whole reading, both elapsed times and all three
        // blocks.
        if (r.q15Elapsed > k15MinSeconds || r.dayElapsed > kDaySeconds)
            r = ShdslCurrentPmRecord{};
        view.elapsed15 = r.q15Elapsed;
        view.elapsedDay = r.dayElapsed;
    }
    struct Block {
        ShdslCounters ShdslCurrentPmRecord::*counters;
        std::uint32_t secondsLimit;
        std::uint32_t crcLimit;
    };
    static constexpr Block kBlocks[] = {{&ShdslCurrentPmRecord::q15, k15MinSeconds, k15MinCrc},
                                        {&ShdslCurrentPmRecord::day, kDaySeconds, kDayCrc},
                                        {&ShdslCurrentPmRecord::prevDay, kDaySeconds, kDayCrc}};
    // The order matters, since clearing r affects this block and the ones after it. With day.es at
    // 90000 the 15-minute values already copied stay, as do the elapsed seconds, while the day and
    // the previous day become zeros.
    for (std::size_t i = 0; i < std::size(kBlocks); ++i) {
        // A block beyond its range makes the rest of the reading zeros.
        if (ShdslBlockOver(r.*kBlocks[i].counters, kBlocks[i].secondsLimit, kBlocks[i].crcLimit))
            r = ShdslCurrentPmRecord{};
        view.blocks[i] = Values(r.*kBlocks[i].counters);
    }
    return view;
}

// The result points into the caller's vector and is valid only while that vector is unchanged. The
// first match wins, and null means the port has no record.
const TrunkPmRecord* FindTrunkRecord(const std::vector<TrunkPmRecord>& records, std::uint32_t portKey)
{
    for (const TrunkPmRecord& r : records)
        if (r.portIndex == portKey)
            return &r;
    return nullptr;
}

// Reading stops at the first character that is no digit, so "120 / 0.1" gives 120; an empty text
// or "---" gives 0.
std::uint32_t LeadingNumber(const std::string& text)
{
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

} // namespace ovram
