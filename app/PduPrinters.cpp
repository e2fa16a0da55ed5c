/*
 * Turns server and SNMP PDUs into text entries for the log panes and, when the setting asks, for a
 * log file. The two printers work in opposite connection modes, so one at most prints. Each builds
 * a header, uses the option flags to decide whether the entry goes to the detail and whether its
 * data is dumped, and hands the result to Publish. Publish extends the bounded summary and detail
 * under one lock and raises the version, by which ReadIfChanged tells a reader whether to copy
 * them again. File writing has its own lock.
 */
#include "app/PduPrinters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "comm/EmsCatalogue.h"
#include "comm/EmsPdu.h"
#include "core/DataStore.h"
#include "core/FileAccess.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"

namespace ovram {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kDataBanner = "==================== Data ========================================\r\n";
constexpr std::string_view kClosingLine = "==================================================================\r\n";
// Every entry starts with its time line, which starts with this.
constexpr std::string_view kEntryMark = "----- ";

// How long a driver thread waits for the data lock to name an NE.
constexpr std::uint32_t kNeNameLockMs = 20;

// At most 1024 octets of an octet string are shown. Up to 32 octets get their hexadecimal form
// even with the binary option off, and bit strings or opaque values above 128 bytes show their
// type name alone.
constexpr std::size_t kOctetStringShown = 1024;
constexpr std::size_t kOctetStringHexAlways = 32;
constexpr std::size_t kBitsHexAtMost = 128;

struct SnmpTypeName {
    std::uint8_t type;
    const char* name;
};
constexpr SnmpTypeName kSnmpPduTypes[] = {
    {0xA0, "GET"}, {0xA1, "GETNEXT"}, {0xA2, "RESPONSE"}, {0xA3, "SET"}, {0xA4, "V1TRAP"}, {0xA7, "TRAP"},
};
constexpr std::uint8_t kSnmpResponse = 0xA2;
constexpr bool IsSnmpTrap(std::uint8_t type) { return type == 0xA4 || type == 0xA7; }

// Null for a type outside the table, which LogSnmpPdu treats as a request to empty the detail.
const char* SnmpPduTypeName(std::uint8_t type)
{
    for (const SnmpTypeName& t : kSnmpPduTypes)
        if (t.type == type)
            return t.name;
    return nullptr;
}

// The unsolicited server PDUs: a class with the functions that make it one
// (none listed: every function).
struct UnsolicitedClass {
    std::uint32_t cid;
    std::uint32_t fids[3];
};
constexpr UnsolicitedClass kUnsolicited[] = {
    {25, {4, 57, 200}}, // alarm notifications, summaries and replacements
    {27, {8}},          // operation-log entries
    {28, {}},           // NE states
    {47, {}},           // keep-alive
};

char Printable(std::uint8_t c) { return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.'; }

// Puts a space before every byte, so 0a ff becomes " 0a ff", three characters per byte. Callers
// that want no leading space cut it with substr(1), which needs at least one byte.
std::string Hex(const std::uint8_t* bytes, std::size_t n)
{
    std::string out;
    out.reserve(3 * n);
    char b[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, " %02x", bytes[i]);
        out += b;
    }
    return out;
}

// Formats twice: the first pass only measures, the second writes into a buffer with one extra
// place for the terminating NUL, which is then removed. An error or an empty result gives an empty
// string.
std::string Printf(const char* format, auto... args)
{
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.pop_back();
    return out;
}

// A header field's text up to its NUL, within its slot. The peer wrote it:
// what is not printable shows as '.', so it cannot forge lines of the log.
std::string PduFieldText(const std::uint8_t* pdu, comm::PduField f)
{
    std::string out;
    for (std::size_t i = 0; i < f.width && pdu[f.offset + i] != 0; ++i)
        out += Printable(pdu[f.offset + i]);
    return out;
}

// Negative values become 0, so a bad count or unit size cannot turn into a huge unsigned number.
std::uint32_t FieldNumber(const std::uint8_t* pdu, comm::PduField f)
{
    const long v = comm::ReadPduField(pdu, f);
    return v > 0 ? static_cast<std::uint32_t>(v) : 0;
}

std::string NeName(std::uint32_t neId)
{
    if (neId == 0)
        return {};
    // A driver thread applying a notification may hold the lock already; it
    // keeps it then.
    CDataStore& store = BaseHost().Store();
    // The wait is short so that logging does not hold up a driver thread; on a timeout the entry
    // simply shows empty parentheses. The name is copied while the lock is held because the record
    // belongs to the store.
    const CStoreLock lock(store, kNeNameLockMs);
    if (!lock)
        return {};
    std::string name;
    if (const CNeRecord* ne = store.FindNe(neId))
        for (const char* c = ne->name; *c != '\0'; ++c)
            name += Printable(static_cast<std::uint8_t>(*c));
    return name;
}

std::string TimeLineNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The variant with a caller's buffer is used because several threads may print at once.
    localtime_r(&now, &local);
    return FormatPduTimeLine(local);
}

bool FileFlag() { return ReadSetting(Setting::PduLogToFile, ConfigFilePath()) == 1; }

// Drops the text before the first entry that starts at or after `from`
// (everything when none does).
void Trim(std::string& s, std::size_t from)
{
    // Cutting at an entry mark keeps the text from starting in the middle of an entry. With from
    // at 100 and entries starting at 0, 80 and 150, the first 150 characters go. The dashes that
    // end a time line are followed by a carriage return, not a space, so they do not match.
    const std::size_t at = from < s.size() ? s.find(kEntryMark, from) : std::string::npos;
    if (at == std::string::npos)
        s.clear();
    else
        s.erase(0, at);
}

// Appends body and tail within the capacity: the oldest entries go first;
// what still does not fit is cut from the body's end, so the tail (an
// entry's closing line) always closes it.
void AppendBounded(std::string& s, std::string_view body, std::string_view tail, std::size_t capacity,
                   std::size_t trimFrom)
{
    // For example, with capacity 100, 90 characters held, a body of 30, a tail of 10 and trimFrom
    // 50, the sum of 130 is too much. If the next entry starts at 60, 30 characters stay and the
    // room is 60, so the body fits whole.
    if (s.size() + body.size() + tail.size() > capacity)
        Trim(s, trimFrom);
    // Limiting the tail to the capacity, and clearing the old text if the tail still has no room,
    // keeps the unsigned subtraction for room from wrapping.
    tail = tail.substr(0, std::min(tail.size(), capacity));
    if (s.size() + tail.size() > capacity)
        s.clear();
    const std::size_t room = capacity - s.size() - tail.size();
    s.append(body.substr(0, std::min(body.size(), room)));
    s.append(tail);
}

// Opens (creating) a file of the working directory for appending, readable
// by its owner only: the log holds what the network carried. A link planted
// under the log's name is refused, not written through.
int OpenLogFile(const char* name) { return OpenForAppend(NativePath(name), FileReaders::Owner); }

// One write may take only part of the text, so the loop goes on from where it stopped. An error or
// a write of nothing ends it with false, and what was written so far stays in the file.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string FormatPduTimeLine(const std::tm& t)
{
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024/01. The line must
    // start with kEntryMark, or Trim would not find the entries.
    return Printf("----- %4lu/%02u/%02u %02u:%02u:%02u -----\r\n", static_cast<unsigned long>(t.tm_year + 1900),
                  static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday),
                  static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec));
}

// Decides which option box governs a server PDU. Class 25 with function 57 is unsolicited and with
// function 5 is not, while class 28 is with any function, its first slot being 0.
bool IsUnsolicitedEmsPdu(std::uint32_t cid, std::uint32_t fid)
{
    for (const UnsolicitedClass& u : kUnsolicited) {
        if (u.cid != cid)
            continue;
        if (u.fids[0] == 0)
            return true;
        return std::find(std::begin(u.fids), std::end(u.fids), fid) != std::end(u.fids);
    }
    return false;
}

std::string FormatVarbindValue(const snmp::drv::Binding& b, bool text, bool binary)
{
    namespace d = snmp::drv;
    const d::Value& v = b.value;
    switch (v.type) {
    case d::kTypeInteger:
        // The value is held unsigned, so it is cast back for the sign: 0xffffffff prints as
        // -1(0xffffffff).
        return Printf("INT32 %ld(0x%08x)", static_cast<long>(static_cast<std::int32_t>(v.number)), v.number);
    case d::kTypeCounter32:
        return Printf("COUNTER32 %lu(0x%08x)", static_cast<unsigned long>(v.number), v.number);
    case d::kTypeGauge32:
        return Printf("GAUGE32 %lu(0x%08x)", static_cast<unsigned long>(v.number), v.number);
    case d::kTypeTimeTicks:
        return Printf("TIMETICKS %lu(0x%08x)", static_cast<unsigned long>(v.number), v.number);
    case d::kTypeUInteger32:
        return Printf("UINT32 %lu(0x%08x)", static_cast<unsigned long>(v.number), v.number);
    // The decimal part shows the upper and lower 32 bits separately, not one number: 2^32 + 2
    // prints as 1/2(0x0000000100000002).
    case d::kTypeCounter64: {
        const auto high = static_cast<std::uint32_t>(v.number64 >> 32);
        const auto low = static_cast<std::uint32_t>(v.number64);
        return Printf("COUNTER64 %lu/%lu(0x%08x%08x)", static_cast<unsigned long>(high),
                      static_cast<unsigned long>(low), high, low);
    }
    case d::kTypeNull:
        return {};
    case d::kTypeObjectId:
        return "OID " + d::FormatOid(v.oid);
    case d::kTypeIpAddress: {
        std::string dotted;
        for (std::size_t i = 0; i < v.bytes.size(); ++i) {
            if (i != 0)
                dotted += '.';
            dotted += std::to_string(v.bytes[i]);
        }
        return "IPADDRESS " + dotted;
    }
    case d::kTypeBitString:
    case d::kTypeOpaque: {
        std::string out = v.type == d::kTypeBitString ? "BITS" : "OPAQUE";
        if (v.bytes.size() <= kBitsHexAtMost)
            out += Hex(v.bytes.data(), v.bytes.size());
        return out;
    }
    // The octets 41 42 give "AB"(41 42) after OCTSTR with text alone; with binary the hexadecimal
    // moves to a line of its own, without parentheses. With text off the quotes stay empty. Length
    // tests use the capped n, and both substr(1) calls are reached only with at least one octet.
    case d::kTypeOctetString: {
        const std::size_t n = std::min(v.bytes.size(), kOctetStringShown);
        std::string out = "OCTSTR \"";
        if (text)
            for (std::size_t i = 0; i < n; ++i)
                out += Printable(v.bytes[i]);
        out += '"';
        const bool small = n >= 1 && n <= kOctetStringHexAlways;
        if (binary)
            return out + "\r\n" + (n > 0 ? Hex(v.bytes.data(), n).substr(1) : std::string());
        if (small)
            return out + "(" + Hex(v.bytes.data(), n).substr(1) + ")";
        return out;
    }
    default:
        return Printf("UNKNOWN(%u)", static_cast<unsigned>(v.type));
    }
}

std::string FormatVarbind(const snmp::drv::Binding& b, bool text, bool binary)
{
    return snmp::drv::FormatOid(b.name) + ": " + FormatVarbindValue(b, text, binary);
}

// ---- state ---------------------------------------------------------------------

void CPduLogText::SetOptions(const PduLogOptions& o)
{
    text_.store(o.text != 0 ? 1 : 0);
    binary_.store(o.binary != 0 ? 1 : 0);
    reqRsp_.store(o.reqRsp != 0 ? 1 : 0);
    trap_.store(o.trap != 0 ? 1 : 0);
}

PduLogOptions CPduLogText::Options() const
{
    return PduLogOptions{text_.load(), binary_.load(), reqRsp_.load(), trap_.load()};
}

std::uint64_t CPduLogText::Version() const
{
    std::lock_guard<std::mutex> lock(textMutex_);
    return version_;
}

// Texts and version are copied under one lock, so seen matches exactly what was handed out. When
// nothing changed, the output strings are left as they were. Several entries between two calls
// cost a single copy.
bool CPduLogText::ReadIfChanged(std::uint64_t& seen, std::string& summary, std::string& detail) const
{
    std::lock_guard<std::mutex> lock(textMutex_);
    if (seen == version_)
        return false;
    summary = summary_;
    detail = detail_;
    seen = version_;
    return true;
}

std::string CPduLogText::Summary() const
{
    std::lock_guard<std::mutex> lock(textMutex_);
    return summary_;
}

std::string CPduLogText::Detail() const
{
    std::lock_guard<std::mutex> lock(textMutex_);
    return detail_;
}

void CPduLogText::ClearDetail()
{
    std::lock_guard<std::mutex> lock(textMutex_);
    detail_.clear();
    // The version must rise on clearing too, or a reader would keep showing the old detail.
    ++version_;
}

void CPduLogText::Clear()
{
    std::lock_guard<std::mutex> lock(textMutex_);
    detail_.clear();
    summary_.clear();
    ++version_;
}

// The summary gets the header in every case, the detail only when toDetail is set; without it,
// startAfresh clears nothing. preTrim, passed by the SNMP printer, shortens the detail above its
// own threshold, before the capacity forces it. The single version step lets a reader see both
// changes together.
void CPduLogText::Publish(const std::string& header, bool toDetail, bool startAfresh, bool preTrim,
                          const std::string& body, std::string_view tail)
{
    std::lock_guard<std::mutex> lock(textMutex_);
    AppendBounded(summary_, header, {}, kSummaryCapacity, kSummaryTrimFrom);
    if (toDetail) {
        if (startAfresh)
            detail_.clear();
        else if (preTrim && detail_.size() > kSnmpDetailTrimAbove)
            Trim(detail_, kDetailTrimFrom);
        AppendBounded(detail_, body, tail, kDetailCapacity, kDetailTrimFrom);
    }
    ++version_;
}

void CPduLogText::AppendToFile(const std::string& text)
{
    // A lock apart from textMutex_ lets the panes be read while the disk is slow. It is held
    // through the rotation, so no other entry is appended between the size check and the move.
    std::lock_guard<std::mutex> lock(fileMutex_);
    const int fd = OpenLogFile(kLogFile);
    if (fd < 0)
        return; // the entry stays in the panes
    (void)WriteAll(fd, text);
    struct stat st{};
    // The size is taken after the write, so the file can pass the limit by the last entry before
    // it is moved. If fstat fails, the file counts as not full and the next entry checks again.
    const bool full = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kLogFileRotateSize;
    ::close(fd);
    if (!full)
        return;
    // The backup holds the same lines: it is made owner-only before the
    // move appends to it.
    if (const int bak = OpenLogFile(kBackupFile); bak >= 0)
        ::close(bak);
    (void)AppendFileAndTrim(kLogFile, kBackupFile, kLogBackupLimit);
}

// ---- the server PDU printer ----------------------------------------------------

int CPduLogText::LogEmsPdu(const std::uint8_t* pdu, std::size_t length, int direction, int startAfresh)
{
    if (BaseHost().IsDirectControl() != 0 || IsCollecting() == 0)
        return 0;
    // A call without a PDU is the reset that ResetDetail sends; it takes effect only past the mode
    // and collecting checks above.
    if (pdu == nullptr || length == 0) {
        ClearDetail();
        return 0;
    }
    // The fields are read at fixed offsets, so a PDU shorter than the header is dropped before any
    // of them is touched.
    if (length < comm::kPduHeaderSize)
        return 0;

    namespace c = comm;
    const std::uint32_t cid = FieldNumber(pdu, c::kPduCid);
    const std::uint32_t fid = FieldNumber(pdu, c::kPduFid);
    const std::uint32_t count = FieldNumber(pdu, c::kPduRealCount);
    const char* cidName = c::EmsCidName(cid);
    const char* fidName = c::EmsFidName(fid);
    const std::string unitText = PduFieldText(pdu, c::kPduUnitSize);
    std::string header = TimeLineNow();
    header += direction == 1 ? "Client->Server\r\n" : "Server->Client\r\n";
    header += "PDU header:" + Hex(pdu, 4);
    // The first four bytes hold the size, lowest byte first: 2c 01 00 00 is 300. Widening each
    // byte before the shift keeps a high fourth byte from overflowing a signed int.
    header += Printf(" PDU size:%lu\r\n", static_cast<unsigned long>(std::uint32_t(pdu[0]) | std::uint32_t(pdu[1]) << 8 |
                                                                     std::uint32_t(pdu[2]) << 16 |
                                                                     std::uint32_t(pdu[3]) << 24));
    header += "NE:" + PduFieldText(pdu, c::kPduNe) + "(" + NeName(FieldNumber(pdu, c::kPduNe)) + ")\r\n";
    header += "CID:" + PduFieldText(pdu, c::kPduCid) + "(" + (cidName != nullptr ? cidName : "???") + ") ";
    header += "FID:" + PduFieldText(pdu, c::kPduFid) + "(" + (fidName != nullptr ? fidName : "???") + ")\r\n";
    header += "InvokeID:" + PduFieldText(pdu, c::kPduInvokeId) + " SocketID:" + PduFieldText(pdu, c::kPduSocketId) +
              "\r\n";
    header +=
        "RealCount:" + PduFieldText(pdu, c::kPduRealCount) + " TotalCount:" + PduFieldText(pdu, c::kPduTotalCount);
    header += count >= 1 ? " UnitSize:" + unitText + "\r\n" : std::string(" UnitSize:0 \r\n");
    header += "MsgSeq:" + PduFieldText(pdu, c::kPduMsgSeq) + " MsgNum:" + PduFieldText(pdu, c::kPduMsgNum) + "\r\n";

    // One copy of the options serves the whole entry, so a box clicked meanwhile cannot change it
    // halfway.
    const PduLogOptions o = Options();
    const bool toDetail = IsUnsolicitedEmsPdu(cid, fid) ? o.trap != 0 : o.reqRsp != 0;
    // The leading blank line separates this entry from the one before, and is left out when the
    // detail starts empty.
    std::string body = startAfresh != 0 ? header : std::string(kCrLf) + header;
    // Without a dump the entry is the header and closing line, and this return comes before the
    // file step: the log file gets only PDUs whose kind is switched on, with text or binary
    // chosen.
    if (!toDetail || (o.text == 0 && o.binary == 0)) {
        body += kCrLf;
        Publish(header, toDetail, startAfresh != 0, false, body, kClosingLine);
        return 0;
    }

    // The records: a text line and/or a hexadecimal line per record, as far
    // as the bytes given hold whole records (a peer's count is not trusted).
    const std::uint32_t unit = FieldNumber(pdu, c::kPduUnitSize);
    // With a count of 10, a unit of 50 and 230 bytes after the header, 4 whole records are
    // printed. The test for unit 0 also prevents a division by zero.
    const std::size_t records = unit == 0 ? 0 : std::min<std::size_t>(count, (length - c::kPduHeaderSize) / unit);
    std::string dump;
    for (std::size_t i = 0; i < records; ++i) {
        const std::uint8_t* r = pdu + c::kPduHeaderSize + i * unit;
        if (o.text != 0) {
            for (std::size_t k = 0; k < unit; ++k)
                dump += Printable(r[k]);
            dump += kCrLf;
        }
        if (o.binary != 0) {
            dump += Hex(r, unit);
            dump += kCrLf;
        }
    }
    // The last line end goes because both uses below add one again; an empty dump becomes a single
    // blank line under the banner.
    if (!dump.empty())
        dump.resize(dump.size() - kCrLf.size());

    if (FileFlag()) {
        std::string file = header;
        file += kDataBanner;
        file += dump.empty() ? std::string(kCrLf) : dump + std::string(kCrLf);
        file += kClosingLine;
        file += kCrLf;
        AppendToFile(file);
    }
    body += kDataBanner;
    body += dump.empty() ? std::string(kCrLf) : dump + std::string(kCrLf);
    Publish(header, true, startAfresh != 0, false, body, kClosingLine);
    return 0;
}

// Notes are logged in both connection modes and whatever the option boxes say, to the summary, the
// detail and, if set, the file.
void CPduLogText::LogNote(const std::string& text)
{
    if (IsCollecting() == 0)
        return;
    const std::string line = TimeLineNow() + text + std::string(kCrLf);
    if (FileFlag())
        AppendToFile(line);
    Publish(line, true, false, false, std::string(kCrLf) + line, {});
}

// ---- the SNMP PDU printer ------------------------------------------------------

int CPduLogText::LogSnmpPdu(std::uint8_t pduType, const snmp::drv::BindingList* list, std::int32_t errorStatus,
                            std::int32_t errorIndex, int startAfresh)
{
    if (BaseHost().IsDirectControl() == 0 || IsCollecting() == 0)
        return 0;
    const char* typeName = SnmpPduTypeName(pduType);
    // The type is checked along with the list, so an unlisted PDU type also empties the detail
    // instead of adding an entry.
    if (list == nullptr || typeName == nullptr) {
        ClearDetail();
        return 0;
    }

    std::string header = TimeLineNow() + "message type: " + typeName;
    header += Printf("\r\nOID number: %u\r\n", static_cast<unsigned>(list->size()));
    header += "OID length:";
    for (const snmp::drv::Binding& b : *list)
        header += Printf(" %u,", static_cast<unsigned>(b.name.size()));
    // Removes the comma after the last length, as in "OID length: 9, 11". With an empty list it
    // would take the colon instead.
    if (!list->empty())
        header.pop_back();
    header += kCrLf;
    if (pduType == kSnmpResponse && errorStatus != 0) {
        const auto status = static_cast<unsigned long>(static_cast<std::uint32_t>(errorStatus));
        // The error index counts from 1, so 2 names the second binding, (*list)[1]. An index
        // outside the list, 0 included, is printed as a signed number without a binding name.
        if (errorIndex >= 1 && static_cast<std::size_t>(errorIndex) <= list->size())
            header += Printf("ErrStat: %lu\r\nErrIdx: %lu\r\nErrVarBind: %s\r\n", status,
                             static_cast<unsigned long>(errorIndex),
                             snmp::drv::FormatOid((*list)[static_cast<std::size_t>(errorIndex) - 1].name).c_str());
        else
            header += Printf("ErrStat: %lu\r\nErrIdx: %ld\r\n", status, static_cast<long>(errorIndex));
    }

    const PduLogOptions o = Options();
    const bool toDetail = IsSnmpTrap(pduType) ? o.trap != 0 : o.reqRsp != 0;
    std::string body = header;
    body += kDataBanner;
    // As in the server printer, a header-only entry skips the file; here the data banner is still
    // shown, with nothing under it.
    if (!toDetail || (o.text == 0 && o.binary == 0)) {
        Publish(header, toDetail, startAfresh != 0, true, body, kClosingLine);
        return 0;
    }
    std::string lines;
    for (const snmp::drv::Binding& b : *list) {
        lines += FormatVarbind(b, o.text != 0, o.binary != 0);
        lines += kCrLf;
    }
    if (FileFlag())
        AppendToFile(header + std::string(kDataBanner) + lines + std::string(kClosingLine) + std::string(kCrLf));
    body += lines;
    Publish(header, true, startAfresh != 0, true, body, kClosingLine);
    return 0;
}

} // namespace ovram
