/*
 * Turns one line of skin text into a CSkinShape record and later works out the coordinates kept in
 * it. ParseSkinShape splits the line, looks up the first token in kKeywords, and lets that row's
 * operand list decide how each following token is read and where it is stored. Coordinates stay
 * symbolic at this stage: ParseSkinCoord packs an anchor and an offset into one integer, and
 * EvalAnchoredCoord resolves it once a rectangle and step are known. ResolveSkinShapeRefs must run
 * after parsing, because parsing starts from an empty record and stores only image and font
 * indices.
 */
#include "core/SkinShape.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ovram {

// Returns the record to the empty state and gives its heap memory back, which clear() alone would
// not do. The font and image pointers are only nulled, since the record borrows those objects. A
// new field must be cleared here and also moved in the assignment operator.
void CSkinShape::Reset()
{
    type = kShapeEmpty;
    points.clear();
    points.shrink_to_fit();
    color1 = color2 = flag1 = flag2 = flag3 = size = ref = param1 = param2 = 0;
    text.clear();
    text.shrink_to_fit();
    font = nullptr;
    image1 = image2 = nullptr;
    param1Real = refReal = 0.0f;
}

// Delegates to the move assignment so that the list of fields to transfer exists only once.
CSkinShape::CSkinShape(CSkinShape&& other) noexcept
{
    *this = std::move(other);
}

// Takes over the point and text buffers, copies the plain fields, then resets the source so it
// does not keep a type or borrowed pointers without its points.
CSkinShape& CSkinShape::operator=(CSkinShape&& other) noexcept
{
    // Without this test a self-move would reach other.Reset() and wipe the record.
    if (this == &other)
        return *this;
    type = other.type;
    points = std::move(other.points);
    color1 = other.color1;
    color2 = other.color2;
    flag1 = other.flag1;
    flag2 = other.flag2;
    flag3 = other.flag3;
    size = other.size;
    text = std::move(other.text);
    ref = other.ref;
    font = other.font;
    image1 = other.image1;
    image2 = other.image2;
    param1 = other.param1;
    param2 = other.param2;
    param1Real = other.param1Real;
    refReal = other.refReal;
    other.Reset();
    return *this;
}

namespace {

// Statements longer than this are cut: the file format never carried more.
constexpr size_t kMaxStatement = 255;
// A point list can never carry more points than a 255-character statement holds;
// a larger count only adds (0, 0) points, so it is bounded rather than trusted.
constexpr int32_t kMaxPointCount = 256;

enum class Op : uint8_t { Rect, Points, N, F, I, S, D, C, CountedPoints, End };
// The field an operand fills. Lo and Hi name the 16-bit halves of one word, so two small values
// can share param1 or param2. Font and Ref both land in ref, which holds a font index in text rows
// and a point count in counted lists.
enum class Dst : uint8_t {
    None, Color1, Color2, Flag1, Flag2, Flag3, Size, Ref, Param1, Param2,
    Param1Lo, Param1Hi, Param2Lo, Param2Hi, Text, Font, Param1Real, RefReal,
};
// How a point list closes: not at all, by repeating its first point (counted in
// ref or not).
enum class Close : uint8_t { None, Repeat, RepeatCounted, RepeatUncounted };

struct Operand {
    Op op = Op::End;
    Dst dst = Dst::None;
    uint8_t count = 0;       // points of a fixed point list
    Close close = Close::None;
};

// One row of the statement language. Operands left out of a row default to Op::End, which stops
// the parser; the longest rows use 11 of the 12 slots.
struct Keyword {
    const char* word;
    uint8_t type;
    // Applied after the operands, so a value of 0 or more here would override a flag read from the
    // statement.
    int8_t flag1;            // -1: not set by the keyword
    int8_t flag2;
    Operand ops[12];
};

constexpr Operand R{Op::Rect};
constexpr Operand Nn(Dst d) { return {Op::N, d}; }
constexpr Operand Fl(Dst d) { return {Op::F, d}; }
constexpr Operand Co(Dst d) { return {Op::C, d}; }
constexpr Operand Pts(uint8_t n, Close c = Close::None) { return {Op::Points, Dst::None, n, c}; }
constexpr Operand Text{Op::S, Dst::Text};
constexpr Operand Font{Op::I, Dst::Font};
constexpr Operand Img(Dst d) { return {Op::I, d}; }
constexpr Operand Real(Dst d) { return {Op::D, d}; }
constexpr Operand Counted(Close c) { return {Op::CountedPoints, Dst::Ref, 0, c}; }

// The language: keyword, type, the options it sets itself, then its operands in order.
constexpr Keyword kKeywords[] = {
    {"B3", kShapeB3, -1, -1, {R, Nn(Dst::Color1), Co(Dst::Size), Fl(Dst::Flag2)}},
    {"BG", kShapeBG, -1, -1, {R, Nn(Dst::Color1), Co(Dst::Size), Fl(Dst::Flag2)}},
    {"BR", kShapeBR, -1, -1, {R, Nn(Dst::Color1)}},
    {"BB", kShapeBB, -1, -1, {R, Nn(Dst::Color1), Co(Dst::Size), Fl(Dst::Flag2)}},
    {"RL", kShapeRL, -1, -1, {R, Nn(Dst::Color1), Nn(Dst::Color2), Co(Dst::Size), Fl(Dst::Flag1), Fl(Dst::Flag2)}},
    {"RS", kShapeRS, -1, -1, {R, Nn(Dst::Color1), Nn(Dst::Color2), Nn(Dst::Param1), Co(Dst::Size), Fl(Dst::Flag1)}},
    {"RG", kShapeRG, -1, -1, {R, Nn(Dst::Param2), Nn(Dst::Color1), Nn(Dst::Color2), Nn(Dst::Param1), Fl(Dst::Flag1)}},
    {"RPH", kShapeRPH, -1, 1, {R, Nn(Dst::Param1), Nn(Dst::Color1), Nn(Dst::Color2), Fl(Dst::Flag1)}},
    {"RPF", kShapeRPF, 0, 0, {R, Nn(Dst::Param1), Img(Dst::Color1), Img(Dst::Color2)}},
    {"RPR", kShapeRPR, 1, 0, {R, Nn(Dst::Param1), Nn(Dst::Color1), Nn(Dst::Color2)}},
    {"Q", kShapeQ, -1, -1, {Pts(4, Close::Repeat), Nn(Dst::Color1), Co(Dst::Size), Nn(Dst::Param2)}},
    {"QS", kShapeQS, -1, -1, {Pts(4), Nn(Dst::Color1)}},
    {"QG", kShapeQG, -1, -1, {Pts(4), Nn(Dst::Color1), Nn(Dst::Color2), Nn(Dst::Param1), Nn(Dst::Param2)}},
    {"T", kShapeT, -1, -1, {R, Nn(Dst::Color1), Text, Font, Nn(Dst::Param2), Fl(Dst::Flag3)}},
    {"TS", kShapeTS, -1, -1,
     {R, Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2), Fl(Dst::Flag3), Co(Dst::Param1Lo),
      Co(Dst::Param1Hi)}},
    {"TM", kShapeTM, -1, -1,
     {R, Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2Lo), Fl(Dst::Flag3), Co(Dst::Param2Hi)}},
    {"TN", kShapeTN, -1, -1,
     {R, Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2Lo), Fl(Dst::Flag3), Co(Dst::Param2Hi)}},
    {"TT", kShapeTT, -1, -1,
     {R, Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2Lo), Fl(Dst::Flag3), Co(Dst::Param2Hi)}},
    {"TL", kShapeTL, -1, -1,
     {R, Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2Lo), Fl(Dst::Flag3), Co(Dst::Param2Hi),
      Co(Dst::Param1Lo), Co(Dst::Param1Hi), Fl(Dst::Flag1)}},
    {"TA", kShapeTA, -1, -1,
     {R, Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2Lo), Fl(Dst::Flag3), Co(Dst::Param2Hi),
      Co(Dst::Param1Lo), Co(Dst::Param1Hi), Fl(Dst::Flag1)}},
    {"TE", kShapeTE, -1, -1,
     {R, Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2Lo), Fl(Dst::Flag3), Co(Dst::Param2Hi),
      Co(Dst::Param1Lo), Co(Dst::Param1Hi), Fl(Dst::Flag1)}},
    {"TG", kShapeTG, -1, -1,
     {R, Nn(Dst::Color1), Nn(Dst::Color2), Nn(Dst::Param1), Text, Font, Nn(Dst::Param2Lo), Fl(Dst::Flag3),
      Co(Dst::Param2Hi), Fl(Dst::Flag1)}},
    {"TPH", kShapeTPH, -1, 1,
     {R, Nn(Dst::Param1), Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2), Fl(Dst::Flag3),
      Fl(Dst::Flag1)}},
    {"TPF", kShapeTPF, 0, 0,
     {R, Nn(Dst::Param1), Img(Dst::Color1), Img(Dst::Color2), Text, Font, Nn(Dst::Param2), Fl(Dst::Flag3)}},
    {"TPR", kShapeTPR, 1, 0,
     {R, Nn(Dst::Param1), Nn(Dst::Color1), Nn(Dst::Color2), Text, Font, Nn(Dst::Param2), Fl(Dst::Flag3)}},
    {"R", kShapeR, -1, -1, {R, Nn(Dst::Color1), Nn(Dst::Color2), Co(Dst::Size), Fl(Dst::Flag1)}},
    {"R2", kShapeR2, -1, -1, {R, Nn(Dst::Color1), Nn(Dst::Color2), Co(Dst::Size), Fl(Dst::Flag1)}},
    {"C", kShapeC, -1, -1, {R, Nn(Dst::Color1)}},
    {"L", kShapeL, -1, -1, {Pts(2), Nn(Dst::Color1), Co(Dst::Size), Nn(Dst::Param2)}},
    {"LA", kShapeLA, -1, -1,
     {Pts(4), Nn(Dst::Color1), Nn(Dst::Color2), Co(Dst::Size), Nn(Dst::Param2), Real(Dst::Param1Real),
      Real(Dst::RefReal)}},
    // The triangle's pen width is a plain number, not a coordinate.
    {"TR", kShapeTR, -1, -1, {Pts(3, Close::Repeat), Nn(Dst::Color1), Nn(Dst::Size), Nn(Dst::Param2)}},
    {"TRS", kShapeTRS, -1, -1, {Pts(3), Nn(Dst::Color1)}},
    {"TRG", kShapeTRG, -1, -1, {Pts(3), Nn(Dst::Color1), Nn(Dst::Color2), Nn(Dst::Param1)}},
    {"PL", kShapePL, -1, -1, {Counted(Close::RepeatCounted), Nn(Dst::Color1), Co(Dst::Size), Nn(Dst::Param2)}},
    {"PS", kShapePS, -1, -1, {Counted(Close::RepeatUncounted), Nn(Dst::Color1)}},
    {"PG", kShapePG, -1, -1, {Counted(Close::RepeatUncounted), Nn(Dst::Color1)}},
};

// strtol-like reading: the N rule (hexadecimal when "0x" appears anywhere).
// end receives the first character not read.
int32_t ReadNumber(const char* s, const char** end)
{
    // The search covers all the remaining text, not just the number about to be read. In
    // "@S*10+0x8" the factor is therefore read in base 16 as well and becomes 16. Both spellings
    // are tested because ParseSkinShape converts statements to upper case.
    const bool hex = std::strstr(s, "0x") != nullptr || std::strstr(s, "0X") != nullptr;
    char* stop = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &stop, hex ? 16 : 10);
    if (end != nullptr)
        *end = stop;
    // A value wider than 32 bits keeps its low 32 bits, as colour words written
    // as 0xFFFFFFFF are meant.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

// Packs an offset as magnitude plus a separate sign bit rather than two's complement, so it can be
// OR-ed with anchor or step bits without disturbing them. Magnitude bits outside the mask are
// dropped.
int32_t SignedOffsetCode(long long v)
{
    const bool negative = v < 0;
    const uint32_t mag = static_cast<uint32_t>(negative ? -v : v) & kCoordOffsetMask;
    return static_cast<int32_t>(mag | (negative ? kCoordNegative : 0));
}

// Returns 0 for an unknown letter, which ParseSkinCoord takes as "use the default". S is handled
// before this is called.
int32_t AnchorOfLetter(char c)
{
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'W': return kAnchorW;
    case 'L': return kAnchorL;
    case 'R': return kAnchorR;
    case 'C': return kAnchorC;
    case 'H': return kAnchorH;
    case 'T': return kAnchorT;
    case 'B': return kAnchorB;
    case 'V': return kAnchorV;
    default: return 0;
    }
}

// Stores one parsed integer. Text and the two float fields are written directly by ParseSkinShape
// and fall through to the default here.
void SetField(CSkinShape& rec, Dst dst, int32_t v)
{
    // Each half-word setter keeps the other half, so the two operands may come in either order:
    // low 7 and high 5 give 0x00050007. Bits of the value above the low 16 are lost.
    auto setLo = [](int32_t word, int32_t half) {
        return static_cast<int32_t>((static_cast<uint32_t>(word) & 0xFFFF0000u) | (static_cast<uint32_t>(half) & 0xFFFFu));
    };
    auto setHi = [](int32_t word, int32_t half) {
        return static_cast<int32_t>((static_cast<uint32_t>(word) & 0xFFFFu) | (static_cast<uint32_t>(half) << 16));
    };
    switch (dst) {
    case Dst::Color1: rec.color1 = v; break;
    case Dst::Color2: rec.color2 = v; break;
    case Dst::Flag1: rec.flag1 = v; break;
    case Dst::Flag2: rec.flag2 = v; break;
    case Dst::Flag3: rec.flag3 = v; break;
    case Dst::Size: rec.size = v; break;
    case Dst::Ref: case Dst::Font: rec.ref = v; break;
    case Dst::Param1: rec.param1 = v; break;
    case Dst::Param2: rec.param2 = v; break;
    case Dst::Param1Lo: rec.param1 = setLo(rec.param1, v); break;
    case Dst::Param1Hi: rec.param1 = setHi(rec.param1, v); break;
    case Dst::Param2Lo: rec.param2 = setLo(rec.param2, v); break;
    case Dst::Param2Hi: rec.param2 = setHi(rec.param2, v); break;
    default: break;
    }
}

} // namespace

// The default covers only a missing or empty token. Text that does not start with a number gives
// 0, not def.
int32_t ParseShapeNumber(const char* token, int32_t def)
{
    if (token == nullptr || *token == '\0')
        return def;
    return ReadNumber(token, nullptr);
}

// Any nonzero number becomes 1, so "2" and "-1" both set the flag, while a word such as "ON" reads
// as 0.
int32_t ParseShapeFlag(const char* token, int32_t def)
{
    if (token == nullptr || *token == '\0')
        return def;
    return ReadNumber(token, nullptr) != 0 ? 1 : 0;
}

float ParseShapeFloat(const char* token, float def)
{
    if (token == nullptr || *token == '\0')
        return def;
    return static_cast<float>(std::strtod(token, nullptr));
}

// Encodes a coordinate without needing the rectangle. A plain number stays a number, "@" plus a
// letter refers to an edge, size or centre, and "@S" refers to the origin, optionally moved by a
// multiple or fraction of the step. For example, "@R-5" becomes the R anchor with magnitude 5 and
// the sign bit set.
int32_t ParseSkinCoord(const char* token, int32_t def)
{
    if (token == nullptr || *token == '\0')
        return def;
    if (token[0] != '@') {
        const long long v = static_cast<long long>(ReadNumber(token, nullptr));
        if (v >= 0)
            return static_cast<int32_t>(v);
        // A negative plain number: its magnitude with the sign bit. Only the low
        // 11 bits can be evaluated; larger magnitudes are kept as written.
        const uint32_t mag = static_cast<uint32_t>(-v);
        return static_cast<int32_t>(mag | kCoordNegative);
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[1])));
    if (letter == '\0')
        return def;
    if (letter == 'S') {
        const char* rest = token + 2;
        if (*rest == '*' || *rest == '/') {
            const bool divide = *rest == '/';
            const char* after = nullptr;
            const int32_t factor = ReadNumber(rest + 1, &after);
            // ReadNumber left after at the first character behind the factor, so "@S*2+5" gives
            // factor 2 and offset 5. With nothing behind the factor the offset is 0.
            const int32_t offset = ParseShapeNumber(after, 0);
            // Zero factor bits in a step code already mean "origin plus offset", so an explicit
            // zero factor is encoded as a plain number instead: "@S*0+5" gives the same code as
            // "5".
            if (factor == 0)
                return ParseSkinCoord(std::to_string(offset).c_str(), 0);
            // The factor is widened before negation because the smallest 32-bit integer has no
            // positive counterpart.
            const uint32_t fmag = static_cast<uint32_t>(factor < 0 ? -static_cast<long long>(factor) : factor) &
                                  static_cast<uint32_t>(kCoordStepFactorMask);
            uint32_t code = static_cast<uint32_t>(kCoordStep) | (fmag << kCoordStepFactorShift) |
                            static_cast<uint32_t>(SignedOffsetCode(offset));
            if (factor < 0)
                code |= static_cast<uint32_t>(kCoordStepFactorNegative);
            if (divide)
                code |= static_cast<uint32_t>(kCoordStepDivide);
            return static_cast<int32_t>(code);
        }
        // "@S" + number: the origin (left or top) plus the number.
        const int32_t offset = ParseShapeNumber(rest, 0);
        return static_cast<int32_t>(static_cast<uint32_t>(kCoordStep) | static_cast<uint32_t>(SignedOffsetCode(offset)));
    }
    const int32_t anchor = AnchorOfLetter(letter);
    if (anchor == 0)
        return def;
    const int32_t offset = ParseShapeNumber(token + 2, 0);
    return anchor | SignedOffsetCode(offset);
}

// Resolves a code from ParseSkinCoord against a rectangle with inclusive edges. The axis matters
// only for step codes, where 1 selects top and any other value left; anchor letters already imply
// their direction. With left 10 and right 109, "@W" gives 100, "@C" gives 59 and "@R-5" gives 104.
int32_t EvalAnchoredCoord(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t code, int32_t step,
                          int axis)
{
    const uint32_t ucode = static_cast<uint32_t>(code);
    // These bits separate the kinds of code: none set is a plain number, the top bit alone is a
    // step code, and 0x8000 without the top bit is an anchor. Any other combination is returned
    // unchanged.
    const uint32_t cls = ucode & 0x8000F000u;
    const int32_t offset = static_cast<int32_t>(ucode & kCoordOffsetMask);
    const bool negative = (ucode & kCoordNegative) != 0;
    if (cls == 0)
        return negative ? -offset : offset;
    // Sums are done in 64 bits so that extreme edges or steps cannot overflow before the final
    // narrowing.
    int64_t base = 0;
    if (cls == 0x80000000u) {
        base = axis == 1 ? top : left;
        const int32_t f0 = static_cast<int32_t>((ucode >> kCoordStepFactorShift) & kCoordStepFactorMask);
        const int32_t f = (ucode & static_cast<uint32_t>(kCoordStepFactorNegative)) != 0 ? -f0 : f0;
        // A zero factor leaves the bare origin, which also avoids dividing by zero. With left 10
        // and step 20, "@S*3+4" gives 10 + 60 + 4 = 74. Division truncates towards zero, so a step
        // of 7 divided by 2 adds 3, and divided by -2 subtracts 3.
        if (f != 0) {
            if ((ucode & static_cast<uint32_t>(kCoordStepDivide)) != 0)
                base += static_cast<int64_t>(std::trunc(static_cast<double>(step) / f));
            else
                base += static_cast<int64_t>(step) * f;
        }
    } else if ((cls & 0x80000000u) == 0 && (cls & 0x8000u) != 0) {
        switch (cls) {
        case kAnchorW: base = static_cast<int64_t>(right) - left + 1; break;
        case kAnchorL: base = left; break;
        case kAnchorR: base = right; break;
        case kAnchorC: base = (static_cast<int64_t>(left) + right) / 2; break;
        case kAnchorH: base = static_cast<int64_t>(bottom) - top + 1; break;
        case kAnchorT: base = top; break;
        case kAnchorB: base = bottom; break;
        default: base = (static_cast<int64_t>(top) + bottom) / 2; break;   // V
        }
    } else {
        return code;
    }
    return static_cast<int32_t>(negative ? base - offset : base + offset);
}

// Empties the record but does not delete it; the caller keeps ownership of the object. Returns -1
// only for null.
int FreeSkinShape(CSkinShape* rec)
{
    if (rec == nullptr)
        return -1;
    rec->Reset();
    return 0;
}

// Returns 0 on success and -1 on failure. The result is built in a local record and moved out at
// the end, so a statement that fails halfway leaves rec empty rather than partly filled. Missing
// trailing operands count as 0, except text, which is required.
int ParseSkinShape(const char* statement, CSkinShape* rec)
{
    if (rec == nullptr)
        return -1;
    *rec = CSkinShape();
    if (statement == nullptr)
        return -1;
    // strnlen stops at the limit, so a longer statement is cut rather than rejected, and its
    // operands beyond the cut are treated as missing.
    std::string s(statement, strnlen(statement, kMaxStatement));
    if (s.size() < 2)
        return -1;
    // Removes at most two trailing characters, enough for one CR LF pair.
    for (int i = 0; i < 2 && !s.empty() && (s.back() == '\r' || s.back() == '\n'); ++i)
        s.pop_back();
    // Upper-casing makes keywords and anchor letters case-insensitive, but it also applies to the
    // text operand, which is stored in capitals.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    // Runs of separators produce no empty tokens, so an empty field does not hold its place: in
    // "BR,,5" the 5 becomes the first operand. Spaces are not separators and remain part of their
    // token.
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t stop = s.find_first_of(",\t", pos);
        const size_t end = stop == std::string::npos ? s.size() : stop;
        if (end > pos)
            tokens.emplace_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    if (tokens.empty())
        return -1;

    const Keyword* kw = nullptr;
    // The whole token must match, so the order of rows does not matter and "TR" cannot be mistaken
    // for "TRS".
    for (const Keyword& k : kKeywords) {
        if (tokens[0] == k.word) {
            kw = &k;
            break;
        }
    }
    if (kw == nullptr)
        return -1;

    size_t next = 1;
    // Hands out tokens in order and returns null once they run out, which the number parsers turn
    // into their default. Every operand must go through it to keep the reading position right.
    auto take = [&]() -> const char* { return next < tokens.size() ? tokens[next++].c_str() : nullptr; };
    auto coord = [&]() { return ParseSkinCoord(take(), 0); };

    CSkinShape out;
    out.type = kw->type;
    for (const Operand& op : kw->ops) {
        if (op.op == Op::End)
            break;
        switch (op.op) {
        case Op::Rect: {
            // Statements list left, right, top, bottom, while the record stores left, top, right,
            // bottom. Separate initialisers guarantee the reading order, which function arguments
            // would not. "BR,10,109,20,59,255" stores the points {10, 20, 109, 59} and color1 255.
            const int32_t l = coord(), r = coord(), t = coord(), b = coord();
            out.points = {l, t, r, b};
            break;
        }
        case Op::Points:
        case Op::CountedPoints: {
            int32_t count = op.count;
            if (op.op == Op::CountedPoints) {
                count = ParseShapeNumber(take(), 0);
                // At least one point is required, because closing the list copies points[0] and
                // points[1].
                if (count < 1)
                    return -1;
                // The limit is applied before ref is derived from count, so ref matches the points
                // really stored.
                count = std::min(count, kMaxPointCount);
            }
            // Leaves room for the closing point as well.
            out.points.reserve(static_cast<size_t>(count + 1) * 2);
            for (int32_t i = 0; i < count * 2; ++i)
                out.points.push_back(coord());
            if (op.close != Close::None) {
                out.points.push_back(out.points[0]);
                out.points.push_back(out.points[1]);
            }
            // After three points both kinds of counted list hold four, the last equal to the
            // first. RepeatCounted sets ref to 4 and RepeatUncounted to 3, so ref cannot be
            // assumed to equal points.size() / 2. Fixed lists leave ref at 0.
            if (op.close == Close::RepeatCounted)
                out.ref = count + 1;
            else if (op.close == Close::RepeatUncounted)
                out.ref = count;
            break;
        }
        case Op::N: SetField(out, op.dst, ParseShapeNumber(take(), 0)); break;
        case Op::F: SetField(out, op.dst, ParseShapeFlag(take(), 0)); break;
        case Op::C: SetField(out, op.dst, coord()); break;
        // A missing or zero number becomes -1, which ResolveSkinShapeRefs treats as no image or
        // font.
        case Op::I: SetField(out, op.dst, ParseShapeNumber(take(), 0) - 1); break;
        case Op::D: {
            const float v = ParseShapeFloat(take(), 0.0f);
            if (op.dst == Dst::Param1Real)
                out.param1Real = v;
            else
                out.refReal = v;
            break;
        }
        case Op::S: {
            const char* t = take();
            if (t == nullptr)
                return -1;
            out.text = t;
            break;
        }
        case Op::End: break;
        }
    }
    // A value of -1 keeps what the operands set, or 0 if none did.
    if (kw->flag1 >= 0)
        out.flag1 = kw->flag1;
    if (kw->flag2 >= 0)
        out.flag2 = kw->flag2;
    *rec = std::move(out);
    return 0;
}

// Turns the indices left by parsing into borrowed pointers and returns rec for chaining. The font
// pointer aims straight into the fonts array, so that array must not be moved or reallocated while
// the record is in use; images sit behind their own pointers and only have to stay alive.
CSkinShape* ResolveSkinShapeRefs(CSkinShape* rec, std::span<const std::unique_ptr<CSkinImage>> images,
                                 std::span<SkinFontRecord> fonts)
{
    if (rec == nullptr)
        return nullptr;
    auto image = [&](int32_t n) -> const CSkinImage* {
        return n >= 0 && static_cast<size_t>(n) < images.size() ? images[static_cast<size_t>(n)].get() : nullptr;
    };
    // For these two types color1 and color2 hold image indices, not colours. An index out of range
    // gives a null image instead of an error.
    if (rec->type == kShapeRPF || rec->type == kShapeTPF) {
        rec->image1 = image(rec->color1);
        rec->image2 = image(rec->color2);
    }
    if (IsTextShapeType(rec->type)) {
        // Cleared first so that resolving again with another font table cannot leave an old
        // pointer behind. An entry with an empty face name counts as undefined and also leaves the
        // font null.
        rec->font = nullptr;
        if (rec->ref >= 0 && static_cast<size_t>(rec->ref) < fonts.size() &&
            fonts[static_cast<size_t>(rec->ref)].faceName[0] != '\0')
            rec->font = &fonts[static_cast<size_t>(rec->ref)];
    }
    return rec;
}

} // namespace ovram
