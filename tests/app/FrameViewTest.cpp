// The rack view: every sample NE drawn as its front panel with the ports in
// the colour of each severity, the entity under the mouse outlined, named in
// a tip and made the frame's current entity, hit tests down to the port,
// the shelf of an NE with several shelves, the context menu each entity
// opens, and the panel written as a bitmap file.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameView.h"
#include "core/EntityModel.h"
#include "core/SkinFile.h"
#include "core/SkinLayout.h"
#include "platform/FileDialog.h"
#include "res/ids/Menus.h"
#include "tests/app/RackFixture.h"

namespace ovram {
namespace {

using test::kCardAdsl24;
using test::kCardAdsl48;
using test::kCardCtrl2;
using test::kCardCtrl4;
using test::kCardShdsl24;
using test::kNeLarge;
using test::kNeSmall;

// The view is 1001 pixels wide, so its picture's rows (1002 pixels of three
// bytes) need padding in a bitmap file.
constexpr ui::Size kViewSize{1001, 680};
constexpr const char* kSeverityNames[] = {"NORMAL", "CR", "MJ", "MN", "WN", "IF"};
// The port LED of the sample skins, by severity.
constexpr ui::Color kLedColors[] = {0x28D200, 0x0000EB, 0x0078FF, 0x00DCFF, 0xFFAA00, 0xFF8C8C};
// The port skin's LED: a circle over skin pixels 1..5, 4..9 of 22 x 14.
constexpr int kLedLeft = 1, kLedRight = 5, kLedTop = 4, kLedBottom = 9;
constexpr int kPortSkinWidth = 22, kPortSkinHeight = 14;
constexpr ui::Color kTipBack = ui::Rgb(255, 255, 192);

EntityAddress Address(std::uint8_t shelf, std::uint8_t slot = 0, std::uint8_t port = 0)
{
    return MakeEntityAddress(1, shelf, slot, port, 0);
}

// Where a port's LED lies, from the port's rectangle on the panel (edges included).
SkinArea LedArea(const SkinArea& port)
{
    const SkinArea drawn = FitSkinArea(kFitA, kPortSkinWidth, kPortSkinHeight, port);
    const float sx = static_cast<float>(drawn.Width()) / kPortSkinWidth;
    const float sy = static_cast<float>(drawn.Height()) / kPortSkinHeight;
    return {drawn.left + static_cast<int>(sx * kLedLeft), drawn.top + static_cast<int>(sy * kLedTop),
            drawn.left + static_cast<int>(sx * kLedRight), drawn.top + static_cast<int>(sy * kLedBottom)};
}

ui::Point LedOf(const SkinArea& port)
{
    const SkinArea led = LedArea(port);
    return {(led.left + led.right) / 2, (led.top + led.bottom) / 2};
}

// How many pixels of the port's LED show the colour: a small LED is drawn in
// a few pixels only.
int LedPixels(const ui::Image& shot, const SkinArea& port, ui::Color color)
{
    const SkinArea led = LedArea(port);
    int n = 0;
    for (int y = led.top; y <= led.bottom; ++y)
        for (int x = led.left; x <= led.right; ++x)
            n += shot.Pixel(x, y) == color;
    return n;
}

class FrameViewTest : public test::ViewFixture {
protected:
    // Makes the NE the frame's current one (another view chose it) and draws.
    void Select(std::uint32_t neId, EntityAddress address = Address(1))
    {
        frame.SetSelectedNe(neId, &address);
        frame.SetSelectionSource(kViewLocationTree);
        view.Refresh();
    }

    // The sample NEs as the panel tests fill them.
    CNeRecord* SmallNe()
    {
        CNeRecord* ne = AddNe(1, kNeSmall, "DSL-2000");
        Plug(ne, 1, 1, kCardAdsl48);
        Plug(ne, 1, 2, kCardAdsl24);
        Plug(ne, 1, 3, kCardShdsl24);
        Plug(ne, 1, 5, kCardCtrl2);
        return ne;
    }
    CNeRecord* LargeNe()
    {
        CNeRecord* ne = AddNe(2, kNeLarge, "DSL-4000");
        for (std::uint8_t slot = 1; slot <= 4; ++slot)
            Plug(ne, 1, slot, kCardAdsl48);
        Plug(ne, 1, 9, kCardShdsl24);
        Plug(ne, 1, 21, kCardCtrl4);
        Plug(ne, 1, 22, kCardCtrl4);
        return ne;
    }

    ui::Image Shot()
    {
        ui::ProcessEvents(10);
        return view.Grab();
    }

    CFrameView view;
};

TEST_F(FrameViewTest, EverySampleNeShowsItsPortsInTheColourOfEachSeverity)
{
    struct Sample {
        const char* name;
        std::function<CNeRecord*()> add;
        std::vector<EntityAddress> alarmed; // an ADSL and an SHDSL port
    } samples[] = {
        {"DSL-2000", [this] { return SmallNe(); }, {Address(1, 1, 3), Address(1, 3, 20)}},
        {"DSL-4000", [this] { return LargeNe(); }, {Address(1, 2, 40), Address(1, 9, 1)}},
    };
    Show(view, kViewSize);
    for (const Sample& sample : samples) {
        CNeRecord* ne = sample.add();
        // Whatever entity the frame has, an NE of one shelf is drawn whole.
        Select(ne->neId, Address(1, 1));
        EXPECT_EQ(view.GetDetailMode(), 1) << sample.name;
        EXPECT_EQ(view.GetEntity().Address().count, kLevelNe) << sample.name;
        for (int severity = 0; severity <= 5; ++severity) {
            for (const EntityAddress& port : sample.alarmed) {
                CEntityNode* node = FindEntityByAddress(ne, port);
                ASSERT_NE(node, nullptr);
                ASSERT_TRUE(node->IsInService()) << sample.name;
                node->SetSeverity(severity);
                node->SetAlarmBits(severity != 0 ? 0x2u : 0u);
            }
            view.Refresh();
            const ui::Image shot = Shot();
            EXPECT_TRUE(shot.SavePng(Picture(std::string("rack-") + sample.name + "-" + kSeverityNames[severity] + ".png")));
            for (const EntityAddress& port : sample.alarmed) {
                const SkinArea area = view.GetEntityRect(port);
                ASSERT_FALSE(area.IsEmpty()) << sample.name;
                EXPECT_GE(LedPixels(shot, area, kLedColors[severity]), 2)
                    << sample.name << " " << kSeverityNames[severity] << " port " << int(port.slot) << "/"
                    << int(port.port);
            }
            // A port without an alarm keeps the normal LED.
            EXPECT_GE(LedPixels(shot, view.GetEntityRect(Address(1, 1, 1)), kLedColors[0]), 2)
                << sample.name << " " << kSeverityNames[severity];
        }
        (void)app.DeleteNe(ne->neId);
    }
}

// An NE that goes out of service (stops answering) keeps no alarm state on
// its panel: its SYS indicator, lit in the NE's severity while it answers,
// goes dark instead of staying in the severity it last had, and its PWR and
// FAN lamps, green while it runs, go grey.
TEST_F(FrameViewTest, AnNeOutOfServiceShowsNoSeverityOnItsSysIndicator)
{
    struct Sample {
        const char* name;
        std::function<CNeRecord*()> add;
        int skinWidth, skinHeight; // the NE's skin
        SkinArea sys;              // its SYS lamp in skin pixels
        SkinArea pwr, fan;         // its PWR and FAN lamps
    } samples[] = {
        {"DSL-2000", [this] { return SmallNe(); }, 298, 692, {32, 46, 48, 62}, {72, 46, 88, 62},
         {112, 46, 128, 62}},
        {"DSL-4000", [this] { return LargeNe(); }, 974, 660, {824, 14, 840, 30}, {864, 14, 880, 30},
         {904, 14, 920, 30}},
    };
    constexpr ui::Color kDark = 0x363C36;  // the disabled NE's SYS lamp
    constexpr ui::Color kGreen = kLedColors[0]; // a running NE's PWR and FAN lamps
    constexpr ui::Color kGrey = 0x787878;  // the same out of service
    Show(view, kViewSize);
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        CNeRecord* ne = sample.add();
        Select(ne->neId);
        const auto lampPixels = [&](const SkinArea& lamp, ui::Color color) {
            const ui::Image shot = Shot();
            // The NE fills the view, as large as its skin's shape allows.
            const SkinArea drawn = FitSkinArea(kFitA, sample.skinWidth, sample.skinHeight,
                                               SkinArea{0, 0, shot.Width() - 1, shot.Height() - 1});
            const float sx = static_cast<float>(drawn.Width()) / static_cast<float>(sample.skinWidth);
            const float sy = static_cast<float>(drawn.Height()) / static_cast<float>(sample.skinHeight);
            int n = 0;
            for (int y = drawn.top + static_cast<int>(sy * lamp.top);
                 y <= drawn.top + static_cast<int>(sy * lamp.bottom); ++y)
                for (int x = drawn.left + static_cast<int>(sx * lamp.left);
                     x <= drawn.left + static_cast<int>(sx * lamp.right); ++x)
                    n += shot.Pixel(x, y) == color;
            return n;
        };
        ne->root.SetSeverity(kSeverityMajor);
        view.Refresh();
        EXPECT_GE(lampPixels(sample.sys, kLedColors[kSeverityMajor]), 2) << "an NE that answers shows its severity";
        for (const SkinArea& lamp : {sample.pwr, sample.fan})
            EXPECT_GE(lampPixels(lamp, kGreen), 2) << "PWR and FAN lit while the NE runs";
        SetEntityInService(ne, 1, 0);
        view.Refresh();
        EXPECT_EQ(lampPixels(sample.sys, kLedColors[kSeverityMajor]), 0) << "the severity it had";
        EXPECT_GE(lampPixels(sample.sys, kDark), 2) << "a dark lamp";
        for (const SkinArea& lamp : {sample.pwr, sample.fan}) {
            EXPECT_EQ(lampPixels(lamp, kGreen), 0) << "PWR and FAN still green";
            EXPECT_GE(lampPixels(lamp, kGrey), 2) << "PWR and FAN grey";
        }
        EXPECT_TRUE(Shot().SavePng(Picture(std::string("rack-") + sample.name + "-out-of-service.png")));
        (void)app.DeleteNe(ne->neId);
    }
}

TEST_F(FrameViewTest, HoveringAPortOutlinesItNamesItAndMakesItCurrent)
{
    CNeRecord* ne = SmallNe();
    Show(view, kViewSize);
    Select(ne->neId);
    const EntityAddress port = Address(1, 1, 7);
    const SkinArea area = view.GetEntityRect(port);
    const ui::Point at = LedOf(area);
    ui::test::MouseAt(view, ui::MouseEvent::Kind::Move, at);
    EXPECT_EQ(view.GetHoveredAddress(), port);
    EXPECT_EQ(frame.GetSelectedNe(), ne->neId);
    EXPECT_EQ(frame.GetSelectedAddress(), port);
    EXPECT_EQ(frame.GetSelectionSource(), kViewRack);

    const ui::Image shot = Shot();
    EXPECT_TRUE(shot.SavePng(Picture("rack-hover-port.png")));
    // The skin file's mark: its outermost ring in the mark's second colour,
    // one line width outside the port.
    const CSkinShape& mark = app.Models().skinResources.selectedMark;
    const int middle = (area.top + area.bottom) / 2;
    EXPECT_EQ(shot.Pixel(area.left - mark.size, middle), static_cast<ui::Color>(mark.color2));
    // The tip below the cursor, on its own background.
    EXPECT_EQ(shot.Pixel(at.x + 3, at.y + 16), kTipBack);

    // Over a card there is an outline but no tip.
    const SkinArea card = view.GetEntityRect(Address(1, 2));
    ui::test::MouseAt(view, ui::MouseEvent::Kind::Move, {card.left + 2, card.top + 2});
    EXPECT_EQ(view.GetHoveredAddress(), Address(1, 2));
    const ui::Image cardShot = Shot();
    EXPECT_EQ(cardShot.Pixel(card.left - mark.size, (card.top + card.bottom) / 2),
              static_cast<ui::Color>(mark.color2));
    EXPECT_NE(cardShot.Pixel(card.left + 5, card.top + 18), kTipBack);
}

TEST_F(FrameViewTest, HitTestsFindThePortTheCardOrTheNe)
{
    CNeRecord* ne = SmallNe();
    // An NE whose model is not the one planned: nothing below a shelf counts.
    const std::uint8_t ip[4] = {127, 0, 0, 99};
    CNeRecord odd(9, 0, ip, 161, "ODD", "public", kNeSmall, kNeLarge, nullptr);
    ASSERT_EQ(app.AddNe(&odd), 0);
    Plug(app.FindNe(9), 1, 1, kCardAdsl48);
    Show(view, kViewSize);

    Select(ne->neId);
    const SkinArea portArea = view.GetEntityRect(Address(1, 1, 30));
    const SkinArea cardArea = view.GetEntityRect(Address(1, 1));
    const ui::Point portLed = LedOf(portArea);
    struct Case {
        const char* what;
        std::uint32_t neId;
        ui::Point at;
        EntityAddress expected;
    } cases[] = {
        {"a port's LED", 1, portLed, Address(1, 1, 30)},
        {"a card beside its ports", 1, {cardArea.left + 1, cardArea.top + 1}, Address(1, 1)},
        {"the white margin beside the NE", 1, {2, kViewSize.cy / 2}, Address(0)},
        {"a port of an NE not as planned", 9, portLed, Address(1)},
    };
    for (const Case& c : cases) {
        Select(c.neId);
        EXPECT_EQ(view.HitTest(c.at), c.expected) << c.what;
    }
    // The NE not as planned shows no cards: its first card's LED is not lit.
    Select(9);
    EXPECT_EQ(LedPixels(Shot(), portArea, kLedColors[0]), 0);
}

// The sample family with one more NE model: two shelves of three positions,
// an empty slot drawn as a power unit, a position that does not exist drawn
// as a fan tray, and a slot for a card.
class MultiShelfTest : public FrameViewTest {
protected:
    static constexpr std::uint32_t kNeDuo = 6;

    void SetUp() override
    {
        FrameViewTest::SetUp();
        std::string models = test::ReadFile(test::SampleFile("EntInfo.dat"));
        Replace(models, "MAXENTITYLEVEL2=1", "MAXENTITYLEVEL2=2");
        ASSERT_TRUE(test::AppendModelNames(models, {"DSL-DUO", "SH-DUO"}));
        models += R"(
[DSL-DUO]
VENDORTYPE=6
LEVEL=1
PROVCLASS=00
MENUCLASS=01
CHILDCNT=2
SUBPROVCLASS1=30
SUBPROVCLASS2=30
CHILDFIXED1=21
CHILDFIXED2=21
[SH-DUO]
VENDORTYPE=21
LEVEL=2
PROVCLASS=30
MENUCLASS=02
CHILDCNT=3
SUBPROVCLASS1=0106
SUBPROVCLASS3=0106
CHILDEMPTY1=3002
CHILDFIXED2=2000000000
CHILDVOID2=3001
)";
        std::string skins = test::ReadFile(test::SampleFile("EntSkin.dat"));
        skins += R"(
[DSL-DUO]
SIZE=400,600
FIT=B
COMPONENTCNT=1
COMPONENT1=RS,0,399,0,599,0x404040,0x202020,0,1,0
ENTITYCNT=2
ENTITY1=10,389,10,294
ENTITY2=10,389,305,589

[SH-DUO]
SIZE=400,280
FIT=B
COMPONENTCNT=1
COMPONENT1=RS,0,399,0,279,0x808080,0x606060,0,1,0
ENTITYCNT=3
ENTITY1=10,129,10,269
ENTITY2=140,259,10,269
ENTITY3=270,389,10,269
)";
        app.Models().LoadEntityModelsFromText(models, test::ReadFile(test::SampleFile("EntAlm.dat")), skins);
        const std::uint8_t ip[4] = {127, 0, 0, 66};
        CNeRecord duo(6, 0, ip, 161, "DUO", "public", kNeDuo, kNeDuo, nullptr);
        ASSERT_EQ(app.AddNe(&duo), 0);
        ne = app.FindNe(6);
        ASSERT_EQ(ne->root.UsedChildren(), 2);
        Plug(ne, 2, 3, kCardAdsl24);
    }

    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    CNeRecord* ne = nullptr;
};

TEST_F(MultiShelfTest, TheCurrentShelfIsDrawnInDetailNotLeftWhite)
{
    Show(view, kViewSize);
    Select(ne->neId, Address(2, 3, 5));
    EXPECT_EQ(view.GetDetailMode(), 1);
    EXPECT_EQ(view.GetEntity().Address(), Address(2));
    const ui::Image shot = Shot();
    EXPECT_TRUE(shot.SavePng(Picture("rack-shelf-2.png")));
    // The shelf fills the view, its card with its ports.
    EXPECT_EQ(shot.Pixel(kViewSize.cx / 2, 5), ui::Color{0x808080}) << "the shelf's own face";
    const SkinArea port = view.GetEntityRect(Address(2, 3, 5));
    ASSERT_FALSE(port.IsEmpty());
    EXPECT_EQ(view.HitTest(LedOf(port)), Address(2, 3, 5));
    EXPECT_GE(LedPixels(shot, port, kLedColors[0]), 2);

    // The empty slot shows its empty-position model and the position that
    // does not exist its void model; the stored tree is left as it was.
    const SkinArea empty = view.GetEntityRect(Address(2, 1));
    const SkinArea absent = view.GetEntityRect(Address(2, 2));
    EXPECT_NE(shot.Pixel((empty.left + empty.right) / 2, (empty.top + empty.bottom) / 2), ui::Color{0x808080});
    EXPECT_NE(shot.Pixel((absent.left + absent.right) / 2, (absent.top + absent.bottom) / 2), ui::Color{0x808080});
    EXPECT_EQ(FindEntityByAddress(ne, Address(2, 1))->GetDetectedType(), kTypeEmpty);
    EXPECT_TRUE(FindEntityByAddress(ne, Address(2, 2))->IsAbsent());
    // The empty slot is hit as the slot; the position that does not exist is not.
    EXPECT_EQ(view.HitTest({(empty.left + empty.right) / 2, (empty.top + empty.bottom) / 2}), Address(2, 1));
    EXPECT_EQ(view.HitTest({(absent.left + absent.right) / 2, (absent.top + absent.bottom) / 2}), Address(2));
}

TEST_F(MultiShelfTest, TheNeItselfIsDrawnRoughAndHoveringStopsAtTheRoughDepth)
{
    app.Models().skinResources.roughLevel = 2;
    Show(view, kViewSize);
    Select(ne->neId, Address(0));
    EXPECT_EQ(view.GetDetailMode(), 0);
    EXPECT_EQ(view.GetEntity().Address().count, kLevelNe);
    const ui::Image shot = Shot();
    EXPECT_TRUE(shot.SavePng(Picture("rack-two-shelves-rough.png")));
    const SkinArea shelf2 = view.GetEntityRect(Address(2));
    ASSERT_FALSE(shelf2.IsEmpty());
    // The card's place shows the shelf's face: the card is not drawn.
    EXPECT_EQ(shot.Pixel(shelf2.right - 30, (shelf2.top + shelf2.bottom) / 2), ui::Color{0x808080});
    EXPECT_EQ(view.HitTest({shelf2.right - 30, (shelf2.top + shelf2.bottom) / 2}), Address(2));
}

TEST_F(FrameViewTest, TheContextMenuFollowsTheEntitysTypeAndService)
{
    CNeRecord* ne = SmallNe();
    SetEntityType(ne, EntityAddressToIndexByValue(Address(1, 2, 4)), kTypeEmpty, kTypeEmpty);
    CEntityNode* lost = FindEntityByAddress(ne, Address(1, 3));
    lost->SetAlarmBits(0x1); // lost: out of service
    Show(view, kViewSize);
    Select(ne->neId);
    const CEntityModel* card = app.FindEntityModel(kCardAdsl48);
    const CEntityModel* shdsl = app.FindEntityModel(kCardShdsl24);
    const CEntityModel* neModel = app.FindEntityModel(kNeSmall);
    const std::vector<std::uint16_t> serviceOnly = {ID_RESET, ID_INVENTORY};
    struct Case {
        const char* what;
        EntityAddress address;
        int position;
        std::vector<std::uint16_t> grayed;
    } cases[] = {
        {"the NE", Address(0), neModel->menuClass, {}},
        {"a card in service", Address(1, 1), card->menuClass, {}},
        {"a card out of service", Address(1, 3), shdsl->menuClass, serviceOnly},
        {"an empty slot", Address(1, 4), CFrameView::kMenuSlot, {}},
        {"an empty port", Address(1, 2, 4), CFrameView::kMenuPort, {}},
        {"nothing", EntityAddress{}, -1, {}},
    };
    for (const Case& c : cases) {
        const CFrameView::ContextMenuChoice choice = view.ChooseContextMenu(c.address);
        EXPECT_EQ(choice.position, c.position) << c.what;
        EXPECT_EQ(choice.grayed, c.grayed) << c.what;
    }
}

TEST(RackBlink, AlarmsAtOrAboveTheFlashThresholdBlinkToTheNormalSkin)
{
    const AlarmSwitch off{0, 0}, major{kSeverityMajor, 0}, serviceAffecting{0, 1};
    struct Case {
        const char* what;
        AlarmSwitch flash;
        int severity, kind;
        bool blinks;
    } cases[] = {
        {"FLASH off: a critical alarm stays", off, kSeverityCritical, 1, false},
        {"worse than the threshold", major, kSeverityCritical, 2, true},
        {"at the threshold", major, kSeverityMajor, 0, true},
        {"below the threshold", major, kSeverityMinor, 1, false},
        {"no alarm", major, kSeverityNone, 0, false},
        {"service-affecting", serviceAffecting, kSeverityMinor, 1, true},
        {"not service-affecting", serviceAffecting, kSeverityCritical, 2, false},
        {"the disabled skin", serviceAffecting, kSeverityNone, CModelSkins::kKindDisabled, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlinksToNormal(c.severity, c.kind, c.flash), c.blinks) << c.what;
}

// A little-endian field of a file's bytes.
template <class T>
T FieldAt(const std::string& bytes, std::size_t at)
{
    T v{};
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}
std::uint32_t U32(const std::string& b, std::size_t at) { return FieldAt<std::uint32_t>(b, at); }
std::uint16_t U16(const std::string& b, std::size_t at) { return FieldAt<std::uint16_t>(b, at); }

TEST_F(FrameViewTest, TheExportedBitmapHoldsThePanelBottomUpInPaddedRows)
{
    CNeRecord* ne = SmallNe();
    CFrameView unshown;
    EXPECT_FALSE(unshown.WritePicture(Picture("never.bmp"))) << "nothing drawn yet";
    Show(view, kViewSize);
    Select(ne->neId);
    const ui::Image* picture = view.GetPicture();
    ASSERT_NE(picture, nullptr);
    const int w = picture->Width(), h = picture->Height();
    EXPECT_EQ(w, kViewSize.cx + 1);
    const std::string file = Picture("rack-export.bmp");
    std::string extension;
    EXPECT_EQ(test::ExportTo(router, view, file, &extension), "");
    EXPECT_EQ(extension, "bmp");

    const std::string bytes = test::ReadFile(file);
    const std::uint32_t row = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    ASSERT_NE(row, static_cast<std::uint32_t>(w) * 3) << "the case needs padded rows";
    ASSERT_EQ(bytes.size(), 54 + std::size_t(row) * h);
    EXPECT_EQ(U16(bytes, 0), 0x4D42);
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 14), 40u);
    EXPECT_EQ(U32(bytes, 18), static_cast<std::uint32_t>(w));
    EXPECT_EQ(U32(bytes, 22), static_cast<std::uint32_t>(h));
    EXPECT_EQ(U16(bytes, 26), 1);
    EXPECT_EQ(U16(bytes, 28), 24);
    EXPECT_EQ(U32(bytes, 30), 0u);
    EXPECT_EQ(U32(bytes, 34), row * static_cast<std::uint32_t>(h));
    // The file's rows are the picture's from the bottom up, each padded with zeros.
    int differing = 0, padding = 0;
    for (int y = 0; y < h; ++y) {
        const std::size_t rowAt = 54 + std::size_t(row) * static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const std::size_t at = rowAt + std::size_t(x) * 3;
            const ui::Color c = ui::Rgb(static_cast<unsigned char>(bytes[at + 2]),
                                        static_cast<unsigned char>(bytes[at + 1]), static_cast<unsigned char>(bytes[at]));
            differing += c != picture->Pixel(x, y);
        }
        for (std::size_t at = rowAt + std::size_t(w) * 3; at < rowAt + row; ++at)
            padding += bytes[at] != '\0';
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(padding, 0);
}

TEST_F(FrameViewTest, AnExportThatCannotBeWrittenIsReported)
{
    CNeRecord* ne = SmallNe();
    Show(view, kViewSize);
    Select(ne->neId);
    const std::string file = Picture("no-such-folder/rack.bmp");
    const std::string shown = test::ExportTo(router, view, file);
    EXPECT_NE(shown.find("Fail to open file"), std::string::npos) << shown;
    EXPECT_NE(shown.find(file), std::string::npos) << shown;
}

} // namespace
} // namespace ovram
