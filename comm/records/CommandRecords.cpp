/*
 * Turns NE commands and NE settings into message text and their replies back into client records.
 * Commands go out as a single text, a word with optional arguments split by bars, and the echo is
 * matched to a client table by that word alone. Settings for MAC aging, trap managers, communities
 * and accounts use fixed columns, each with an encoder and a decoder that must agree on positions.
 * One encoder often serves several tables, and the table code of the request then decides which
 * columns are written. The two tables at the end bind all this into kCommandFamily.
 */
#include "comm/records/CommandRecords.h"

#include <cstdio>

#include "comm/records/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// Commands (COMMAND / CREATE): one text record that is the command text and
// its NUL, so its UnitSize follows the text (EmsUnit::Text); kCommandUnit is
// the most a command may take.

constexpr uint32_t kCommandUnit = sizeof(CommandLineRecord);

EmsEncodeResult EncodeCommandLine(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<CommandLineRecord>(a.client);
    // An empty command fails here and is not sent as a lone NUL. This is the one encoder in the
    // family that can fail.
    if (r.text[0] == '\0')
        return EmsEncodeResult::Fail;
    WriteText(w, 0, kCommandUnit, r.text);
    return EmsEncodeResult::Ok;
}

// The text is a template argument, so one function body yields a plain function pointer per
// command for kRequests. The argument has to be a named array with static storage, such as those
// below; a string literal is not allowed there. The client's record is never read, which matches
// the record size of 0 in these rows.
template <const char* Text>
EmsEncodeResult EncodeFixedCommand(const EmsEncodeArgs&, TextWriter& w)
{
    w.Text(0, kCommandUnit, Text);
    return EmsEncodeResult::Ok;
}

constexpr char kReboot[] = "REBOOT";
// CommandReplyTable matches only the part before the bar, so this command is listed there as CM.
// Changing a command word here means changing it in kWords as well, or its echo falls back to the
// command-line table.
constexpr char kWriteFlash[] = "CM|1";
constexpr char kSnmpPing[] = "SNMP-PING";
constexpr char kPing[] = "PING";

EmsEncodeResult EncodeResetCard(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<EntityIndexRecord>(a.client);
    char t[32];
    // The card is named by its entity index as it stands, while EncodeResetPort converts the index
    // first. With a 32-bit index the text takes at most 11 + 10 + 1 = 22 bytes, so it fits the
    // buffer.
    std::snprintf(t, sizeof t, "RESET-CARD|%lu", static_cast<unsigned long>(r.entityIndex));
    w.Text(0, kCommandUnit, t);
    return EmsEncodeResult::Ok;
}

EmsEncodeResult EncodeResetPort(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<EntityIndexRecord>(a.client);
    char t[32];
    // The port is sent as the number that EntityIndexToPort works out for this NE, so a.ne must be
    // set; the row asks for a known NE.
    std::snprintf(t, sizeof t, "RESET-PORT|%lu",
                  static_cast<unsigned long>(EntityIndexToPort(r.entityIndex, *a.ne, kKindLine)));
    w.Text(0, kCommandUnit, t);
    return EmsEncodeResult::Ok;
}

EmsEncodeResult EncodeOamLoopback(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AtmOamLoopbackRecord>(a.client);
    // 1 segment-less (end to end), 2 segment, 3 segment and end to end.
    const unsigned kind = r.segment == 0 ? 1 : (r.endToEnd == 0 ? 2 : 3);
    char t[64];
    // For port 5, VPI 8, VCI 35 with segment set and endToEnd clear, this gives OAM|5|8|35|2. With
    // segment clear the kind is 1 whatever endToEnd holds.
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
    const TextReader in(a.pdu.GetRecord(0), a.pdu.RecordSize());
    std::string text = in.Text(0, a.pdu.RecordSize());
    // An empty echo is refused before anything in out is changed.
    if (text.empty())
        return false;
    // Without a bar, find returns npos and the whole text is kept: PING stays PING, while
    // RESET-CARD|12 becomes RESET-CARD.
    text = text.substr(0, text.find('|'));
    // The size is that of the client's record for the table, 1 for commands that take no
    // arguments. It must not exceed kCommandUnit, since only that many bytes are cleared below.
    struct Word {
        const char* word;
        TableCode table;
        uint32_t size;
    };
    static constexpr Word kWords[] = {
        {"REBOOT", kTableReboot, 1},
        {"RESET-CARD", kTableBoardReset, 4},
        {"RESET-PORT", kTablePortReset, 4},
        {"CM", kTableWriteFlash, 1},
        {"OAM", kTableAtmOamLoopback, sizeof(AtmOamLoopbackRecord)},
        {"SNMP-PING", kTableSnmpCheck, 1},
        {"PING", kTableIcmpCheck, 1},
    };
    // Set before the search, so a word that is not listed is reported as a command-line reply.
    out.tableCode = kTableCommandLine;
    out.recordSize = kCommandUnit;
    for (const Word& w : kWords) {
        // The whole word must match, so SNMP-PING is never taken for PING and the order of kWords
        // does not matter.
        if (text == w.word) {
            out.tableCode = w.table;
            out.recordSize = w.size;
            break;
        }
    }
    out.recordCount = 1;
    // Clears the full unit even when the record is only 1 or 4 bytes long, so out.records needs
    // room for kCommandUnit bytes.
    std::memset(out.records, 0, kCommandUnit);
    return true;
}

// MAC aging (UNICAST_AGE).

EmsEncodeResult EncodeMacAging(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<MacAgingRecord>(a.client);
    // Off is 2 on the wire, not 0; DecodeMacAging turns anything that does not start with 1 back
    // into 0.
    w.Uint(0, 2, r.enabled == 1 ? 1 : 2);
    w.Uint(2, 8, r.agingTime);
    return EmsEncodeResult::Ok;
}

bool DecodeMacAging(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    MacAgingRecord r{};
    r.enabled = in.First(0) == '1' ? 1 : 0;
    r.agingTime = uint32_t(in.Uint(2, 8));
    StoreRecord(client, r);
    return true;
}

// SNMP trap managers of an NE (SNMP_MANAGER). Adding and changing a manager
// are both CREATE.

EmsEncodeResult EncodeNeAddress(const EmsEncodeArgs& a, TextWriter& w)
{
    // The query is keyed by the NE's own address, taken from a.ne and not from a client record, in
    // the columns where the other requests carry the manager's address.
    w.Ip(0, 16, a.ne->ip);
    return EmsEncodeResult::Ok;
}

EmsEncodeResult EncodeManager(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<NeSnmpManagerRecord>(a.client);
    w.Ip(0, 16, r.address);
    // A delete needs only the address, so the community and trap version are written for the set
    // table alone.
    if (a.request.tableCode == kTableTrapManagerSet) {
        WriteText(w, 16, 21, r.community);
        w.Text(37, 2, r.trapVersion == 1 ? "1" : "0");
    }
    return EmsEncodeResult::Ok;
}

bool DecodeManager(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    NeSnmpManagerRecord r{};
    in.Ip(0, 16, r.address);
    ReadText(in, 16, 21, r.community, 20);
    r.trapVersion = in.First(37) == '1' ? 1 : 0;
    // The row state starts at column 39, past the sizes kReplies lists for managers: 39 columns
    // for full replies and 16, the address alone, for a delete. ReplyRowState therefore gets the
    // reply's arguments as well as the column.
    r.rowState = ReplyRowState(a, in, 39, 2);
    StoreRecord(client, r);
    return true;
}

// SNMP communities of an NE (SNMP_COMMUNITY). Adding a community is MODIFY,
// the same function as changing one.

EmsEncodeResult EncodeCommunity(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<NeSnmpCommunityRecord>(a.client);
    WriteText(w, 0, 21, r.community);
    // The community name alone identifies the row to delete. For a change or an add, permission 2
    // is sent as 2 and any other value as 1.
    if (a.request.tableCode != kTableCommunityDelete)
        w.Text(21, 2, r.permission == 2 ? "2" : "1");
    return EmsEncodeResult::Ok;
}

bool DecodeCommunity(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    NeSnmpCommunityRecord r{};
    ReadText(in, 0, 21, r.community, 20);
    r.permission = in.First(21) == '2' ? 2 : 1;
    r.rowState = ReplyRowState(a, in, 23, 2);
    StoreRecord(client, r);
    return true;
}

// NE login accounts (NE_USER_ACCOUNT).

EmsEncodeResult EncodeNeAccount(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<NeUserAccountRecord>(a.client);
    WriteText(w, 0, 17, r.userName);
    // As with communities, a delete carries just the key, here the user name in the first 17
    // columns.
    if (a.request.tableCode != kTableNeAccountDelete) {
        WriteText(w, 17, 17, r.password);
        w.Text(34, 2, r.level == 2 ? "2" : "1");
    }
    return EmsEncodeResult::Ok;
}

bool DecodeNeAccount(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    NeUserAccountRecord r{};
    ReadText(in, 0, 17, r.userName, 16);
    ReadText(in, 17, 17, r.password, 16);
    // Level is 2 only when the column starts with 2; any other content, blank included, is read as
    // 1, in line with what EncodeNeAccount sends.
    r.level = in.First(34) == '2' ? 2 : 1;
    r.rowState = ReplyRowState(a, in, 36, 2);
    StoreRecord(client, r);
    return true;
}

constexpr uint16_t kCidCommand = 41;
constexpr uint16_t kCidSnmpManager = 80;
constexpr uint16_t kCidUnicastAge = 81;
constexpr uint16_t kCidSnmpCommunity = 111;
constexpr uint16_t kCidNeUserAccount = 126;

// The eight command rows share one class and function and differ only in table, client record size
// and encoder. In the manager, community and account rows the listed size includes a two-column
// row state that the encoders do not write: 39 + 2 = 41, 23 + 2 = 25 and 36 + 2 = 38.
constexpr EmsRequestCase kRequests[] = {
    {kTableCommandLine, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, sizeof(CommandLineRecord), EncodeCommandLine, 0, EmsUnit::Text},
    {kTableReboot, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, 0, EncodeFixedCommand<kReboot>, 0, EmsUnit::Text},
    {kTableBoardReset, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, sizeof(EntityIndexRecord), EncodeResetCard, 0, EmsUnit::Text},
    {kTablePortReset, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, sizeof(EntityIndexRecord), EncodeResetPort, 0, EmsUnit::Text},
    {kTableWriteFlash, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, 0, EncodeFixedCommand<kWriteFlash>, 0, EmsUnit::Text},
    {kTableAtmOamLoopback, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, sizeof(AtmOamLoopbackRecord), EncodeOamLoopback, 0, EmsUnit::Text},
    {kTableSnmpCheck, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, 0, EncodeFixedCommand<kSnmpPing>, 0, EmsUnit::Text},
    {kTableIcmpCheck, 2, kCidCommand, kFidCreate, EmsRecords::One, kCommandUnit, EmsNeRule::Known, 0, EncodeFixedCommand<kPing>, 0, EmsUnit::Text},
    {kTableMacAging, 1, kCidUnicastAge, kFidQuery, EmsRecords::One, 10, EmsNeRule::Known, 0, nullptr},
    {kTableMacAging, 2, kCidUnicastAge, kFidModify, EmsRecords::Each, 10, EmsNeRule::Known, sizeof(MacAgingRecord), EncodeMacAging},
    {kTableTrapManagers, 1, kCidSnmpManager, kFidQuery, EmsRecords::One, 16, EmsNeRule::Known, 0, EncodeNeAddress},
    {kTableTrapManagerSet, 2, kCidSnmpManager, kFidCreate, EmsRecords::Each, 41, EmsNeRule::Known, sizeof(NeSnmpManagerRecord), EncodeManager},
    {kTableTrapManagerDelete, 2, kCidSnmpManager, kFidDelete, EmsRecords::Each, 41, EmsNeRule::Known, sizeof(NeSnmpManagerRecord), EncodeManager},
    {kTableCommunities, 1, kCidSnmpCommunity, kFidQuery, EmsRecords::One, 25, EmsNeRule::Known, 0, nullptr},
    {kTableCommunities, 2, kCidSnmpCommunity, kFidModify, EmsRecords::Each, 25, EmsNeRule::Known, sizeof(NeSnmpCommunityRecord), EncodeCommunity},
    {kTableCommunityAdd, 2, kCidSnmpCommunity, kFidModify, EmsRecords::Each, 25, EmsNeRule::Known, sizeof(NeSnmpCommunityRecord), EncodeCommunity},
    {kTableCommunityDelete, 2, kCidSnmpCommunity, kFidDelete, EmsRecords::Each, 25, EmsNeRule::Known, sizeof(NeSnmpCommunityRecord), EncodeCommunity},
    {kTableNeAccounts, 1, kCidNeUserAccount, kFidQuery, EmsRecords::One, 38, EmsNeRule::Known, 0, nullptr},
    {kTableNeAccounts, 2, kCidNeUserAccount, kFidModify, EmsRecords::Each, 38, EmsNeRule::Known, sizeof(NeUserAccountRecord), EncodeNeAccount},
    {kTableNeAccountAdd, 2, kCidNeUserAccount, kFidModify, EmsRecords::Each, 38, EmsNeRule::Known, sizeof(NeUserAccountRecord), EncodeNeAccount},
    {kTableNeAccountDelete, 2, kCidNeUserAccount, kFidDelete, EmsRecords::Each, 38, EmsNeRule::Known, sizeof(NeUserAccountRecord), EncodeNeAccount},
};

// One row receives the echoes of all the commands; it has no decoder because CommandReplyTable
// picks the table, sets the size and zeroes the record. The other sizes stop before the row state,
// 39, 23 and 36 columns, and the delete rows list the key column only: 16, 21 and 17. Replies are
// sorted by function, so a MODIFY reply goes to the main community or account table and a CREATE
// reply to the add table.
constexpr EmsReplyCase kReplies[] = {
    {kCidCommand, kFidCreate, kTableCommandLine, kCommandUnit, 1, EmsNeRule::Known, true, nullptr, CommandReplyTable},
    {kCidUnicastAge, kFidQueryReply, kTableMacAging, sizeof(MacAgingRecord), 10, EmsNeRule::Known, true, DecodeMacAging, nullptr},
    {kCidUnicastAge, kFidModify, kTableMacAging, sizeof(MacAgingRecord), 10, EmsNeRule::Known, true, DecodeMacAging, nullptr},
    {kCidSnmpManager, kFidQueryReply, kTableTrapManagers, sizeof(NeSnmpManagerRecord), 39, EmsNeRule::Known, false, DecodeManager, nullptr},
    {kCidSnmpManager, kFidModify, kTableTrapManagers, sizeof(NeSnmpManagerRecord), 39, EmsNeRule::Known, false, DecodeManager, nullptr},
    {kCidSnmpManager, kFidCreate, kTableTrapManagerSet, sizeof(NeSnmpManagerRecord), 39, EmsNeRule::Known, false, DecodeManager, nullptr},
    {kCidSnmpManager, kFidDelete, kTableTrapManagerDelete, sizeof(NeSnmpManagerRecord), 16, EmsNeRule::Known, false, DecodeManager, nullptr},
    {kCidSnmpCommunity, kFidQueryReply, kTableCommunities, sizeof(NeSnmpCommunityRecord), 23, EmsNeRule::Known, false, DecodeCommunity, nullptr},
    {kCidSnmpCommunity, kFidModify, kTableCommunities, sizeof(NeSnmpCommunityRecord), 23, EmsNeRule::Known, false, DecodeCommunity, nullptr},
    {kCidSnmpCommunity, kFidCreate, kTableCommunityAdd, sizeof(NeSnmpCommunityRecord), 23, EmsNeRule::Known, false, DecodeCommunity, nullptr},
    {kCidSnmpCommunity, kFidDelete, kTableCommunityDelete, sizeof(NeSnmpCommunityRecord), 21, EmsNeRule::Known, false, DecodeCommunity, nullptr},
    {kCidNeUserAccount, kFidQueryReply, kTableNeAccounts, sizeof(NeUserAccountRecord), 36, EmsNeRule::Known, false, DecodeNeAccount, nullptr},
    {kCidNeUserAccount, kFidModify, kTableNeAccounts, sizeof(NeUserAccountRecord), 36, EmsNeRule::Known, false, DecodeNeAccount, nullptr},
    {kCidNeUserAccount, kFidCreate, kTableNeAccountAdd, sizeof(NeUserAccountRecord), 36, EmsNeRule::Known, false, DecodeNeAccount, nullptr},
    {kCidNeUserAccount, kFidDelete, kTableNeAccountDelete, sizeof(NeUserAccountRecord), 17, EmsNeRule::Known, false, DecodeNeAccount, nullptr},
};

} // namespace

const EmsRecordFamily kCommandFamily = MakeEmsFamily("NE commands and settings", kRequests, kReplies);

} // namespace ovram::comm
