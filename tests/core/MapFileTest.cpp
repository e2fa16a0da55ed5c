/*
 * Drives CDataStore through map files written to a temporary directory and checks the table that
 * results. LoadMaps reads the root map from MAPDEF and the others from the MAPn entries,
 * correcting bounds and dropping unusable entries on the way. Lookups by map id or by location
 * fall back to the root map when nothing matches. SaveMaps writes the table back in a form that
 * LoadMaps reads again.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DataStore.h"
#include "core/Profile.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

// Gives a test its own directory and an empty store, so neither files nor maps carry over between
// tests.
class MapFileTest : public ::testing::Test {
protected:
    // Loads a map file made of the given lines.
    void Load(const std::string& text)
    {
        path = dir.File("Map.dat");
        test::WriteFile(path, text);
        ASSERT_EQ(store.LoadMaps(path, false), 0);
    }
    test::TempDir dir;
    std::string path;
    CDataStore store;
};

// The fields are name, west, east, north, south and file. Bounds are clamped to the globe, swapped
// if reversed, and held at least 0.1 apart. At the edge the lower bound gives way: 180,180 becomes
// 179.9 to 180, while 10,10 becomes 10 to 10.1.
TEST_F(MapFileTest, RootBoundsAreClampedAndKeptApart)
{
    struct Case { const char* mapdef; float w, e, n, s; const char* name; };
    const Case cases[] = {
        {nullptr, -180, 180, 90, -90, ""},
        {"World,-200,200,100,-100,w.bmp", -180, 180, 90, -90, "World"},
        {"X,10,10,5,5,x.bmp", 10, 10.1f, 5.1f, 5, "X"},
        {"X,180,180,0,0,x.bmp", 179.9f, 180, 0.1f, 0, "X"},
        {"X,30,10,-5,20,x.bmp", 10, 30, 20, -5, "X"},
        {"X,a,b,c,d,x.bmp", 0, 0.1f, 0.1f, 0, "X"},
        {"X,10,20,30,40", -180, 180, 90, -90, ""}, // no file: rejected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapdef ? c.mapdef : "(none)");
        // A new store for each case, so a rejected MAPDEF shows the default bounds and not those
        // of the case before.
        CDataStore fresh;
        path = dir.File("Map.dat");
        test::WriteFile(path, c.mapdef ? std::string("[SYSTEM]\nMAPDEF=") + c.mapdef + "\n" : "");
        ASSERT_EQ(fresh.LoadMaps(path, false), 0);
        const CMapRecord& r = fresh.RootMap();
        EXPECT_FLOAT_EQ(r.west, c.w);
        EXPECT_FLOAT_EQ(r.east, c.e);
        EXPECT_FLOAT_EQ(r.north, c.n);
        EXPECT_FLOAT_EQ(r.south, c.s);
        EXPECT_STREQ(r.name, c.name);
        EXPECT_EQ(r.id, 0u);
    }
}

TEST_F(MapFileTest, MapsAreCheckedSortedAndFitIntoTheRoot)
{
    // Entries with id 0 or no file are dropped, the second 9 loses to the first, and MAP7 is
    // absent, which leaves three. Map 4 is cut to the root's -10..30. Map 6 lies wholly north of
    // the root, so it shrinks to the strip 49.9..50.
    Load("[SYSTEM]\nMAPDEF=R,-10,30,50,0,r.bmp\n[MAP]\nMAPCNT=7\n"
         "MAP1=9,Nine,0,10,40,30,nine.bmp\n"
         "MAP2=4,Four,-200,70,20,10,pics\\four,old.bmp\n"
         "MAP3=0,Zero,0,1,1,0,z.bmp\n"
         "MAP4=5,NoFile,0,1,1,0\n"
         "MAP5=9,Again,0,1,1,0,a.bmp\n"
         "MAP6=6,High,0,10,70,60,h.bmp\n");
    ASSERT_EQ(store.MapCount(), 3);
    EXPECT_EQ(store.MapCapacity(), 3);
    EXPECT_EQ(store.MapAt(0)->id, 4u);
    EXPECT_EQ(store.MapAt(1)->id, 6u);
    EXPECT_EQ(store.MapAt(2)->id, 9u);
    const CMapRecord* four = store.FindMap(4);
    // The file name is the rest of the line, so a comma in it does not end it.
    EXPECT_STREQ(four->imageFile, "pics\\four,old.bmp");
    EXPECT_FLOAT_EQ(four->west, -10);
    EXPECT_FLOAT_EQ(four->east, 30);
    const CMapRecord* high = store.FindMap(6);
    EXPECT_FLOAT_EQ(high->north, 50);
    EXPECT_FLOAT_EQ(high->south, 49.9f);
    EXPECT_EQ(store.FindMap(7), &store.RootMap());
    EXPECT_EQ(store.FindMap(0), &store.RootMap());
    EXPECT_STREQ(store.FindMap(9)->name, "Nine");
}

TEST_F(MapFileTest, MapCountIsLimitedToOneHundred)
{
    std::string text = "[MAP]\nMAPCNT=150\n";
    for (int i = 1; i <= 150; ++i)
        text += "MAP" + std::to_string(i) + "=" + std::to_string(i) + ",M,0,1,1,0,m.bmp\n";
    Load(text);
    EXPECT_EQ(store.MapCount(), 100);
}

TEST_F(MapFileTest, SavingRenumbersInIdOrderWithFourDecimals)
{
    // MAP2 is missing on purpose: the gap must be skipped on loading and closed on saving, so
    // MAPCNT falls from 3 to 2.
    Load("[SYSTEM]\nMAPDEF=World,-180,180,90,-90,w.bmp\n[MAP]\nMAPCNT=3\n"
         "MAP1=9,Nine,1,2,3,1,n.bmp\nMAP3=4,Four,10.5,20.25,30,20,f.bmp\n");
    store.SaveMaps(path);
    auto read = [&](const char* section, const char* key) {
        return ini::ProfileLookup(section, key, path).value_or("(absent)");
    };
    EXPECT_EQ(read("MAP", "MAPCNT"), "2");
    EXPECT_EQ(read("SYSTEM", "MAPDEF"), "World,-180.0000,180.0000,90.0000,-90.0000,w.bmp");
    EXPECT_EQ(read("MAP", "MAP1"), "4,Four,10.5000,20.2500,30.0000,20.0000,f.bmp");
    EXPECT_EQ(read("MAP", "MAP2"), "9,Nine,1.0000,2.0000,3.0000,1.0000,n.bmp");
    // Reading the written file gives the same table.
    CDataStore again;
    ASSERT_EQ(again.LoadMaps(path, false), 0);
    ASSERT_EQ(again.MapCount(), 2);
    EXPECT_FLOAT_EQ(again.FindMap(4)->east, 20.25f);
}

TEST_F(MapFileTest, LocationsFindTheirMaps)
{
    Load("[MAP]\nMAPCNT=1\nMAP1=3,Three,0,1,1,0,t.bmp\n");
    CLocationRecord l(1, "l", "", 0);
    l.mapId = 3;
    ASSERT_EQ(store.AddLocation(&l), 0);
    // The path runs from location id to the record's mapId to the map; an unknown location or a
    // null record ends at the root.
    EXPECT_EQ(store.GetMapForLocationId(1)->id, 3u);
    EXPECT_EQ(store.GetMapForLocationId(2), &store.RootMap());
    EXPECT_EQ(store.GetMapForLocation(nullptr), &store.RootMap());
}

} // namespace
} // namespace ovram
