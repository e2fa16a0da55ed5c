/*
 * Checks how CIEPicture loads, measures, draws and saves picture files, and how himetric lengths
 * turn into pixels and back. The fixture answers message boxes itself and keeps their text, so a
 * test can tell a quiet failure from a reported one. Test pictures are red on the left and blue on
 * the right, written to a temporary folder and read back through LoadFile. That split lets the
 * drawing test see from single pixels that the picture was stretched across the target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/IEPicture.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

constexpr ui::Color kRed = ui::Rgb(255, 0, 0);
constexpr ui::Color kBlue = ui::Rgb(0, 0, 255);

// A 1 x 1 red GIF, written by hand (the platform reads GIF but does not write it).
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                       35);

class IEPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The answerer holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is gone.
        ui::SetMessageBoxAnswerer([this](const std::string& text, const std::string& caption, unsigned) {
            messages.push_back(caption + ": " + text);
            return ui::IDOK;
        });
    }
    void TearDown() override { ui::SetMessageBoxAnswerer(nullptr); }

    // A w x h picture, red on the left half and blue on the right, saved as name.
    std::string Write(const std::string& name, int w, int h)
    {
        ui::Image img(w, h, kRed);
        // Blue starts at column w / 2, so a picture 2 wide has column 0 red and column 1 blue.
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x)
                img.SetPixel(x, y, kBlue);
        const std::string path = dir.File(name);
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns a string.
        EXPECT_TRUE(img.Save(path)) << name;
        return path;
    }

    test::TempDir dir;
    std::vector<std::string> messages;
};

TEST_F(IEPictureTest, ReadsTheFormatsThePlatformKnowsAndGivesTheirPixelSize)
{
    struct Case {
        std::string file;
        int width;
        int height;
    };
    std::vector<Case> cases = {{Write("a.bmp", 38, 19), 38, 19},
                               {Write("a.png", 40, 10), 40, 10},
                               {Write("a.jpg", 16, 8), 16, 8},
                               {Write("a.ico", 32, 32), 32, 32}};
    test::WriteFile(dir.File("a.gif"), kGif);
    cases.push_back({dir.File("a.gif"), 1, 1});
    for (const Case& c : cases) {
        CIEPicture pic;
        ASSERT_TRUE(pic.LoadFile(c.file)) << c.file;
        EXPECT_TRUE(pic.HasPicture());
        EXPECT_EQ(pic.width, c.width) << c.file;
        EXPECT_EQ(pic.height, c.height) << c.file;
        // dataSize counts the bytes of the file, not those of the decoded pixels.
        EXPECT_EQ(pic.dataSize, static_cast<int>(test::ReadFile(c.file).size())) << c.file;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(IEPictureTest, DataThatIsNoPictureFailsQuietlyAndHoldsNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // An enhanced metafile header and a placeable metafile header: formats this platform cannot read.
    const std::vector<Case> cases = {
        {"empty.bmp", ""},
        {"text.png", "this is not a picture"},
        {"diagram.emf", std::string("\x01\x00\x00\x00\x6c\x00\x00\x00", 8) + std::string(100, '\0')},
        {"map.wmf", std::string("\xd7\xcd\xc6\x9a\x00\x00", 6) + std::string(60, '\0')},
    };
    for (const Case& c : cases) {
        test::WriteFile(dir.File(c.name), c.bytes);
        CIEPicture pic;
        EXPECT_FALSE(pic.LoadFile(dir.File(c.name))) << c.name;
        EXPECT_FALSE(pic.HasPicture()) << c.name;
        EXPECT_EQ(pic.width, 0);
        EXPECT_EQ(pic.height, 0);
        // The byte count stays although decoding failed: 21 for text.png, 0 for the empty file. A
        // file that cannot be opened gives 0 as well.
        EXPECT_EQ(pic.dataSize, static_cast<int>(c.bytes.size())) << c.name;
    }
    CIEPicture missing;
    EXPECT_FALSE(missing.LoadFile(dir.File("nothing-here.bmp")));
    EXPECT_EQ(missing.dataSize, 0);
    EXPECT_TRUE(messages.empty()) << "an unreadable file shows nothing";
}

TEST_F(IEPictureTest, LoadingASecondFileReleasesTheFirst)
{
    CIEPicture pic;
    ASSERT_TRUE(pic.LoadFile(Write("big.png", 40, 20)));
    ASSERT_TRUE(pic.LoadFile(Write("small.png", 4, 2)));
    EXPECT_EQ(pic.width, 4);
    EXPECT_EQ(pic.height, 2);
    test::WriteFile(dir.File("bad.png"), "nope");
    EXPECT_FALSE(pic.LoadFile(dir.File("bad.png")));
    EXPECT_FALSE(pic.HasPicture()) << "a failed load leaves no picture behind";
    EXPECT_EQ(pic.width, 0);
}

TEST(Himetric, ConvertsAtThePixelsPerInchRoundingToNearest)
{
    struct Case {
        int himetric;
        int dpi;
        int pixels;
    };
    // 1000 * 96 / 2540 is 37.8 and gives 38. The last two cases lie on either side of one half: 13
    // gives 0.49 and so 0, 14 gives 0.53 and so 1.
    for (const Case& c : {Case{1000, 96, 38}, Case{500, 96, 19}, Case{2540, 96, 96}, Case{2540, 120, 120},
                          Case{0, 96, 0}, Case{13, 96, 0}, Case{14, 96, 1}}) {
        EXPECT_EQ(HimetricToPixels(c.himetric, c.dpi), c.pixels) << c.himetric << " at " << c.dpi;
    }
    // The way back is not exact: 1000 himetric became 38 pixels, and these give 1005.
    EXPECT_EQ(PixelsToHimetric(38, 96), 1005);
}

TEST_F(IEPictureTest, UpdateSizeFollowsTheContextAndRenderStretches)
{
    CIEPicture pic;
    EXPECT_FALSE(pic.UpdateSize(nullptr));
    ui::MemoryDC dc(8, 4, 0xFFFFFF);
    EXPECT_FALSE(pic.Render(&dc, 0, 0, 8, 4)) << "no picture";
    ASSERT_TRUE(pic.LoadFile(Write("p.bmp", 2, 2)));
    // Cleared by hand, so that the 2 x 2 below can only come from UpdateSize.
    pic.width = pic.height = 0;
    EXPECT_TRUE(pic.UpdateSize(&dc));
    EXPECT_EQ(pic.width, 2);
    EXPECT_EQ(pic.height, 2);
    EXPECT_FALSE(pic.UpdateSize(nullptr));
    EXPECT_EQ(pic.width, 0) << "no context: sizes 0";
    EXPECT_FALSE(pic.Render(nullptr, 0, 0, 8, 4));
    // The picture outlives the failed UpdateSize: it is drawn although width is 0, as the target
    // size comes from the arguments.
    EXPECT_TRUE(pic.Render(&dc, 0, 0, 8, 4));
    // Each source column covers four target columns, so red meets blue between x = 3 and x = 4.
    // The pixels checked keep clear of that seam.
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(1, 3), kRed);
    EXPECT_EQ(dc.GetPixel(7, 0), kBlue);
    EXPECT_EQ(dc.GetPixel(6, 3), kBlue);
}

TEST_F(IEPictureTest, SaveWritesTheBytesItWasLoadedFrom)
{
    CIEPicture pic;
    EXPECT_FALSE(pic.SaveToFile(dir.File("none.bin"))) << "no picture, nothing to write";
    const std::string src = Write("src.png", 6, 3);
    ASSERT_TRUE(pic.LoadFile(src));
    // The old content is longer than the picture, so any tail left behind would make the
    // comparison fail.
    test::WriteFile(dir.File("out.png"), std::string(5000, 'x')); // truncated by the save
    ASSERT_TRUE(pic.SaveToFile(dir.File("out.png")));
    EXPECT_EQ(test::ReadFile(dir.File("out.png")), test::ReadFile(src));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(pic.SaveToFile(dir.File("no-such-folder/out.png")));
    ASSERT_EQ(messages.size(), 1u);
    // rfind from position 0 tests for a prefix: the box's caption, which the fixture puts before
    // the text.
    EXPECT_EQ(messages[0].rfind("CIEPicture Error: ", 0), 0u) << messages[0];
}

} // namespace
} // namespace ovram
