// The multicast channels of the line ports against the simulated NE (direct
// control), whose data file gives line 301 (four enabled PVCs) an enabled
// channel in VLAN 10 of limit 2 and line 302 (one disabled PVC) a disabled
// one. Each case starts the NE afresh with rows of its own: more PVCs, the
// NE's sum of a VLAN's MAC limits (the check result) and VLAN MAC limits.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Diagnostics.h"
#include "res/ids/Menus.h"
#include "res/ids/MulticastChannels.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslVcVlanList.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/MenuAnswers.h"
#include "tests/xdsl/DirectNeCases.h"
#include "xdsl/MulticastChannelListDlg.h"
#include "xdsl/MulticastChannelSettingDlg.h"

namespace ovram {
namespace {

constexpr std::uint32_t kLine301 = 10301;
constexpr std::uint32_t kLine302 = 10302;
constexpr std::uint32_t kLine303 = 10303;
constexpr std::uint32_t kCard3 = 10300;

// The NE's sum of the MAC limits used in a VLAN.
std::string UsedMacs(int sum) { return "ent.2.11.3.18.0 INTEGER ro " + std::to_string(sum) + "\n"; }
std::string VlanMacLimit(int vlan, int limit)
{
    const std::string v = std::to_string(vlan);
    return "ent.2.1.16.5.1.1.2." + v + " INTEGER rw " + std::to_string(limit) + "\nent.2.1.16.5.1.1.3." + v +
           " INTEGER rw 1\n";
}
// An enabled bridged PVC of a line.
std::string EnabledPvc(int line, int vci)
{
    const std::string at = "." + std::to_string(line) + ".0." + std::to_string(vci);
    std::string rows;
    const char* cells[] = {"3 INTEGER rw 10",   "4 INTEGER rw 0",           "5 INTEGER rw 1",
                           "6 INTEGER rw 2",    "7 STRING rw \"\"",         "8 STRING rw ipt1",
                           "9 INTEGER rw 4",    "10 IPADDRESS rw 0.0.0.0",  "11 INTEGER rw 1",
                           "12 INTEGER rw 1",   "13 INTEGER rw 1",          "14 INTEGER rw 2"};
    for (const char* cell : cells) {
        const std::string c(cell);
        const auto blank = c.find(' ');
        rows += "ent.2.11.1.1." + c.substr(0, blank) + at + c.substr(blank) + "\n";
    }
    return rows;
}
// A channel of a line: VPI, VCI, VLAN, limit, profile, state.
std::string Channel(int line, int vpi, int vci, int vlan, int limit, const char* profile, int state)
{
    const std::string l = "." + std::to_string(line);
    return "ent.2.5.2.1.1" + l + " INTEGER rw " + std::to_string(vpi) + "\nent.2.5.2.1.2" + l + " INTEGER rw " + std::to_string(vci) +
           "\nent.2.5.2.1.3" + l + " INTEGER rw " + std::to_string(vlan) + "\nent.2.5.2.1.4" + l + " INTEGER rw " +
           std::to_string(limit) + "\nent.2.5.2.1.5" + l + " STRING rw " + profile + "\nent.2.5.2.1.6" + l +
           " INTEGER rw " + std::to_string(state) + "\n";
}

class MulticastChannelDirect
    : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows, test::DirectNeCases> {};

// Steps the channel limit's spin until its edit shows the limit.
void SetLimit(CXdslMulticastChannelSettingDlg& d, int limit)
{
    auto* spin = d.limitPage.Item<ui::SpinControl>(IDC_MCP_CHANNEL_LIMIT_SPIN);
    for (int i = 0; i < kMcastLimitMax && d.limitPage.GetDlgItemText(IDC_MCP_CHANNEL_LIMIT) != std::to_string(limit);
         ++i)
        ui::test::Step(*spin, 1);
    ASSERT_EQ(d.limitPage.GetDlgItemText(IDC_MCP_CHANNEL_LIMIT), std::to_string(limit));
}
void Type(ui::Dialog& d, int id, const std::string& text) { ASSERT_TRUE(ui::test::Type(d, id, text)); }

struct Outcome {
    const char* what;
    std::string neRows;
    std::uint8_t mode;
    std::uint32_t port;
    std::function<void(CXdslMulticastChannelSettingDlg&)> edit;
    std::vector<int> answers;   // the person's buttons for the questions, in order
    std::size_t questions;      // message boxes shown
    bool written;               // the dialog ended with OK
    int message;                // else the hint line's string
    int page;                   // the tab shown then (0: not looked at)
    int outlined;               // the outlined control, on that tab or the dialog
    std::function<void(const std::optional<McastChannelRecord>&)> stored;
};

TEST_F(MulticastChannelDirect, OkWritesOnlyAChannelThatPassesItsRules)
{
    const auto nothing = [](CXdslMulticastChannelSettingDlg&) {};
    const auto limit = [](int n) { return [n](CXdslMulticastChannelSettingDlg& d) { SetLimit(d, n); }; };
    const auto kept = [](std::uint16_t vci, std::uint8_t channelLimit, std::uint32_t state) {
        return [=](const std::optional<McastChannelRecord>& c) {
            ASSERT_TRUE(c.has_value());
            EXPECT_EQ(c->vci, vci);
            EXPECT_EQ(c->channelLimit, channelLimit);
            EXPECT_EQ(c->adminState, state);
        };
    };
    const std::string sixPvcs = EnabledPvc(301, 37) + EnabledPvc(301, 38);
    const std::string fullVlan10 = UsedMacs(4) + VlanMacLimit(10, 5);
    const Outcome cases[] = {
        {"an enabled channel needs an enabled PVC on the port", {}, kAccessAdd, kLine302,
         [](CXdslMulticastChannelSettingDlg& d) { Type(d, IDC_MCS_VCI, "40"); }, {}, 0, false,
         IDS_ERR_NO_ACTIVE_PVC, 0, IDC_MCS_PORT, kept(101, 1, kMcastDisabled)},
        {"six enabled PVCs take a limit of 2", sixPvcs, kAccessModify, kLine301, limit(2), {}, 0, true, 0, 0, 0,
         kept(100, 2, kMcastEnabled)},
        {"six enabled PVCs refuse a limit of 3 on its tab", sixPvcs, kAccessModify, kLine301, limit(3), {}, 0, false,
         IDS_ERR_PVC_MCAU_LIMIT, IDD_MCAST_CHANNEL_LIMIT, IDC_MCP_CHANNEL_LIMIT, kept(100, 2, kMcastEnabled)},
        {"a modify is weighed against the VLAN's MAC limit, same limit or not", fullVlan10, kAccessModify, kLine301,
         nothing, {}, 0, false, IDS_ERR_VLAN_MAC_LIMIT_CHANNEL, 0, IDC_MCS_VLAN, kept(100, 2, kMcastEnabled)},
        {"a VLAN without a MAC limit takes any sum", UsedMacs(400), kAccessModify, kLine301, limit(4), {}, 0, true, 0,
         0, 0, kept(100, 4, kMcastEnabled)},
        {"an add overwriting a channel of the same limit skips the VLAN's limit", fullVlan10, kAccessAdd, kLine301,
         [](CXdslMulticastChannelSettingDlg& d) {
             Type(d, IDC_MCS_VCI, "120");
             Type(d, IDC_MCS_VLAN, "10");
             SetLimit(d, 2);
         },
         {IDC_MESSAGE_BUTTON1}, 1, true, 0, 0, 0, kept(120, 2, kMcastEnabled)},
        {"an add overwriting with another limit is weighed", fullVlan10, kAccessAdd, kLine301,
         [](CXdslMulticastChannelSettingDlg& d) {
             Type(d, IDC_MCS_VCI, "120");
             Type(d, IDC_MCS_VLAN, "10");
             SetLimit(d, 3);
         },
         {IDC_MESSAGE_BUTTON1}, 1, false, IDS_ERR_VLAN_MAC_LIMIT_CHANNEL, 0, IDC_MCS_VLAN,
         kept(100, 2, kMcastEnabled)},
        {"No to the overwrite question leaves the channel", {}, kAccessAdd, kLine301,
         [](CXdslMulticastChannelSettingDlg& d) { Type(d, IDC_MCS_VCI, "120"); }, {IDC_MESSAGE_BUTTON2}, 1, false, 0,
         0, 0, kept(100, 2, kMcastEnabled)},
        {"a disabled channel is written without the PVC and VLAN checks", fullVlan10, kAccessModify, kLine302,
         [](CXdslMulticastChannelSettingDlg& d) {
             SetLimit(d, 5);
             Type(d, IDC_MCS_VLAN, "10");
         },
         {}, 0, true, 0, 0, 0, kept(101, 5, kMcastDisabled)},
        {"a profile the NE no longer lists asks for one", Channel(302, 0, 101, 30, 1, "gone", 2), kAccessModify,
         kLine302, nothing, {}, 0, false, IDS_ERR_SELECT_ONE, IDD_MCAST_SERVICE_PROFILE_SELECT, IDC_MCP_PROFILE,
         [](const std::optional<McastChannelRecord>& c) {
             ASSERT_TRUE(c.has_value());
             EXPECT_STREQ(c->serviceProfile, "gone");
         }},
    };
    LogOn();
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.what);
        RestartNe(c.neRows);
        for (const int button : c.answers)
            router.Answer(button);
        CXdslMulticastChannelSettingDlg dlg;
        const CEntityRef port(c.port);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
        dlg.SetAccessMode(c.mode);
        test::OkRefusal refusal;
        router.On(IDD_XDSL_MCAST_CHANNEL_SETTING, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            c.edit(dlg);
            refusal = test::PressOk(d, dlg);
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(result, c.written ? ui::IDOK : ui::IDCANCEL);
        EXPECT_EQ(router.messages.size(), c.questions) << testing::PrintToString(router.messages);
        if (c.written) {
            EXPECT_EQ(dlg.GetRecord().portIndex, c.port);
            EXPECT_EQ(dlg.GetEntity().Index(), c.port);
        } else if (c.message != 0) {
            EXPECT_EQ(refusal.hint, ui::LoadString(c.message));
            if (c.page != 0) {
                EXPECT_EQ(refusal.page, c.page);
            }
            EXPECT_EQ(refusal.outlined, c.outlined);
        }
        c.stored(StoredChannel(c.port));
    }
}

// A channel whose values lie outside what may be typed shows them as the NE
// holds them: the person sees what OK would send back.
TEST_F(MulticastChannelDirect, AChannelIsShownAsTheNeHoldsItAndOnlyForAPortThatHasOne)
{
    LogInDirect(Channel(303, 0, 20, 4095, 9, "svc9", 1) + Channel(302, 0, 101, 30, 0, "svc9", 2));
    router.AcceptMessages();
    struct Shown {
        std::uint32_t port;
        const char* vci;
        const char* vlan;
        const char* limit;
        const char* profile;
        bool enabled;
    } const cases[] = {{kLine303, "20", "4095", "9", "svc9", true}, {kLine302, "101", "30", "0", "svc9", false}};
    for (const Shown& s : cases) {
        CXdslMulticastChannelSettingDlg dlg;
        const CEntityRef port(s.port);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
        dlg.SetAccessMode(kAccessShow);
        router.On(IDD_XDSL_MCAST_CHANNEL_SETTING, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            EXPECT_EQ(dlg.GetDlgItemText(IDC_MCS_VCI), s.vci);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_MCS_VLAN), s.vlan);
            EXPECT_EQ(dlg.limitPage.GetDlgItemText(IDC_MCP_CHANNEL_LIMIT), s.limit);
            EXPECT_EQ(dlg.profilePage.SelectedName(), s.profile);
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MCS_ENABLE) != 0, s.enabled);
            EXPECT_EQ(dlg.IsControlEnabled(ui::IDOK), 0) << "show mode writes nothing";
            EXPECT_EQ(dlg.IsControlEnabled(IDC_MCS_PORT), 0);
            if (s.port == kLine303)
                ui::test::SaveWindowPng(d, test::PicturePath("xdsl-mcast-channel-show.png"));
            d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    }
    // A port without a channel: "No data"; a card outside add mode: "Internal error".
    struct Refused {
        std::uint32_t entity;
        int message;
    } const refusals[] = {{10304, IDS_ERR_NO_DATA}, {kCard3, IDS_ERR_INTERNAL}};
    for (const Refused& r : refusals) {
        SCOPED_TRACE(r.entity);
        router.messages.clear();
        CXdslMulticastChannelSettingDlg dlg;
        const CEntityRef entity(r.entity);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &entity);
        dlg.SetAccessMode(kAccessModify);
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(router.messages, std::vector<std::string>{ui::LoadString(r.message)});
    }
}

TEST_F(MulticastChannelDirect, TheListDeletesCheckedRowsUntilTheFirstNo)
{
    LogInDirect(Channel(303, 1, 40, 20, 1, "svc1", 1) + EnabledPvc(304, 40));
    router.AcceptMessages();
    CXdslMulticastChannelListDlg dlg;
    const CEntityRef card(kCard3);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &card);
    std::vector<std::vector<std::string>> before, byVci, after;
    std::vector<std::uint32_t> keptPorts;
    router.On(IDD_XDSL_MCAST_CHANNEL_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        before = ui::test::ListCells(d, IDC_LIST);
        EXPECT_EQ(dlg.IsControlEnabled(IDC_MCL_MULTI_DELETE), 0);
        EXPECT_EQ(dlg.IsControlEnabled(IDC_MCL_SHOW), 0);
        ui::test::SaveWindowPng(d, test::PicturePath("xdsl-mcast-channel-list.png"));
        // Sorting by the VCI orders by the VPI first, then the VCI.
        ui::test::ClickHeader(*dlg.List(), 3);
        byVci = ui::test::ListCells(d, IDC_LIST);
        ui::test::ClickHeader(*dlg.List(), 0);

        router.messages.clear();
        ASSERT_TRUE(ui::test::Click(d, IDC_MCL_CHECK_ALL));
        EXPECT_NE(dlg.IsControlEnabled(IDC_MCL_MULTI_DELETE), 0);
        // Yes to the first row, No to the second: the third stays too.
        router.Answer(IDC_MESSAGE_BUTTON1);
        router.Answer(IDC_MESSAGE_BUTTON2);
        ASSERT_TRUE(ui::test::Click(d, IDC_MCL_MULTI_DELETE));
        EXPECT_EQ(router.messages.size(), 2u);

        // A channel added after a delete takes a record of its own.
        ASSERT_TRUE(ui::test::Click(d, IDC_MCL_UNCHECK_ALL));
        EXPECT_EQ(dlg.IsControlEnabled(IDC_MCL_MULTI_DELETE), 0);
        router.On(IDD_XDSL_MCAST_CHANNEL_SETTING, [&](ui::Dialog& s) {
            auto& setting = static_cast<CXdslMulticastChannelSettingDlg&>(s);
            ASSERT_TRUE(test::WaitFirstShow(setting));
            ASSERT_TRUE(ui::test::Choose(s, IDC_MCS_PORT, 3));
            Type(s, IDC_MCS_VCI, "44");
            ASSERT_TRUE(ui::test::Click(s, ui::IDOK));
            if (!s.IsEnded()) {
                ADD_FAILURE() << "the add was refused: " << setting.GetHintText();
                s.EndDialog(ui::IDCANCEL);
            }
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_MCL_ADD));
        after = ui::test::ListCells(d, IDC_LIST);
        for (int row = 0; row < dlg.List()->GetItemCount(); ++row)
            keptPorts.push_back(dlg.Rows()[static_cast<std::size_t>(dlg.List()->GetItemData(row))].channel.portIndex);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0], (std::vector<std::string>{"1", before[0][1], "0", "100", "10", "svc1", "10301"}));
    ASSERT_EQ(byVci.size(), 3u);
    EXPECT_EQ(byVci[0][3], "100");
    EXPECT_EQ(byVci[1][3], "101");
    EXPECT_EQ(byVci[2][3], "40") << "VPI 1 comes after VPI 0";
    EXPECT_EQ(keptPorts, (std::vector<std::uint32_t>{kLine302, kLine303, 10304}));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2][0], "3");
    EXPECT_EQ(after[2][3], "44");
    EXPECT_FALSE(StoredChannel(kLine301).has_value());
    EXPECT_TRUE(StoredChannel(kLine302).has_value());
    EXPECT_TRUE(StoredChannel(kLine303).has_value());
    EXPECT_TRUE(StoredChannel(10304).has_value());
}

// The VC OAM test's button is offered on an enabled channel only, while
// the list's menu always offers it: chosen without a row it asks for one,
// on a disabled channel it opens the test for that channel's VC.
TEST_F(MulticastChannelDirect, TheOamTestsButtonWantsAnEnabledChannelItsMenuItemAnyRow)
{
    LogInDirect();
    router.AcceptMessages();
    CXdslMulticastChannelListDlg dlg;
    const CEntityRef card(kCard3);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &card);
    const auto rowOf = [&](std::uint32_t port) {
        for (int row = 0; row < dlg.List()->GetItemCount(); ++row)
            if (dlg.Rows()[static_cast<std::size_t>(dlg.List()->GetItemData(row))].channel.portIndex == port)
                return row;
        return -1;
    };
    struct Seen {
        bool button = false, menu = false;
    };
    Seen none, enabled, disabled;
    std::string testedVci, noRowHint;
    router.On(IDD_XDSL_MCAST_CHANNEL_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        const auto look = [&](Seen& seen) {
            test::OfferedMenu offered;
            test::AnswerMenus(offered);
            dlg.PopListMenu();
            seen = {dlg.IsControlEnabled(IDC_MCL_OAM_TEST) != 0,
                    std::find(offered.enabled.begin(), offered.enabled.end(), ID_VC_OAM_TEST) != offered.enabled.end()};
        };
        look(none);
        {
            test::OfferedMenu chosen;
            test::AnswerMenus(chosen, ID_VC_OAM_TEST);
            dlg.PopListMenu();
            test::Pump();
            noRowHint = dlg.GetHintText();
        }
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, rowOf(kLine301)));
        look(enabled);
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, rowOf(kLine302)));
        look(disabled);
        router.On(IDD_ATM_LOOPBACK_OAM_CELL_TESTING, [&](ui::Dialog& t) {
            testedVci = t.GetDlgItemText(IDC_OAM_VCI);
            t.EndDialog(ui::IDCANCEL);
        });
        test::OfferedMenu chosen;
        test::AnswerMenus(chosen, ID_VC_OAM_TEST);
        dlg.PopListMenu();
        test::Pump();
        ui::SetPopupMenuAnswerer({});
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(none.button);
    EXPECT_TRUE(none.menu);
    EXPECT_EQ(noRowHint, "Please select one item");
    EXPECT_TRUE(enabled.button);
    EXPECT_TRUE(enabled.menu);
    EXPECT_FALSE(disabled.button);
    EXPECT_TRUE(disabled.menu);
    EXPECT_FALSE(testedVci.empty()) << "the menu item opened the test";
}

// A relay on the port the client talks to, in front of the simulated NE:
// it passes every request on, except one for the VLAN MAC-limit table,
// which it answers with the agent's genErr or leaves unanswered. It counts
// the sets that reach the NE.
class VlanLimitRelay {
public:
    enum class Limit { Passed, AgentError, Unanswered };
    static constexpr std::uint8_t kSetRequest = 0xA3;
    ~VlanLimitRelay() { Stop(); }
    bool Start(int clientPort, int nePort)
    {
        front_ = test::BindLoopbackUdp(clientPort);
        back_ = test::BindLoopbackUdp(0);
        ne_.sin_family = AF_INET;
        ne_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ne_.sin_port = htons(static_cast<std::uint16_t>(nePort));
        if (front_ < 0 || back_ < 0)
            return false;
        serving_.Start([this] { Serve(); });
        return true;
    }
    void Stop()
    {
        serving_.Stop();
        for (int* fd : {&front_, &back_})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }
    void Set(Limit limit) { limit_ = limit; }
    std::size_t SetsPassed() const { return sets_; }

private:
    // Where the BER element at `at` holds its contents; 0 when it is cut.
    static std::size_t Body(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t& end)
    {
        if (at + 2 > b.size())
            return 0;
        std::size_t length = b[at + 1], body = at + 2;
        if (length & 0x80) {
            const std::size_t bytes = length & 0x7F;
            length = 0;
            for (std::size_t i = 0; i < bytes && body < b.size(); ++i)
                length = (length << 8) | b[body++];
        }
        end = body + length;
        return end <= b.size() ? body : 0;
    }
    // The OID of the VLAN MAC-limit table's entry, as the request carries it.
    static bool AsksVlanLimit(const std::vector<std::uint8_t>& b)
    {
        static const std::uint8_t kEntry[] = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x81, 0xFD, 0x59,
                                              0x8A, 0x14, 0x02, 0x01, 0x10, 0x05, 0x01, 0x01};
        return std::search(b.begin(), b.end(), std::begin(kEntry), std::end(kEntry)) != b.end();
    }
    // Where a message's PDU tag, error status and error index lie; false
    // when it is no request of the usual form.
    struct Pdu {
        std::size_t tag = 0, status = 0, index = 0;
    };
    static bool Parse(const std::vector<std::uint8_t>& b, Pdu& pdu)
    {
        std::size_t message = 0, version = 0, community = 0, body = 0, id = 0, status = 0, index = 0;
        const std::size_t m = Body(b, 0, message);
        const std::size_t v = m ? Body(b, m, version) : 0;
        const std::size_t c = v ? Body(b, version, community) : 0;
        const std::size_t p = c ? Body(b, community, body) : 0;
        const std::size_t i = p ? Body(b, p, id) : 0;
        const std::size_t s = i ? Body(b, id, status) : 0;
        const std::size_t x = s ? Body(b, status, index) : 0;
        if (x == 0 || status - s != 1 || index - x != 1)
            return false;
        pdu = {community, s, x};
        return true;
    }
    void Serve()
    {
        std::vector<std::uint8_t> b(65536);
        sockaddr_in client{};
        socklen_t clientLength = 0;
        while (serving_.Running()) {
            pollfd p[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
            if (::poll(p, 2, 20) <= 0)
                continue;
            if (p[0].revents & POLLIN) {
                clientLength = sizeof client;
                const ssize_t n =
                    ::recvfrom(front_, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&client), &clientLength);
                if (n > 0) {
                    std::vector<std::uint8_t> request(b.begin(), b.begin() + n);
                    Pdu pdu;
                    if (!Parse(request, pdu))
                        continue;
                    const Limit limit = limit_;
                    if (limit != Limit::Passed && AsksVlanLimit(request)) {
                        // The same message as a response with genErr on its first binding.
                        request[pdu.tag] = 0xA2;
                        request[pdu.status] = 5;
                        request[pdu.index] = 1;
                        if (limit == Limit::AgentError)
                            (void)::sendto(front_, request.data(), request.size(), 0,
                                           reinterpret_cast<sockaddr*>(&client), clientLength);
                        continue;
                    }
                    if (request[pdu.tag] == kSetRequest)
                        ++sets_;
                    (void)::sendto(back_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&ne_),
                                   sizeof ne_);
                }
            }
            if (p[1].revents & POLLIN) {
                const ssize_t n = ::recv(back_, b.data(), b.size(), 0);
                if (n > 0 && clientLength != 0)
                    (void)::sendto(front_, b.data(), static_cast<std::size_t>(n), 0,
                                   reinterpret_cast<sockaddr*>(&client), clientLength);
            }
        }
    }

    int front_ = -1, back_ = -1;
    sockaddr_in ne_{};
    std::atomic<Limit> limit_{Limit::Passed};
    std::atomic<std::size_t> sets_{0};
    test::ServingThread serving_;
};

class MulticastChannelVlanLimit : public test::DirectNeCases {};

// The VLAN's MAC limit weighs an enabled channel only when it can be asked.
// An answer without a limit (the NE keeps none for the VLAN: its unknown
// variable) leaves nothing to weigh; a request the agent refuses or never
// answers shows the driver's box, and nothing is written unchecked.
TEST_F(MulticastChannelVlanLimit, AChannelIsWrittenOnlyWhenItsVlanLimitWasAsked)
{
    // Line 301: an enabled channel in VLAN 10 of limit 2, four enabled PVCs;
    // the NE's sum of VLAN 10's MAC limits is far past any limit, but the
    // VLAN has no MAC limit record.
    LogOn(UsedMacs(400));
    Client().GetCommDriver()->SetTimeout(2000);
    const int clientPort = ne.Port();
    nesim::SimulatedNeOptions o = test::DirectNeOptions(UsedMacs(400));
    ASSERT_TRUE(ne.Start(o)) << "snmpd did not come up on a port of its own";
    VlanLimitRelay relay;
    ASSERT_TRUE(relay.Start(clientPort, ne.Port()));
    const std::string failQuery = ui::LoadString(IDS_FAIL_QUERY);
    struct Case {
        const char* what;
        VlanLimitRelay::Limit limit;
        int channelLimit;
        bool written;
    } const cases[] = {
        {"no limit record: nothing to weigh", VlanLimitRelay::Limit::Passed, 3, true},
        {"the agent's error: the box, nothing written", VlanLimitRelay::Limit::AgentError, 4, false},
        {"no answer: the box, nothing written", VlanLimitRelay::Limit::Unanswered, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relay.Set(c.limit);
        router.messages.clear();
        const std::size_t setsBefore = relay.SetsPassed();
        CXdslMulticastChannelSettingDlg dlg;
        const CEntityRef port(kLine301);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
        dlg.SetAccessMode(kAccessModify);
        test::OkRefusal refusal;
        router.On(IDD_XDSL_MCAST_CHANNEL_SETTING, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            SetLimit(dlg, c.channelLimit);
            refusal = test::PressOk(d, dlg);
        });
        EXPECT_EQ(dlg.DoModal(), c.written ? ui::IDOK : ui::IDCANCEL);
        relay.Set(VlanLimitRelay::Limit::Passed);
        // The check exchange sets its candidate first; the channel's own
        // write is the second set.
        EXPECT_EQ(relay.SetsPassed() - setsBefore, c.written ? 2u : 1u);
        if (c.written) {
            EXPECT_TRUE(router.messages.empty()) << testing::PrintToString(router.messages);
        } else {
            ASSERT_EQ(router.messages.size(), 1u) << "hint: " << refusal.hint;
            EXPECT_NE(router.messages[0].find(failQuery), std::string::npos) << router.messages[0];
        }
        const std::optional<McastChannelRecord> stored = StoredChannel(kLine301);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->channelLimit, 3) << "as the first case wrote it";
    }
}

// In server mode the server keeps the NE's channels (without their state,
// which reads as 0: neither button stands for it, and it goes back as read)
// and the profiles; it does not make the VLAN's
// MAC-limit check, so only a channel not enabled is written there.
class MulticastChannelServer : public test::ClientFixture {};

TEST_F(MulticastChannelServer, TheListShowsTheServersChannelsAndADisabledOneIsWritten)
{
    router.AcceptMessages();
    LogInServer();
    std::vector<McastChannelRecord> stored;
    const PortQueryKey all{0, 0};
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableMcastChannels, all, stored, {.neId = 1}), 0);
    ASSERT_FALSE(stored.empty());
    const McastChannelRecord first = stored.front();

    CXdslMulticastChannelListDlg list;
    list.SetNeEntity(1);
    std::vector<std::vector<std::string>> rows;
    router.On(IDD_XDSL_MCAST_CHANNEL_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(list));
        rows = ui::test::ListCells(d, IDC_LIST);
        // Modify the first row: a new VLAN, the channel left disabled.
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
        router.On(IDD_XDSL_MCAST_CHANNEL_SETTING, [&](ui::Dialog& s) {
            auto& setting = static_cast<CXdslMulticastChannelSettingDlg&>(s);
            ASSERT_TRUE(test::WaitFirstShow(setting));
            EXPECT_EQ(setting.IsDlgButtonChecked(IDC_MCS_DISABLE), 0);
            EXPECT_EQ(setting.IsDlgButtonChecked(IDC_MCS_ENABLE), 0);
            Type(s, IDC_MCS_VLAN, "77");
            ASSERT_TRUE(ui::test::Click(s, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_MCL_MODIFY));
        EXPECT_EQ(ui::test::ListCells(d, IDC_LIST)[0][4], "77");
        d.EndDialog(ui::IDCANCEL);
    });
    list.DoModal();
    ASSERT_EQ(rows.size(), stored.size());
    EXPECT_EQ(rows[0][3], std::to_string(first.vci));
    EXPECT_EQ(rows[0][5], std::string(first.serviceProfile));
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    stored.clear();
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableMcastChannels, all, stored, {.neId = 1}), 0);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.front().vlanId, 77);
    EXPECT_EQ(stored.front().vci, first.vci);
}

} // namespace
} // namespace ovram
