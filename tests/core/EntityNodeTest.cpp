#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "core/EntityAddress.h"
#include "core/NeRecord.h"
#include "tests/core/StoreFixture.h"

namespace ovram {
namespace {

using test::SmallStore;

class EntityNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ne = store.AddSmallNe(7, "ne7", 7);
        ASSERT_NE(ne, nullptr);
        SetEntityType(ne, 10100, 100, 100); // card into slot 1
    }
    SmallStore store;
    CNeRecord* ne = nullptr;
};

TEST_F(EntityNodeTest, TreeFollowsTheModels)
{
    EXPECT_EQ(ne->root.AllocatedChildren(), 1);
    EXPECT_EQ(ne->root.UsedChildren(), 1);
    CEntityNode* shelf = FindEntityByIndex(ne, 10000);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->GetDetectedType(), 20u);
    EXPECT_EQ(shelf->AllocatedChildren(), 24);
    EXPECT_EQ(shelf->UsedChildren(), 3);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 10200), kTypeEmpty);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 10300), 300u);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 10104), 64u);
    EXPECT_EQ(FindEntityByIndex(ne, 10105), nullptr);  // the card has four ports
    EXPECT_EQ(FindEntityByIndex(ne, 10400), nullptr);  // slot above the used children
    EXPECT_EQ(FindEntityByIndex(ne, 10201), nullptr);  // empty slot has no ports
    EXPECT_EQ(FindEntityByIndex(ne, 10104)->GetLevel(), 4);
    EXPECT_EQ(IsEntityInService(ne, 10104), 1);
}

TEST_F(EntityNodeTest, SettersNormaliseOutOfRangeValues)
{
    CEntityNode* port = FindEntityByIndex(ne, 10101);
    struct Case { int in, severity; };
    for (const Case& c : {Case{99, 0}, Case{7, 5}, Case{-1, 5}, Case{0, 0}, Case{4, 4}}) {
        port->SetSeverity(c.in);
        EXPECT_EQ(port->GetSeverity(), c.severity) << c.in;
    }
    port->SetServiceEffect(5);
    EXPECT_EQ(port->StoredServiceEffect(), 99);
    port->SetAlarmCategory(4);
    EXPECT_EQ(port->GetAlarmCategory(), 99);
    port->SetAlarmCategory(3);
    EXPECT_EQ(port->GetAlarmCategory(), 3);
}

TEST_F(EntityNodeTest, LostBitTakesTheEntityOutOfServiceAndBack)
{
    CEntityNode* card = FindEntityByIndex(ne, 10100);
    card->SetAlarmBits(0x5);
    EXPECT_EQ(card->IsInService(), 0);
    EXPECT_EQ(card->RawAlarmBits(), 1u);
    EXPECT_EQ(card->GetAlarmBits(), 1u);
    EXPECT_EQ(IsEntityInService(ne, 10101), 0); // its ports go with it
    EXPECT_EQ(FindEntityByIndex(ne, 10101)->GetAlarmBits(), 1u);
    card->SetAlarmBits(0x4);
    EXPECT_EQ(card->IsInService(), 1);
    EXPECT_EQ(card->GetAlarmBits(), 4u);
    EXPECT_EQ(IsEntityInService(ne, 10101), 1);
}

TEST_F(EntityNodeTest, ClearLostAlarmTreeBringsTheSubtreeBack)
{
    CEntityNode* shelf = FindEntityByIndex(ne, 10000);
    FindEntityByIndex(ne, 10101)->SetAlarmBits(0x3);
    shelf->SetAlarmBits(0x1);
    EXPECT_EQ(IsEntityInService(ne, 10100), 0);
    ne->ClearLostAlarm(10000);
    EXPECT_EQ(IsEntityInService(ne, 10100), 1);
    EXPECT_EQ(IsEntityInService(ne, 10102), 1);
    // A port that reported its own loss is not in service when the walk
    // reaches it, so it stays lost until its own record clears it.
    EXPECT_EQ(IsEntityInService(ne, 10101), 0);
    ne->ClearLostAlarm(10101);
    EXPECT_EQ(IsEntityInService(ne, 10101), 1);
    EXPECT_EQ(FindEntityByIndex(ne, 10101)->GetAlarmBits(), 0u); // bit 1 went with the loss
}

TEST_F(EntityNodeTest, SuppressionHidesSeverityAndMasksBits)
{
    CEntityNode* shelf = FindEntityByIndex(ne, 10000);
    CEntityNode* card = FindEntityByIndex(ne, 10100);
    CEntityNode* port = FindEntityByIndex(ne, 10102);
    card->SetSeverity(2);
    card->SetAlarmCategory(1);
    card->SetAlarmBits(0x80000006);
    port->SetSeverity(1);
    EXPECT_EQ(ne->GetWorstSeverity(1), 1);
    shelf->SetSuppressed(1);
    for (CEntityNode* n : {shelf, card, port}) {
        EXPECT_EQ(n->GetSeverity(), 0);
        EXPECT_EQ(n->GetAlarmCategory(), 0);
    }
    EXPECT_EQ(card->GetAlarmBits(), 0x80000000u); // FILTERMASK 0x80000001
    EXPECT_EQ(ne->GetWorstSeverity(1), 0);
    EXPECT_EQ(ne->IsEntitySuppressed(10102), 1);
}

TEST_F(EntityNodeTest, WorstSeverityIgnoresEntitiesOutOfService)
{
    FindEntityByIndex(ne, 10101)->SetSeverity(3);
    FindEntityByIndex(ne, 10102)->SetSeverity(1);
    EXPECT_EQ(ne->GetWorstSeverity(10100), 1);
    FindEntityByIndex(ne, 10102)->SetAlarmBits(1);
    EXPECT_EQ(ne->GetWorstSeverity(10100), 3);
    ne->root.UpdateSeverityFromChildren();
    EXPECT_EQ(ne->root.RawSeverity(), 1); // reads severities, not service
}

TEST_F(EntityNodeTest, WorstSeverityLooksAboveTheNodeItStartsFrom)
{
    CEntityNode* shelf = FindEntityByIndex(ne, 10000);
    CEntityNode* card = FindEntityByIndex(ne, 10100);
    card->SetSeverity(3);
    FindEntityByIndex(ne, 10101)->SetSeverity(2);
    FindEntityByIndex(ne, 10102)->SetSeverity(1);
    FindEntityByIndex(ne, 10102)->SetSuppressed(1);
    EXPECT_EQ(ne->GetWorstSeverity(1), 2) << "a suppressed port adds nothing";
    EXPECT_EQ(ne->GetWorstSeverity(10100), 2);
    shelf->SetAlarmBits(1);
    EXPECT_EQ(ne->GetWorstSeverity(10100), 3) << "under a shelf out of service the ports are out of service too";
    EXPECT_EQ(ne->GetWorstSeverity(1), 0);
    shelf->SetAlarmBits(0);
    shelf->SetSuppressed(1);
    EXPECT_EQ(ne->GetWorstSeverity(10100), 0) << "under a suppressed shelf";
    shelf->SetSuppressed(0);
    EXPECT_EQ(ne->GetWorstSeverity(1), 2);
}

// A node keeps no parent of its own: it finds it from the block of nodes it
// was made in. The front panel makes the node of a position past the used
// ones when it is pointed at, in a block of its own; every node, in the first
// block or a later one, answers where it sits as the panel and the alarms ask.
TEST_F(EntityNodeTest, NodesOfEveryBlockKnowWhereTheySit)
{
    CEntityNode* shelf = FindEntityByIndex(ne, 10000);
    ASSERT_NE(shelf->GetChildSlot(9), nullptr); // positions 4..10 made in a second block
    shelf->SetUsedChildCount(10);
    shelf->GetChild(9)->SetType(100, 100); // a card in slot 10, its ports in a block of their own
    struct Case { EntityIndex index, parent; int level, position, absent; };
    const Case cases[] = {
        {10000, 1, 2, 0, 0},     {10100, 10000, 3, 0, 0}, {10300, 10000, 3, 2, 0},
        {10400, 10000, 3, 3, 1}, {11000, 10000, 3, 9, 0}, {10101, 10100, 4, 0, 0},
        {10104, 10100, 4, 3, 0}, {11001, 11000, 4, 0, 0}, {11004, 11000, 4, 3, 0},
    };
    for (const Case& c : cases) {
        CEntityNode* node = FindEntityByIndex(ne, c.index);
        ASSERT_NE(node, nullptr) << c.index;
        EXPECT_EQ(node->GetParent(), FindEntityByIndex(ne, c.parent)) << c.index;
        EXPECT_EQ(node->GetLevel(), c.level) << c.index;
        EXPECT_EQ(node->GetPosition(), c.position) << c.index;
        EXPECT_EQ(node->GetRoot(), &ne->root) << c.index;
        EXPECT_EQ(node->IsAbsent(), c.absent) << c.index; // slot 4 was made, nothing put in
    }
    EXPECT_EQ(GetEntityTypeByIndex(ne, 11004), 64u);
    EXPECT_EQ(ne->root.GetParent(), nullptr);
    EXPECT_EQ(ne->root.GetLevel(), 1);

    // The alarms and service of a port in the later block reach the NE.
    CEntityNode* far = FindEntityByIndex(ne, 11002);
    far->SetSeverity(2);
    EXPECT_EQ(ne->GetWorstSeverity(1), 2);
    EXPECT_EQ(ne->root.GetSeverityTally()[2], 1u);
    shelf->GetChild(9)->SetAlarmBits(1);
    EXPECT_EQ(far->IsInService(), 0);
    EXPECT_EQ(far->GetAlarmBits(), 1u);
    EXPECT_EQ(ne->GetWorstSeverity(1), 0);
}

// The times and the acknowledging user of an alarm are kept beside the
// nodes, for the nodes that had one: each node shows its own, the others
// show when they were made and no acknowledgement, a copy of the NE takes
// them along, and a node made later in the same memory starts afresh.
TEST_F(EntityNodeTest, EachNodeKeepsItsOwnAlarmTimes)
{
    const auto made = static_cast<uint32_t>(std::time(nullptr));
    CNeRecord& n = *ne;
    SetEntityType(&n, 10200, 100, 100); // a card made now, into slot 2
    struct Case { EntityIndex index; uint32_t occur, receive, ack; const char* user; };
    const Case cases[] = {
        {1, 1700000001, 1700000002, 1700000003, "root"},
        {10101, 1700000011, 1700000012, 1700000013, "ann"},
        {10203, 1700000021, 1700000022, 0, ""},
        {10204, 1700000031, 1700000032, 1700000033, "a-long-name-cut"},
    };
    for (const Case& c : cases) {
        CEntityNode* node = FindEntityByIndex(&n, c.index);
        node->SetOccurTime(c.occur);
        node->SetReceiveTime(c.receive);
        node->SetAckTime(c.ack);
        node->SetAckUser(c.user);
        node->SetAcknowledged(c.ack != 0);
    }
    auto expectTimes = [&](CNeRecord& record, const char* which) {
        for (const Case& c : cases) {
            const CEntityNode* node = FindEntityByIndex(&record, c.index);
            EXPECT_EQ(node->GetOccurTime(), c.occur) << which << c.index;
            EXPECT_EQ(node->GetReceiveTime(), c.receive) << which << c.index;
            EXPECT_EQ(node->GetAckTime(), c.ack) << which << c.index;
            EXPECT_EQ(std::string(node->GetAckUser()), std::string(c.user).substr(0, 10)) << which << c.index;
            EXPECT_EQ(node->IsAcknowledged(), c.ack != 0 ? 1 : 0) << which << c.index;
        }
        for (EntityIndex untouched : {10000, 10100, 10102, 10200, 10201}) {
            const CEntityNode* node = FindEntityByIndex(&record, untouched);
            EXPECT_GE(node->GetOccurTime(), made - 1) << which << untouched;
            EXPECT_EQ(node->GetReceiveTime(), node->GetOccurTime()) << which << untouched;
            EXPECT_EQ(node->GetAckTime(), 0u) << which << untouched;
            EXPECT_STREQ(node->GetAckUser(), "") << which << untouched;
        }
    };
    expectTimes(n, "held ");
    {
        CNeRecord copy;
        copy.Assign(n);
        expectTimes(copy, "copy ");
        FindEntityByIndex(&copy, 10101)->SetAckUser("bob");
        EXPECT_STREQ(FindEntityByIndex(&n, 10101)->GetAckUser(), "ann");
    }
    expectTimes(n, "after the copy went ");

    // The card taken out and another put in: its ports are new nodes, most
    // likely where the old ones were, without the old ports' alarm times.
    SetEntityType(&n, 10200, kTypeEmpty, kTypeEmpty);
    n.root.SetChildShape(n.root.AllocatedChildren(), 24, 48);
    n.root.ApplyType(2, 2);
    SetEntityType(&n, 10200, 100, 100);
    for (EntityIndex port : {10201, 10203, 10204}) {
        const CEntityNode* node = FindEntityByIndex(&n, port);
        ASSERT_NE(node, nullptr) << port;
        EXPECT_GE(node->GetOccurTime(), made - 1) << port;
        EXPECT_EQ(node->GetAckTime(), 0u) << port;
        EXPECT_STREQ(node->GetAckUser(), "") << port;
    }
}

TEST(SeverityOrderTest, ComparesFromCriticalToNone)
{
    struct Case { int a, b, expected; };
    const Case cases[] = {{1, 0, 1}, {4, 5, 1}, {0, 3, -1}, {6, 1, -2}, {2, 2, 0}, {0, -1, -2}, {5, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CompareSeverity(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareServiceEffect(1, 2), 1);
    EXPECT_EQ(CompareServiceEffect(2, 99), 0);
    EXPECT_EQ(CompareServiceEffect(0, 99), -1);
    EXPECT_EQ(CompareServiceEffect(3, 0), -2);
}

TEST_F(EntityNodeTest, ProvisionStateComparesDetectedAndPlanned)
{
    CEntityNode* slot2 = FindEntityByIndex(ne, 10200);
    EXPECT_EQ(slot2->GetProvisionState(), 0);       // empty, planned empty
    slot2->SetType(kTypeEmpty, 100);
    EXPECT_EQ(slot2->GetProvisionState(), 3);       // planned, nothing there
    slot2->SetType(100, kTypeEmpty);
    EXPECT_EQ(slot2->GetProvisionState(), 2);       // there, not planned
    slot2->SetType(100, 300);
    EXPECT_EQ(slot2->GetProvisionState(), 1);       // two different types
}

// Managed: in service and what is there is what was planned; any other
// provision state, or out of service, is not.
TEST_F(EntityNodeTest, ManagedNeedsServiceAndThePlannedEquipment)
{
    struct Case { int inService; std::uint32_t detected, planned; bool managed; };
    const Case cases[] = {
        {1, kTypeEmpty, kTypeEmpty, true}, {1, 100, 100, true},  {0, 100, 100, false},
        {1, 100, 300, false},              {1, 100, kTypeEmpty, false}, {1, kTypeEmpty, 100, false},
        {0, 100, 300, false},
    };
    CEntityNode* slot2 = FindEntityByIndex(ne, 10200);
    ASSERT_NE(slot2, nullptr);
    for (const Case& c : cases) {
        slot2->SetType(c.detected, c.planned);
        slot2->SetInService(c.inService);
        EXPECT_EQ(slot2->IsManaged(), c.managed)
            << "in service " << c.inService << ", detected " << c.detected << ", planned " << c.planned;
    }
}

TEST_F(EntityNodeTest, NamesUseThePositionNamesOfTheModels)
{
    struct Case { EntityIndex index; int showAll, words; const char* text; };
    const Case cases[] = {
        {10102, 0, 0, "A-2"},
        {10102, 0, 1, "Slot-A, Port-2"},
        {10300, 0, 0, "3"},
        {10300, 1, 1, "Slot-3, Port- <ALL>"},
        {10000, 0, 0, "<NE>"},
        {10000, 1, 1, "Shelf-1"},
        {1, 0, 0, "<NE>"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(store.FormatEntityNameByIndex(ne, c.index, c.showAll, c.words), c.text) << c.index;
    EXPECT_STREQ(store.FormatEntityNameByIndex(nullptr, 10312, 0, 1), "Shelf-1, Slot-3, Port-12");
    EXPECT_STREQ(store.FormatEntityNameByPortNumber(ne, 102, 64, 1, 0, 0), "A-2");
}

TEST_F(EntityNodeTest, AddNeCopiesTheEquipmentState)
{
    FindEntityByIndex(ne, 10102)->SetSeverity(2);
    CNeRecord copy;
    copy.Assign(*ne);
    copy.neId = 99;
    EXPECT_EQ(GetEntityTypeByIndex(&copy, 10104), 64u);
    EXPECT_EQ(FindEntityByIndex(&copy, 10102)->GetSeverity(), 2);
    EXPECT_NE(FindEntityByIndex(&copy, 10102), FindEntityByIndex(ne, 10102));
}

} // namespace
} // namespace ovram
