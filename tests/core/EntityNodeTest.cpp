#include <gtest/gtest.h>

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
