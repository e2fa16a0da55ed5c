// Every dialog whose contract writes, against a peer that refuses its read,
// leaves it unanswered, or answers without the record the dialog edits: the
// write control is greyed, or refuses with a message, and the peer's log of
// the requests it took shows nothing written. A write after a failed read
// would put the form's defaults over the peer's data (0.0.0.0 over the NE's
// DNS servers, an empty name over an alarm input, "off" over a security
// switch nobody read). A setting opened from a row its opener could not read
// carries that state and writes nothing either. A dialog file whose contract
// writes has a row here, or stands on the list of those still without one,
// which the table's own check holds against the sources.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/records/AlarmRecords.h"
#include "fault_pm/NeAlarmIoDlg.h"
#include "kit/KDialog.h"
#include "kit/KTabDialog.h"
#include "kit/MessageBoxDlg.h"
#include "ne/CascadedManagementDlg.h"
#include "ne/NeDlg.h"
#include "ne/NeDnsServerSettingDlg.h"
#include "ne/NeFirmwareBootPartitionDlg.h"
#include "ne/NeSecuredHostDlg.h"
#include "ne/NeSwitchSettingDlgs.h"
#include "ne/NeSystemTimeDlg.h"
#include "ne/NeTimeServerSettingDlg.h"
#include "ne/TelnetTimeoutSettingDlg.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Diagnostics.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeCascade.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeLog.h"
#include "res/ids/NeSettings.h"
#include "res/ids/Strings.h"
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

public:
    // The NE the rows' dialogs are opened on.
    static constexpr std::uint32_t kNe = kDirectNe;
};

// One row of the table: a dialog whose contract writes, the file that
// declares that contract, how it is made for a mode, and its write control.
struct WritingDialog {
    const char* file;
    const char* what;
    int templateId;
    int writeButton;
    std::vector<std::uint8_t> modes;
    std::function<std::unique_ptr<CKDialog>()> make;
};

// The alarm card's ports of the simulated NE: inputs 10401.., outputs 10405, 10406.
constexpr EntityIndex kAlarmInput = 10402;
constexpr EntityIndex kAlarmOutput = 10405;
constexpr EntityIndex kAlarmOutputNotOnTheNe = 10407;

template <class Dialog>
std::function<std::unique_ptr<CKDialog>()> Make(EntityIndex entity = 0,
                                                std::function<void(Dialog&)> before = nullptr)
{
    return [entity, before] {
        auto dlg = std::make_unique<Dialog>();
        if (entity != 0) {
            const CEntityRef port(entity);
            dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe), &port);
        } else {
            dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe));
        }
        if (before)
            before(*dlg);
        return dlg;
    };
}

// The NE dialogs of direct control that write. A setting whose values come
// from its opener's row is made as its opener makes it after a read that
// failed: the row holds its key alone, and the read state comes with it.
std::vector<WritingDialog> DirectWritingDialogs()
{
    const std::vector<std::uint8_t> modify{kAccessModify};
    const std::vector<std::uint8_t> showAndModify{kAccessShow, kAccessModify};
    return {
        {"ne/NeDnsServerSettingDlg.cpp", "DNS servers", IDD_NE_DNS_SERVER_SETTING, ui::IDOK, modify,
         Make<CNeDnsServerSettingDlg>()},
        {"ne/NeTimeServerSettingDlg.cpp", "time servers", IDD_NE_TIME_SERVER_SETTING, ui::IDOK, modify,
         Make<CNeTimeServerSettingDlg>()},
        {"ne/NeFirmwareBootPartitionDlg.cpp", "boot partition", IDD_NE_BOOT_PARTITION, ui::IDOK, modify,
         Make<CNeFirmwareBootPartitionDlg>()},
        {"ne/NeSystemTimeDlg.cpp", "system time", IDD_NE_SYSTEM_TIME, IDC_MODIFY, modify,
         Make<CNeSystemTimeDlg>()},
        {"ne/TelnetTimeoutSettingDlg.cpp", "telnet time-out", IDD_TELNET_TIMEOUT_SETTING, ui::IDOK, modify,
         Make<CTelnetTimeoutSettingDlg>()},
        {"ne/CascadedManagementDlg.cpp", "cascaded management", IDD_CASCADED_MANAGEMENT, ui::IDOK, modify,
         Make<CCascadedManagementDlg>()},
        {"ne/NeSwitchSettingDlgs.cpp", "packet filter", IDD_PACKET_FILTER, ui::IDOK, showAndModify,
         Make<CPacketFilterDlg>()},
        {"ne/NeSwitchSettingDlgs.cpp", "MAC aging", IDD_MAC_AGING, ui::IDOK, showAndModify, Make<CMacAgingDlg>()},
        // Sync Now stands enabled with both controllers in place: pressed, it
        // tells why nothing goes out.
        {"ne/NeSwitchSettingDlgs.cpp", "redundancy, Sync Now", IDD_REDUNDANCY_CONTROL, IDC_SYNC_NOW, showAndModify,
         Make<CRedundancyControlDlg>()},
        {"ne/NeSwitchSettingDlgs.cpp", "secured-host checks from a list that could not read them",
         IDD_SECURED_HOST_SETTING, ui::IDOK, modify,
         Make<CSecuredHostSettingDlg>(0, [](CSecuredHostSettingDlg& d) { d.CarryOpenerRead(false); })},
        {"fault_pm/NeAlarmIoDlg.cpp", "alarm output", IDD_NE_ALARM_OUTPUT_SETTING, ui::IDOK, modify,
         Make<CNeAlarmOutputSettingDlg>(kAlarmOutput)},
        {"fault_pm/NeAlarmIoDlg.cpp", "alarm input from a list that could not read it", IDD_NE_ALARM_INPUT_SETTING,
         ui::IDOK, modify, Make<CNeAlarmInputSettingDlg>(kAlarmInput, [](CNeAlarmInputSettingDlg& d) {
             DigitalInputRecord onlyTheKey{};
             onlyTheKey.inputNumber = kAlarmInput;
             d.SetRecord(onlyTheKey);
             d.CarryOpenerRead(false);
         })},
    };
}

// The dialog files whose contract writes and that have no row yet: each
// still writes only through the base, which waits for what its contract
// says the values come from, but no case here shows it against a failing
// peer. A file leaves this list when it gets its row.
const std::set<std::string> kWithoutRowYet = {
    "bridge/AccessControlDlgs.cpp",     "bridge/ConfiguredFdbListDlg.cpp",  "bridge/CosMappingDlg.cpp",
    "bridge/DhcpRelayDlgs.cpp",         "bridge/IgmpSettingDlgs.cpp",       "bridge/LinkAggregationDlgs.cpp",
    "bridge/MacSpoofingDlg.cpp",        "bridge/PortAgentIdDlgs.cpp",       "bridge/PppoeSettingDlg.cpp",
    "bridge/ProtocolVlanDlgs.cpp",      "bridge/RstpDlgs.cpp",              "bridge/TrunkPortDlgs.cpp",
    "bridge/VlanBitmapDlgs.cpp",        "fault_pm/AlarmAcknowledgementDlg.cpp", "fault_pm/AlarmDefinitionDlg.cpp",
    "fault_pm/HardwareMonitoringDlg.cpp", "ne/CommandDlg.cpp",              "ne/NeDlg.cpp",
    "ne/NeFileSystemListDlg.cpp",       "ne/NeMib2SystemPage.cpp",          "ne/NeSecuredHostDlg.cpp",
    "ne/NeTimeServerStatusDlg.cpp",     "server/ServerHostDlgs.cpp",        "server/ServerManagementDlg.cpp",
    "server/users/UserAccountDlgs.cpp", "xdsl/AdslPortDlg.cpp",
    "xdsl/AdslPortListDlg.cpp",         "xdsl/BoardDlgs.cpp",               "xdsl/LoopDiagnosisDlg.cpp",
    "xdsl/LoopMonitoringDlg.cpp",       "xdsl/MulticastChannelSettingDlg.cpp", "xdsl/RateStatusDlgs.cpp",
    "xdsl/SeltDlg.cpp",                 "xdsl/ShdslPortDlg.cpp",            "xdsl/SubscriberDataDlg.cpp",
    "xdsl/SubscriberListDlgs.cpp",      "xdsl/VlanMacLimitDlgs.cpp",        "xdsl/XdslVcVlanListDlg.cpp",
    "xdsl/XdslVcVlanSettingDlg.cpp",
};

// The files whose rows lie with their own folder's tests (a test program
// links its folder's dialogs): the rights editor whose rights were not read
// (tests/server/UserAdminDialogsTest.cpp).
const std::set<std::string> kRowsElsewhere = {"server/users/UserAccessControlListDlg.cpp"};

// The dialog files whose SetContract names a table it writes.
std::set<std::string> FilesWhoseContractWrites()
{
    namespace fs = std::filesystem;
    const fs::path root(OVRAM_SOURCE_DIR);
    const std::regex contract(R"(SetContract\(\{[^;]*\.writes\s*=)");
    std::set<std::string> found;
    for (const char* folder : {"app", "bridge", "fault_pm", "ne", "server", "xdsl"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            if (std::regex_search(text.str(), contract))
                found.insert(fs::relative(entry.path(), root).generic_string());
        }
    return found;
}

// A new dialog that writes cannot skip the table: its file has a row, or
// stands on the list of those without one.
TEST(ReadThenWriteTable, EveryDialogWhoseContractWritesHasARowOrIsListedWithoutOne)
{
    std::set<std::string> covered = kRowsElsewhere;
    for (const WritingDialog& row : DirectWritingDialogs())
        covered.insert(row.file);
    const std::set<std::string> writing = FilesWhoseContractWrites();
    ASSERT_FALSE(writing.empty());
    for (const std::string& file : writing)
        EXPECT_TRUE(covered.count(file) != 0 || kWithoutRowYet.count(file) != 0)
            << file << " declares a contract that writes and has no row in the read-then-write table";
    for (const std::string& file : kWithoutRowYet) {
        EXPECT_EQ(covered.count(file), 0u) << file << " has a row: take it off the list of those without one";
        EXPECT_EQ(writing.count(file), 1u) << file << " writes through no contract any more";
    }
}

TEST_F(ReadThenWrite, AFailedReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    const std::vector<WritingDialog> dialogs = DirectWritingDialogs();
    FaultyNeAfterLogOn();
    const std::string notRead = ui::LoadString(IDS_ERR_NOT_READ);
    for (FaultyAgent::Fault fault : {FaultyAgent::Fault::Refuses, FaultyAgent::Fault::Silent}) {
        SCOPED_TRACE(fault == FaultyAgent::Fault::Refuses ? "read refused" : "read timed out");
        agent.SetFault(fault);
        for (const WritingDialog& c : dialogs)
            for (const std::uint8_t mode : c.modes) {
                SCOPED_TRACE(std::string(c.what) + (mode == kAccessShow ? ", show mode" : ", modify mode"));
                bool writable = true, stayedOpen = false;
                std::string hint;
                router.On(c.templateId, [&](ui::Dialog& d) {
                    writable = dynamic_cast<CKDialog&>(d).IsControlEnabled(c.writeButton) != 0;
                    // However the write is reached while the button stands disabled.
                    d.SendCommand(c.writeButton);
                    test::Pump(50);
                    hint = dynamic_cast<CKDialog&>(d).GetHintText();
                    stayedOpen = !d.IsEnded();
                    if (stayedOpen)
                        d.EndDialog(ui::IDCANCEL);
                });
                std::unique_ptr<CKDialog> dlg = c.make();
                dlg->SetAccessMode(mode);
                EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
                EXPECT_EQ(router.Pending(c.templateId), 0u) << "the dialog did not open";
                EXPECT_TRUE(!writable || hint == notRead) << "a write control left enabled says nothing: " << hint;
                EXPECT_TRUE(stayedOpen);
                EXPECT_EQ(agent.Requests(FaultyAgent::kSetRequest), 0u) << "a set reached the NE";
            }
    }
}

// A reply that lacks the record the dialog edits is no read of it: the
// simulated NE holds no output 10407, and its answer of the outputs it has
// leaves OK greyed; pressed anyway, nothing is written and no box says the
// NE refused a record made of the form's defaults.
TEST_F(ReadThenWrite, AReplyWithoutTheEditedRecordIsAFailedRead)
{
    LogInDirect();
    bool okEnabled = true;
    std::string hint;
    router.On(IDD_NE_ALARM_OUTPUT_SETTING, [&](ui::Dialog& d) {
        okEnabled = dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK) != 0;
        d.SendCommand(ui::IDOK);
        test::Pump(50);
        hint = dynamic_cast<CKDialog&>(d).GetHintText();
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    std::unique_ptr<CKDialog> dlg = Make<CNeAlarmOutputSettingDlg>(kAlarmOutputNotOnTheNe)();
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
    EXPECT_EQ(router.Pending(IDD_NE_ALARM_OUTPUT_SETTING), 0u) << "the dialog did not open";
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(hint, ui::LoadString(IDS_ERR_NOT_READ));
    EXPECT_TRUE(router.messages.empty()) << testing::PrintToString(router.messages);
    std::vector<NeAlarmOutputRecord> outputs;
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAlarmOutputs, NeAlarmOutputRecord{}, outputs,
                          {.neId = kDirectNe}),
              0);
    EXPECT_TRUE(std::none_of(outputs.begin(), outputs.end(), [](const NeAlarmOutputRecord& r) {
        return r.outputNumber == kAlarmOutputNotOnTheNe;
    }));
}

// The secured-host list could not read the checks' switch: Change State
// opens with nothing read, and its OK switches nothing off.
TEST_F(ReadThenWrite, ASettingOpenedFromAListThatCouldNotReadItWritesNothing)
{
    FaultyNeAfterLogOn();
    agent.SetFault(FaultyAgent::Fault::Refuses);
    bool okEnabled = true, opened = false;
    router.On(IDD_NE_SECURED_HOST_LIST, [&](ui::Dialog& list) {
        router.On(IDD_SECURED_HOST_SETTING, [&](ui::Dialog& d) {
            opened = true;
            okEnabled = dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK) != 0;
            (void)ui::test::Click(d, IDC_SETTING_DISABLE);
            d.SendCommand(ui::IDOK);
            test::Pump(50);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        list.SendCommand(IDC_SECURED_HOST_CHANGE_STATE);
        test::Pump(50);
        list.EndDialog(ui::IDCANCEL);
    });
    CNeSecuredHostListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    (void)dlg.DoModal();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(agent.Requests(FaultyAgent::kSetRequest), 0u) << "a set reached the NE";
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
            dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe));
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
