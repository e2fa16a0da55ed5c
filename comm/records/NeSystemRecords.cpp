/*
 * Converts an NE's clock, upgrade, MIB-2 system, boot device and board data between fixed-column
 * text units and client records. All but the boards are described by slot tables, in which the
 * direction of a slot decides whether it takes part in a request, a reply or both. kRequests and
 * kReplies then tie table codes and message ids to these layouts, and kNeSystemFamily hands both
 * tables to the driver. Column numbers, unit widths and record sizes appear in several places and
 * have to be changed together.
 */
#include "comm/records/NeSystemRecords.h"

#include "comm/EmsLayout.h"
#include "comm/records/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

using Clock = NeTimeRecord;
// dateTime has two slots because it moves: a request holds it in columns 0 to 19, while a reply
// puts the up time first and the date in columns 12 to 31. The ranges may overlap only because
// their directions differ.
constexpr EmsSlot kNeTimeSlots[] = {
    OVRAM_SLOT(Clock, dateTime, 0, 20, Time, Request),
    OVRAM_SLOT(Clock, upTime, 0, 12, Hundredths, Reply),
    OVRAM_SLOT(Clock, dateTime, 12, 20, Time, Reply),
};
constexpr EmsLayout kNeTime{kNeTimeSlots, sizeof(Clock), 32};

// The upgrade request carries the request's NE id, not the record's (see
// EncodeUpgrade); the reply's is read into the record.
using Upgrade = NeUpgradeRecord;
// The slots without a direction travel both ways, so a request carries the last result, file and
// time besides the NE id. The user, password and firmware version are only read from replies.
constexpr EmsSlot kUpgradeSlots[] = {
    OVRAM_SLOT(Upgrade, neId, 0, 6, Uint, Reply),
    OVRAM_SLOT(Upgrade, ftpUser, 6, 17, Text, Reply),
    OVRAM_SLOT(Upgrade, ftpPassword, 23, 17, Text, Reply),
    OVRAM_SLOT(Upgrade, firmwareVersion, 40, 21, Text, Reply),
    OVRAM_SLOT(Upgrade, lastResult, 61, 2, Uint),
    OVRAM_TEXT_SLOT(Upgrade, lastFile, 63, 16, Both, 20),
    OVRAM_SLOT(Upgrade, lastTime, 79, 20, Time),
};
constexpr EmsLayout kUpgrade{kUpgradeSlots, sizeof(Upgrade), 99};

// Columns 0 to 5 are free for the id here, since the layout's own neId slot is for replies only.
// EncodeSlots then fills the remaining request slots.
EmsEncodeResult EncodeUpgrade(const EmsEncodeArgs& a, TextWriter& w)
{
    w.Uint(0, 6, a.request.neId);
    return EncodeSlots(kUpgrade.slots, a, w);
}

using Mib2 = NeMib2SystemRecord;
// Only contact, name and location can be set; the other slots are for replies. A modify still uses
// the full unit of 1412 + 5 = 1417 columns and leaves the reply slots unwritten.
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
constexpr EmsLayout kMib2{kMib2Slots, sizeof(Mib2), 1417};

// A request sets the partition in a wider slot than the reply gives it back.
using Boot = BootDeviceRecord;
// The four columns hold one value in a request and two in a reply, where the second value takes
// columns 2 and 3.
constexpr EmsSlot kBootDeviceSlots[] = {
    OVRAM_SLOT(Boot, bootPartition, 0, 4, Uint, Request),
    OVRAM_SLOT(Boot, bootPartition, 0, 2, Uint, Reply),
    OVRAM_SLOT(Boot, secondValue, 2, 2, Uint, Reply),
};
constexpr EmsLayout kBootDevice{kBootDeviceSlots, sizeof(Boot), 4};

// A layout that fails the check stops the build. A new layout is covered only once it is added to
// this list.
static_assert(LayoutIsSound(kNeTime) && LayoutIsSound(kUpgrade) && LayoutIsSound(kMib2) &&
              LayoutIsSound(kBootDevice));

// Boards stay hand-written: their switches travel as "1"/"2" flags read back
// from the first character, and erased inventory texts are cleared.

const char* OneOrTwo(uint32_t v)
{
    // Any value other than 1 is sent as "2". DecodeBoard turns that back into 0, so 0 survives the
    // round trip while 7 would come back as 0.
    return v == 1 ? "1" : "2";
}

// Sends the index, the planned type and the three switches. Columns 16 to 141 hold what the board
// reports about itself and stay unwritten, so the switches keep the same columns as in a reply.
EmsEncodeResult EncodeBoard(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<BoardRecord>(a.client);
    w.Uint(0, 8, r.entityIndex);
    w.Uint(8, 8, r.plannedType);
    w.Text(142, 2, OneOrTwo(r.aal5Encapsulation));
    w.Text(144, 2, OneOrTwo(r.vlanTagPassThrough));
    w.Text(146, 2, OneOrTwo(r.serviceTypeControl));
    return EmsEncodeResult::Ok;
}

bool DecodeBoard(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    BoardRecord r{};
    r.entityIndex = uint32_t(in.Uint(0, 8));
    r.plannedType = uint32_t(in.Uint(8, 8));
    r.onlineType = uint32_t(in.Uint(16, 8));
    ReadText(in, 24, 21, r.softwareVersion, 20);
    ReadText(in, 45, 21, r.hardwareVersion, 20);
    ReadText(in, 66, 21, r.imageFile, 20);
    r.upTime = uint32_t(in.Uint(87, 12));
    ReadText(in, 99, 41, r.serialNumber, 40);
    // The default is the reverse of the switches below: only '2' gives 0, and a blank or unknown
    // character gives 1. For the switches, anything but '1' gives 0.
    r.statusFlag = in.First(140) == '2' ? 0 : 1;
    r.aal5Encapsulation = in.First(142) == '1' ? 1 : 0;
    r.vlanTagPassThrough = in.First(144) == '1' ? 1 : 0;
    r.serviceTypeControl = in.First(146) == '1' ? 1 : 0;
    // Boards without an inventory memory report erased (0xFF) texts.
    if (uint8_t(r.serialNumber[0]) == 0xFF)
        std::memset(r.serialNumber, 0, sizeof r.serialNumber);
    // Only the first byte is tested, but the whole array is cleared so that no erased bytes remain
    // behind it. The cast is needed because plain char may be signed, and 0xFF would then compare
    // as -1.
    if (uint8_t(r.hardwareVersion[0]) == 0xFF)
        std::memset(r.hardwareVersion, 0, sizeof r.hardwareVersion);
    StoreRecord(client, r);
    return true;
}

constexpr uint16_t kCidNeSystemTime = 55;
constexpr uint16_t kCidNeUpgrade = 62;
constexpr uint16_t kCidMib2System = 125;
constexpr uint16_t kCidBootDevice = 128;
constexpr uint16_t kCidEntity = 49;

// A clock modify is 20 columns wide, the width of its one request slot, although the layout and
// the query use 32. Clock, MIB-2 and boot device queries announce one unit of the reply's width
// without an encoder; upgrade and board queries announce none.
constexpr EmsRequestCase kRequests[] = {
    {kTableNeClock, 1, kCidNeSystemTime, kFidQuery, EmsRecords::One, 32, EmsNeRule::Known, 0, nullptr},
    {kTableNeClock, 2, kCidNeSystemTime, kFidModify, EmsRecords::Each, 20, EmsNeRule::Known, sizeof(NeTimeRecord), EncodeByLayout<kNeTime>},
    {kTableNeUpgrade, 1, kCidNeUpgrade, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableNeUpgrade, 2, kCidNeUpgrade, kFidModify, EmsRecords::One, 99, EmsNeRule::Known, sizeof(NeUpgradeRecord), EncodeUpgrade},
    {kTableMib2System, 1, kCidMib2System, kFidQuery, EmsRecords::One, 1417, EmsNeRule::Known, 0, nullptr},
    {kTableMib2System, 2, kCidMib2System, kFidModify, EmsRecords::Each, 1417, EmsNeRule::Known, sizeof(NeMib2SystemRecord), EncodeByLayout<kMib2>},
    {kTableBootDevice, 1, kCidBootDevice, kFidQuery, EmsRecords::One, 4, EmsNeRule::Known, 0, nullptr},
    {kTableBootDevice, 2, kCidBootDevice, kFidModify, EmsRecords::One, 4, EmsNeRule::Known, sizeof(BootDeviceRecord), EncodeByLayout<kBootDevice>},
    {kTableBoards, 1, kCidEntity, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableBoards, 2, kCidEntity, kFidModify, EmsRecords::Each, 148, EmsNeRule::Known, sizeof(BoardRecord), EncodeBoard},
};

// The flag is true for just those tables whose query goes out with one unit: clock, MIB-2 and boot
// device. A modify reply is decoded like a query reply and filed under the same table.
constexpr EmsReplyCase kReplies[] = {
    {kCidNeSystemTime, kFidQueryReply, kTableNeClock, sizeof(NeTimeRecord), 32, EmsNeRule::Known, true, DecodeByLayout<kNeTime>, nullptr},
    {kCidNeSystemTime, kFidModify, kTableNeClock, sizeof(NeTimeRecord), 32, EmsNeRule::Known, true, DecodeByLayout<kNeTime>, nullptr},
    {kCidNeUpgrade, kFidQueryReply, kTableNeUpgrade, sizeof(NeUpgradeRecord), 99, EmsNeRule::Zero, false, DecodeByLayout<kUpgrade>, nullptr},
    {kCidNeUpgrade, kFidModify, kTableNeUpgrade, sizeof(NeUpgradeRecord), 99, EmsNeRule::Zero, false, DecodeByLayout<kUpgrade>, nullptr},
    {kCidMib2System, kFidQueryReply, kTableMib2System, sizeof(NeMib2SystemRecord), 1417, EmsNeRule::Known, true, DecodeByLayout<kMib2>, nullptr},
    {kCidMib2System, kFidModify, kTableMib2System, sizeof(NeMib2SystemRecord), 1417, EmsNeRule::Known, true, DecodeByLayout<kMib2>, nullptr},
    {kCidBootDevice, kFidQueryReply, kTableBootDevice, sizeof(BootDeviceRecord), 4, EmsNeRule::Known, true, DecodeByLayout<kBootDevice>, nullptr},
    {kCidBootDevice, kFidModify, kTableBootDevice, sizeof(BootDeviceRecord), 4, EmsNeRule::Known, true, DecodeByLayout<kBootDevice>, nullptr},
    {kCidEntity, kFidQueryReply, kTableBoards, sizeof(BoardRecord), 148, EmsNeRule::Known, false, DecodeBoard, nullptr},
    {kCidEntity, kFidModify, kTableBoards, sizeof(BoardRecord), 148, EmsNeRule::Known, false, DecodeBoard, nullptr},
};

} // namespace

const EmsRecordFamily kNeSystemFamily = MakeEmsFamily("NE system data", kRequests, kReplies);

} // namespace ovram::comm
