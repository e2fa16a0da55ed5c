#pragma once
// How the port counter windows turn the NE's records into list cells: the
// range rules that make a record read as zeros when a counter lies beyond
// what its interval can hold, the cell-rate texts of the ADSL rows, and the
// trunk record of a port. The windows only place the cells.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/layouts/PmRecords.h"

namespace ovram {

enum class PmSide { Co, Rt };

// The cells of an ADSL 15-minute record (history and long-term lists):
// create time, side, LOSs, ESs, SESs, UASs, Tx and Rx cells with their
// average rate over the interval, CVs, FullInits, FailedInits. A CO record
// with any second counter or init count above 900 holds no data: no time
// and "---" in every counter; with rangeCheckRt, an RT record with a second
// counter above 900 likewise. RT
// rows show "---" for cells and inits, which the RT side does not count.
std::vector<std::string> AdslIntervalCells(const AdslIntervalPmRecord& record, PmSide side, bool rangeCheckRt);

// The cells of an SHDSL 15-minute record: create time, side, ESs, SESs,
// UASs, LOSs, CRC; a second counter above 900 or a CRC count above 44100
// shows the record as zeros.
std::vector<std::string> ShdslIntervalCells(const ShdslIntervalPmRecord& record, PmSide side);

// The SHDSL current counters of one side as shown: the elapsed seconds (CO
// only) and the five counters of the current 15 minutes, the current day
// and the previous day. A block beyond its range zeroes the record from
// that block on; elapsed seconds beyond the interval zero all of it.
struct ShdslCurrentView {
    std::uint32_t elapsed15 = 0;
    std::uint32_t elapsedDay = 0;
    std::array<std::array<std::uint32_t, 5>, 3> blocks{};
};
ShdslCurrentView ShdslCurrentValues(ShdslCurrentPmRecord record, PmSide side);

// The record of the port among those of a reply, wherever it lies; null
// when the reply holds none for it.
const TrunkPmRecord* FindTrunkRecord(const std::vector<TrunkPmRecord>& records, std::uint32_t portKey);

// The leading decimal number of a cell ("900 / 0.4" is 900, "" and "---" 0).
std::uint32_t LeadingNumber(const std::string& text);

} // namespace ovram
