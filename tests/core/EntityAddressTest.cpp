/*
 * Checks the conversions between entity indexes, level-by-level addresses and the port numbers of
 * the NE models. An index packs the levels in decimal: shelf * 10000 + slot * 100 + port, while
 * the NE itself is 1 and 0 means no entity. The conversions test each level against maxima shared
 * by the whole program, so changing a maximum changes which indexes are valid. Port numbers
 * additionally depend on the NE type and the port kind.
 */
#include <gtest/gtest.h>

#include "core/EntityAddress.h"

namespace ovram {
namespace {

// The level maxima are shared state that some tests change. They are reset before each test for a
// known start and afterwards so that later tests see the defaults.
class EntityAddressTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEntityLevelMax(); }
    void TearDown() override { ResetEntityLevelMax(); }
};

TEST_F(EntityAddressTest, MakeEntityIndexStopsAtTheFirstEmptyOrTooLargeLevel)
{
    struct Case { uint8_t ne, shelf, slot, port; EntityIndex index; int count; };
    // Shelf 1, slot 3, port 12 gives 10000 + 300 + 12 = 10312 with four levels. A bad level cuts
    // the result back to its parent and does not void the whole address.
    const Case cases[] = {
        {1, 1, 3, 12, 10312, 4},
        {1, 1, 3, 0, 10300, 3},
        {1, 1, 0, 0, 10000, 2},
        {1, 0, 0, 0, 1, 1},
        {1, 1, 0, 5, 10000, 2},   // a port behind an empty slot is dropped
        {1, 1, 25, 3, 10000, 2},  // slot above the level maximum of 24
        {1, 2, 3, 4, 1, 1},       // shelf above the level maximum of 1
        {0, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeEntityIndex(c.ne, c.shelf, c.slot, c.port, 0), c.index)
            << int(c.shelf) << "/" << int(c.slot) << "/" << int(c.port);
        EXPECT_EQ(MakeEntityAddress(c.ne, c.shelf, c.slot, c.port, 0).count, c.count);
    }
}

TEST_F(EntityAddressTest, IndexToAddressRejectsMalformedIndexes)
{
    struct Case { EntityIndex index; int count; uint8_t slot, port; };
    // Decoding is stricter than building: one bad level empties the whole address. 10012 has a
    // port without a slot, 20312 has shelf 2 and 12549 has slot 25, while 12345 is slot 23, port
    // 45.
    const Case cases[] = {
        {10312, 4, 3, 12}, {10300, 3, 3, 0}, {10000, 2, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0},
        {9999, 0, 0, 0}, {100000, 0, 0, 0}, {10012, 0, 0, 0}, {20312, 0, 0, 0},
        {12345, 4, 23, 45}, {12549, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const EntityAddress a = EntityIndexToAddress(c.index);
        EXPECT_EQ(a.count, c.count) << c.index;
        EXPECT_EQ(a.slot, c.slot) << c.index;
        EXPECT_EQ(a.port, c.port) << c.index;
    }
}

TEST_F(EntityAddressTest, ParentIndexWalksUpToNoEntity)
{
    EXPECT_EQ(ParentEntityIndex(10312), 10300u);
    EXPECT_EQ(ParentEntityIndex(10300), 10000u);
    EXPECT_EQ(ParentEntityIndex(10000), 1u);
    EXPECT_EQ(ParentEntityIndex(1), 0u);
    // 0 is its own parent, so a loop that walks upwards must stop at 0.
    EXPECT_EQ(ParentEntityIndex(0), 0u);
}

TEST_F(EntityAddressTest, RefKeepsItsValueWhenGivenAnInvalidIndex)
{
    // With the default maximum of 24, slot 23 would be valid and the call below would succeed.
    SetEntityLevelMax(3, 22);
    CEntityRef ref(10312);
    EXPECT_EQ(ref.SetIndex(12345), -1); // slot 23 above the maximum of 22
    EXPECT_EQ(ref.Index(), 10312u);
    EXPECT_EQ(ref.Address().port, 12);
    // 0 is accepted and clears the reference, unlike an invalid index, which leaves it unchanged.
    EXPECT_EQ(ref.SetIndex(0), 0);
    EXPECT_EQ(ref.Address().count, 0);
}

TEST_F(EntityAddressTest, AncestryIsStrict)
{
    const CEntityRef slot(10300);
    EXPECT_EQ(slot.IsAncestorOf(10312), 1);
    EXPECT_EQ(slot.IsAncestorOf(10300), 0);
    EXPECT_EQ(slot.IsAncestorOf(10412), 0);
    EXPECT_EQ(slot.IsDescendantOf(10000), 1);
    EXPECT_EQ(slot.IsDescendantOf(1), 1);
    EXPECT_EQ(slot.IsDescendantOf(10300), 0);
    // Although the parent of 1 is 0, "no entity" does not count as an ancestor.
    EXPECT_EQ(CEntityRef(1).IsDescendantOf(0), 0);
}

TEST_F(EntityAddressTest, PortNumbersFollowTheNeModel)
{
    struct Case { PortNumber number; uint32_t neType, kind; EntityIndex index; };
    // Line ports are slot * 100 + port, so 312 is slot 3, port 12. Uplinks are numbered from 21
    // whatever their slot: 21 on type 2 is slot 5, port 1, and 22 on type 4 is slot 21, port 2.
    const Case cases[] = {
        {312, 2, 64, 10312},
        {512, 2, 64, 0},      // slot 5 is the controller of type 2, not a line slot
        {1412, 4, 67, 11412},
        {1512, 4, 67, 0},
        {22, 4, 65, 12102},
        {21, 2, 65, 10501},
        {23, 2, 65, 0},       // only two uplinks
        {5, 2, 65, 0},        // below the first uplink number
        {100, 2, 64, 0},
        {312, 3, 64, 0},      // no port numbers for other NE models
        {312, 2, 66, 0},      // nor for other port kinds
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortNumberToEntityIndex(c.number, c.neType, c.kind), c.index)
            << c.number << " type " << c.neType << " kind " << c.kind;
    EXPECT_EQ(EntityIndexToPortNumber(12102, 4, 65), 22u);
    EXPECT_EQ(EntityIndexToPortNumber(10312, 2, 64), 312u);
    // A slot has no port number, so the result is 0.
    EXPECT_EQ(EntityIndexToPortNumber(10300, 2, 64), 0u);
    CEntityRef ref;
    EXPECT_EQ(ref.SetFromPortNumber(312, 2, 70, 1), -1);
}

TEST_F(EntityAddressTest, SubPortSelectorMustFitTheLevelMaximum)
{
    EXPECT_EQ(EntityIndexToPortNumberEx(10312, 0, 2, 64), 312u);
    EXPECT_EQ(EntityIndexToPortNumberEx(10312, 1, 2, 64), 0u); // selector 2 above maximum 1
    // Raising the level 5 maximum to 2 makes the selector that was just refused valid.
    SetEntityLevelMax(5, 2);
    EXPECT_EQ(EntityIndexToPortNumberEx(10312, 1, 2, 64), 312u);
    int flag = 0;
    EXPECT_EQ(PortNumberToEntityIndexEx(312, &flag, 2, 64), 10312u);
    EXPECT_EQ(flag, 1);
}

TEST_F(EntityAddressTest, ControllerAddressesPerNeModel)
{
    // Type 2 has a single controller, in slot 5, so asking for its second gives an empty address.
    // On type 4 the second sits in slot 22.
    EXPECT_EQ(EntityAddressToIndexByValue(ControllerSlotAddress(1, 2)), 10500u);
    EXPECT_EQ(ControllerSlotAddress(2, 2).count, 0);
    EXPECT_EQ(EntityAddressToIndexByValue(ControllerSlotAddress(2, 4)), 12200u);
    EXPECT_EQ(EntityAddressToIndexByValue(ControllerPortAddress(1, 2, 4)), 12102u);
    EXPECT_EQ(ControllerPortAddress(1, 3, 4).count, 0);
}

TEST_F(EntityAddressTest, SubtreeRangesFillMissingLevels)
{
    const EntityAddress slot3 = MakeEntityAddress(1, 1, 3, 0, 0);
    // The missing port runs from 1 to its maximum of 48. With no address at all, shelf and slot
    // are filled as well, giving 10100 to 12400 for slots 1 to 24.
    EXPECT_EQ(EntitySubtreeMinIndex(&slot3, 4), 10301u);
    EXPECT_EQ(EntitySubtreeMaxIndex(&slot3, 4), 10348u);
    EXPECT_EQ(EntitySubtreeMinIndex(nullptr, 3), 10100u);
    EXPECT_EQ(EntitySubtreeMaxIndex(nullptr, 3), 12400u);
    EXPECT_EQ(PortNumberRangeMin(&slot3, 2), 301u);
    EXPECT_EQ(PortNumberRangeMax(&slot3, 2), 348u);
    EXPECT_EQ(PortNumberRangeMin(nullptr, 1), 101u);
    EXPECT_EQ(PortNumberRangeMax(nullptr, 1), 2448u);
    const EntityAddress controller = MakeEntityAddress(1, 1, 5, 0, 0);
    EXPECT_EQ(PortNumberRangeMin(&controller, 2), 21u);
    EXPECT_EQ(PortNumberRangeMax(&controller, 2), 22u); // two uplinks, not 48
}

} // namespace
} // namespace ovram
