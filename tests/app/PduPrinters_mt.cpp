// The PDU log's texts under the drivers' threads: several threads print
// while the user-interface thread reads and clears; the texts stay within
// their capacity and begin at an entry, and "PDU.log" holds whole entries.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/PduPrinters.h"
#include "comm/EmsPdu.h"
#include "core/IniFile.h"
#include "core/PathUtil.h"
#include "kit/BaseHost.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {
namespace {

constexpr const char* kClosing = "==================================================================\r\n";

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Prints from `threads` threads while this thread reads and now and then
// clears; checks every text it reads.
template <class Print>
void RunPrinters(CPduLogText& texts, int threads, Print print)
{
    // The printers run to the end whatever the reader does: on a loaded
    // machine they may not start before the reader has finished many reads.
    std::atomic<int> running{threads};
    std::vector<std::thread> printers;
    for (int t = 0; t < threads; ++t)
        printers.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i)
                print(t, i);
            --running;
        });
    std::uint64_t seen = ~0ull;
    std::string summary, detail;
    for (int reads = 0; running.load() > 0 || reads < 400; ++reads) {
        if (texts.ReadIfChanged(seen, summary, detail)) {
            EXPECT_LE(summary.size(), CPduLogText::kSummaryCapacity);
            EXPECT_LE(detail.size(), CPduLogText::kDetailCapacity);
            if (!summary.empty()) {
                EXPECT_EQ(summary.rfind("----- ", 0), 0u);
            }
        }
        if (reads % 50 == 0)
            texts.ClearDetail();
        std::this_thread::yield();
    }
    for (std::thread& t : printers)
        t.join();
}

TEST(PduPrintersThreads, DriverThreadsPrintWhileTheWindowReads)
{
    TempDir dir;
    SetWorkingDirectory(dir.Path());
    WriteFile(dir.File("Ovram.ini"), "[PDULOG]\r\nPDULOGTOFILE=1\r\n");
    CPlainBaseHost host;
    SetBaseHost(&host);

    CPduLogText texts;
    texts.SetCollecting(1);
    texts.SetOptions(PduLogOptions{1, 1, 1, 1});
    comm::CEmsPdu pdu;
    ASSERT_EQ(0, pdu.Build(21, 3, 1, 0, 4, 4, 100));
    RunPrinters(texts, 4, [&](int t, int i) {
        (void)texts.LogEmsPdu(pdu.Buffer(), pdu.Size(), t % 2, i % 97 == 0 ? 1 : 0);
    });

    host.directControl = 1;
    snmp::drv::Binding b;
    b.name = {1, 3, 6, 1, 2, 1, 1, 5, 0};
    b.value.type = snmp::drv::kTypeOctetString;
    b.value.bytes.assign(200, 'n');
    const snmp::drv::BindingList list(30, b);
    RunPrinters(texts, 4, [&](int t, int) { (void)texts.LogSnmpPdu(t % 2 == 0 ? 0xA2 : 0xA7, &list, 0, 0, 0); });

    // Whatever the interleaving, the file and its backup hold whole entries.
    const std::string file = ReadFile(dir.File("PDU.bak")) + ReadFile(dir.File("PDU.log"));
    EXPECT_GT(CountOf(file, "----- "), 0);
    EXPECT_EQ(CountOf(file, "----- "), CountOf(file, std::string(kClosing) + "\r\n"));
    SetBaseHost(nullptr);
    SetWorkingDirectory("");
}

} // namespace
} // namespace ovram::test
