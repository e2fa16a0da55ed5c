/*
 * Walks the NE's current alarm table one row per PollOnce call and tells the agent thread how long
 * to sleep afterwards. lastEntity_ holds the place in the table between calls; it goes back to 0
 * when the walk runs off the end, which is also when the NE's severity is settled and the
 * application's counts are set again. The severity tally feeds those counts, while the pack
 * counter and the answering flag are kept apart from the walk.
 */
#include "snmp/SnmpAlarmPoll.h"

#include <algorithm>
#include <cstring>

#include "core/EntityAlarmRecord.h"
#include "core/Settings.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/CommandRecords.h"

namespace ovram::snmp::drv {

PollSettings ReadPollSettings(const char* iniFile)
{
    const std::string file = iniFile != nullptr ? iniFile : "";
    auto read = [&](Setting setting) { return static_cast<uint32_t>(ReadSetting(setting, file)); };
    PollSettings s;
    s.eachWaitMs = read(Setting::PollEachWait);
    s.packCount = read(Setting::PollPackCount);
    s.packWaitMs = read(Setting::PollPackWait);
    s.roundWaitMs = read(Setting::PollRoundWait);
    return s;
}

SeverityTally TallyOf(const std::vector<int32_t>& severities)
{
    // Slot 0 takes both 0 and 99. The severities 0, 2, 7, 99 and -1 give two in slot 0, one in
    // slot 2 and two in slot 5.
    SeverityTally tally{};
    for (int32_t severity : severities) {
        if (severity == 99)
            ++tally[0];
        else
            ++tally[severity >= 0 && severity <= 5 ? static_cast<size_t>(severity) : 5];
    }
    return tally;
}

std::array<uint32_t, 5> AlarmCountsOf(const SeverityTally& tally)
{
    // Severity 0 (no alarm) is not counted.
    return {tally[1], tally[2], tally[3], tally[4], tally[5]};
}

void SetAlarmCounts(ISnmpDrvHost& host, const SeverityTally& tally)
{
    const std::array<uint32_t, 5> counts = AlarmCountsOf(tally);
    // The host numbers severities from 1, the array from 0.
    for (int k = 0; k < 5; ++k)
        host.SetActiveAlarmCount(k + 1, counts[static_cast<size_t>(k)]);
}

void SummarizeNeAlarms(ISnmpDrvHost& host, uint32_t address, uint16_t port)
{
    NeView ne;
    if (!host.FindNe(address, port, &ne))
        return;
    SetAlarmCounts(host, host.NeSeverityTally(ne.neId));
}

uint32_t CAlarmPoller::PollOnce(const Transaction& alarmPoll, const Transaction& boardWalk)
{
    EntityIndexRecord record{lastEntity_};
    Msg request{};
    (void)BuildEmsMsg(&request, kEmsGetNext, kTableCurrentAlarms, sizeof record, &record, 0);
    Msg* reply = nullptr;
    const int rc = alarmPoll(&request, &reply);
    NeView ne;
    // An unknown NE does not stop the walk: the position still moves on and only the severity
    // updates are left out.
    const bool haveNe = host_.FindNe(address_, port_, &ne);
    if (rc == 0) {
        // A record too short to reach the severity field is passed over without moving
        // lastEntity_, so the next poll asks from the same entity again.
        if (reply && reply->recordCount > 0 && reply->recordSize >= OVRAM_AT(EntityAlarmRecord, severity).End()) {
            EntityAlarmRecord row{};
            std::memcpy(&row, Records(reply), std::min<size_t>(sizeof row, reply->recordSize));
            lastEntity_ = row.entityIndex;
            // A row without alarm bits holds no alarm, whatever its severity
            // column says: it raises nothing.
            if (haveNe && row.alarmBits != 0)
                host_.RaiseNeSeverity(ne.neId, row.severity);
        }
        return settings_.eachWaitMs;
    }
    if (rc == kNetDrvParseFailed) {
        // The GetNext ran past the alarm table: the round is complete.
        lastEntity_ = 0;
        if (haveNe) {
            host_.UpdateNeSeverityFromChildren(ne.neId);
            SummarizeNeAlarms(host_, address_, port_);
        }
        // The board walk needs no key: one zero byte.
        const uint8_t noKey = 0;
        Msg boards{};
        (void)BuildEmsMsg(&boards, kEmsQuery, kTableBoards, sizeof noKey, &noKey, 0);
        Msg* boardReply = nullptr;
        (void)boardWalk(&boards, &boardReply);
        return settings_.roundWaitMs;
    }
    // Any other error keeps lastEntity_, so the round resumes where it stood.
    return settings_.eachWaitMs;
}

void CAlarmPoller::NoteAnswering(bool answering)
{
    // Only a change reaches the host. The flag starts as true, so a first answer reports nothing
    // and a first silence does.
    if (answering == answering_)
        return;
    answering_ = answering;
    NeView ne;
    if (!host_.FindNe(address_, port_, &ne))
        return;
    if (answering)
        host_.SetNeInService(ne.neId);
    else
        host_.SetNeOutOfService(ne.neId);
}

uint32_t CAlarmPoller::EndOfPoll()
{
    // With a packCount of 3 the calls return 0, 0 and then packWaitMs; a packCount of 0 or 1
    // pauses after each poll.
    if (++counter_ < settings_.packCount)
        return 0;
    counter_ = 0;
    return settings_.packWaitMs;
}

} // namespace ovram::snmp::drv
