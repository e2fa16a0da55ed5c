#pragma once
// The texts of the PDU log: a summary with one header entry per PDU and a
// detail with the entries and decoded records of the PDUs the window's boxes
// choose, filled by the two printers on whatever thread a driver logs from
// and read by the window once a second on the user-interface thread. Both
// texts have a fixed capacity: the oldest half is cut at an entry boundary
// when an entry would not fit, so a long run costs no memory growth.
// Entries that reach the detail with Text or Binary on are also appended to
// "PDU.log" in the working directory while [PDULOG] PDULOGTOFILE is 1.
//
// The printers get what the drivers hand their log hooks: copies with every
// credential already blanked (comm/EmsPduLogMask.h, snmp/SnmpPduLogHook.h).
// They read the mode and the NE names through BaseHost().

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include "snmp/SnmpDrvBinding.h"

namespace ovram {

// The window's check boxes, as the printers read them.
struct PduLogOptions {
    int text = 1;    // records as printable text
    int binary = 0;  // records as hexadecimal bytes
    int reqRsp = 1;  // requests and responses reach the detail
    int trap = 0;    // unsolicited PDUs reach the detail
};

// "----- yyyy/mm/dd hh:mm:ss -----" and CR LF.
std::string FormatPduTimeLine(const std::tm& local);
// A server PDU the server sent of its own accord (alarms, log entries, NE
// states, keep-alives).
bool IsUnsolicitedEmsPdu(std::uint32_t cid, std::uint32_t fid);
// The value text of one binding and its line ("<oid>: <value>"); text and
// binary say how an OCTET STRING is shown.
std::string FormatVarbindValue(const snmp::drv::Binding& binding, bool text, bool binary);
std::string FormatVarbind(const snmp::drv::Binding& binding, bool text, bool binary);

class CPduLogText {
public:
    static constexpr std::size_t kSummaryCapacity = 8192;
    static constexpr std::size_t kDetailCapacity = 262144;
    // Where the search for the first entry to keep starts when a text is cut.
    static constexpr std::size_t kSummaryTrimFrom = 4096;
    static constexpr std::size_t kDetailTrimFrom = 131072;
    // An SNMP entry cuts the detail first once it is this long.
    static constexpr std::size_t kSnmpDetailTrimAbove = 209715;
    static constexpr std::uint64_t kLogFileRotateSize = 102400;
    static constexpr std::uint64_t kLogBackupLimit = 20971520;
    static constexpr const char* kLogFile = "PDU.log";
    static constexpr const char* kBackupFile = "PDU.bak";

    CPduLogText() = default;
    CPduLogText(const CPduLogText&) = delete;
    CPduLogText& operator=(const CPduLogText&) = delete;

    // ---- printers (any thread) --------------------------------------------
    // One server PDU: 70-byte header and records, `length` bytes; direction
    // 1 = sent by the client. Nothing in direct-control mode or while not
    // collecting; a null PDU or length 0 empties the detail.
    int LogEmsPdu(const std::uint8_t* pdu, std::size_t length, int direction, int startAfresh);
    // One SNMP PDU of type 0xA0..0xA4 or 0xA7. Nothing in server mode or
    // while not collecting; a null list or another type empties the detail.
    int LogSnmpPdu(std::uint8_t pduType, const snmp::drv::BindingList* list, std::int32_t errorStatus,
                   std::int32_t errorIndex, int startAfresh);
    // One line of the driver's own (in both panes and the file).
    void LogNote(const std::string& text);
    void ClearDetail();
    // Both texts.
    void Clear();

    // ---- state ---------------------------------------------------------------
    void SetCollecting(int on) { collecting_.store(on != 0 ? 1 : 0); }
    int IsCollecting() const { return collecting_.load(); }
    void SetOptions(const PduLogOptions& options);
    PduLogOptions Options() const;

    // ---- reading ---------------------------------------------------------------
    // Changes with every change of either text.
    std::uint64_t Version() const;
    // Copies both texts when their version differs from `seen`, which then
    // takes the new one; false when nothing changed.
    bool ReadIfChanged(std::uint64_t& seen, std::string& summary, std::string& detail) const;
    std::string Summary() const;
    std::string Detail() const;

private:
    // Appends an entry's header to the summary and its detail part; the
    // tail (the closing line) always fits, the body is cut when it alone
    // would not.
    void Publish(const std::string& header, bool toDetail, bool startAfresh, bool preTrim, const std::string& body,
                 std::string_view tail);
    // Appends to "PDU.log" (made readable by its owner only) and moves it
    // into "PDU.bak" once it has grown past the rotation size.
    void AppendToFile(const std::string& text);

    std::atomic<int> collecting_{0};
    std::atomic<int> text_{1};
    std::atomic<int> binary_{0};
    std::atomic<int> reqRsp_{1};
    std::atomic<int> trap_{0};

    mutable std::mutex textMutex_; // the two texts and their version
    std::string summary_;
    std::string detail_;
    std::uint64_t version_ = 0;

    std::mutex fileMutex_; // "PDU.log" and its rotation
};

} // namespace ovram
