/*
 * Converts chart set-ups between a line-based text and a ChartTemplate. Reading goes from file to
 * bytes to lines; each line is split into tokens, and the tokens of a line are checked as one
 * statement that adds to or overwrites part of a template under construction. The first bad line
 * stops the parse and gives a message with its line number instead of a chart. Writing goes the
 * other way with the same keyword tables, so both directions share one spelling. No state is kept
 * between calls.
 */
#include "platform/ChartTemplate.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace ovram::ui {

namespace {

// A keyword and its enum value held as an int, so that one pair of lookups serves the three
// unrelated enums below.
struct Name {
    const char* text;
    int value;
};

constexpr Name kKinds[] = {{"LINE", static_cast<int>(ChartSeriesKind::Line)},
                           {"POINT", static_cast<int>(ChartSeriesKind::Point)},
                           {"VOLUME", static_cast<int>(ChartSeriesKind::Volume)}};
constexpr Name kAxes[] = {{"LEFT", static_cast<int>(ChartAxis::Left)},
                          {"RIGHT", static_cast<int>(ChartAxis::Right)},
                          {"BOTTOM", static_cast<int>(ChartAxis::Bottom)}};
constexpr Name kTools[] = {{"AXISARROW", static_cast<int>(ChartToolKind::AxisArrow)},
                           {"VALUELINE", static_cast<int>(ChartToolKind::ValueLine)}};

// The match is exact and case-sensitive: "LINE" is found, "line" is not. Callers cast the int back
// to the enum that belongs to the table they passed.
template <std::size_t N>
std::optional<int> Lookup(const Name (&names)[N], std::string_view word)
{
    for (const Name& n : names)
        if (word == n.text)
            return n.value;
    return std::nullopt;
}

template <std::size_t N>
const char* NameOf(const Name (&names)[N], int value)
{
    for (const Name& n : names)
        if (n.value == value)
            return n.text;
    // A value missing from the table is written as the table's first word, so the result is never
    // null and can be joined to a string. An enum value added without a table entry would
    // therefore be saved as LINE, LEFT or AXISARROW.
    return names[0].text;
}

struct Token {
    std::string text;
    // Lets the statement checks tell the text "HIDDEN" in quotes from the bare word HIDDEN.
    bool quoted = false;
};

// Splits a line into words and quoted texts; false on an unterminated quote,
// a bad escape or a text over the title limit.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as blank, so lines ending in CR LF parse like lines ending in
        // LF.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Starts a comment only where a token could begin; inside quotes or in the middle of a
        // word, as in A#B, it is an ordinary character.
        if (c == '#')
            break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                // Only an escaped quote or backslash is accepted. The escaped character is taken
                // here, past the closing-quote test above, so it cannot end the text.
                if (ch == '\\') {
                    if (i >= line.size()) {
                        error = "escape at the end of the line";
                        return false;
                    }
                    ch = line[i++];
                    if (ch != '"' && ch != '\\') {
                        error = "unknown escape";
                        return false;
                    }
                }
                // The cast matters: where char is signed, bytes from 0x80 up, as in UTF-8 text,
                // would be negative and be refused as control characters.
                if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t') {
                    error = "a control character in a text";
                    return false;
                }
                t.text.push_back(ch);
                // Counts bytes after escapes are resolved, so \" uses one of the limit, not two.
                if (t.text.size() > kChartMaxTitle) {
                    error = "text longer than 127 characters";
                    return false;
                }
            }
            if (!closed) {
                error = "text without its closing quote";
                return false;
            }
        } else {
            // A quote also ends a bare word, so HEADER"abc" gives the same two tokens as HEADER
            // "abc".
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"')
                t.text.push_back(line[i++]);
        }
        out.push_back(std::move(t));
        // The longest statement has six words. Seven or eight still pass here and get the usage
        // message of their keyword from ParseLine.
        if (out.size() > 8) {
            error = "too many words";
            return false;
        }
    }
    return true;
}

std::optional<Color> ParseColor(const std::string& word)
{
    // Allows the 0x prefix and one to six digits, so the sum below stays within 0xFFFFFF and
    // cannot overflow. For example 0x1F gives 1 * 16 + 15 = 31.
    if (word.size() < 3 || word.size() > 8 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X'))
        return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 2; i < word.size(); ++i) {
        const char c = word[i];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

std::optional<double> ParseNumber(const std::string& word)
{
    if (word.empty() || word.size() > 32)
        return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    const double v = std::strtod(word.c_str(), &end);
    // The end test refuses trailing characters such as 12abc, and the finite test refuses the
    // words inf and nan, which strtod accepts.
    if (end != word.c_str() + word.size() || errno != 0 || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// One line into the template; an error text when it does not parse.
std::string ParseLine(const std::vector<Token>& t, ChartTemplate& chart)
{
    // Blank lines and lines holding only a comment arrive without tokens and are valid.
    if (t.empty())
        return {};
    if (t[0].quoted)
        return "a line starts with a keyword";
    const std::string& key = t[0].text;
    if (key == "HEADER") {
        if (t.size() != 2 || !t[1].quoted)
            return "HEADER \"text\"";
        if (chart.header.size() >= static_cast<std::size_t>(kChartMaxHeaderLines))
            return "more than 16 header lines";
        chart.header.push_back(t[1].text);
        return {};
    }
    if (key == "AXIS") {
        // The token count is tested first, so t[1] and t[2] are read only when they exist. A wrong
        // shape and an unknown axis both end as an empty optional and share one message.
        const auto axis = t.size() == 3 && !t[1].quoted && t[2].quoted ? Lookup(kAxes, t[1].text) : std::nullopt;
        if (!axis)
            return "AXIS BOTTOM|LEFT|RIGHT \"title\"";
        std::string& title = *axis == static_cast<int>(ChartAxis::Left)    ? chart.leftTitle
                             : *axis == static_cast<int>(ChartAxis::Right) ? chart.rightTitle
                                                                           : chart.bottomTitle;
        // A repeated AXIS line for the same axis replaces the earlier title, while HEADER, SERIES
        // and TOOL lines accumulate.
        title = t[2].text;
        return {};
    }
    if (key == "SERIES") {
        if ((t.size() != 5 && t.size() != 6) || t[1].quoted || !t[2].quoted || t[3].quoted || t[4].quoted)
            return "SERIES LINE|POINT|VOLUME \"title\" 0xBBGGRR LEFT|RIGHT [HIDDEN]";
        const auto kind = Lookup(kKinds, t[1].text);
        const auto color = ParseColor(t[3].text);
        const auto axis = Lookup(kAxes, t[4].text);
        // BOTTOM is in the shared axis table but is refused here, since a series belongs to a
        // vertical axis.
        if (!kind || !color || *color > 0xFFFFFF || !axis || *axis == static_cast<int>(ChartAxis::Bottom))
            return "SERIES LINE|POINT|VOLUME \"title\" 0xBBGGRR LEFT|RIGHT [HIDDEN]";
        if (t.size() == 6 && (t[5].quoted || t[5].text != "HIDDEN"))
            return "only HIDDEN may follow the axis of a series";
        if (chart.series.size() >= static_cast<std::size_t>(kChartMaxSeries))
            return "more than 64 series";
        // The last field is the shown flag: five tokens mean no HIDDEN word, and a sixth was
        // checked above to be HIDDEN.
        chart.series.push_back({static_cast<ChartSeriesKind>(*kind), t[2].text, *color,
                                static_cast<ChartAxis>(*axis), t.size() == 5});
        return {};
    }
    if (key == "TOOL") {
        if (t.size() < 3 || t.size() > 4 || t[1].quoted || t[2].quoted || (t.size() == 4 && t[3].quoted))
            return "TOOL AXISARROW|VALUELINE LEFT|RIGHT|BOTTOM [value]";
        const auto kind = Lookup(kTools, t[1].text);
        const auto axis = Lookup(kAxes, t[2].text);
        // The value may be left out and is then 0; an unreadable one gives an empty optional and
        // fails the test below.
        const auto value = t.size() == 4 ? ParseNumber(t[3].text) : std::optional<double>(0.0);
        if (!kind || !axis || !value)
            return "TOOL AXISARROW|VALUELINE LEFT|RIGHT|BOTTOM [value]";
        if (chart.tools.size() >= static_cast<std::size_t>(kChartMaxTools))
            return "more than 32 tools";
        chart.tools.push_back({static_cast<ChartToolKind>(*kind), static_cast<ChartAxis>(*axis), *value, true});
        return {};
    }
    if (key == "VIEW") {
        if (t.size() != 2 || t[1].quoted || (t[1].text != "2D" && t[1].text != "3D"))
            return "VIEW 2D|3D";
        chart.view3d = t[1].text == "3D";
        return {};
    }
    return "unknown keyword";
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        // Line breaks are dropped because the parser splits on them before it looks at quotes, so
        // one inside a title would cut the statement in two.
        if (c != '\n' && c != '\r')
            out.push_back(c);
    }
    return out + "\"";
}

} // namespace

ChartTemplateResult ParseChartTemplate(std::string_view text)
{
    ChartTemplateResult result;
    if (text.size() > kChartMaxTemplateBytes) {
        result.error = "file larger than 64 KB";
        return result;
    }
    // Filled locally and moved into the result only after the last line, so a failed parse never
    // hands out a half-built chart.
    ChartTemplate chart;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // Steps over the newline. On a last line without one, pos becomes size + 1, which still
        // ends the loop.
        pos = end + 1;
        ++lineNo;
        std::string error;
        std::vector<Token> tokens;
        if (line.size() > kChartMaxTemplateLine)
            error = "line longer than 512 characters";
        else if (line.find('\0') != std::string_view::npos)
            error = "a NUL character";
        else if (Tokenize(line, tokens, error))
            error = ParseLine(tokens, chart);
        if (!error.empty()) {
            result.error = "line " + std::to_string(lineNo) + ": " + error;
            result.errorLine = lineNo;
            return result;
        }
    }
    result.chart = std::move(chart);
    return result;
}

ChartTemplateResult ReadChartTemplateFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ChartTemplateResult r;
        r.error = "cannot open " + path;
        return r;
    }
    std::string text;
    char buf[4096];
    // Stops once the text passes the limit, so a huge file costs at most one extra buffer of
    // memory; the parser then refuses it by its size.
    while (in && text.size() <= kChartMaxTemplateBytes) {
        in.read(buf, sizeof buf);
        // The last read is usually short, so only the bytes it delivered are appended.
        text.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    return ParseChartTemplate(text);
}

std::string FormatChartTemplate(const ChartTemplate& chart)
{
    std::string out;
    for (const std::string& h : chart.header)
        out += "HEADER " + Quoted(h) + "\n";
    out += "AXIS BOTTOM " + Quoted(chart.bottomTitle) + "\n";
    out += "AXIS LEFT " + Quoted(chart.leftTitle) + "\n";
    out += "AXIS RIGHT " + Quoted(chart.rightTitle) + "\n";
    for (const ChartSeriesSpec& s : chart.series) {
        char color[16];
        // The mask keeps the number to six digits, the most ParseColor takes.
        std::snprintf(color, sizeof color, "0x%06X", static_cast<unsigned>(s.color & 0xFFFFFF));
        out += std::string("SERIES ") + NameOf(kKinds, static_cast<int>(s.kind)) + " " + Quoted(s.title) + " "
               + color + " " + NameOf(kAxes, static_cast<int>(s.axis)) + (s.shown ? "" : " HIDDEN") + "\n";
    }
    for (const ChartTool& t : chart.tools) {
        char value[40];
        // Seventeen significant digits are enough for a double to read back as exactly the same
        // value.
        std::snprintf(value, sizeof value, "%.17g", t.value);
        out += std::string("TOOL ") + NameOf(kTools, static_cast<int>(t.kind)) + " "
               + NameOf(kAxes, static_cast<int>(t.axis)) + " " + value + "\n";
    }
    out += chart.view3d ? "VIEW 3D\n" : "VIEW 2D\n";
    return out;
}

} // namespace ovram::ui
