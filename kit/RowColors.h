#pragma once
// Colours of custom-drawn list rows: a table of up to 32 colour pairs, one of
// eight modes that picks a pair for each cell, and the optional shading that
// fades text and background across the columns.

#include <array>
#include <cstdint>

#include "gfx/Geometry.h"

namespace ovram {

struct RowColorEntry {
    std::uint32_t key = 0;    // what the mode compares
    ui::Color text = 0x000000;
    ui::Color back = 0xFFFFFF;
};
static_assert(sizeof(RowColorEntry) == 12);

inline constexpr int kMaxRowColors = 32;

// How a cell's entry is chosen; the first valid entry whose key matches wins,
// and a cell without a match is black on white.
enum RowColorMode : std::uint8_t {
    kRowColorsOff = 0,       // black on white
    kRowColorsCycle = 1,     // entry i covers key(i) consecutive rows, repeating
    kRowColorsByImage = 2,   // key = the row's image number
    kRowColorsByLevel = 3,   // entry number = level count of the row's entity (item data)
    kRowColorsGroups = 4,    // runs of equal item data take the next entry in turn
    kRowColorsByData = 5,    // key = the row's item data
    kRowColorsByColumn = 6,  // key = the column number
    kRowColorsByState = 7,   // key & 0x59 = the cell's state bits
};

struct RowColorTable {
    std::uint8_t mode = kRowColorsCycle;
    std::uint8_t count = 2;
    std::array<RowColorEntry, kMaxRowColors> entries{};

    // White rows alternating with light green.
    RowColorTable();
};

// What a cell offers the mode.
struct RowFacts {
    int row = 0;
    int column = 0;
    int image = -1;              // the row's image (column 0)
    std::intptr_t itemData = 0;
    unsigned state = 0;          // CDIS_SELECTED, CDIS_CHECKED, CDIS_FOCUS, CDIS_HOT
    int group = 0;               // groups mode: the run's number counted from row 0
};

// The entry a cell takes, -1 for black on white.
int ChooseRowColorEntry(const RowColorTable& table, const RowFacts& facts);

// Shading: the style in the low four bits (1..3; others shade nothing), 0x10
// squares the steps, 0x20 keeps each cell flat, 0x40 darkens the text toward
// the right, 0x80 lightens the background toward the right.
struct ShadeSettings {
    std::uint8_t mode = 0x81;
    std::uint8_t offset = 0;
    std::uint8_t columns = 32;
};

struct CellColors {
    ui::Color text = 0;
    ui::Color left = 0xFFFFFF;   // background at the cell's left edge
    ui::Color right = 0xFFFFFF;  // and at its right edge
};

// The shaded colours of column `column` of a list whose last visible column
// is lastVisible - 1.
CellColors ShadeCell(const ShadeSettings& shade, int column, int lastVisible, ui::Color text, ui::Color back);

// The text colour a cell is drawn in: its own, unless it can hardly be told
// from the cell's background (a configured background as dark as the text,
// say; a fading cell by its middle), when black or white, whichever stands
// out more. Dimmed texts that still read keep their colour.
ui::Color ReadableText(const CellColors& cell);
// The contrast of two colours, from 1 (the same) to 21 (black and white).
double ColorContrast(ui::Color a, ui::Color b);

} // namespace ovram
