// The NE dialogs that read a setting and then write it back, against an NE
// whose agent refuses every request or answers none: the read fails, the
// dialog's write button stays disabled, and pressing it anyway (Enter, a
// command) sends nothing, which the peer's log of the requests it took shows.
// A write after a failed read would put the form's defaults over the NE's
// settings (0.0.0.0 over its DNS servers, say). The same holds for a tab
// page that reads and writes its own part of the NE.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/KDialog.h"
#include "kit/KTabDialog.h"
#include "kit/MessageBoxDlg.h"
#include "ne/NeDlg.h"
#include "ne/NeDnsServerSettingDlg.h"
#include "ne/NeFirmwareBootPartitionDlg.h"
#include "ne/NeSystemTimeDlg.h"
#include "ne/NeTimeServerSettingDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeLog.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

// An SNMP agent on loopback that logs the PDU type of every request it
// takes and either answers each with genErr or answers nothing.
class FaultyAgent {
public:
    enum class Fault { Refuses, Silent };
    static constexpr std::uint8_t kSetRequest = 0xA3;

    ~FaultyAgent() { Stop(); }

    bool Start(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return false;
        running_ = true;
        thread_ = std::thread([this] { Serve(); });
        return true;
    }
    void Stop()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    void SetFault(Fault fault) { fault_ = fault; }
    std::size_t Requests(std::uint8_t pduType)
    {
        std::lock_guard<std::mutex> lock(m_);
        std::size_t n = 0;
        for (std::uint8_t t : types_)
            n += t == pduType ? 1 : 0;
        return n;
    }
    std::size_t Requests()
    {
        std::lock_guard<std::mutex> lock(m_);
        return types_.size();
    }

private:
    // One BER header at `at`: the tag, and where its contents start and end.
    struct Tlv {
        std::uint8_t tag = 0;
        std::size_t body = 0;
        std::size_t end = 0;
    };
    static bool Read(const std::vector<std::uint8_t>& b, std::size_t at, Tlv& t)
    {
        if (at + 2 > b.size())
            return false;
        t.tag = b[at];
        std::size_t length = b[at + 1];
        std::size_t body = at + 2;
        if (length & 0x80) {
            const std::size_t bytes = length & 0x7F;
            if (bytes == 0 || bytes > 2 || body + bytes > b.size())
                return false;
            length = 0;
            for (std::size_t i = 0; i < bytes; ++i)
                length = (length << 8) | b[body + i];
            body += bytes;
        }
        t.body = body;
        t.end = body + length;
        return t.end <= b.size();
    }

    void Serve()
    {
        std::vector<std::uint8_t> b(65536);
        while (running_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n =
                ::recvfrom(fd_, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n <= 0)
                continue;
            std::vector<std::uint8_t> request(b.begin(), b.begin() + n);
            // Message: version, community, then the PDU: request id, error
            // status, error index, bindings.
            Tlv message, version, community, pdu, id, status, index;
            if (!Read(request, 0, message) || !Read(request, message.body, version) ||
                !Read(request, version.end, community) || !Read(request, community.end, pdu) ||
                !Read(request, pdu.body, id) || !Read(request, id.end, status) || !Read(request, status.end, index) ||
                status.end - status.body != 1 || index.end - index.body != 1)
                continue;
            {
                std::lock_guard<std::mutex> lock(m_);
                types_.push_back(pdu.tag);
            }
            if (fault_ == Fault::Silent)
                continue;
            // The same message as a response with genErr on the first binding.
            std::vector<std::uint8_t> reply = request;
            reply[community.end] = 0xA2;
            reply[status.body] = 5;
            reply[index.body] = 1;
            (void)::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    std::atomic<Fault> fault_{Fault::Silent};
    int fd_ = -1;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::mutex m_;
    std::vector<std::uint8_t> types_;
};

// Each case logs on of its own: it puts the faulty agent in the NE's
// place, which leaves the client no NE another case could use.
class ReadThenWrite : public test::ClientFixture {
protected:
    // Logged on to the simulated NE, which then gives its port to the faulty agent.
    void FaultyNeAfterLogOn()
    {
        LogInDirect();
        // A read the faulty agent never answers ends within this wait. A
        // refusal that comes later than it on a loaded machine is a failed
        // read all the same, which is what the cases check.
        Client().GetCommDriver()->SetTimeout(1000);
        const int port = ne.Port();
        ne.Stop();
        ASSERT_TRUE(agent.Start(port));
        // Questions are answered Yes, so only the dialog itself can stop a write.
        router.OnUnexpected([](ui::Dialog& d) {
            if (dynamic_cast<CMessageBoxDlg*>(&d) != nullptr && d.GetDlgItem(IDC_MESSAGE_BUTTON1) != nullptr)
                (void)ui::test::Click(d, IDC_MESSAGE_BUTTON1);
        });
    }
    FaultyAgent agent;
};

TEST_F(ReadThenWrite, AFailedReadLeavesTheWriteDisabledAndSendsNothing)
{
    struct Dialog {
        const char* what;
        int templateId;
        int writeButton;
        std::function<std::unique_ptr<CKDialog>()> make;
    };
    const Dialog dialogs[] = {
        {"DNS servers", IDD_NE_DNS_SERVER_SETTING, ui::IDOK,
         [] { return std::make_unique<CNeDnsServerSettingDlg>(); }},
        {"time servers", IDD_NE_TIME_SERVER_SETTING, ui::IDOK,
         [] { return std::make_unique<CNeTimeServerSettingDlg>(); }},
        {"boot partition", IDD_NE_BOOT_PARTITION, ui::IDOK,
         [] { return std::make_unique<CNeFirmwareBootPartitionDlg>(); }},
        {"system time", IDD_NE_SYSTEM_TIME, IDC_MODIFY, [] { return std::make_unique<CNeSystemTimeDlg>(); }},
    };
    FaultyNeAfterLogOn();
    for (FaultyAgent::Fault fault : {FaultyAgent::Fault::Refuses, FaultyAgent::Fault::Silent}) {
        SCOPED_TRACE(fault == FaultyAgent::Fault::Refuses ? "read refused" : "read timed out");
        agent.SetFault(fault);
        for (const Dialog& c : dialogs) {
            SCOPED_TRACE(c.what);
            bool writable = true, stayedOpen = false;
            std::size_t readRequests = 0;
            router.On(c.templateId, [&](ui::Dialog& d) {
                writable = dynamic_cast<CKDialog&>(d).IsControlEnabled(c.writeButton) != 0;
                readRequests = agent.Requests();
                // However the write is reached while the button stands disabled.
                d.SendCommand(c.writeButton);
                test::Pump(50);
                stayedOpen = !d.IsEnded();
                if (stayedOpen)
                    d.EndDialog(ui::IDCANCEL);
            });
            std::unique_ptr<CKDialog> dlg = c.make();
            dlg->SetNeEntity(static_cast<int>(kDirectNe));
            EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
            EXPECT_EQ(router.Pending(c.templateId), 0u) << "the dialog did not open";
            EXPECT_GT(readRequests, 0u) << "the dialog asked the NE";
            EXPECT_FALSE(writable);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(agent.Requests(FaultyAgent::kSetRequest), 0u) << "a set reached the NE";
        }
    }
}

TEST_F(ReadThenWrite, ATabPageWhoseReadFailedWritesNothing)
{
    struct Page {
        const char* what;
        int templateId;
        std::function<std::unique_ptr<CKTabDialog>()> make;
        std::function<CKDialog&(CKTabDialog&)> page;
        bool okEnabled; // what the page's contract leaves of the dialog's OK
    };
    const Page pages[] = {
        // In direct control the NE's MIB-2 group is all the dialog writes:
        // OK waits for the page's read.
        {"NE, MIB-2 system page", IDD_NE,
         [] {
             auto dlg = std::make_unique<CNeDlg>();
             dlg->SetAccessMode(kAccessModify);
             return dlg;
         },
         [](CKTabDialog& d) -> CKDialog& { return static_cast<CNeDlg&>(d).Mib2SystemPage(); }, false},
    };
    FaultyNeAfterLogOn();
    for (FaultyAgent::Fault fault : {FaultyAgent::Fault::Refuses, FaultyAgent::Fault::Silent}) {
        SCOPED_TRACE(fault == FaultyAgent::Fault::Refuses ? "read refused" : "read timed out");
        agent.SetFault(fault);
        for (const Page& c : pages) {
            SCOPED_TRACE(c.what);
            bool okEnabled = true, pageRead = true;
            std::size_t readRequests = 0;
            std::unique_ptr<CKTabDialog> dlg = c.make();
            router.On(c.templateId, [&](ui::Dialog& d) {
                okEnabled = dlg->IsControlEnabled(ui::IDOK) != 0;
                pageRead = c.page(*dlg).ReadSucceeded();
                readRequests = agent.Requests();
                // However OK is reached while the button stands disabled.
                d.SendCommand(ui::IDOK);
                test::Pump(50);
                if (!d.IsEnded())
                    d.EndDialog(ui::IDCANCEL);
            });
            dlg->SetNeEntity(static_cast<int>(kDirectNe));
            (void)dlg->DoModal();
            EXPECT_EQ(router.Pending(c.templateId), 0u) << "the dialog did not open";
            EXPECT_GT(readRequests, 0u) << "the dialog asked the NE";
            EXPECT_FALSE(pageRead);
            EXPECT_EQ(okEnabled, c.okEnabled);
            EXPECT_EQ(agent.Requests(FaultyAgent::kSetRequest), 0u) << "a set reached the NE";
        }
    }
}

} // namespace
} // namespace ovram
