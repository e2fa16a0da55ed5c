#include "comm/records/NeSystemRecords.h"

#include "comm/records/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// The NE reports up times in hundredths of a second; the records hold seconds.
uint32_t HundredthsToSeconds(unsigned long hundredths)
{
    return uint32_t(hundredths / 100);
}

EmsEncodeResult EncodeNeTime(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<NeTimeRecord>(a.client);
    w.Time(0, 20, r.dateTime);
    return EmsEncodeResult::Ok;
}

bool DecodeNeTime(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    NeTimeRecord r{};
    r.upTime = HundredthsToSeconds(in.Uint(0, 12));
    r.dateTime = in.Time(12, 20);
    StoreRecord(client, r);
    return true;
}

EmsEncodeResult EncodeUpgrade(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<NeUpgradeRecord>(a.client);
    w.Uint(0, 6, a.request.neId);
    w.Uint(61, 2, r.lastResult);
    WriteText(w, 63, 16, r.lastFile);
    w.Time(79, 20, r.lastTime);
    return EmsEncodeResult::Ok;
}

bool DecodeUpgrade(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    NeUpgradeRecord r{};
    r.neId = uint32_t(in.Uint(0, 6));
    ReadText(in, 6, 17, r.ftpUser, 16);
    ReadText(in, 23, 17, r.ftpPassword, 16);
    ReadText(in, 40, 21, r.firmwareVersion, 20);
    r.lastResult = uint32_t(in.Uint(61, 2));
    ReadText(in, 63, 16, r.lastFile, 20);
    r.lastTime = in.Time(79, 20);
    StoreRecord(client, r);
    return true;
}

EmsEncodeResult EncodeMib2(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<NeMib2SystemRecord>(a.client);
    WriteText(w, 524, 256, r.contact);
    WriteText(w, 780, 256, r.name);
    WriteText(w, 1036, 256, r.location);
    return EmsEncodeResult::Ok;
}

bool DecodeMib2(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    NeMib2SystemRecord r{};
    ReadText(in, 0, 256, r.description, 255);
    ReadText(in, 256, 256, r.objectId, 255);
    r.upTime = HundredthsToSeconds(in.Uint(512, 12));
    ReadText(in, 524, 256, r.contact, 255);
    ReadText(in, 780, 256, r.name, 255);
    ReadText(in, 1036, 256, r.location, 255);
    r.services = uint8_t(in.Uint(1292, 4));
    in.Ip(1296, 16, r.inBandAddress);
    in.Ip(1312, 16, r.inBandMask);
    ReadMac(in, 1328, 18, r.inBandMac);
    in.Ip(1346, 16, r.gateway);
    in.Ip(1362, 16, r.outBandAddress);
    in.Ip(1378, 16, r.outBandMask);
    ReadMac(in, 1394, 18, r.outBandMac);
    r.managementVlan = uint16_t(in.Uint(1412, 5));
    StoreRecord(client, r);
    return true;
}

EmsEncodeResult EncodeBootDevice(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<BootDeviceRecord>(a.client);
    w.Uint(0, 4, r.bootPartition);
    return EmsEncodeResult::Ok;
}

bool DecodeBootDevice(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    BootDeviceRecord r{};
    r.bootPartition = uint32_t(in.Uint(0, 2));
    r.secondValue = uint32_t(in.Uint(2, 2));
    StoreRecord(client, r);
    return true;
}

const char* OneOrTwo(uint32_t v)
{
    return v == 1 ? "1" : "2";
}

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
    r.statusFlag = in.First(140) == '2' ? 0 : 1;
    r.aal5Encapsulation = in.First(142) == '1' ? 1 : 0;
    r.vlanTagPassThrough = in.First(144) == '1' ? 1 : 0;
    r.serviceTypeControl = in.First(146) == '1' ? 1 : 0;
    // Boards without an inventory memory report erased (0xFF) texts.
    if (uint8_t(r.serialNumber[0]) == 0xFF)
        std::memset(r.serialNumber, 0, sizeof r.serialNumber);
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

constexpr EmsRequestCase kRequests[] = {
    {kTableNeClock, 1, kCidNeSystemTime, kFidQuery, EmsRecords::One, 32, EmsNeRule::Known, 0, nullptr},
    {kTableNeClock, 2, kCidNeSystemTime, kFidModify, EmsRecords::Each, 20, EmsNeRule::Known, sizeof(NeTimeRecord), EncodeNeTime},
    {kTableNeUpgrade, 1, kCidNeUpgrade, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableNeUpgrade, 2, kCidNeUpgrade, kFidModify, EmsRecords::One, 99, EmsNeRule::Known, sizeof(NeUpgradeRecord), EncodeUpgrade},
    {kTableMib2System, 1, kCidMib2System, kFidQuery, EmsRecords::One, 1417, EmsNeRule::Known, 0, nullptr},
    {kTableMib2System, 2, kCidMib2System, kFidModify, EmsRecords::Each, 1417, EmsNeRule::Known, sizeof(NeMib2SystemRecord), EncodeMib2},
    {kTableBootDevice, 1, kCidBootDevice, kFidQuery, EmsRecords::One, 4, EmsNeRule::Known, 0, nullptr},
    {kTableBootDevice, 2, kCidBootDevice, kFidModify, EmsRecords::One, 4, EmsNeRule::Known, sizeof(BootDeviceRecord), EncodeBootDevice},
    {kTableBoards, 1, kCidEntity, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableBoards, 2, kCidEntity, kFidModify, EmsRecords::Each, 148, EmsNeRule::Known, sizeof(BoardRecord), EncodeBoard},
};

constexpr EmsReplyCase kReplies[] = {
    {kCidNeSystemTime, kFidQueryReply, kTableNeClock, sizeof(NeTimeRecord), 32, EmsNeRule::Known, true, DecodeNeTime, nullptr},
    {kCidNeSystemTime, kFidModify, kTableNeClock, sizeof(NeTimeRecord), 32, EmsNeRule::Known, true, DecodeNeTime, nullptr},
    {kCidNeUpgrade, kFidQueryReply, kTableNeUpgrade, sizeof(NeUpgradeRecord), 99, EmsNeRule::Zero, false, DecodeUpgrade, nullptr},
    {kCidNeUpgrade, kFidModify, kTableNeUpgrade, sizeof(NeUpgradeRecord), 99, EmsNeRule::Zero, false, DecodeUpgrade, nullptr},
    {kCidMib2System, kFidQueryReply, kTableMib2System, sizeof(NeMib2SystemRecord), 1417, EmsNeRule::Known, true, DecodeMib2, nullptr},
    {kCidMib2System, kFidModify, kTableMib2System, sizeof(NeMib2SystemRecord), 1417, EmsNeRule::Known, true, DecodeMib2, nullptr},
    {kCidBootDevice, kFidQueryReply, kTableBootDevice, sizeof(BootDeviceRecord), 4, EmsNeRule::Known, true, DecodeBootDevice, nullptr},
    {kCidBootDevice, kFidModify, kTableBootDevice, sizeof(BootDeviceRecord), 4, EmsNeRule::Known, true, DecodeBootDevice, nullptr},
    {kCidEntity, kFidQueryReply, kTableBoards, sizeof(BoardRecord), 148, EmsNeRule::Known, false, DecodeBoard, nullptr},
    {kCidEntity, kFidModify, kTableBoards, sizeof(BoardRecord), 148, EmsNeRule::Known, false, DecodeBoard, nullptr},
};

} // namespace

const EmsRecordFamily kNeSystemFamily = MakeEmsFamily("NE system data", kRequests, kReplies);

} // namespace ovram::comm
