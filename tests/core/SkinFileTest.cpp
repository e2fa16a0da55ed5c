// Reading skins, the image and font lists, the selected mark and ROUGHLEVEL
// from the skin file, and choosing a model's skin for a severity and kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/SkinFile.h"
#include "core/SkinImage.h"
#include "tests/support/TestSupport.h"

using namespace ovram;

namespace {

// Builds a skin file object straight from a string, so a test can state its sections inline and
// needs no file on disk. Each "\n" in the text ends one section header or KEY=value line, and the
// object is returned by value.
CSkinFile FileOf(const char* text)
{
    CSkinFile f;
    f.SetText(text);
    return f;
}

} // namespace

TEST(SkinFileModelSkins, SeveritySectionsOverrideTheBaseForTheirKinds)
{
    // The suffix after the dot picks the severity and, optionally, the kind: CR is severity 1, MJ
    // 2, MN 3 and WN 4, while SA is kind 1 and NSA kind 2. Each section has its own width, so the
    // width alone tells which section a lookup ended in.
    const CSkinFile f = FileOf(
        "[K]\nSIZE=10,10\n"
        "[K.CR]\nSIZE=11,11\n"
        "[K.MJSA]\nSIZE=12,12\n"
        "[K.MNNSA]\nSIZE=13,13\n"
        "[K.WN]\nSIZE=14,14\n[K.WNSA]\nSIZE=99,99\n"   // K.WN wins: its SA/NSA forms are not read
        "[K.DISABLE]\nSIZE=15,15\n");
    CSkinResources res;
    const CModelSkins skins = res.LoadModelSkins(f, "K", 0);

    struct Case {
        int severity, kind, width;
    } cases[] = {
        {0, 0, 10}, {0, 1, 10}, {1, 1, 11}, {1, 2, 11}, {2, 1, 12}, {2, 2, 10}, {3, 1, 10},
        {3, 2, 13}, {4, 1, 14}, {4, 2, 14}, {5, 1, 10}, {5, 2, 10}, {6, 1, 10}, {2, 3, 15},
        {0, 3, 15},
    };
    for (const Case& c : cases) {
        // Two traces: (2,1) finds K.MJSA and gives 12, but (2,2) has neither K.MJ nor K.MJNSA and
        // drops to the base, 10. Kind 3 gives 15 at severity 0 as well as at 2, because the
        // disabled skin does not depend on the severity.
        const CEntitySkin* s = skins.GetSkin(c.severity, c.kind);
        ASSERT_NE(s, nullptr) << c.severity << "/" << c.kind;
        EXPECT_EQ(s->width, c.width) << "severity " << c.severity << " kind " << c.kind;
    }
    // One skin in several entries is one object.
    EXPECT_EQ(skins.GetSkin(1, 1), skins.GetSkin(1, 2));
    EXPECT_EQ(skins.GetSkin(0, 0), skins.GetSkin(5, 2));
}

TEST(SkinFileModelSkins, KindThreeWithoutADisabledSkinFallsBackToTheSeverity)
{
    // There is neither a [K] base nor a K.DISABLE section here, so a lookup can come back empty
    // and kind 3 has to find a substitute.
    const CSkinFile f = FileOf("[K.MJSA]\nSIZE=12,12\n[K.MJNSA]\nSIZE=13,13\n");
    CSkinResources res;
    const CModelSkins skins = res.LoadModelSkins(f, "K", 0);
    EXPECT_EQ(skins.GetSkin(0, 0), nullptr);
    EXPECT_EQ(skins.HasNoSkin(0, 3), 1);
    ASSERT_NE(skins.GetSkin(2, 3), nullptr);
    // The substitute is the severity's NSA skin, width 13, and not its SA skin, width 12.
    EXPECT_EQ(skins.GetSkin(2, 3)->width, 13);
    EXPECT_EQ(skins.GetSkinFit(0, 0), kFitA);
    // Starting from -1 shows that the call writes zeros when there is no skin, instead of leaving
    // the caller's variables as they were.
    int32_t w = -1, h = -1;
    skins.GetSkinSize(0, 0, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(SkinFileModelSkins, SetSkinWritesWhereGetSkinReads)
{
    CModelSkins skins;
    auto a = std::make_shared<CEntitySkin>(kFitB, 1, 1);
    auto d = std::make_shared<CEntitySkin>(kFitB, 2, 2);
    skins.SetSkin(a, 3, 1);
    skins.SetSkin(d, 4, 3);   // kind 3 is the disabled entry whatever the severity
    EXPECT_EQ(skins.GetSkin(3, 1), a.get());
    EXPECT_EQ(skins.GetSkin(3, 2), nullptr);
    EXPECT_EQ(skins.GetSkin(0, 3), d.get());
    // The write for severity 4, kind 3 must not reach severity 4's own NSA entry.
    EXPECT_EQ(skins.GetSkin(4, 2), nullptr);
}

TEST(SkinFileModelSkins, FreeSelectionRuleMatchesTheHolder)
{
    // Owners that keep the twelve entries themselves select with the same rule.
    const CSkinFile f = FileOf("[K]\nSIZE=10,10\n[K.MNSA]\nSIZE=12,12\n[K.DISABLE]\nSIZE=15,15\n");
    CSkinResources res;
    const CModelSkins skins = res.LoadModelSkins(f, "K", 0);
    ModelSkinEntries entries = skins.Entries();
    // The ranges run past the severities and kinds that have sections, down to -1 and up to kind
    // 4, so both selectors must also agree on unusual arguments. The comparison is by pointer: an
    // equal skin in a different object would fail.
    for (int sev = -1; sev <= 6; ++sev)
        for (int kind = 0; kind <= 4; ++kind)
            EXPECT_EQ(SelectModelSkin(entries, sev, kind), skins.GetSkin(sev, kind)) << sev << "/" << kind;
    entries[CModelSkins::kDisabledEntry].reset();
    // The last argument separates reading from writing. With the disabled entry empty, a read
    // looks elsewhere, while a write still has to target the disabled entry or it could never be
    // filled.
    EXPECT_EQ(SkinEntryIndex(entries, 3, 3, false), 6);                          // falls back to severity 3 NSA
    EXPECT_EQ(SkinEntryIndex(entries, 3, 3, true), CModelSkins::kDisabledEntry);  // written to disabled
}

TEST(SkinFileLoadSkin, TemplateGivesDefaultsThatTheSectionOverrides)
{
    const CSkinFile f = FileOf(
        "[T]\nSIZE=100,50\nFIT=X\nCOMPONENTCNT=5\n"
        "COMPONENT1=C,0,1,0,1,1\nCOMPONENT2=C,0,1,0,1,2\nCOMPONENT3=C,0,1,0,1,3\n"
        "COMPONENT4=C,0,1,0,1,4\nCOMPONENT5=C,0,1,0,1,5\nCOMPONENTMISS=C,0,1,0,1,6\n"
        "ENTITYCNT=2\nENTITY1=1,2,3,4\nENTITY2=5,6,7,8\n"
        "[K]\nTEMPLATE=T\nCOMPONENTCNT=3\nCOMPONENT2=C,0,1,0,1,0x22\nENTITYCNT=1\nENTITY2=9,10,11,12\n"
        "[KFIT]\nTEMPLATE=T\nFIT=Zoom\n"
        "[KSIZE]\nTEMPLATE=T\nSIZE=30,20\nFIT=b\n");
    CSkinResources res;
    const auto k = res.LoadSkin(f, "K", 8);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->width, 100);
    EXPECT_EQ(k->height, 50);
    EXPECT_EQ(k->fit, kFitN);   // K has no FIT: as "N", the template's X is lost
    // K asks for 3 components, but the template's 5 remain: a smaller count does not cut off
    // inherited ones. Only COMPONENT2 is replaced, hence 0x22 between the template's 1 and 3.
    ASSERT_EQ(k->GetShapeCount(), 5);
    const int32_t colours[] = {1, 0x22, 3, 4, 5};
    for (uint8_t i = 0; i < 5; ++i)
        EXPECT_EQ(k->GetShape(i)->color1, colours[i]) << "component " << int(i);
    EXPECT_EQ(k->GetShape(kComponentMiss)->color1, 6);
    ASSERT_EQ(k->GetRectCount(), 2);
    EXPECT_EQ(k->GetRect(0)->left, 1);
    // ENTITY2 is read although K's ENTITYCNT is 1, since the template already provides two
    // rectangles. The statement order is left, right, top, bottom, so 9,10,11,12 gives left 9 and
    // top 11.
    EXPECT_EQ(k->GetRect(1)->left, 9);
    EXPECT_EQ(k->GetRect(1)->top, 11);

    // A FIT whose first letter is none of the five keeps the template's mode.
    EXPECT_EQ(res.LoadSkin(f, "KFIT", 8)->fit, kFitX);
    // Only upper-case letters name a mode.
    const auto ks = res.LoadSkin(f, "KSIZE", 8);
    // KSIZE writes FIT=b in lower case, so the template's X stays, while its SIZE still replaces
    // 100,50.
    EXPECT_EQ(ks->fit, kFitX);
    EXPECT_EQ(ks->width, 30);
    EXPECT_EQ(ks->height, 20);
}

TEST(SkinFileLoadSkin, CountsAreBounded)
{
    const CSkinFile f = FileOf(
        "[BIG]\nSIZE=70000,5\nCOMPONENTCNT=300\nENTITYCNT=12\nENTITY1=10,40,5,25\n"
        "[NEG]\nCOMPONENTCNT=-4\nENTITYCNT=-1\nSIZE=8\n"
        "[EMPTY]\n");
    CSkinResources res;
    const auto big = res.LoadSkin(f, "BIG", 8);
    ASSERT_NE(big, nullptr);
    // Numbered components stop at 192 however many are asked for. Rectangles stop at the limit
    // passed to LoadSkin, here 8 of the 12 requested.
    EXPECT_EQ(big->GetShapeCount(), 192);
    EXPECT_EQ(big->GetRectCount(), 8);
    // The width keeps only its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(big->width, 70000 & 0xFFFF);
    const SkinRect* r = big->GetRect(0);
    EXPECT_EQ(r->left, 10);
    EXPECT_EQ(r->top, 5);
    EXPECT_EQ(r->right, 40);
    EXPECT_EQ(r->bottom, 25);
    EXPECT_EQ(big->GetRect(8), nullptr);
    EXPECT_EQ(big->GetShape(192)->type, kShapeEmpty);   // fixed slot, not a numbered one
    EXPECT_EQ(big->GetShape(234), nullptr);

    const auto neg = res.LoadSkin(f, "NEG", 8);
    EXPECT_EQ(neg->GetShapeCount(), 0);
    EXPECT_EQ(neg->GetRectCount(), 0);
    EXPECT_EQ(neg->width, 8);
    EXPECT_EQ(neg->height, 0);   // a size without a height keeps the height held

    // A section without keys counts as absent: the result is null, not a skin of size 0.
    EXPECT_EQ(res.LoadSkin(f, "EMPTY", 8), nullptr);
    EXPECT_EQ(res.LoadSkin(f, "ABSENT", 8), nullptr);
}

TEST(SkinFileLoadSkin, UnparsableStatementLeavesAnEmptyComponent)
{
    const CSkinFile f = FileOf("[K]\nCOMPONENTCNT=2\nCOMPONENT1=ZZ,1,2\nCOMPONENT2=C,0,1,0,1,7\n");
    CSkinResources res;
    const auto k = res.LoadSkin(f, "K", 0);
    // The unreadable statement keeps its slot, so COMPONENT2 stays at index 1 and does not move
    // down.
    EXPECT_EQ(k->GetShape(0)->type, kShapeEmpty);
    EXPECT_EQ(k->GetShape(1)->type, kShapeC);
}

TEST(SkinFileSystem, SelectedMarkAndRoughLevel)
{
    struct Case {
        const char* text;
        uint8_t markType;
        int32_t markColor;
        uint8_t rough;
    } cases[] = {
        {"[SYSTEM]\n", kShapeRL, 0xFFD0D0, 5},
        {"[SYSTEM]\nSELECTEDMARK=\nROUGHLEVEL=0\n", kShapeRL, 0xFFD0D0, 1},
        {"[SYSTEM]\nSELECTEDMARK=RL,0,0,0,0,0x0000FF,0,2,0,0\nROUGHLEVEL=3\n", kShapeRL, 0xFF, 3},
        {"[SYSTEM]\nSELECTEDMARK=RS,0,0,0,0,0x0000FF,0,0,2,0\nROUGHLEVEL=300\n", kShapeEmpty, 0, 5},
        {"[SYSTEM]\nSELECTEDMARK=garbage\nROUGHLEVEL=-1\n", kShapeEmpty, 0, 5},
    };
    for (const Case& c : cases) {
        // Fresh resources for each case keep a mark or level from the previous one out of the
        // result. A missing or empty SELECTEDMARK leaves the default RL mark, but a filled one
        // that is not a usable RL, even a well-formed RS, gives an empty shape. For ROUGHLEVEL, 0
        // becomes 1, while 300 and -1 both become 5.
        CSkinResources res;
        res.LoadSystem(FileOf(c.text));
        EXPECT_EQ(res.selectedMark.type, c.markType) << c.text;
        EXPECT_EQ(res.selectedMark.color1, c.markColor) << c.text;
        EXPECT_EQ(res.roughLevel, c.rough) << c.text;
    }
}

TEST(SkinFileFonts, FieldsAreReadUpToTheFirstMissingOne)
{
    CSkinResources res;
    res.LoadFonts(FileOf("[FONTLIST]\nFONTCNT=3\nFONT1=Arial,14,0,700,IU\nFONT3=Mono,-12,6,400,x,900,450\n"));
    ASSERT_EQ(res.fonts.size(), 3u);
    const SkinFontRecord& a = res.fonts[0];
    EXPECT_STREQ(a.faceName, "Arial");
    EXPECT_EQ(a.height, 14);
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.weight, 700);
    EXPECT_EQ(a.italic, 1);
    EXPECT_EQ(a.underline, 1);
    EXPECT_EQ(a.escapement, 0);
    EXPECT_EQ(a.outPrecision, 0xFF);
    // FONT2 absent: the start values.
    EXPECT_STREQ(res.fonts[1].faceName, "");
    EXPECT_EQ(res.fonts[1].weight, 400);
    EXPECT_EQ(res.fonts[2].height, -12);
    EXPECT_EQ(res.fonts[2].italic, 0);
    EXPECT_EQ(res.fonts[2].escapement, 900);
    EXPECT_EQ(res.fonts[2].orientation, 450);
}

TEST(SkinFileImages, MissingPicturesLeaveNullEntries)
{
    test::TempDir dir;
    // A 2 x 1 24-bit bitmap file: one red and one blue pixel.
    const unsigned char bmp[] = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                 // file header
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,   // info header
        8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 255, 0, 0, 0, 0,                                       // B,G,R R then B
    };
    {
        // The inner block closes the stream, so the bytes are on disk before LoadImages opens the
        // file. The file is 14 + 40 + 8 = 62 bytes: two pixels take 6 bytes, and the row is padded
        // to a multiple of 4.
        std::ofstream out(dir.File("a.bmp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    }
    std::ofstream(dir.File("c.png")) << "not a picture";
    // Three ways to have no picture: IMAGE2 names a file that does not exist, IMAGE3 one that is
    // not an image, and IMAGE4 has no statement although the count is 4. Each keeps its null
    // entry, so later image numbers do not shift.
    const std::string text = "[IMAGELIST]\nIMAGECNT=4\nIMAGE1=" + dir.File("a.bmp") + "\nIMAGE2=" +
                             dir.File("missing.bmp") + "\nIMAGE3=" + dir.File("c.png") + "\n";
    CSkinFile f;
    f.SetText(text);
    CSkinResources res;
    res.LoadImages(f, false);
    ASSERT_EQ(res.images.size(), 4u);
    ASSERT_NE(res.images[0], nullptr);
    EXPECT_EQ(res.images[0]->Width(), 2);
    EXPECT_EQ(res.images[0]->Height(), 1);
    EXPECT_EQ(res.images[0]->Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(res.images[0]->Pixel(1, 0), 0xFF0000u);
    EXPECT_EQ(res.images[1], nullptr);
    EXPECT_EQ(res.images[2], nullptr);
    EXPECT_EQ(res.images[3], nullptr);

    // With BMPONLY a bitmap file still loads.
    res.LoadImages(f, true);
    ASSERT_NE(res.images[0], nullptr);
}

TEST(SkinFileReader, NamesAreCaseInsensitiveAndTheFirstOccurrenceWins)
{
    const CSkinFile f = FileOf("[Abc]\nKey=1\nkey=2\n[ABC]\nOther=3\n[x]\n; comment\nv = \"quoted\" \n");
    // The second Key line differs only in case and is ignored. [ABC] likewise repeats [Abc], and
    // its keys are not merged into the first section, which is why OTHER is not found.
    EXPECT_EQ(f.Read("abc", "KEY").value_or(""), "1");
    EXPECT_FALSE(f.Read("abc", "OTHER").has_value());
    // Blanks around the equals sign and after the value are dropped, and so are the enclosing
    // quotes.
    EXPECT_EQ(f.Read("X", "V").value_or(""), "quoted");
    EXPECT_TRUE(f.HasKeys("ABC"));
    EXPECT_FALSE(f.HasKeys("nope"));
}
