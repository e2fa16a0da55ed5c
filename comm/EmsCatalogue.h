#pragma once
// The server message catalogue: which client table code and message type goes
// out as which class (CID) and function (FID), with which text records, and
// which (CID, FID) comes back as which table code and client records.
//
// The catalogue is data. Each record family (one header/source pair under
// comm/codecs/) declares two constexpr tables, its request cases and its reply
// cases, and bundles them in one EmsRecordFamily object. EncodeEmsPdu and
// DecodeEmsPdu (comm/EmsCodec.h) walk the tables of every family listed in
// comm/codecs/EmsFamilies.cpp.
//
// Adding a family:
//   1. core/wire/layouts/<Family>Records.h: the client records (static_assert'ed
//      sizes, explicit offsets); comm/codecs/<Family>Records.h includes it and
//      declares `extern const EmsRecordFamily k<Family>Family;`.
//   2. comm/codecs/<Family>Records.cpp: a layout table per record
//      (comm/EmsLayout.h), whose EncodeByLayout / DecodeByLayout the cases
//      name, hand codecs only where a slot table cannot state the record, and
//      the two case tables; define k<Family>Family from them.
//   3. One line in comm/codecs/EmsFamilies.cpp.
// A table code and message type, or a (CID, FID) pair, may appear in one family
// only (a test checks the whole catalogue for duplicates).

#include <cstddef>
#include <cstdint>
#include <string>

#include "comm/EmsText.h"
#include "core/wire/TableCodes.h"

namespace ovram::comm {

class CEmsPdu;
struct EmsLayout;

// Class numbers the driver itself needs.
enum EmsCid : uint16_t {
    kCidAccount = 26,
    kCidUserLog = 27,
    kCidAlarm = 25,
    kCidPing = 47,
};
// Function numbers.
enum EmsFid : uint16_t {
    kFidError = 1,
    kFidQuery = 2,
    kFidQueryReply = 3,
    kFidModify = 4,
    kFidModifyReply = 5,
    kFidDelete = 6,
    kFidDeleteReply = 7,
    kFidCreate = 8,
    kFidCreateReply = 9,
    kFidDeleteAll = 10,
    kFidLogon = 15,
    kFidLogonReply = 16,
    kFidOnline = 17,
    kFidOffline = 18,
    kFidLogoff = 25,
    kFidLogoffReply = 26,
    kFidSend = 41,
    kFidSendReply = 42,
    kFidBk = 43,
    kFidRestore = 44,
    kFidAck = 45,
    kFidUpload = 46,
    kFidDownload = 47,
    kFidVerify = 48,
    kFidAckBy = 49,
    kFidTrap = 50,
    kFidSync = 51,
    kFidLoopback = 52,
    kFidLogonQuery = 53,
    kFidSummary = 57,
    kFidReplace = 200,
};

// Names as the PDU log prints them; null when unnamed.
const char* EmsCidName(uint32_t cid);
const char* EmsFidName(uint32_t fid);

// What the codecs may ask of the data store. The driver passes an
// implementation over the application's data store; tests pass a small table.
struct EmsNeInfo {
    uint32_t id = 0;
    uint32_t modelType = 0;   // detected model type of the NE
    uint8_t ip[4] = {};
    uint16_t port = 0;
};
class IEmsDirectory {
public:
    virtual ~IEmsDirectory() = default;
    [[nodiscard]] virtual bool FindNe(uint32_t neId, EmsNeInfo* out) const = 0;
    // Id of the NE with that address and port, 0 when none.
    [[nodiscard]] virtual uint32_t FindNeByAddress(const uint8_t ip[4], uint16_t port) const = 0;
    // Name of an entity model by vendor type; empty when unknown.
    virtual std::string ModelName(uint32_t vendorType) const { return {}; }
    // Name of alarm definition `alarm` of a model; empty when none.
    virtual std::string AlarmName(uint32_t vendorType, uint32_t alarm) const { return {}; }
    // Entity and port names for operation-log texts; empty when unknown.
    virtual std::string EntityName(uint32_t neId, uint32_t entityIndex) const { return {}; }
    virtual std::string PortName(uint32_t neId, uint32_t portNumber, int portKind) const { return {}; }
};

// The logged-in user as the log-on record carries it.
struct EmsSession {
    std::string userName;
    std::string digest;        // the 10-hex-digit password digest
    uint16_t version[4] = {};  // major, minor, build, revision
};

struct EmsCodecContext {
    const IEmsDirectory* directory = nullptr;
    const EmsSession* session = nullptr;
    // The bound notification port; waits for the listener as the log-on asks
    // (0 when still unbound after the wait). May be null (port 0).
    uint16_t (*waitUdpPort)(void* arg) = nullptr;
    void* waitArg = nullptr;

    bool FindNe(uint32_t neId, EmsNeInfo* out) const
    {
        return directory != nullptr && directory->FindNe(neId, out);
    }
};

// A request as the encoder sees it (a view of an EmsMsg).
struct EmsRequestView {
    uint32_t invokeId = 0;
    uint8_t type = 0;
    uint32_t neId = 0;
    uint16_t tableCode = 0;
    uint32_t recordCount = 0;
    uint32_t recordSize = 0;
    const uint8_t* records = nullptr;
};

// Arguments of one record encoder: client record `index` of the request.
struct EmsEncodeArgs {
    const EmsCodecContext& ctx;
    const EmsRequestView& request;
    const EmsNeInfo* ne;      // the NE when the case needs it, else null
    const uint8_t* client;    // the client record (request.recordSize bytes)
    uint32_t index;
};
enum class EmsEncodeResult : uint8_t {
    Fail,   // nothing may be sent (kNetDrvParseFailed); also when a value does not fit its slot
    Ok,     // the text record is complete
    Stop,   // the request ends before this record: the records so far are sent
};
// Fills `out` (zeroed, UnitSize bytes).
using EmsEncodeRecordFn = EmsEncodeResult (*)(const EmsEncodeArgs& a, TextWriter& out);

// The decoder's output: a reply's header values and its client records.
struct EmsReplyOut {
    uint8_t type = 0;
    uint16_t tableCode = 0;
    uint32_t neId = 0;
    uint32_t recordSize = 0;
    uint32_t recordCount = 0;
    uint32_t totalCount = 0;
    uint32_t invokeId = 0;
    uint8_t* records = nullptr;   // the records area
    std::size_t capacity = 0;     // its size in bytes
};
struct EmsDecodeArgs {
    const EmsCodecContext& ctx;
    const CEmsPdu& pdu;
    const EmsNeInfo* ne;     // the PDU's NE when the case needs it, else null
    uint32_t index;
};
// Fills one client record (zeroed, the case's client size) from text record
// `in`. False: the PDU is not decodable (kNetDrvParseFailed).
using EmsDecodeRecordFn = bool (*)(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client);
// Runs after the records are built: may change the table code or the counts
// (records dropped, a table chosen by the content). False: not decodable.
using EmsDecodeFixupFn = bool (*)(const EmsDecodeArgs& a, EmsReplyOut& out);

enum class EmsRecords : uint8_t {
    None,   // no text record: RealCount, TotalCount and UnitSize 0
    One,    // one text record built from the first client record
    Each,   // one text record per client record, in client order
};
// How a request case sizes its text records.
enum class EmsUnit : uint8_t {
    Fixed,   // every record is the case's unitSize
    Text,    // one record holding just a text: UnitSize is the text's length
             // plus its NUL, unitSize is only the most it may take
};
enum class EmsNeRule : uint8_t {
    Zero,        // header NE id 0; no look-up
    Msg,         // header NE id = the message's, not looked up
    Known,       // the NE must be in the data store; header carries its id
    KnownZero,   // the NE must be in the data store; header NE id 0
};

struct EmsRequestCase {
    TableCode tableCode;
    uint8_t msgType;            // 1 query, 2 modify
    uint16_t cid;
    uint16_t fid;
    EmsRecords records;
    uint32_t unitSize;          // text record size (0 with EmsRecords::None)
    EmsNeRule ne;
    uint32_t clientSize;        // bytes of a client record the encoder reads (0: none)
    EmsEncodeRecordFn encode;   // null: the text record stays zero
    // With EmsRecords::Each: when not 0, this many text records are built from
    // the first client record (EmsEncodeArgs::index counts them).
    uint32_t fixedCount = 0;
    EmsUnit unit = EmsUnit::Fixed;
    // The slot table the encoder walks, where a case names it so that what
    // the request carries of a record can be asked (EmsRequestCarries).
    const EmsLayout* layout = nullptr;
};

struct EmsReplyCase {
    uint16_t cid;
    uint16_t fid;
    TableCode tableCode;        // 0: the case gives no table (not decodable)
    uint32_t clientSize;        // client record built per text record (0: no record)
    uint32_t unitSize;          // text record layout size: shorter UnitSize is refused
    EmsNeRule ne;               // Known: the PDU's NE must be known, reply carries its id
    bool oneRecord;             // a single record from the first text record
    EmsDecodeRecordFn decode;
    EmsDecodeFixupFn fixup;     // may be null
};

struct EmsRecordFamily {
    const char* name;
    const EmsRequestCase* requests;
    std::size_t requestCount;
    const EmsReplyCase* replies;
    std::size_t replyCount;
};

// Builds an EmsRecordFamily from two arrays.
template <std::size_t R, std::size_t P>
constexpr EmsRecordFamily MakeEmsFamily(const char* name, const EmsRequestCase (&req)[R],
                                        const EmsReplyCase (&rep)[P])
{
    return EmsRecordFamily{name, req, R, rep, P};
}

// Every family (comm/codecs/EmsFamilies.cpp); null-terminated.
extern const EmsRecordFamily* const kEmsFamilies[];

// Look-ups over all families (built once, thread-safe).
const EmsRequestCase* FindEmsRequestCase(uint16_t tableCode, uint8_t msgType);
const EmsReplyCase* FindEmsReplyCase(uint16_t cid, uint16_t fid);
// True when some case serves the class at all (for "unknown class" vs "unknown function").
bool IsEmsClassKnown(uint16_t cid);
// Whether a request of the table and message type carries the client
// record's bytes [offset, offset + size): false when the case names its slot
// table and no slot the request writes reads them (a setting the server's
// record has no room for); true for a case that names none.
bool EmsRequestCarries(uint16_t tableCode, uint8_t msgType, std::size_t offset, std::size_t size);

// The letters of a role's rights string the server carries: function
// indexes 0 to 62. The data store keeps more, but a right past them cannot
// travel, so in server mode nobody holds it.
inline constexpr int kEmsRoleLetters = 63;

} // namespace ovram::comm
