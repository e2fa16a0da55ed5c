// The ADSL port list without a window: the port commands by the NE's
// standing, which ports a list keeps, the subscriber's texts and the sort
// order of each column.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "xdsl/AdslPortListDlg.h"

namespace ovram {
namespace {

using Col = CAdslPortListDlg::Column;

// The slot in the name is fixed at 3 and the port is the index modulo 100, so 10302 gives "3-2".
// The name is right just for ports of the card in slot 3.
AdslPortRow Row(std::uint32_t number, std::uint32_t port)
{
    AdslPortRow r;
    r.number = number;
    r.port.portIndex = port;
    r.port.adminState = 1;
    r.port.linkStatus = 1;
    r.portName = "3-" + std::to_string(port % 100);
    return r;
}

// The row comes in by value, so the caller's row stays as it was and the changed copy is returned.
// An empty name makes a port without a subscriber, even when service and class are set.
AdslPortRow WithSubscriber(AdslPortRow r, const char* name, std::uint32_t service, std::uint32_t cls)
{
    std::snprintf(r.port.subscriber, sizeof r.port.subscriber, "%s", name);
    r.port.subscriberService = service;
    r.port.subscriberClass = cls;
    return r;
}

TEST(AdslPortList, PortCommandsFollowTheNesStandingAndTheSelection)
{
    const AdslPortCommands none{};
    // The members not named here, resetPort among them, are value-initialised or take their
    // default.
    const AdslPortCommands settingsOnly{
        .show = true, .modify = true, .vcVlan = true, .mcChannel = true, .profile = true};
    // Ten flags by position. A member added to the struct would not be set to true here until this
    // list gets another value.
    const AdslPortCommands all{true, true, true, true, true, true, true, true, true, true};
    AdslPortCommands noRow = all;
    noRow.show = noRow.modify = noRow.resetPort = false;
    // Each standing is asked with a row and without one. The row makes a difference in service
    // alone: there its absence takes away show, modify and resetPort, while the other two
    // standings give the same flags both times.
    const struct {
        const char* what;
        PortListNe ne;
        bool row;
        AdslPortCommands expected;
    } cases[] = {
        {"state 1, a row: nothing that asks the line", PortListNe::StateOne, true, settingsOnly},
        {"state 1, no row: the same whatever is selected", PortListNe::StateOne, false, settingsOnly},
        {"out of service, a row: every port command off", PortListNe::OutOfService, true, none},
        {"out of service, no row", PortListNe::OutOfService, false, none},
        {"in service, a row: all of them", PortListNe::InService, true, all},
        {"in service, no row: Show, Modify and Reset Port need one", PortListNe::InService, false, noRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<AdslPortCommands> got = AdslPortCommandStates(c.ne, c.row);
        // The assertion must come before the dereference below, since reading an empty optional is
        // undefined.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
    // An empty optional is not the same answer as "none": out of service returns a value with its
    // flags off, while a missing NE returns no value, so a caller can leave its buttons as they
    // are.
    EXPECT_FALSE(AdslPortCommandStates(PortListNe::Missing, true).has_value()) << "a missing NE changes nothing";
}

TEST(AdslPortList, ALineCardListsItsOwnPortsAndAPortItselfAlone)
{
    // Ports are numbered from their card's index: 10301 and 10324 lie under 10300, while 10201 and
    // 10401 fall under the neighbouring hundreds. The table below holds references to these
    // entities, so they have to be declared before it and outlive it.
    const CEntityRef ne(1), card3(10300), port305(10305);
    const struct {
        const CEntityRef& entity;
        std::uint32_t port;
        bool listed;
    } cases[] = {
        {card3, 10301, true},  {card3, 10324, true},  {card3, 10401, false}, {card3, 10201, false},
        {port305, 10305, true}, {port305, 10306, false}, {port305, 10301, false},
        {ne, 10301, true},     {ne, 10401, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsListedPort(c.entity, c.port), c.listed) << c.entity.Index() << " lists " << c.port;
}

// The service in the subscriber register's coding, the same the subscriber
// dialogs use: a DHCP subscriber is not a fixed-IP one.
TEST(AdslPortList, TheSubscribersColumnsReadTheRegistersCoding)
{
    // The texts have fallbacks: service 0 reads "FixedIP" just as 2 does, and classes 0 and 3 read
    // "home" just as 1 does. Class 2 alone of those tried gives "enterprise".
    const struct {
        std::uint32_t service, cls;
        const char* serviceText;
        const char* classText;
    } cases[] = {
        {1, 2, "PPPoE", "enterprise"}, {3, 1, "DHCP", "home"}, {2, 3, "FixedIP", "home"}, {0, 0, "FixedIP", "home"},
    };
    // The vector is indexed with the Column enumerators, so the order in which AdslPortColumns
    // lists its columns has to match the enum.
    const std::vector<ListColumn<AdslPortRow>> columns = AdslPortColumns();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serviceText);
        EXPECT_STREQ(SubscriberServiceText(c.service), c.serviceText);
        EXPECT_STREQ(SubscriberClassText(c.cls), c.classText);
        const AdslPortRow r = WithSubscriber(Row(1, 10301), "Jane Roe", c.service, c.cls);
        EXPECT_EQ(columns[Col::kColSubscriber].text(r), "Jane Roe");
        EXPECT_EQ(columns[Col::kColClass].text(r), c.classText);
        EXPECT_EQ(columns[Col::kColService].text(r), c.serviceText);
    }
    // A port without a subscriber leaves the three columns empty, whatever
    // its record holds there.
    const AdslPortRow bare = WithSubscriber(Row(1, 10302), "", 1, 2);
    // Service 1 and class 2 would read "PPPoE" and "enterprise". It is the empty name that blanks
    // them, so the column texts have to look at the name before the codes.
    for (const int c : {Col::kColSubscriber, Col::kColClass, Col::kColService})
        EXPECT_EQ(columns[static_cast<std::size_t>(c)].text(bare), "") << c;
}

TEST(AdslPortList, EachColumnSortsByItsOwnKey)
{
    // a arrived first; each case gives b what makes it sort before or after.
    AdslPortRow a = WithSubscriber(Row(1, 10302), "bob", 3, 2);
    std::snprintf(a.port.lineProfile, sizeof a.port.lineProfile, "ADSL-8M");
    std::snprintf(a.port.pmThresholdProfile, sizeof a.port.pmThresholdProfile, "pm-b");
    std::snprintf(a.port.policingProfile, sizeof a.port.policingProfile, "pol-b");
    // Copies a, so a must be completely filled before the table calls this. The copy arrives
    // second (number 2) but has the lower port index and name, 10301 and "3-1" against 10302 and
    // "3-2". Sorting by port or by name would therefore give 1 where the first two cases expect
    // -1.
    const auto changed = [&](auto edit) {
        AdslPortRow b = a;
        b.number = 2;
        b.port.portIndex = 10301;
        b.portName = "3-1";
        edit(b);
        return b;
    };
    // Several values are picked so that a wrong key flips the sign. "ADSL-8M" follows "adsl-2m"
    // when case is ignored, but precedes it byte by byte. Class 2 follows 1, though "enterprise"
    // precedes "home"; service 3 follows 1, though "DHCP" precedes "PPPoE". As a signed number
    // 0x80000000 is negative and so sorts before 1. Names that differ in case alone must still
    // give an order, not 0.
    const struct {
        const char* what;
        int column;
        AdslPortRow b;
        int order; // the sign of compare(a, b)
    } cases[] = {
        {"No.: order of arrival", Col::kColNo, changed([](AdslPortRow&) {}), -1},
        {"Slot-Port: order of arrival, not the name", Col::kColSlotPort, changed([](AdslPortRow&) {}), -1},
        {"line profile without regard to case", Col::kColLineProfile,
         changed([](AdslPortRow& b) { std::snprintf(b.port.lineProfile, 33, "adsl-2m"); }), 1},
        {"line profile, same but for case", Col::kColLineProfile,
         changed([](AdslPortRow& b) { std::snprintf(b.port.lineProfile, 33, "adsl-8m"); }), -1},
        {"PM threshold", Col::kColPmThreshold,
         changed([](AdslPortRow& b) { std::snprintf(b.port.pmThresholdProfile, 33, "PM-C"); }), -1},
        {"traffic policing", Col::kColPolicing,
         changed([](AdslPortRow& b) { std::snprintf(b.port.policingProfile, 33, "POL-A"); }), 1},
        {"admin state by number", Col::kColAdmin, changed([](AdslPortRow& b) { b.port.adminState = 2; }), -1},
        {"link status by number", Col::kColLink, changed([](AdslPortRow& b) { b.port.linkStatus = 3; }), -1},
        {"a signed state: 0x80000000 before 1", Col::kColLink,
         changed([](AdslPortRow& b) { b.port.linkStatus = 0x80000000u; }), 1},
        {"subscriber name without regard to case", Col::kColSubscriber,
         changed([](AdslPortRow& b) { std::snprintf(b.port.subscriber, sizeof b.port.subscriber, "Alice"); }), 1},
        {"class by number, not by its word", Col::kColClass,
         changed([](AdslPortRow& b) { b.port.subscriberClass = 1; }), 1},
        {"service by number: DHCP (3) after PPPoE (1)", Col::kColService,
         changed([](AdslPortRow& b) { b.port.subscriberService = 1; }), 1},
    };
    const std::vector<ListColumn<AdslPortRow>> columns = AdslPortColumns();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& column = columns[static_cast<std::size_t>(c.column)];
        const int got = column.compare(a, c.b);
        // A comparison may return any positive or negative number, so it is reduced to -1, 0 or 1
        // before it is checked.
        EXPECT_EQ((got > 0) - (got < 0), c.order);
        // Swapping the arguments must turn the sign round; a comparison that fails this gives a
        // sort no consistent order.
        const int back = column.compare(c.b, a);
        EXPECT_EQ((back > 0) - (back < 0), -c.order) << "the other way round";
    }
}

} // namespace
} // namespace ovram
