/*
 * Turns clock, upgrade, MIB-2, boot device and board records into the server's fixed-width text
 * and back. Each record has one slot table whose entries give a field, its text offset and width,
 * and the direction it applies to; a slot with no direction serves both. The request table pairs a
 * table code with a class, a function and, for changes, an encoder built from the layout. The
 * reply table goes the other way, from class and function to a table code and a decoder on the
 * same layout. The two tables and the layouts repeat the text widths, so a changed slot has to be
 * followed through all of them.
 */
#include "comm/codecs/NeSystemRecords.h"

#include "comm/EmsLayout.h"
#include "comm/codecs/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

using Clock = NeTimeRecord;
// The date and time sit at 0 in a request but at 12 in a reply, behind the 12 characters of up
// time. The field therefore needs two slots, and the reply's 12 + 20 gives the layout's 32.
constexpr EmsSlot kNeTimeSlots[] = {
    OVRAM_SLOT(Clock, dateTime, 0, 20, Time, Request),
    OVRAM_SLOT(Clock, upTime, 0, 12, Hundredths, Reply),
    OVRAM_SLOT(Clock, dateTime, 12, 20, Time, Reply),
};
constexpr EmsLayout kNeTime = Layout(kNeTimeSlots, sizeof(Clock), 32);

// The upgrade request carries the request's NE id, not the record's; the
// reply's is read into the record.
using Upgrade = NeUpgradeRecord;
// The log-on name, the password and the firmware version are reply-only, so a change request
// leaves columns 6 to 60 without a value from the record. It fills the NE id and the last three
// slots.
constexpr EmsSlot kUpgradeSlots[] = {
    OVRAM_SLOT(Upgrade, neId, 0, 6, Uint, Reply),
    OVRAM_ARG_SLOT(0, 6, RequestNe),
    OVRAM_SLOT(Upgrade, ftpUser, 6, 17, Text, Reply),
    OVRAM_SLOT(Upgrade, ftpPassword, 23, 17, Text, Reply),
    OVRAM_SLOT(Upgrade, firmwareVersion, 40, 21, Text, Reply),
    OVRAM_SLOT(Upgrade, lastResult, 61, 2, Uint),
    OVRAM_TEXT_SLOT(Upgrade, lastFile, 63, 16, Both, 20),
    OVRAM_SLOT(Upgrade, lastTime, 79, 20, Time),
};
constexpr EmsLayout kUpgrade = Layout(kUpgradeSlots, sizeof(Upgrade), 99);

using Mib2 = NeMib2SystemRecord;
// Only contact, name and location go out in a change; they occupy 524 to 1291. The request is
// still 1417 long, because those three keep the offsets they have in the reply.
constexpr EmsSlot kMib2Slots[] = {
    OVRAM_SLOT(Mib2, description, 0, 256, Text, Reply),
    OVRAM_SLOT(Mib2, objectId, 256, 256, Text, Reply),
    OVRAM_SLOT(Mib2, upTime, 512, 12, Hundredths, Reply),
    OVRAM_SLOT(Mib2, contact, 524, 256, Text),
    OVRAM_SLOT(Mib2, name, 780, 256, Text),
    OVRAM_SLOT(Mib2, location, 1036, 256, Text),
    OVRAM_SLOT(Mib2, services, 1292, 4, Uint, Reply),
    OVRAM_SLOT(Mib2, inBandAddress, 1296, 16, Ip, Reply),
    OVRAM_SLOT(Mib2, inBandMask, 1312, 16, Ip, Reply),
    OVRAM_SLOT(Mib2, inBandMac, 1328, 18, Mac, Reply),
    OVRAM_SLOT(Mib2, gateway, 1346, 16, Ip, Reply),
    OVRAM_SLOT(Mib2, outBandAddress, 1362, 16, Ip, Reply),
    OVRAM_SLOT(Mib2, outBandMask, 1378, 16, Ip, Reply),
    OVRAM_SLOT(Mib2, outBandMac, 1394, 18, Mac, Reply),
    OVRAM_SLOT(Mib2, managementVlan, 1412, 5, Uint, Reply),
};
constexpr EmsLayout kMib2 = Layout(kMib2Slots, sizeof(Mib2), 1417);

// A request sets the partition in a wider slot than the reply gives it back.
using Boot = BootDeviceRecord;
// Both directions come to 4 characters: one slot of 4 in a request, two slots of 2 in a reply.
// Decoding with the request's slot would run the partition and the second value together.
constexpr EmsSlot kBootDeviceSlots[] = {
    OVRAM_SLOT(Boot, bootPartition, 0, 4, Uint, Request),
    OVRAM_SLOT(Boot, bootPartition, 0, 2, Uint, Reply),
    OVRAM_SLOT(Boot, secondValue, 2, 2, Uint, Reply),
};
constexpr EmsLayout kBootDevice = Layout(kBootDeviceSlots, sizeof(Boot), 4);

// Boards: the status reads 0 for a leading '2', else 1, and the inventory
// texts of boards without an inventory memory come erased (0xFF).
constexpr EmsChoice kUpUnlessTwo{0, nullptr, nullptr, '2', 0, 1};
using Board = BoardRecord;
// A change carries the two leading numbers and the three switches at 142 to 147. What the board
// itself reports, from the online type to the status, is reply-only.
constexpr EmsSlot kBoardSlots[] = {
    OVRAM_SLOT(Board, entityIndex, 0, 8, Uint),
    OVRAM_SLOT(Board, plannedType, 8, 8, Uint),
    OVRAM_SLOT(Board, onlineType, 16, 8, Uint, Reply),
    OVRAM_SLOT(Board, softwareVersion, 24, 21, Text, Reply),
    OVRAM_SLOT(Board, hardwareVersion, 45, 21, FlashText, Reply),
    OVRAM_SLOT(Board, imageFile, 66, 21, Text, Reply),
    OVRAM_SLOT(Board, upTime, 87, 12, Uint, Reply),
    OVRAM_SLOT(Board, serialNumber, 99, 41, FlashText, Reply),
    OVRAM_CHOICE_SLOT(Board, statusFlag, 140, 2, Reply, kUpUnlessTwo),
    OVRAM_SLOT(Board, aal5Encapsulation, 142, 2, Switch),
    OVRAM_SLOT(Board, vlanTagPassThrough, 144, 2, Switch),
    OVRAM_SLOT(Board, serviceTypeControl, 146, 2, Switch),
};
constexpr EmsLayout kBoard = Layout(kBoardSlots, sizeof(Board), 148);

constexpr uint16_t kCidNeSystemTime = 55;
constexpr uint16_t kCidNeUpgrade = 62;
constexpr uint16_t kCidMib2System = 125;
constexpr uint16_t kCidBootDevice = 128;
// One class serves both the board query and the board change; the function code tells them apart.
constexpr uint16_t kCidEntity = 49;

// The queries have no encoder and a client size of 0, as they take nothing from a client record.
// The clock change is 20 long rather than the layout's 32, since its single request slot ends at
// 20. The upgrade query is the one row under the Zero rule; the upgrade change needs a known NE,
// whose id fills its first slot.
constexpr EmsRequestCase kRequests[] = {
    {kTableNeClock, 1, kCidNeSystemTime, kFidQuery, EmsRecords::One, 32, EmsNeRule::Known, 0, nullptr},
    {kTableNeClock, 2, kCidNeSystemTime, kFidModify, EmsRecords::Each, 20, EmsNeRule::Known, sizeof(NeTimeRecord), EncodeByLayout<kNeTime>},
    {kTableNeUpgrade, 1, kCidNeUpgrade, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableNeUpgrade, 2, kCidNeUpgrade, kFidModify, EmsRecords::One, 99, EmsNeRule::Known, sizeof(NeUpgradeRecord), EncodeByLayout<kUpgrade>},
    {kTableMib2System, 1, kCidMib2System, kFidQuery, EmsRecords::One, 1417, EmsNeRule::Known, 0, nullptr},
    {kTableMib2System, 2, kCidMib2System, kFidModify, EmsRecords::Each, 1417, EmsNeRule::Known, sizeof(NeMib2SystemRecord), EncodeByLayout<kMib2>},
    {kTableBootDevice, 1, kCidBootDevice, kFidQuery, EmsRecords::One, 4, EmsNeRule::Known, 0, nullptr},
    {kTableBootDevice, 2, kCidBootDevice, kFidModify, EmsRecords::One, 4, EmsNeRule::Known, sizeof(BootDeviceRecord), EncodeByLayout<kBootDevice>},
    {kTableBoards, 1, kCidEntity, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableBoards, 2, kCidEntity, kFidModify, EmsRecords::Each, 148, EmsNeRule::Known, sizeof(BoardRecord), EncodeByLayout<kBoard>},
};

// The answer to a change is decoded with the same layout and under the same table code as a
// query's reply, so a receiver gets a full record either way. Both upgrade replies use the Zero
// rule, and the NE is then read from the record's own first slot.
constexpr EmsReplyCase kReplies[] = {
    {kCidNeSystemTime, kFidQueryReply, kTableNeClock, sizeof(NeTimeRecord), 32, EmsNeRule::Known, true, DecodeByLayout<kNeTime>, nullptr},
    {kCidNeSystemTime, kFidModify, kTableNeClock, sizeof(NeTimeRecord), 32, EmsNeRule::Known, true, DecodeByLayout<kNeTime>, nullptr},
    {kCidNeUpgrade, kFidQueryReply, kTableNeUpgrade, sizeof(NeUpgradeRecord), 99, EmsNeRule::Zero, false, DecodeByLayout<kUpgrade>, nullptr},
    {kCidNeUpgrade, kFidModify, kTableNeUpgrade, sizeof(NeUpgradeRecord), 99, EmsNeRule::Zero, false, DecodeByLayout<kUpgrade>, nullptr},
    {kCidMib2System, kFidQueryReply, kTableMib2System, sizeof(NeMib2SystemRecord), 1417, EmsNeRule::Known, true, DecodeByLayout<kMib2>, nullptr},
    {kCidMib2System, kFidModify, kTableMib2System, sizeof(NeMib2SystemRecord), 1417, EmsNeRule::Known, true, DecodeByLayout<kMib2>, nullptr},
    {kCidBootDevice, kFidQueryReply, kTableBootDevice, sizeof(BootDeviceRecord), 4, EmsNeRule::Known, true, DecodeByLayout<kBootDevice>, nullptr},
    {kCidBootDevice, kFidModify, kTableBootDevice, sizeof(BootDeviceRecord), 4, EmsNeRule::Known, true, DecodeByLayout<kBootDevice>, nullptr},
    {kCidEntity, kFidQueryReply, kTableBoards, sizeof(BoardRecord), 148, EmsNeRule::Known, false, DecodeByLayout<kBoard>, nullptr},
    {kCidEntity, kFidModify, kTableBoards, sizeof(BoardRecord), 148, EmsNeRule::Known, false, DecodeByLayout<kBoard>, nullptr},
};

} // namespace

const EmsRecordFamily kNeSystemFamily = MakeEmsFamily("NE system data", kRequests, kReplies);

} // namespace ovram::comm
