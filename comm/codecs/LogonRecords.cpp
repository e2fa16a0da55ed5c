// Text records of the log-on, user-account and server-administration tables.
#include "comm/codecs/LogonRecords.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "comm/EmsLayout.h"
#include "comm/EmsPdu.h"
#include "comm/codecs/RecordCodecSupport.h"
#include "core/Privilege.h"
#include "core/wire/layouts/AlarmRecords.h"

namespace ovram::comm {

namespace {

using R = EmsEncodeResult;

// Views the client's bytes as a T without copying or checking their size. The request row that
// names the encoder must therefore give sizeof(T) as the client bytes read, as the privilege and
// schedule rows do.
template <typename T>
const T& In(const EmsEncodeArgs& a)
{
    return *reinterpret_cast<const T*>(a.client);
}
// The counterpart for decoding: writes go straight into the client's record, so the reply row's
// client size must be sizeof(T).
template <typename T>
T& Out(uint8_t* client)
{
    return *reinterpret_cast<T*>(client);
}
// Turns the writer's collected state into the result. Encoders write all their fields first and
// check once here, which is also how a w.Fail() deep in a helper reaches the caller.
R Done(const TextWriter& w) { return w.Ok() ? R::Ok : R::Fail; }

// ---- table 3, server options -------------------------------------------
using Options = ServerOptionsRecord;
// These slots fill bytes 0 to 185. The trap managers continue at 186, so a change of width here
// moves the start of the table built below.
constexpr EmsSlot kOptionsSlots[] = {
    OVRAM_SLOT(Options, snmpTimeout, 0, 3, Uint),
    OVRAM_SLOT(Options, snmpRetries, 3, 2, Uint),
    OVRAM_SLOT(Options, historyAlarmDays, 5, 3, Uint),
    OVRAM_SLOT(Options, pmDays, 8, 3, Uint),
    OVRAM_SLOT(Options, oneDayPmDays, 11, 3, Uint),
    OVRAM_SLOT(Options, operationLogDays, 14, 4, Uint),
    OVRAM_SLOT(Options, alarmPollMinutes, 18, 6, Uint),
    OVRAM_SLOT(Options, smtpServer, 24, 61, Text),
    OVRAM_SLOT(Options, mailSender, 85, 61, Text),
    OVRAM_SLOT(Options, profileAutoSync, 146, 2, Flag),
    OVRAM_SLOT(Options, timeSyncPeriod, 148, 7, Uint),
    OVRAM_SLOT(Options, agentPort, 155, 6, Uint),
    OVRAM_SLOT(Options, trapSending, 161, 2, Flag),
    OVRAM_SLOT(Options, community, 163, 21, Text),
    OVRAM_SLOT(Options, allowUnknown, 184, 2, Flag),
};
// The five trap managers follow, 22 bytes each: an unset manager leaves
// both of its slots empty.
constexpr std::size_t kManagers = std::size(Options{}.trapPorts);
// Builds the manager slots at compile time, an address and a port per manager in turn. Manager 0
// has its address at 186 and its port at 202; manager 4 has them at 274 and 290, which ends the
// record at 296.
constexpr auto kManagerSlots = [] {
    std::array<EmsSlot, 2 * kManagers> out{};
    for (std::size_t k = 0; k < kManagers; ++k) {
        const FieldAt ip = OVRAM_AT_ITEM(Options, managers, k);
        const auto off = uint16_t(186 + 22 * k);
        // The address is its own condition: an unset one is not written.
        out[2 * k] = WhenSet(EmsSlot{ip, off, 16, EmsSlotKind::Ip}, ip);
        // The port depends on the address and not on its own value, so a port left over in the
        // record is not sent for a manager without an address.
        out[2 * k + 1] = WhenSet(EmsSlot{OVRAM_AT_ITEM(Options, trapPorts, k), uint16_t(off + 16), 6}, ip);
    }
    return out;
}();
constexpr auto kAllOptionsSlots = JoinSlots(std::span(kOptionsSlots), std::span(kManagerSlots));
// 296 is 186 bytes of options plus five managers of 22 bytes.
constexpr EmsLayout kOptions = Layout(kAllOptionsSlots, sizeof(Options), 296);

// ---- table 4, server clock ---------------------------------------------
using Clock = ServerClockRecord;
constexpr EmsSlot kClockSlots[] = {OVRAM_SLOT(Clock, time, 0, 20, Time)};
constexpr EmsLayout kClock = Layout(kClockSlots, sizeof(Clock), 20);

// ---- table 7, server monitoring ----------------------------------------
using Monitor = ServerMonitorRecord;
constexpr EmsSlot kMonitorSlots[] = {
    OVRAM_SLOT(Monitor, freeSwapKb, 0, 12, Uint, Reply),
    OVRAM_SLOT(Monitor, freeMemKb, 12, 12, Uint, Reply),
    OVRAM_SLOT(Monitor, cpuPercent, 24, 12, Uint, Reply),
};
// The slots span 36 bytes, while the reply row asks for 25, which ends just after the first
// character of cpuPercent. The last field may thus arrive shorter than its slot.
constexpr EmsLayout kMonitor = Layout(kMonitorSlots, sizeof(Monitor), 36);

// ---- tables 8 and 9, user messages -------------------------------------
// The sender is always the logged-in user, whatever the record says.
using Mail = MailRecord;
// Offset 1011 has two entries, one for each direction: a reply fills the sender from the wire, a
// request writes the session's user there. The sender's address is only read, never sent.
constexpr EmsSlot kMailSlots[] = {
    OVRAM_SLOT(Mail, addressee, 0, 11, Text),
    OVRAM_SLOT(Mail, text, 11, 1000, Text),
    OVRAM_SLOT(Mail, sender, 1011, 11, Text, Reply),
    OVRAM_SLOT(Mail, senderIp, 1022, 16, Ip, Reply),
    OVRAM_ARG_SLOT(1011, 11, SessionUser),
};
constexpr EmsLayout kMail = Layout(kMailSlots, sizeof(Mail), 1038);

// ---- tables 10 to 14, user accounts ------------------------------------
// A delete sends the name alone, the table's first slot.
using User = UserDataRecord;
// The name comes first although the scope id precedes it on the wire, because the delete key is
// cut from the front of this table. The log-on writes by hand at some of these offsets, so a
// change here has to be made there too.
constexpr EmsSlot kAccountSlots[] = {
    OVRAM_SLOT(User, name, 6, 11, Text),
    OVRAM_SLOT(User, scopeId, 0, 6, Uint),
    OVRAM_SLOT(User, digest, 17, 11, Text),
    OVRAM_SLOT(User, role, 28, 3, Text),
    OVRAM_SLOT(User, fullName, 31, 21, Text),
    OVRAM_SLOT(User, telephone, 52, 21, Text),
    OVRAM_SLOT(User, division, 73, 21, Text),
    OVRAM_SLOT(User, address, 94, 61, Text),
    OVRAM_SLOT(User, comment, 155, 61, Text),
};
// 216 is where these slots end, 155 + 61, and what the replies ask for. Requests go out in units
// of kAccountUnitSize instead, since the log-on also needs a slot beyond 216.
constexpr EmsLayout kAccount = Layout(kAccountSlots, sizeof(User), 216);
// Used for the request only. The echo of a delete is decoded with the whole account layout.
constexpr EmsLayout kAccountKey = FirstSlots(kAccount, 1);

// An online user is an account followed by the log-in's time and address.
static_assert(offsetof(OnlineUserRecord, user) == 0);
using Online = OnlineUserRecord;
// The tail starts at 282 and not at 216, where the account's slots end. Offset 282 is also where
// the log-on's port slot ends, and the bytes between are not decoded here.
constexpr EmsSlot kOnlineTailSlots[] = {
    OVRAM_SLOT(Online, loginTime, 282, 20, Time, Reply),
    OVRAM_SLOT(Online, loginIp, 302, 16, Ip, Reply),
};
// Account slots address fields relative to UserDataRecord. They can be reused unchanged only
// because user sits at offset 0 of the online record, which the assertion above guards.
constexpr auto kOnlineUserSlots = JoinSlots(std::span(kAccountSlots), std::span(kOnlineTailSlots));
constexpr EmsLayout kOnlineUser = Layout(kOnlineUserSlots, sizeof(Online), 318);

// The log-on carries the session's user, digest and version and the bound
// notification port, none of them from a client record.
R EncodeLogon(const EmsEncodeArgs& a, TextWriter& w)
{
    // A log-on without a session fails before anything is written, as there would be no user to
    // name.
    const EmsSession* s = a.ctx.session;
    if (s == nullptr)
        return R::Fail;
    // Offsets 6 and 17 are the name and digest slots of the account layout.
    w.Text(6, 11, s->userName.c_str());
    w.Text(17, 11, s->digest.c_str());
    // snprintf cuts the text to 31 characters and a terminator, so the buffer cannot overflow
    // whatever the four numbers are.
    char version[32];
    std::snprintf(version, sizeof version, "%u.%u.%u.%u", s->version[0], s->version[1], s->version[2],
                  s->version[3]);
    // The version travels in the account's comment slot, offset 155 and 61 wide.
    w.Text(155, 61, version);
    // A missing callback counts as port 0, and so ends in the same failure as a callback that
    // returns 0.
    const uint16_t port = a.ctx.waitUdpPort != nullptr ? a.ctx.waitUdpPort(a.ctx.waitArg) : 0;
    // Without a bound notification port the server could not reach this
    // client: the log-on fails instead of succeeding without notifications.
    if (port == 0)
        return R::Fail;
    // This slot lies beyond the account's 216 bytes, at 276 to 281, which is why the log-on row
    // uses kAccountUnitSize.
    w.Uint(276, 6, port);
    return Done(w);
}
// ---- table 15, privilege strings ---------------------------------------
// The data store keeps 127 letters per class, padded with '-', while the wire
// slot holds 63. Letters beyond the slot are dropped when none of them grants
// a right: the receiver pads with '-' again, so nothing changes. A right there
// cannot travel, and the request is refused rather than silently taking it
// away.
void WritePrivilegeString(TextWriter& w, std::size_t off, const char (&letters)[128])
{
    // The slot is one byte wider than the letters it holds, 64 against 63. That gives the offsets
    // 0, 64 and 128 of the three classes.
    constexpr std::size_t kSlotLetters = kEmsRoleLetters;
    constexpr std::size_t kSlotWidth = kSlotLetters + 1;
    // Bounded by the array, so letters without a terminator are not read past their 128 bytes.
    const std::size_t length = strnlen(letters, sizeof letters);
    // Starts at the first letter that does not fit, index 63. A string of 63 letters or fewer
    // skips the loop and is written at once.
    for (std::size_t i = kSlotLetters; i < length; ++i) {
        // A letter ranked above 0 grants a right. One at index 70, for example, fails the whole
        // request, even if the other letters past the slot are all '-'.
        if (PrivilegeLetterRank(letters[i]) > 0) {
            w.Fail();
            return;
        }
    }
    w.Field(off, kSlotWidth, letters, kSlotLetters);
}

R EncodePrivileges(const EmsEncodeArgs& a, TextWriter& w)
{
    // The three classes are written one after the other, and a failure in one does not stop the
    // next. Done then refuses the request as a whole, so no class is changed on its own.
    const auto& p = In<PrivilegeTableRecord>(a);
    WritePrivilegeString(w, 0, p.admin);
    WritePrivilegeString(w, 64, p.manager);
    WritePrivilegeString(w, 128, p.user);
    return Done(w);
}
using Privileges = PrivilegeTableRecord;
// Marked for replies only, because requests go through EncodePrivileges. The offsets must stay
// equal to the ones written there.
constexpr EmsSlot kPrivilegeSlots[] = {
    OVRAM_TEXT_SLOT(Privileges, admin, 0, 64, Reply, 63),
    OVRAM_TEXT_SLOT(Privileges, manager, 64, 64, Reply, 63),
    OVRAM_TEXT_SLOT(Privileges, user, 128, 64, Reply, 63),
};
constexpr EmsLayout kPrivileges = Layout(kPrivilegeSlots, sizeof(Privileges), 192);

// ---- tables 16 and 17, operation log -----------------------------------
// The query names the NE only when the request has one and asks from record
// 1 when none is given.
using LogQuery = OperationLogQuery;
// Unlike a plain query, this one carries a record with the filter. The NE slot is filled from the
// request and not from the record, and the first record and count page through the log.
constexpr EmsSlot kLogQuerySlots[] = {
    OVRAM_TEXT_SLOT(LogQuery, userName, 0, 11, Request, 10),
    OVRAM_SLOT(LogQuery, startTime, 11, 20, Time, Request),
    OVRAM_SLOT(LogQuery, endTime, 31, 20, Time, Request),
    OVRAM_ARG_SLOT(51, 6, RequestNeIfAny),
    OVRAM_SLOT(LogQuery, firstRecord, 57, 8, FromOne, Request),
    OVRAM_SLOT(LogQuery, recordCount, 65, 8, Uint, Request),
};
constexpr EmsLayout kLogQuery = Layout(kLogQuerySlots, sizeof(LogQuery), 73);
using OperationLog = UserOperationLogRecord;
constexpr EmsSlot kOperationLogSlots[] = {
    OVRAM_SLOT(OperationLog, sequence, 0, 12, Uint, Reply),
    OVRAM_TEXT_SLOT(OperationLog, userName, 12, 11, Reply, 10),
    OVRAM_SLOT(OperationLog, text, 23, 121, Text, Reply),
    OVRAM_SLOT(OperationLog, ip, 144, 16, Ip, Reply),
    OVRAM_SLOT(OperationLog, time, 160, 20, Time, Reply),
    OVRAM_SLOT(OperationLog, neId, 180, 6, Uint, Reply),
};
// Decodes both the answer to a query and a single entry that arrives under the create FID. The
// reply rows send these to different tables but share this layout.
constexpr EmsLayout kOperationLog = Layout(kOperationLogSlots, sizeof(OperationLog), 186);

// ---- tables 35 to 37, alarm notification triggers ----------------------
// A modify sends the whole table, a create all but the id (the first slot),
// a delete the first three; a delete's echo gives those three back. The
// list query asks from record 1 when none is given.
using TriggerKey = AlarmTriggerListKey;
// The slots start at 16; this layout writes nothing into the bytes before them. With firstRecord 0
// the query asks from record 1.
constexpr EmsSlot kTriggerListSlots[] = {
    OVRAM_SLOT(TriggerKey, firstRecord, 16, 8, FromOne, Request),
    OVRAM_SLOT(TriggerKey, maxCount, 24, 8, Uint, Request),
};
constexpr EmsLayout kTriggerList = Layout(kTriggerListSlots, sizeof(TriggerKey), 32);
using Trigger = AlarmNotificationTriggerRecord;
// The id is listed first though the NE id precedes it on the wire. That order lets a create drop
// the id by skipping one slot and lets a delete take the id, NE and entity type as the first
// three.
constexpr EmsSlot kTriggerSlots[] = {
    OVRAM_SLOT(Trigger, triggerId, 6, 8, Uint),
    OVRAM_SLOT(Trigger, neId, 0, 6, Uint),
    OVRAM_SLOT(Trigger, entityType, 14, 8, Uint),
    OVRAM_SLOT(Trigger, alarmMask, 22, 12, Hex),
    OVRAM_SLOT(Trigger, threshold, 34, 8, Uint),
    OVRAM_TEXT_SLOT(Trigger, email, 42, 61, Both, 60),
};
constexpr EmsLayout kTrigger = Layout(kTriggerSlots, sizeof(Trigger), 103);
// Skipping the slot does not shift the others: the NE id stays at 0 and the entity type at 14, and
// the id's bytes 6 to 13 are left unwritten. The reply to a create is decoded with the full
// layout, which is how the client learns the new id.
constexpr EmsLayout kTriggerCreate = Layout(std::span(kTriggerSlots).subspan(1), sizeof(Trigger), 103);
// The three slots cover bytes 0 to 21, which gives the 22 in the reply row for the delete's echo.
constexpr EmsLayout kTriggerKey = FirstSlots(kTrigger, 3);

// ---- table 40, backup schedules ----------------------------------------
// Schedules stay by hand: three in a row, with '*' for any hour or weekday.
R EncodeSchedules(const EmsEncodeArgs& a, TextWriter& w)
{
    // Each schedule takes 11 bytes: enabled in 2, then minute, hour and weekday in 3 each. The
    // three start at 0, 11 and 22 and fill the 33 bytes of the unit.
    const auto& s = In<ServerBackupScheduleRecord>(a);
    for (int k = 0; k < 3; ++k) {
        const BackupSchedule& b = s.schedule[k];
        const std::size_t base = std::size_t(11 * k);
        // Any nonzero value goes out as "1".
        w.Text(base, 2, b.enabled != 0 ? "1" : "0");
        w.Uint(base + 2, 3, b.minute);
        // Only the third schedule can mean any hour. An hour above 23 becomes '*' there, while the
        // first two send the number as it stands.
        if (k == 2 && b.hour > 23)
            w.Text(base + 5, 3, "*");
        else
            w.Uint(base + 5, 3, b.hour);
        // Applies to all three schedules: 0 to 6 are sent as a digit and anything above as '*'.
        if (b.weekday > 6)
            w.Text(base + 8, 3, "*");
        else
            w.Uint(base + 8, 3, b.weekday);
    }
    return Done(w);
}
bool DecodeSchedules(const EmsDecodeArgs&, const TextReader& r, uint8_t* c)
{
    auto& s = Out<ServerBackupScheduleRecord>(c);
    for (int k = 0; k < 3; ++k) {
        BackupSchedule& b = s.schedule[k];
        const std::size_t base = std::size_t(11 * k);
        // Only a leading '0' disables a schedule; any other character reads as enabled.
        b.enabled = r.First(base) != '0' ? 1 : 0;
        b.minute = uint8_t(r.Uint(base + 2, 3));
        // The text is kept beside the number because '*' has to be recognised as such and not as a
        // failed number.
        const std::string hour = r.Text(base + 5, 3);
        const unsigned long h = r.Uint(base + 5, 3);
        // Clamped before the cast, since 300 cast directly to a byte would wrap to 44 and look
        // like an ordinary value.
        b.hour = uint8_t(h > 255 ? 255 : h);
        // '*' and every number above 23 collapse to 24 in the third schedule, which
        // EncodeSchedules turns back into '*'. The first two keep the number that was read.
        if (k == 2 && (hour == "*" || h > 23))
            b.hour = 24;
        const char wd = r.First(base + 8);
        // A character that is not a digit becomes 7, the value for any weekday.
        const int digit = (wd >= '0' && wd <= '9') ? wd - '0' : 7;
        // '*', 7, 8 and 9 all end as 7, and the encoder writes 7 as '*' again. A '3' stays 3.
        b.weekday = uint8_t(wd == '*' || digit > 6 ? 7 : digit);
    }
    // No content is refused: odd values are mapped to a value in the record instead.
    return true;
}

// ---- tables 41 to 44, NE configuration backups -------------------------
// A query names the NE by its address, not by a record; a file of an NE's
// backups travels after the NE's address, which a reply names the NE by.
using NeBackup = NeBackupFileRecord;
// An entry of the list holds just the file name, at offset 0. The layout does not fill neId, and
// the name sits elsewhere than in the file layout below, so the two must not be swapped.
constexpr EmsSlot kNeBackupListedSlots[] = {OVRAM_SLOT(NeBackup, fileName, 0, 61, Text, Reply)};
constexpr EmsLayout kNeBackupListed = Layout(kNeBackupListedSlots, sizeof(NeBackup), 61);
// The record holds an NE id while the wire holds an address of 16 characters. The slot kind
// converts between them in both directions.
constexpr EmsSlot kNeBackupFileSlots[] = {
    OVRAM_SLOT(NeBackup, neId, 0, 16, NeAddress),
    OVRAM_SLOT(NeBackup, fileName, 16, 61, Text),
};
constexpr EmsLayout kNeBackupFile = Layout(kNeBackupFileSlots, sizeof(NeBackup), 77);

// ---- tables 45 to 48, database backups ---------------------------------
using DbBackup = DbBackupFileRecord;
// The size is only read from replies. A request names the file and leaves the size slot unwritten.
constexpr EmsSlot kDbBackupSlots[] = {
    OVRAM_SLOT(DbBackup, fileName, 0, 61, Text),
    OVRAM_SLOT(DbBackup, size, 61, 12, Uint, Reply),
};
// Requests use all 73 bytes. The reply rows ask for 62, the name and the first character of the
// size.
constexpr EmsLayout kDbBackup = Layout(kDbBackupSlots, sizeof(DbBackup), 73);

// ---- tables 50 to 52, configuration transfer and verification ----------
// A transfer names the NE by its address and port and sends the kind flags
// only when not all kinds go.
using Kinds = ProfileKindFlags;
// The address and port come from the request's NE, not from the record. With all equal to 1 the
// six flags are left out and only bytes 0 to 21 are written; otherwise each flag goes into its own
// slot from 22 to 33.
constexpr EmsSlot kTransferSlots[] = {
    OVRAM_ARG_SLOT(0, 16, NeAddress),
    OVRAM_ARG_SLOT(16, 6, NePort),
    OVRAM_SLOT_UNLESS(Kinds, lineProfiles, 22, 2, Flag, all, 1),
    OVRAM_SLOT_UNLESS(Kinds, pmThreshold, 24, 2, Flag, all, 1),
    OVRAM_SLOT_UNLESS(Kinds, ipTraffic, 26, 2, Flag, all, 1),
    OVRAM_SLOT_UNLESS(Kinds, alarmDefs, 28, 2, Flag, all, 1),
    OVRAM_SLOT_UNLESS(Kinds, mcastChannel, 30, 2, Flag, all, 1),
    OVRAM_SLOT_UNLESS(Kinds, mcastService, 32, 2, Flag, all, 1),
};
// Shared by upload and download, which differ only in the FID of their rows. Their replies carry
// no record, so nothing decodes with this layout.
constexpr EmsLayout kTransfer = Layout(kTransferSlots, sizeof(Kinds), 34);
// A verification names the NE by its address (kNeAddressQuery). Its reply
// gives each flag as the digit the server sent: only 1 means identical, and
// a value the client does not know must not read as one.
constexpr EmsSlot kVerifySlots[] = {
    OVRAM_SLOT(Kinds, lineProfiles, 0, 2, Digit, Reply),
    OVRAM_SLOT(Kinds, pmThreshold, 2, 2, Digit, Reply),
    OVRAM_SLOT(Kinds, ipTraffic, 4, 2, Digit, Reply),
    OVRAM_SLOT(Kinds, alarmDefs, 6, 2, Digit, Reply),
    OVRAM_SLOT(Kinds, mcastChannel, 8, 2, Digit, Reply),
    OVRAM_SLOT(Kinds, mcastService, 10, 2, Digit, Reply),
};
// The reply row asks for 11 bytes, up to the digit of the last flag at offset 10. The layout does
// not set the member all.
constexpr EmsLayout kVerify = Layout(kVerifySlots, sizeof(Kinds), 12);

// ---- table 334, alarm subscription (sent by every log-on) --------------
// A switch, read back as 2 for a leading '0', else 1.
constexpr EmsChoice kSubscribed{1, "1", "0", '0', 2, 1};
using Subscription = AlarmSubscriptionRecord;
constexpr EmsSlot kSubscriptionSlots[] = {OVRAM_CHOICE_SLOT(Subscription, subscribe, 0, 2, Both, kSubscribed)};
// Two bytes are sent, but the reply row asks for 1, since the first character alone decides
// between 1 and 2.
constexpr EmsLayout kSubscription = Layout(kSubscriptionSlots, sizeof(Subscription), 2);

// Short names for the enum values, so that the rows below stay readable as a table.
constexpr auto None = EmsRecords::None;
constexpr auto One = EmsRecords::One;
constexpr auto Each = EmsRecords::Each;
constexpr auto Zero = EmsNeRule::Zero;
constexpr auto Msg = EmsNeRule::Msg;
constexpr auto Known = EmsNeRule::Known;

// Client size of the account rows in both tables below.
constexpr uint32_t kUser = sizeof(UserDataRecord);

// The client bytes in a row must cover what its encoder reads. The log-on has 0 there because
// EncodeLogon takes everything from the session, and the NE address queries have 0 because the
// address comes from the request. One CID can serve several tables, such as 50 for database
// backups and NE configuration transfers; the FID then tells them apart.
constexpr EmsRequestCase kRequests[] = {
    // code, type, CID, FID, records, UnitSize, NE, client bytes read, encoder
    {kTableServerOptions, 1, 44, kFidQuery, None, 0, Zero, 0, nullptr},
    {kTableServerOptions, 2, 44, kFidModify, One, 296, Zero, sizeof(ServerOptionsRecord), EncodeByLayout<kOptions>},
    {kTableServerClock, 1, 60, kFidQuery, None, 0, Zero, 0, nullptr},
    {kTableServerClock, 2, 60, kFidModify, One, 20, Zero, sizeof(ServerClockRecord), EncodeByLayout<kClock>},
    {kTablePingAnswer, 2, 47, kFidCreateReply, None, 0, Zero, 0, nullptr},
    {kTablePing, 2, 47, kFidCreate, None, 0, Zero, 0, nullptr},
    {kTableServerMonitor, 1, 115, kFidQuery, None, 0, Zero, 0, nullptr},
    {kTableMail, 2, 32, kFidSend, Each, 1038, Zero, sizeof(MailRecord), EncodeByLayout<kMail>},
    {kTableUsers, 1, 26, kFidQuery, None, 0, Zero, 0, nullptr},
    {kTableUsers, 2, 26, kFidModify, Each, kAccountUnitSize, Zero, kUser, EncodeByLayout<kAccount>},
    {kTableLogon, 2, 26, kFidLogon, One, kAccountUnitSize, Zero, 0, EncodeLogon},
    {kTableLogoff, 2, 26, kFidLogoff, None, 0, Zero, 0, nullptr},
    {kTableAddUser, 2, 26, kFidCreate, Each, kAccountUnitSize, Zero, kUser, EncodeByLayout<kAccount>},
    {kTableDeleteUser, 2, 26, kFidDelete, Each, kAccountUnitSize, Zero, kUser, EncodeByLayout<kAccountKey>},
    {kTablePrivileges, 1, 53, kFidQuery, None, 0, Zero, 0, nullptr},
    {kTablePrivileges, 2, 53, kFidModify, One, 192, Zero, sizeof(PrivilegeTableRecord), EncodePrivileges},
    {kTableOperationLog, 1, 27, kFidQuery, One, 73, Zero, sizeof(OperationLogQuery), EncodeByLayout<kLogQuery>},
    {kTableOnlineUsers, 1, 31, kFidQuery, None, 0, Zero, 0, nullptr},
    {kTableAlarmTriggers, 1, 57, kFidQuery, One, 32, Msg, sizeof(AlarmTriggerListKey), EncodeByLayout<kTriggerList>},
    {kTableAlarmTriggers, 2, 57, kFidModify, Each, 103, Msg, sizeof(AlarmNotificationTriggerRecord), EncodeByLayout<kTrigger>},
    {kTableAlarmTriggerCreate, 2, 57, kFidCreate, Each, 103, Msg, sizeof(AlarmNotificationTriggerRecord), EncodeByLayout<kTriggerCreate>},
    {kTableAlarmTriggerDelete, 2, 57, kFidDelete, Each, 103, Msg, sizeof(AlarmNotificationTriggerRecord), EncodeByLayout<kTriggerKey>},
    {kTableBackupSchedules, 1, 52, kFidQuery, One, 33, Msg, 0, nullptr},
    {kTableBackupSchedules, 2, 52, kFidModify, Each, 33, Msg, sizeof(ServerBackupScheduleRecord), EncodeSchedules},
    {kTableNeBackups, 1, 46, kFidQuery, One, 77, Known, 0, EncodeByLayout<kNeAddressQuery>},
    {kTableNeBackup, 2, 45, kFidBk, Each, 77, Known, sizeof(NeBackupFileRecord), EncodeByLayout<kNeBackupFile>},
    {kTableNeBackupDelete, 2, 46, kFidDelete, Each, 77, Known, sizeof(NeBackupFileRecord), EncodeByLayout<kNeBackupFile>},
    {kTableNeRestore, 2, 45, kFidRestore, Each, 77, Known, sizeof(NeBackupFileRecord), EncodeByLayout<kNeBackupFile>},
    {kTableDbBackups, 1, 51, kFidQuery, None, 0, Zero, 0, nullptr},
    {kTableDbBackup, 2, 50, kFidBk, Each, 73, Msg, sizeof(DbBackupFileRecord), EncodeByLayout<kDbBackup>},
    {kTableDbBackupDelete, 2, 51, kFidDelete, Each, 73, Msg, sizeof(DbBackupFileRecord), EncodeByLayout<kDbBackup>},
    {kTableDbRestore, 2, 50, kFidRestore, Each, 73, Msg, sizeof(DbBackupFileRecord), EncodeByLayout<kDbBackup>},
    {kTableNeConfigUpload, 2, 50, kFidUpload, One, 34, Known, sizeof(ProfileKindFlags), EncodeByLayout<kTransfer>},
    {kTableNeConfigDownload, 2, 50, kFidDownload, One, 34, Known, sizeof(ProfileKindFlags), EncodeByLayout<kTransfer>},
    {kTableNeConfigVerify, 1, 50, kFidVerify, One, 16, Known, 0, EncodeByLayout<kNeAddressQuery>},
    {kTableAlarmSubscription, 2, 25, kFidTrap, One, 2, Zero, sizeof(AlarmSubscriptionRecord), EncodeByLayout<kSubscription>},
};

// Ping and mail cross over between the two directions. An incoming create on CID 47 is the peer's
// ping and lands in kTablePingAnswer, while a create reply answers our own kTablePing. Likewise a
// send on CID 32 is a message received, and a send reply only confirms kTableMail. Rows without a
// decoder have client size 0 and report the event alone. Where the unit size is smaller than the
// layout, the last slot may arrive shortened.
constexpr EmsReplyCase kReplies[] = {
    // CID, FID, code, client size, UnitSize read, NE, one record, decoder, fix-up
    {44, kFidQueryReply, kTableServerOptions, sizeof(ServerOptionsRecord), 296, Zero, true, DecodeByLayout<kOptions>, nullptr},
    {44, kFidModify, kTableServerOptions, sizeof(ServerOptionsRecord), 296, Zero, true, DecodeByLayout<kOptions>, nullptr},
    {60, kFidQueryReply, kTableServerClock, sizeof(ServerClockRecord), 20, Zero, true, DecodeByLayout<kClock>, nullptr},
    {60, kFidModify, kTableServerClock, sizeof(ServerClockRecord), 20, Zero, true, DecodeByLayout<kClock>, nullptr},
    {47, kFidCreate, kTablePingAnswer, 0, 0, Zero, false, nullptr, nullptr},
    {47, kFidCreateReply, kTablePing, 0, 0, Zero, false, nullptr, nullptr},
    {115, kFidQueryReply, kTableServerMonitor, sizeof(ServerMonitorRecord), 25, Zero, true, DecodeByLayout<kMonitor>, nullptr},
    {32, kFidSend, kTableMailReceived, sizeof(MailRecord), 1038, Zero, false, DecodeByLayout<kMail>, nullptr},
    {32, kFidSendReply, kTableMail, 0, 0, Zero, false, nullptr, nullptr},
    {26, kFidQueryReply, kTableUsers, kUser, 216, Zero, false, DecodeByLayout<kAccount>, nullptr},
    {26, kFidModify, kTableUsers, kUser, 216, Zero, false, DecodeByLayout<kAccount>, nullptr},
    {26, kFidDelete, kTableDeleteUser, kUser, 216, Zero, false, DecodeByLayout<kAccount>, nullptr},
    {26, kFidCreate, kTableAddUser, kUser, 216, Zero, false, DecodeByLayout<kAccount>, nullptr},
    {26, kFidLogon, kTableLogon, kUser, 216, Zero, false, DecodeByLayout<kAccount>, nullptr},
    {26, kFidLogoff, kTableLogoff, 0, 0, Zero, false, nullptr, nullptr},
    {53, kFidQueryReply, kTablePrivileges, sizeof(PrivilegeTableRecord), 192, Zero, true, DecodeByLayout<kPrivileges>, nullptr},
    {53, kFidModify, kTablePrivileges, sizeof(PrivilegeTableRecord), 192, Zero, true, DecodeByLayout<kPrivileges>, nullptr},
    {27, kFidQueryReply, kTableOperationLog, sizeof(UserOperationLogRecord), kUserLogUnitSize, Zero, false, DecodeByLayout<kOperationLog>, nullptr},
    {27, kFidCreate, kTableOperationLogEntry, sizeof(UserOperationLogRecord), kUserLogUnitSize, Zero, false, DecodeByLayout<kOperationLog>, nullptr},
    {31, kFidQueryReply, kTableOnlineUsers, sizeof(OnlineUserRecord), 318, Zero, false, DecodeByLayout<kOnlineUser>, nullptr},
    {57, kFidQueryReply, kTableAlarmTriggers, sizeof(AlarmNotificationTriggerRecord), 103, Zero, false, DecodeByLayout<kTrigger>, nullptr},
    {57, kFidModify, kTableAlarmTriggers, sizeof(AlarmNotificationTriggerRecord), 103, Zero, false, DecodeByLayout<kTrigger>, nullptr},
    {57, kFidCreate, kTableAlarmTriggerCreate, sizeof(AlarmNotificationTriggerRecord), 103, Zero, false, DecodeByLayout<kTrigger>, nullptr},
    {57, kFidDelete, kTableAlarmTriggerDelete, sizeof(AlarmNotificationTriggerRecord), 22, Zero, false, DecodeByLayout<kTriggerKey>, nullptr},
    {52, kFidQueryReply, kTableBackupSchedules, sizeof(ServerBackupScheduleRecord), 33, Zero, true, DecodeSchedules, nullptr},
    {52, kFidModify, kTableBackupSchedules, sizeof(ServerBackupScheduleRecord), 33, Zero, true, DecodeSchedules, nullptr},
    {46, kFidQueryReply, kTableNeBackups, sizeof(NeBackupFileRecord), 61, Known, false, DecodeByLayout<kNeBackupListed>, nullptr},
    {46, kFidDelete, kTableNeBackupDelete, sizeof(NeBackupFileRecord), 77, Zero, false, DecodeByLayout<kNeBackupFile>, nullptr},
    {45, kFidBk, kTableNeBackup, sizeof(NeBackupFileRecord), 77, Zero, false, DecodeByLayout<kNeBackupFile>, nullptr},
    {45, kFidRestore, kTableNeRestore, sizeof(NeBackupFileRecord), 77, Zero, false, DecodeByLayout<kNeBackupFile>, nullptr},
    {51, kFidQueryReply, kTableDbBackups, sizeof(DbBackupFileRecord), 62, Zero, false, DecodeByLayout<kDbBackup>, nullptr},
    {51, kFidDelete, kTableDbBackupDelete, sizeof(DbBackupFileRecord), 62, Zero, false, DecodeByLayout<kDbBackup>, nullptr},
    {50, kFidBk, kTableDbBackup, sizeof(DbBackupFileRecord), 62, Zero, false, DecodeByLayout<kDbBackup>, nullptr},
    {50, kFidRestore, kTableDbRestore, sizeof(DbBackupFileRecord), 62, Zero, false, DecodeByLayout<kDbBackup>, nullptr},
    {50, kFidUpload, kTableNeConfigUpload, 0, 0, Known, false, nullptr, nullptr},
    {50, kFidDownload, kTableNeConfigDownload, 0, 0, Known, false, nullptr, nullptr},
    {50, kFidVerify, kTableNeConfigVerify, sizeof(ProfileKindFlags), 11, Known, true, DecodeByLayout<kVerify>, nullptr},
    {25, kFidTrap, kTableAlarmSubscription, sizeof(AlarmSubscriptionRecord), 1, Zero, true, DecodeByLayout<kSubscription>, nullptr},
};

} // namespace

// Bundles the two tables under one name for the driver, which reaches them through the list of
// families. The header's extern declaration makes this const visible outside the file.
const EmsRecordFamily kLogonFamily = MakeEmsFamily("logon", kRequests, kReplies);

} // namespace ovram::comm
