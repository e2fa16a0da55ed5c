#pragma once
// Chart template files: a chart's set-up kept in a small text file of our own,
// which a person may write to give a chart other titles, series or tools.
//
//   # a comment
//   HEADER "ADSL current counters"           one header line (up to 16)
//   AXIS BOTTOM "Elapsed Time (Seconds)"     axis titles: BOTTOM, LEFT, RIGHT
//   SERIES LINE "TxCells" 0x0000FF LEFT      kind LINE, POINT or VOLUME, title,
//   SERIES POINT "Rate" 0x00C000 RIGHT HIDDEN  colour 0x00BBGGRR, axis, shown
//   TOOL AXISARROW LEFT                      axis-arrow and value-line tools
//   TOOL VALUELINE BOTTOM 12.5               (the value is optional)
//   VIEW 3D                                  the 3D flag
//
// The file comes from outside the program: it is read as bounded data (size,
// line length, counts and text lengths are limited) and any line that does not
// parse fails the whole file, so that a chart never shows half a template.
//
// Qt-free, so that the fuzzer and the id generator need no windows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Geometry.h"

namespace ovram::ui {

// The series kinds: a line, points with markers, and bars drawn from zero to
// each value ("volume").
enum class ChartSeriesKind { Line = 0, Point = 4, Volume = 5 };
// The axes a series or a tool is bound to.
enum class ChartAxis { Left = 0, Right = 2, Bottom = 3 };
// Tools: arrows at the ends of an axis that scroll it, and a line drawn at a
// value of an axis.
enum class ChartToolKind { AxisArrow = 2, ValueLine = 6 };

inline constexpr int kChartMaxSeries = 64;
inline constexpr int kChartMaxHeaderLines = 16;
inline constexpr int kChartMaxTools = 32;
inline constexpr std::size_t kChartMaxTitle = 127;
inline constexpr std::size_t kChartMaxTemplateBytes = 64 * 1024;
inline constexpr std::size_t kChartMaxTemplateLine = 512;

struct ChartSeriesSpec {
    ChartSeriesKind kind = ChartSeriesKind::Line;
    std::string title;
    Color color = 0;
    ChartAxis axis = ChartAxis::Left;
    bool shown = true;
    friend bool operator==(const ChartSeriesSpec&, const ChartSeriesSpec&) = default;
};

struct ChartTool {
    ChartToolKind kind = ChartToolKind::AxisArrow;
    ChartAxis axis = ChartAxis::Left;
    double value = 0;
    bool active = true;
    friend bool operator==(const ChartTool&, const ChartTool&) = default;
};

struct ChartTemplate {
    std::vector<std::string> header;
    std::string bottomTitle;
    std::string leftTitle;
    std::string rightTitle;
    std::vector<ChartSeriesSpec> series;
    std::vector<ChartTool> tools;
    bool view3d = false;
};

struct ChartTemplateResult {
    std::optional<ChartTemplate> chart;
    std::string error;   // "line N: what was wrong" when chart is empty
    int errorLine = 0;
};

// Parses a template's text; no partial result.
ChartTemplateResult ParseChartTemplate(std::string_view text);
// Reads and parses a file (at most kChartMaxTemplateBytes; a longer file fails).
ChartTemplateResult ReadChartTemplateFile(const std::string& path);
// The text form ParseChartTemplate reads back.
std::string FormatChartTemplate(const ChartTemplate& chart);

} // namespace ovram::ui
