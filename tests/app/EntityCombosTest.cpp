// The shelf, slot and port pickers list only the positions that can hold
// the kind of port a dialog works on, select what the start address names,
// and fall back to port numbers for a slot without a card; the location
// filters decide whether an NE or a user belongs to a location; the icons
// land on the control's corner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "platform/ImageList.h"
#include "res/ids/Pictures.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

// One shelf of six positions: three line-card slots (ADSL or SHDSL cards;
// slot 3 stands for slot 2, as the second half of a wide card), an uplink
// slot, a position that accepts nothing and one more line slot. Cards: ADSL
// (4 ports of kind 64), SHDSL (2 ports of kind 67), uplink (2 ports of kind 65).
const char* kModels = R"(
[SYSTEM]
MAXENTITYLEVEL1=1
MAXENTITYLEVEL2=1
MAXENTITYLEVEL3=24
MAXENTITYLEVEL4=48
MAXENTITYLEVEL5=2
MAXPORT01=8,8,8,8
MAXPORT02=2,2,2,2
MAXPORT06=16,4,4,4
[ENTITYMODELLIST]
MODELCNT=8
MODEL1=NE
MODEL2=SHELF
MODEL3=ADSL
MODEL4=SHDSL
MODEL5=UPLINK
MODEL6=XPORT
MODEL7=SPORT
MODEL8=GPORT
[NE]
VENDORTYPE=2
LEVEL=1
CHILDCNT=1
SUBPROVCLASS1=30
CHILDFIXED1=20
CHILDNAMELIST=Main
[SHELF]
VENDORTYPE=20
LEVEL=2
PROVCLASS=30
CHILDCNT=6
SUBPROVCLASS1=0106
SUBPROVCLASS2=0106
SUBPROVCLASS3=0106
SUBPROVCLASS4=02
SUBPROVCLASS6=0106
CHILDNAMELIST=L1,L2,L3,UP,NONE,L6
CHILDDELEGATELIST=010202040506
[ADSL]
VENDORTYPE=100
LEVEL=3
PROVCLASS=01
CHILDCNT=4
SUBPROVCLASSDEF=40
CHILDFIXEDDEF=64
[SHDSL]
VENDORTYPE=300
LEVEL=3
PROVCLASS=06
CHILDCNT=2
SUBPROVCLASSDEF=43
CHILDFIXEDDEF=67
CHILDNAMELIST=S1,S2
[UPLINK]
VENDORTYPE=200
LEVEL=3
PROVCLASS=02
CHILDCNT=2
SUBPROVCLASSDEF=41
CHILDFIXEDDEF=65
CHILDNAMELIST=GE1,GE2
[XPORT]
VENDORTYPE=64
LEVEL=4
PROVCLASS=40
[SPORT]
VENDORTYPE=67
LEVEL=4
PROVCLASS=43
[GPORT]
VENDORTYPE=65
LEVEL=4
PROVCLASS=41
)";

// These repeat the VENDORTYPE values of the sections in kModels, by which a model is looked up. A
// number changed in one place has to be changed in the other.
constexpr std::uint32_t kNeType = 2;
constexpr std::uint32_t kShelfType = 20;
constexpr std::uint32_t kAdslCard = 100;
constexpr std::uint32_t kShdslCard = 300;
constexpr std::uint32_t kUplinkCard = 200;

// The template below spells these ids out as numbers, so both must be kept in step.
constexpr int kIddPicker = 9870;
constexpr int kCombo = 9871;
constexpr int kTarget = 9872;
constexpr int kHidden = 9873;
constexpr const char* kTemplates = R"(
DIALOG 9870 200 120 "Picker" NOHINT
  COMBO 9871 "" 7 7 100 80
  STATIC 9872 "" 20 40 80 40 BORDER
  STATIC 9873 "" 120 40 60 40 HIDDEN
END
)";

// An address on NE 1. A level left at 0 is not named: Address(1) is the shelf itself, Address(1,
// 4) its slot 4 and Address(1, 4, 2) the second port there.
EntityAddress Address(std::uint8_t shelf, std::uint8_t slot = 0, std::uint8_t port = 0)
{
    return MakeEntityAddress(1, shelf, slot, port, 0);
}

// Gives each test a store with the models above and one NE, a host that leads to that store, and
// an open dialog with a combo box to fill. The tests change the NE through the pointer ne, so the
// next call of a filler sees the change.
class EntityCombos : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.Models().LoadEntityModelsFromText(kModels, "", "");
        const std::uint8_t ip[4] = {10, 0, 0, 1};
        CNeRecord record(1, 7, ip, 161, "NE-1", "public", kNeType, kNeType, nullptr);
        ASSERT_EQ(store.AddNe(&record), 0);
        // Looked up again so that the tests work on the record the store hands out and not on the
        // local one, which ends with SetUp.
        ne = store.FindNe(1);
        ASSERT_NE(ne, nullptr);
        // Slots 1, 2 and 4 get a card. Slots 3, 5 and 6 get none, which the port picker's fallback
        // to plain numbers needs.
        SetEntityType(ne, MakeEntityIndex(1, 1, 1, 0, 0), kAdslCard, kAdslCard);
        SetEntityType(ne, MakeEntityIndex(1, 1, 2, 0, 0), kShdslCard, kShdslCard);
        SetEntityType(ne, MakeEntityIndex(1, 1, 4, 0, 0), kUplinkCard, kUplinkCard);
        host.store = &store;
        SetBaseHost(&host);
        test::ParseTemplates(kTemplates);
        ASSERT_TRUE(dialog.Create());
        dialog.Show(true);
    }
    void TearDown() override
    {
        // The window goes first, while the host is still set. The host is a member of the fixture,
        // so the global pointer to it has to be cleared before the fixture ends.
        // ResetEntityLevelMax is given no store: what it resets is shared and would otherwise
        // reach the next test.
        dialog.DestroyWindow();
        SetBaseHost(nullptr);
        ResetEntityLevelMax();
    }

    // "text=data" of every item, and the selected item's data.
    std::string Items()
    {
        auto* combo = dialog.Item<ui::ComboBox>(kCombo);
        std::string out;
        for (int i = 0; i < combo->GetCount(); ++i)
            out += (i ? " " : "") + combo->GetLBText(i) + "=" + std::to_string(combo->GetItemData(i));
        const int sel = combo->GetCurSel();
        // The data, not the index, is reported for the selection: with only slot 4 listed the
        // result is "UP=4 [4]", though the index is 0. An empty combo box gives " [none]", with
        // the blank still in front.
        return out + " [" + (sel >= 0 ? std::to_string(combo->GetItemData(sel)) : "none") + "]";
    }

    CDataStore store;
    CPlainBaseHost host;
    CNeRecord* ne = nullptr;
    ui::Dialog dialog{kIddPicker};
};

TEST_F(EntityCombos, PositionsQualifyByTheClassesTheyAcceptForTheKind)
{
    const CEntityModel* neModel = store.FindEntityModel(kNeType);
    const CEntityModel* shelf = store.FindEntityModel(kShelfType);
    const CEntityModel* adsl = store.FindEntityModel(kAdslCard);
    const CEntityModel* uplink = store.FindEntityModel(kUplinkCard);
    // The container's model is asked about the position the address names one level below it: a
    // slot for the shelf, a port for a card. The classes are two digits each, so 0106 accepts 01
    // and 06. Kind 3 takes those and kind 6 takes 02, hence slot 4 passes for 6 and fails for 3.
    // In CHILDDELEGATELIST the third pair is 02, so slot 3 stands for slot 2 and drops out when
    // only own positions count.
    struct Case {
        const CEntityModel* container;
        EntityAddress address;
        int kind;
        int ownOnly;
        int expected;
        const char* why;
    } cases[] = {
        {neModel, Address(1), 3, 0, 1, "a shelf position of class 30"},
        {shelf, Address(1, 1), 3, 0, 1, "line slot for a line kind"},
        {shelf, Address(1, 4), 3, 0, 0, "uplink slot for a line kind"},
        {shelf, Address(1, 4), 6, 0, 1, "uplink slot for an uplink kind"},
        {shelf, Address(1, 1), 6, 0, 0, "line slot for an uplink kind"},
        {shelf, Address(1, 4), 0, 0, 1, "any card for kind 0"},
        {shelf, Address(1, 5), 0, 0, 0, "a position that accepts nothing"},
        {shelf, Address(1, 3), 3, 0, 1, "the second half of a wide card"},
        {shelf, Address(1, 3), 3, 1, 0, "the second half of a wide card, own positions only"},
        {shelf, Address(1, 2), 3, 1, 1, "the first half, own positions only"},
        {shelf, Address(1, 1), 12, 0, 0, "kind 12 takes nothing"},
        {shelf, Address(1, 1), -1, 0, 0, "no kind below 0"},
        {adsl, Address(1, 1, 1), 3, 0, 1, "ADSL port for a line kind"},
        {adsl, Address(1, 1, 1), 6, 0, 0, "ADSL port for an uplink kind"},
        {adsl, Address(1, 1, 1), 0, 0, 1, "every port for kind 0"},
        {uplink, Address(1, 4, 2), 11, 0, 1, "uplink port for kind 11"},
        {uplink, Address(1, 4, 2), 5, 0, 0, "uplink port for a line kind"},
        {neModel, MakeEntityAddress(1, 0, 0, 0, 0), 0, 0, 0, "the NE level is no position"},
        {nullptr, Address(1), 0, 0, 0, "no model"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntityHasPortKind(c.container, &c.address, c.kind, c.ownOnly), c.expected) << c.why;
    // Kind 0 takes any card, so the refusal here can come only from the null address.
    EXPECT_EQ(EntityHasPortKind(shelf, nullptr, 0, 0), 0);
}

TEST_F(EntityCombos, FillersListTheQualifyingPositionsAndSelectTheStart)
{
    enum Filler { kShelves, kSlots, kPorts };
    const EntityAddress shelf1 = Address(1);
    const EntityAddress slot3 = Address(1, 3);
    const EntityAddress slot1port3 = Address(1, 1, 3);
    const EntityAddress slot4 = Address(1, 4);
    const EntityAddress slot6 = Address(1, 6);
    const EntityAddress slot3port5 = Address(1, 3, 5);
    // Slots 1, 2, 3 and 6 accept 0106 and make up the list for kind 3. The ports come from the
    // card if the kind takes it: slot 4 has GE1 and GE2 for kind 6. For kind 3 that card is
    // refused, and class 02 with its maximum of 2 leaves the plain numbers 1 and 2. A port named
    // by the start is selected even when selectDefault is 0, as port 5 of slot 3 shows.
    struct Case {
        Filler filler;
        const EntityAddress* start;
        int kind;
        const char* leading;
        int selectDefault;
        int ownOnly;
        const char* expected;
    } cases[] = {
        {kShelves, nullptr, 3, nullptr, 1, 0, "Main=1 [1]"},
        {kShelves, nullptr, 3, "<ALL>", 0, 0, "<ALL>=0 Main=1 [0]"},
        {kShelves, nullptr, 12, "<ALL>", 1, 0, "<ALL>=0 [0]"},
        {kSlots, &shelf1, 3, nullptr, 1, 0, "L1=1 L2=2 L3=3 L6=6 [1]"},
        {kSlots, &slot3, 3, nullptr, 1, 0, "L1=1 L2=2 L3=3 L6=6 [3]"},
        // Slot 3 stands for slot 2: not listed, so the first item is selected.
        {kSlots, &slot3, 3, nullptr, 1, 1, "L1=1 L2=2 L6=6 [1]"},
        {kSlots, nullptr, 6, nullptr, 1, 0, "UP=4 [4]"},
        {kSlots, &shelf1, 0, nullptr, 1, 0, "L1=1 L2=2 L3=3 UP=4 L6=6 [1]"},
        {kPorts, &slot1port3, 3, nullptr, 1, 0, "1=1 2=2 3=3 4=4 [3]"},
        {kPorts, nullptr, 3, nullptr, 1, 0, "1=1 2=2 3=3 4=4 [1]"},
        {kPorts, &slot4, 6, nullptr, 1, 0, "GE1=1 GE2=2 [1]"},
        {kPorts, &slot4, 3, nullptr, 1, 0, "1=1 2=2 [1]"},
        // No card in slot 6: the largest port count of its classes 01 (8)
        // and 06 (16) in the kind's column.
        {kPorts, &slot6, 3, nullptr, 1, 0,
         "1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 10=10 11=11 12=12 13=13 14=14 15=15 16=16 [1]"},
        {kPorts, &slot6, 4, nullptr, 1, 0, "1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 [1]"},
        {kPorts, &slot3port5, 3, "<ALL>", 0, 0,
         "<ALL>=0 1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 10=10 11=11 12=12 13=13 14=14 15=15 16=16 [5]"},
        {kPorts, &shelf1, 12, nullptr, 1, 0, " [none]"},
    };
    auto* combo = dialog.Item<ui::ComboBox>(kCombo);
    // One combo box serves all the rows without being emptied in between, so each filler must also
    // clear what the one before it left. The row of kind 12, which ends with no item, shows this
    // best.
    for (const Case& c : cases) {
        switch (c.filler) {
        case kShelves: FillShelfComboEx(combo, ne, c.start, c.kind, c.leading, c.selectDefault, c.ownOnly); break;
        case kSlots: FillSlotComboEx(combo, ne, c.start, c.kind, c.leading, c.selectDefault, c.ownOnly); break;
        case kPorts: FillPortComboEx(combo, ne, c.start, c.kind, c.leading, c.selectDefault, c.ownOnly); break;
        }
        EXPECT_EQ(Items(), c.expected) << "filler " << c.filler << ", kind " << c.kind;
    }
    // Without an NE only the leading text is left; the short forms select
    // the first position.
    FillSlotComboEx(combo, nullptr, nullptr, 3, "<ALL>", 1, 0);
    EXPECT_EQ(Items(), "<ALL>=0 [0]");
    // The last argument of the short form is ownOnly: with 1 slot 3 is left out, as it stands for
    // slot 2.
    FillSlotCombo(combo, ne, &shelf1, 3, 1);
    EXPECT_EQ(Items(), "L1=1 L2=2 L6=6 [1]");
}

// A picker that starts on no slot of its own starts on the first slot whose
// card the kind takes, not on an empty one, whose ports a query would only
// have refused; the port picker follows it. A start that names a slot keeps it.
TEST_F(EntityCombos, WithoutAStartSlotThePickersStartOnTheFirstFittedCard)
{
    enum Filler { kSlots, kPorts };
    const EntityAddress shelf1 = Address(1);
    const EntityAddress slot1 = Address(1, 1);
    // Every row asks for kind 3, which takes both line cards. With the ADSL card in slot 6 and the
    // SHDSL card in slot 2 the expected start is 6, so the kind of card goes before the position.
    // Only when neither is fitted does the first line slot win, and the list itself is the same
    // whichever slot is selected.
    struct Case {
        const char* name;
        std::uint8_t adslSlot;             // where the ADSL card sits (SHDSL: slot 2)
        std::vector<std::uint8_t> emptied; // slots whose card is taken out
        Filler filler;
        const EntityAddress* start;
        const char* leading;
        int selectDefault;
        const char* expected;
    } cases[] = {
        {"slot 1 empty: the SHDSL card of slot 2", 1, {1}, kSlots, &shelf1, nullptr, 1, "L1=1 L2=2 L3=3 L6=6 [2]"},
        {"slot 1 empty, no start at all", 1, {1}, kSlots, nullptr, nullptr, 1, "L1=1 L2=2 L3=3 L6=6 [2]"},
        {"the ports of that card", 1, {1}, kPorts, &shelf1, nullptr, 1, "S1=1 S2=2 [1]"},
        {"an ADSL card before an SHDSL card", 6, {1}, kSlots, &shelf1, nullptr, 1, "L1=1 L2=2 L3=3 L6=6 [6]"},
        {"and its ports", 6, {1}, kPorts, &shelf1, nullptr, 1, "1=1 2=2 3=3 4=4 [1]"},
        {"a start on the empty slot keeps it", 1, {1}, kSlots, &slot1, nullptr, 1, "L1=1 L2=2 L3=3 L6=6 [1]"},
        {"the leading text stays the default", 1, {1}, kSlots, &shelf1, "<ALL>", 0,
         "<ALL>=0 L1=1 L2=2 L3=3 L6=6 [0]"},
        {"no line card fitted: the first line slot", 1, {1, 2}, kSlots, &shelf1, nullptr, 1,
         "L1=1 L2=2 L3=3 L6=6 [1]"},
        {"slot 1 fitted: slot 1", 1, {}, kSlots, &shelf1, nullptr, 1, "L1=1 L2=2 L3=3 L6=6 [1]"},
    };
    auto* combo = dialog.Item<ui::ComboBox>(kCombo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The NE keeps its cards from row to row, so the layout is rebuilt each time: first the
        // two slots the ADSL card may sit in are emptied, then both cards are placed, and last the
        // row's own slots are emptied. Emptying earlier would put back a card the row wants out.
        // Slot 2 needs no clearing, as it is written in each row.
        for (const std::uint8_t slot : {1, 6})
            SetEntityType(ne, MakeEntityIndex(1, 1, slot, 0, 0), kTypeEmpty, kTypeEmpty);
        SetEntityType(ne, MakeEntityIndex(1, 1, c.adslSlot, 0, 0), kAdslCard, kAdslCard);
        SetEntityType(ne, MakeEntityIndex(1, 1, 2, 0, 0), kShdslCard, kShdslCard);
        for (const std::uint8_t slot : c.emptied)
            SetEntityType(ne, MakeEntityIndex(1, 1, slot, 0, 0), kTypeEmpty, kTypeEmpty);
        if (c.filler == kSlots)
            FillSlotComboEx(combo, ne, c.start, 3, c.leading, c.selectDefault, 0);
        else
            FillPortComboEx(combo, ne, c.start, 3, c.leading, c.selectDefault, 0);
        EXPECT_EQ(Items(), c.expected);
    }
}

TEST_F(EntityCombos, ThePickersWorkOnTheSampleEquipment)
{
    CDataStore sample;
    const std::string conf = test::SourcePath("data/EntConf/");
    sample.LoadEntityModels(conf + "EntInfo.dat", conf + "EntAlm.dat", conf + "EntSkin.dat");
    const std::uint8_t ip[4] = {10, 0, 0, 2};
    CNeRecord record(4, 0, ip, 161, "CO-4000", "public", kNeModelLarge, kNeModelLarge, nullptr);
    ASSERT_EQ(sample.AddNe(&record), 0);
    // The fillers are handed an NE but no store, so the host is switched to the store that holds
    // this NE's models.
    host.store = &sample;
    auto* combo = dialog.Item<ui::ComboBox>(kCombo);
    const EntityAddress shelf = Address(1);
    FillSlotCombo(combo, sample.FindNe(4), &shelf, 3, 0);
    EXPECT_EQ(Items(), "1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 10=10 11=11 12=12 13=13 14=14 [1]");
    FillSlotCombo(combo, sample.FindNe(4), &shelf, 6, 0);
    // The control cards sit at positions 21 and 22, so the item data has to carry the slot number;
    // the index in the list would give 0 and 1.
    EXPECT_EQ(Items(), "CTRL-A=21 CTRL-B=22 [21]");
    // The sample store ends with this function, while the host is used until TearDown, so the
    // pointer is set back first.
    host.store = &store;
}

TEST_F(EntityCombos, NesAndUsersBelongToTheirLocationAndThoseAboveIt)
{
    // Location 7 lies under 2, which lies under 1.
    for (auto [id, parent] : {std::pair{1u, 0u}, {2u, 1u}, {7u, 2u}, {3u, 0u}}) {
        // Parents come before their children in the list: 1 and 2 are in the store by the time 7
        // is put under 2. Location 3 stands apart with no parent.
        CLocationRecord l(id, ("L" + std::to_string(id)).c_str(), "", 0);
        ASSERT_EQ(store.AddLocation(&l), 0);
        ASSERT_EQ(store.FindLocation(id)->SetParentId(parent), 0);
    }
    const CLocationRecord* seven = store.FindLocation(7);
    CUserRecord user("op", "pw", "", "", "", "", 7, 2, "");
    // The NE and the user are both in location 7. With includeSub the search climbs from 7 over 2
    // to 1, so 2 and 1 match and 3 is never met. Without it only 7 itself does. Location 0 takes
    // everything with includeSub, but nothing without it as long as a location record is given.
    struct Case {
        std::uint32_t location;
        int includeSub;
        int expected;
    } cases[] = {
        {7, 0, 1}, {7, 1, 1}, {2, 0, 0}, {2, 1, 1}, {1, 1, 1}, {3, 1, 0}, {0, 1, 1}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NeMatchesLocation(ne, seven, c.location, c.includeSub, 0), c.expected)
            << "NE, location " << c.location << " sub " << c.includeSub;
        EXPECT_EQ(ObjectMatchesLocation(&user, seven, c.location, c.includeSub), c.expected)
            << "user, location " << c.location << " sub " << c.includeSub;
    }
    // Without a location record only an exact match or location 0 counts.
    EXPECT_EQ(NeMatchesLocation(ne, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(NeMatchesLocation(ne, nullptr, 2, 1, 0), 0);

    // Managed only: the NE must be in service as planned.
    ne->root.SetInService(0);
    // The same call with and without the last argument: only the demand for managed NEs makes the
    // difference, as the location matches both times.
    EXPECT_EQ(NeMatchesLocation(ne, seven, 7, 0, 1), 0);
    EXPECT_EQ(NeMatchesLocation(ne, seven, 7, 0, 0), 1);
    // Put back in service, so that the refusals below can come only from the scope.
    ne->root.SetInService(1);
    EXPECT_EQ(NeMatchesLocation(ne, seven, 7, 0, 1), 1);

    // Outside the login user's scope nothing matches, not even location 0.
    ne->inScope = 0;
    user.inScope = 0;
    // The whole table again, including the rows that matched above: the scope is decided before
    // the location and overrides it.
    for (const Case& c : cases) {
        EXPECT_EQ(NeMatchesLocation(ne, seven, c.location, c.includeSub, 0), 0);
        EXPECT_EQ(ObjectMatchesLocation(&user, seven, c.location, c.includeSub), 0);
    }
    EXPECT_EQ(NeMatchesLocation(nullptr, seven, 7, 1, 0), 0);
    EXPECT_EQ(ObjectMatchesLocation(nullptr, seven, 7, 1), 0);
}

// Each drawing goes to a bitmap in memory and is checked by single pixels, so the test does not
// depend on what the screen shows. The positions are worked out from the control's rectangle in
// the dialog.
TEST_F(EntityCombos, IconsArePaintedOnTheControlsCorner)
{
    // The red part is the lowest byte of a colour, so 0x0000FF is red and 0xFF0000 blue.
    constexpr ui::Color kRed = 0x0000FF;
    constexpr ui::Color kBlue = 0xFF0000;
    constexpr ui::Color kWhite = 0xFFFFFF;
    ui::ImageList images;
    // Six pictures, red but for number 4. The index thus shows in the colour, and 99 further down
    // lies beyond the list.
    for (int i = 0; i < 6; ++i)
        images.Add(ui::Image(16, 16, i == 4 ? kBlue : kRed));
    host.listImages = &images;
    test::Pump();
    const ui::Rect client = dialog.GetClientRect();
    const ui::Rect target = dialog.Item<ui::Window>(kTarget)->GetRectInParent();
    // Each call starts on a fresh white bitmap the size of the client area, so a pixel that is not
    // white was painted by the helper under test.
    const auto paint = [&](const std::function<void(ui::DeviceContext&)>& draw) {
        ui::MemoryDC dc(client.Width(), client.Height(), kWhite);
        draw(dc);
        return dc.Bitmap();
    };

    const ui::Image one = paint([&](ui::DeviceContext& dc) { PaintListIcon(dc, kTarget, 5, dialog); });
    // The right edge itself is outside the rectangle. A picture of 16 pixels therefore fills the
    // columns from right - 16 to right - 1, and right - 17 is the first that stays white.
    EXPECT_EQ(one.Pixel(target.right - 1, target.top), kRed) << "top right corner";
    EXPECT_EQ(one.Pixel(target.right - 16, target.top + 15), kRed);
    EXPECT_EQ(one.Pixel(target.right - 17, target.top), kWhite) << "16 pixels wide";
    EXPECT_EQ(one.Pixel(target.right - 1, target.top + 16), kWhite) << "16 pixels high";

    // Each picture comes with its own pair of offsets. Moved by -20, the first ends at column
    // right - 21 instead of right - 1. Its top row is still the control's, despite the 9 given as
    // the second offset.
    const ui::Image two = paint([&](ui::DeviceContext& dc) {
        PaintTwoListIcons(dc, kTarget, 5, 4, -20, 9, 0, 9, dialog);
    });
    EXPECT_EQ(two.Pixel(target.right - 21, target.top), kRed) << "first moved 20 to the left, not down";
    EXPECT_EQ(two.Pixel(target.right - 1, target.top), kBlue);

    const ui::Image hidden = paint([&](ui::DeviceContext& dc) {
        PaintListIcon(dc, kHidden, 5, dialog);
        PaintListIcon(dc, kTarget, 99, dialog); // no such picture
    });
    // Every third pixel in both directions is enough: a picture of 16 by 16 could not lie between
    // the points.
    for (int y = 0; y < client.Height(); y += 3)
        for (int x = 0; x < client.Width(); x += 3)
            ASSERT_EQ(hidden.Pixel(x, y), kWhite) << x << "," << y;

    const ui::Image icon = paint([&](ui::DeviceContext& dc) { PaintResourceIcon(dc, kTarget, IDB_NOTE, dialog); });
    // Only some pixel within the 32 by 32 square has to be painted, so the test holds whatever the
    // picture looks like and however much of it is left clear.
    int inside = 0;
    for (int y = target.top; y < target.top + 32; ++y)
        for (int x = target.left; x < target.left + 32; ++x)
            inside += icon.Pixel(x, y) != kWhite ? 1 : 0;
    EXPECT_GT(inside, 0) << "the picture at the top left";
    // Right of the square the control stays untouched, so the picture was neither stretched to the
    // control's width nor put in its right corner.
    for (int x = target.left + 32; x < target.right; ++x)
        EXPECT_EQ(icon.Pixel(x, target.top + 5), kWhite);
}

} // namespace
} // namespace ovram
