#pragma once
// Plain value types shared by the window layer and everything drawn above it.
// Colours are 0x00BBGGRR words throughout the program: red in the low byte,
// the form the configuration file and the skin files store.

#include <cstdint>

namespace ovram::ui {

using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b)
{
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as everywhere in this layer: a rectangle
// (0, 0, 10, 10) covers columns and rows 0..9.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr void Offset(int dx, int dy)
    {
        left += dx; right += dx; top += dy; bottom += dy;
    }
    constexpr void Inflate(int dx, int dy)
    {
        left -= dx; right += dx; top -= dy; bottom += dy;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace ovram::ui
