/*
 * Builds the text of NE commands, MAC aging, SNMP manager, SNMP community and NE account requests,
 * and reads the server's answers to them. All commands share one command id and differ only by
 * their text, so a reply finds its table through the first word of the echo. The settings instead
 * use slot layouts in both directions, with deletes encoded through a shortened layout that keeps
 * just the key. The words the encoders write and the words the reply function looks up must
 * therefore stay identical.
 */
#include "comm/codecs/CommandRecords.h"

#include <cstdio>

#include "comm/EmsLayout.h"
#include "comm/codecs/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// Commands (COMMAND / CREATE): one text record that is the command text and
// its NUL, so its UnitSize follows the text (EmsUnit::Text); kCommandUnit is
// the most a command may take.

constexpr uint32_t kCommandUnit = sizeof(CommandLineRecord);

// Sends the operator's text as it stands, without checking it against the known commands. Because
// replies are sorted by their first word, a typed "PING" is answered under kTableIcmpCheck and not
// under kTableCommandLine.
EmsEncodeResult EncodeCommandLine(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<CommandLineRecord>(a.client);
    // An empty command is refused here, before anything is written. CommandReplyTable likewise
    // rejects a reply without text.
    if (r.text[0] == '\0')
        return EmsEncodeResult::Fail;
    WriteText(w, 0, kCommandUnit, r.text);
    return EmsEncodeResult::Ok;
}

// Commands of fixed text.
constexpr EmsSlot kRebootSlots[] = {OVRAM_LITERAL_SLOT(0, kCommandUnit, "REBOOT")};
// The client size of 0 states that nothing is read from a client record, and the request row says
// the same. The text is complete in the literal.
constexpr EmsLayout kReboot = Layout(kRebootSlots, 0, kCommandUnit);
constexpr EmsSlot kWriteFlashSlots[] = {OVRAM_LITERAL_SLOT(0, kCommandUnit, "CM|1")};
// The echo is cut at the bar, so this command is recognised by "CM" alone. Any other command line
// starting with "CM|" is therefore also answered under kTableWriteFlash.
constexpr EmsLayout kWriteFlash = Layout(kWriteFlashSlots, 0, kCommandUnit);
constexpr EmsSlot kSnmpPingSlots[] = {OVRAM_LITERAL_SLOT(0, kCommandUnit, "SNMP-PING")};
constexpr EmsLayout kSnmpPing = Layout(kSnmpPingSlots, 0, kCommandUnit);
constexpr EmsSlot kPingSlots[] = {OVRAM_LITERAL_SLOT(0, kCommandUnit, "PING")};
constexpr EmsLayout kPing = Layout(kPingSlots, 0, kCommandUnit);

// Commands built from a word and numbers, by hand: the record is one text.

EmsEncodeResult EncodeResetCard(const EmsEncodeArgs& a, TextWriter& w)
{
    // The card's entity index goes out unconverted: index 7 gives "RESET-CARD|7". The prefix has
    // 11 characters and a 32-bit number at most 10, so with the terminator 22 of the 32 bytes are
    // used.
    const auto r = LoadRecord<EntityIndexRecord>(a.client);
    char t[32];
    std::snprintf(t, sizeof t, "RESET-CARD|%lu", static_cast<unsigned long>(r.entityIndex));
    w.Text(0, kCommandUnit, t);
    return EmsEncodeResult::Ok;
}

EmsEncodeResult EncodeResetPort(const EmsEncodeArgs& a, TextWriter& w)
{
    // Takes the same client record as a card reset, but the number sent is a line port number and
    // not the entity index.
    const auto r = LoadRecord<EntityIndexRecord>(a.client);
    char t[32];
    // The conversion depends on the NE and dereferences a.ne, so this encoder may run only when an
    // NE was found; its request row asks for that with EmsNeRule::Known. The cast makes the
    // argument match %lu whatever integer type the conversion returns.
    std::snprintf(t, sizeof t, "RESET-PORT|%lu",
                  static_cast<unsigned long>(EntityIndexToPort(r.entityIndex, *a.ne, kKindLine)));
    w.Text(0, kCommandUnit, t);
    return EmsEncodeResult::Ok;
}

EmsEncodeResult EncodeOamLoopback(const EmsEncodeArgs& a, TextWriter& w)
{
    // The two flags become one number. Without segment the result is 1 whatever endToEnd holds, so
    // a record with neither flag set also asks for an end-to-end test. If the port converts to 12,
    // then vpi 8, vci 35, segment set and endToEnd clear give "OAM|12|8|35|2".
    const auto r = LoadRecord<AtmOamLoopbackRecord>(a.client);
    // 1 segment-less (end to end), 2 segment, 3 segment and end to end.
    const unsigned kind = r.segment == 0 ? 1 : (r.endToEnd == 0 ? 2 : 3);
    // Three 32-bit numbers of up to 10 digits, the word, the bars, the kind and the terminator
    // need at most 39 bytes.
    char t[64];
    std::snprintf(t, sizeof t, "OAM|%lu|%u|%u|%u",
                  static_cast<unsigned long>(EntityIndexToPort(r.portIndex, *a.ne, kKindLine)),
                  unsigned(r.vpi), unsigned(r.vci), kind);
    w.Text(0, kCommandUnit, t);
    return EmsEncodeResult::Ok;
}

// The server echoes a command with its own text: the first word names the
// command, whatever request caused the echo. The record is zeroed, never left
// holding an earlier reply's bytes.
bool CommandReplyTable(const EmsDecodeArgs& a, EmsReplyOut& out)
{
    // Only the first record is examined, over its full size, because the length of a command
    // record follows its text. An empty text names no command, so the function returns false
    // without touching the output.
    const TextReader in(a.pdu.GetRecord(0), a.pdu.RecordSize());
    std::string text = in.Text(0, a.pdu.RecordSize());
    if (text.empty())
        return false;
    // Cuts the arguments off: "RESET-CARD|7" becomes "RESET-CARD". For a command without a bar,
    // find returns npos and substr keeps the whole text, so "REBOOT" needs no special case.
    text = text.substr(0, text.find('|'));
    struct Word {
        const char* word;
        TableCode table;
        uint32_t size;
    };
    // Each word must equal the start of the text its encoder writes, up to the bar. The size is
    // that of the client record reported for the table; commands whose request has no client
    // record still report 1 byte.
    static constexpr Word kWords[] = {
        {"REBOOT", kTableReboot, 1},
        {"RESET-CARD", kTableBoardReset, 4},
        {"RESET-PORT", kTablePortReset, 4},
        {"CM", kTableWriteFlash, 1},
        {"OAM", kTableAtmOamLoopback, sizeof(AtmOamLoopbackRecord)},
        {"SNMP-PING", kTableSnmpCheck, 1},
        {"PING", kTableIcmpCheck, 1},
    };
    // Set before the search so that an unknown word leaves the reply on the general command table
    // with the full command size. A match overwrites both values.
    out.tableCode = kTableCommandLine;
    out.recordSize = kCommandUnit;
    for (const Word& w : kWords) {
        // The whole word is compared, and case matters. "SNMP-PING" is thus not taken for "PING",
        // and the order of the list has no effect on the outcome.
        if (text == w.word) {
            out.tableCode = w.table;
            out.recordSize = w.size;
            break;
        }
    }
    out.recordCount = 1;
    // Clears kCommandUnit bytes whichever table was chosen, so the output buffer must hold that
    // many even when the reported size is 1 or 4. The arguments of the echo are not returned:
    // after a card reset the reply names the table, but its index reads 0.
    std::memset(out.records, 0, kCommandUnit);
    return true;
}

// MAC aging (UNICAST_AGE).
using Aging = MacAgingRecord;
// One layout serves the change and both replies. It has the same 2+8 text bytes as the multicast
// aging codec, but the client record is a different type and no constant is added on a reply.
constexpr EmsSlot kMacAgingSlots[] = {
    OVRAM_SLOT(Aging, enabled, 0, 2, Switch),
    OVRAM_SLOT(Aging, agingTime, 2, 8, Uint),
};
constexpr EmsLayout kMacAging = Layout(kMacAgingSlots, sizeof(Aging), 10);

// SNMP trap managers of an NE (SNMP_MANAGER). Adding and changing a manager
// are both CREATE; a delete sends the address alone, and a query the NE's
// (kNeAddressQuery).

using Manager = NeSnmpManagerRecord;
// The address must stay first, as the delete layout keeps only the leading slot. rowState is
// reported by the server and never sent, so a create request supplies bytes 0 to 38, and 39 is
// also the size in the query and create reply rows.
constexpr EmsSlot kManagerSlots[] = {
    OVRAM_SLOT(Manager, address, 0, 16, Ip),
    OVRAM_SLOT(Manager, community, 16, 21, Text),
    OVRAM_SLOT(Manager, trapVersion, 37, 2, Flag),
    OVRAM_SLOT(Manager, rowState, 39, 2, RowState, Reply),
};
constexpr EmsLayout kManager = Layout(kManagerSlots, sizeof(Manager), 41);
// Keeps the address and drops the community, version and state. The delete request is still
// declared as 41 bytes, while its reply row names 16, the width of the address.
constexpr EmsLayout kManagerKey = FirstSlots(kManager, 1);

// SNMP communities of an NE (SNMP_COMMUNITY). Adding a community is MODIFY,
// the same function as changing one; a delete sends the community alone.
using Community = NeSnmpCommunityRecord;
// The community text is itself the key, and the record has no other field to identify the entry
// by. 21+2=23 is where the settable part ends and where the server's rowState begins.
constexpr EmsSlot kCommunitySlots[] = {
    OVRAM_SLOT(Community, community, 0, 21, Text),
    OVRAM_SLOT(Community, permission, 21, 2, OneOrTwo),
    OVRAM_SLOT(Community, rowState, 23, 2, RowState, Reply),
};
constexpr EmsLayout kCommunity = Layout(kCommunitySlots, sizeof(Community), 25);
// Relies on the community being the first slot; putting another slot before it would make a delete
// send that field instead.
constexpr EmsLayout kCommunityKey = FirstSlots(kCommunity, 1);

// NE login accounts (NE_USER_ACCOUNT); a delete sends the user name alone.
using Account = NeUserAccountRecord;
// The name and password take 17 bytes each, so the level starts at 34 and rowState at 36. Only
// rowState is limited to replies.
constexpr EmsSlot kNeAccountSlots[] = {
    OVRAM_SLOT(Account, userName, 0, 17, Text),
    OVRAM_SLOT(Account, password, 17, 17, Text),
    OVRAM_SLOT(Account, level, 34, 2, OneOrTwo),
    OVRAM_SLOT(Account, rowState, 36, 2, RowState, Reply),
};
constexpr EmsLayout kNeAccount = Layout(kNeAccountSlots, sizeof(Account), 38);
// Drops the password and level, so a delete depends on the user name alone. Its reply row names
// the matching 17 bytes.
constexpr EmsLayout kNeAccountKey = FirstSlots(kNeAccount, 1);

// This one id covers every command in the request table, unlike the four below, which each belong
// to one kind of setting.
constexpr uint16_t kCidCommand = 41;
constexpr uint16_t kCidSnmpManager = 80;
constexpr uint16_t kCidUnicastAge = 81;
constexpr uint16_t kCidSnmpCommunity = 111;
constexpr uint16_t kCidNeUserAccount = 126;

// The command rows allow up to kCommandUnit bytes and are marked EmsUnit::Text, while the settings
// rows have fixed sizes. For communities and accounts, the change row and the add row differ only
// in table code: both send MODIFY with the same layout, so the server receives identical requests.
// Trap managers are added or changed through a CREATE row instead.
constexpr EmsRequestCase kRequests[] = {
    {kTableCommandLine, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, sizeof(CommandLineRecord), EncodeCommandLine, 0, EmsUnit::Text},
    {kTableReboot, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, 0, EncodeByLayout<kReboot>, 0, EmsUnit::Text},
    {kTableBoardReset, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, sizeof(EntityIndexRecord), EncodeResetCard, 0, EmsUnit::Text},
    {kTablePortReset, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, sizeof(EntityIndexRecord), EncodeResetPort, 0, EmsUnit::Text},
    {kTableWriteFlash, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, 0, EncodeByLayout<kWriteFlash>, 0, EmsUnit::Text},
    {kTableAtmOamLoopback, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, sizeof(AtmOamLoopbackRecord), EncodeOamLoopback, 0, EmsUnit::Text},
    {kTableSnmpCheck, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, 0, EncodeByLayout<kSnmpPing>, 0, EmsUnit::Text},
    {kTableIcmpCheck, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, 0, EncodeByLayout<kPing>, 0, EmsUnit::Text},
    {kTableMacAging, 1, kCidUnicastAge, kFidQuery, EmsRecords::One, 10, EmsNeRule::Known, 0, nullptr},
    {kTableMacAging, 2, kCidUnicastAge, kFidModify, EmsRecords::Each, 10, EmsNeRule::Known, sizeof(MacAgingRecord), EncodeByLayout<kMacAging>},
    {kTableTrapManagers, 1, kCidSnmpManager, kFidQuery, EmsRecords::One, 16, EmsNeRule::Known, 0, EncodeByLayout<kNeAddressQuery>},
    {kTableTrapManagerSet, 2, kCidSnmpManager, kFidCreate, EmsRecords::Each, 41, EmsNeRule::Known, sizeof(NeSnmpManagerRecord), EncodeByLayout<kManager>},
    {kTableTrapManagerDelete, 2, kCidSnmpManager, kFidDelete, EmsRecords::Each, 41, EmsNeRule::Known, sizeof(NeSnmpManagerRecord), EncodeByLayout<kManagerKey>},
    {kTableCommunities, 1, kCidSnmpCommunity, kFidQuery, EmsRecords::One, 25, EmsNeRule::Known, 0, nullptr},
    {kTableCommunities, 2, kCidSnmpCommunity, kFidModify, EmsRecords::Each, 25, EmsNeRule::Known, sizeof(NeSnmpCommunityRecord), EncodeByLayout<kCommunity>},
    {kTableCommunityAdd, 2, kCidSnmpCommunity, kFidModify, EmsRecords::Each, 25, EmsNeRule::Known, sizeof(NeSnmpCommunityRecord), EncodeByLayout<kCommunity>},
    {kTableCommunityDelete, 2, kCidSnmpCommunity, kFidDelete, EmsRecords::Each, 25, EmsNeRule::Known, sizeof(NeSnmpCommunityRecord), EncodeByLayout<kCommunityKey>},
    {kTableNeAccounts, 1, kCidNeUserAccount, kFidQuery, EmsRecords::One, 38, EmsNeRule::Known, 0, nullptr},
    {kTableNeAccounts, 2, kCidNeUserAccount, kFidModify, EmsRecords::Each, 38, EmsNeRule::Known, sizeof(NeUserAccountRecord), EncodeByLayout<kNeAccount>},
    {kTableNeAccountAdd, 2, kCidNeUserAccount, kFidModify, EmsRecords::Each, 38, EmsNeRule::Known, sizeof(NeUserAccountRecord), EncodeByLayout<kNeAccount>},
    {kTableNeAccountDelete, 2, kCidNeUserAccount, kFidDelete, EmsRecords::Each, 38, EmsNeRule::Known, sizeof(NeUserAccountRecord), EncodeByLayout<kNeAccountKey>},
};

// Since adding a community or an account goes out as MODIFY, a MODIFY reply to it is filed under
// the general table, and only a CREATE reply reaches the add table. The text sizes leave out the
// trailing rowState (39, 23 and 36), and for deletes they shrink to the key (16, 21 and 17). All
// command echoes enter through the first row, where CommandReplyTable replaces the table code.
constexpr EmsReplyCase kReplies[] = {
    {kCidCommand, kFidCreate, kTableCommandLine, kCommandUnit, 1, EmsNeRule::Known, true, nullptr, CommandReplyTable},
    {kCidUnicastAge, kFidQueryReply, kTableMacAging, sizeof(MacAgingRecord), 10, EmsNeRule::Known, true, DecodeByLayout<kMacAging>, nullptr},
    {kCidUnicastAge, kFidModify, kTableMacAging, sizeof(MacAgingRecord), 10, EmsNeRule::Known, true, DecodeByLayout<kMacAging>, nullptr},
    {kCidSnmpManager, kFidQueryReply, kTableTrapManagers, sizeof(NeSnmpManagerRecord), 39, EmsNeRule::Known, false, DecodeByLayout<kManager>, nullptr},
    {kCidSnmpManager, kFidModify, kTableTrapManagers, sizeof(NeSnmpManagerRecord), 39, EmsNeRule::Known, false, DecodeByLayout<kManager>, nullptr},
    {kCidSnmpManager, kFidCreate, kTableTrapManagerSet, sizeof(NeSnmpManagerRecord), 39, EmsNeRule::Known, false, DecodeByLayout<kManager>, nullptr},
    {kCidSnmpManager, kFidDelete, kTableTrapManagerDelete, sizeof(NeSnmpManagerRecord), 16, EmsNeRule::Known, false, DecodeByLayout<kManager>, nullptr},
    {kCidSnmpCommunity, kFidQueryReply, kTableCommunities, sizeof(NeSnmpCommunityRecord), 23, EmsNeRule::Known, false, DecodeByLayout<kCommunity>, nullptr},
    {kCidSnmpCommunity, kFidModify, kTableCommunities, sizeof(NeSnmpCommunityRecord), 23, EmsNeRule::Known, false, DecodeByLayout<kCommunity>, nullptr},
    {kCidSnmpCommunity, kFidCreate, kTableCommunityAdd, sizeof(NeSnmpCommunityRecord), 23, EmsNeRule::Known, false, DecodeByLayout<kCommunity>, nullptr},
    {kCidSnmpCommunity, kFidDelete, kTableCommunityDelete, sizeof(NeSnmpCommunityRecord), 21, EmsNeRule::Known, false, DecodeByLayout<kCommunity>, nullptr},
    {kCidNeUserAccount, kFidQueryReply, kTableNeAccounts, sizeof(NeUserAccountRecord), 36, EmsNeRule::Known, false, DecodeByLayout<kNeAccount>, nullptr},
    {kCidNeUserAccount, kFidModify, kTableNeAccounts, sizeof(NeUserAccountRecord), 36, EmsNeRule::Known, false, DecodeByLayout<kNeAccount>, nullptr},
    {kCidNeUserAccount, kFidCreate, kTableNeAccountAdd, sizeof(NeUserAccountRecord), 36, EmsNeRule::Known, false, DecodeByLayout<kNeAccount>, nullptr},
    {kCidNeUserAccount, kFidDelete, kTableNeAccountDelete, sizeof(NeUserAccountRecord), 17, EmsNeRule::Known, false, DecodeByLayout<kNeAccount>, nullptr},
};

} // namespace

// Joins both tables under one name for the driver. A new command needs a request row above and a
// word in CommandReplyTable; a new setting needs a row in each table.
const EmsRecordFamily kCommandFamily = MakeEmsFamily("NE commands and settings", kRequests, kReplies);

} // namespace ovram::comm
