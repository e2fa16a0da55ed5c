/*
 * Reads resource texts (strings, dialogs, menus, accelerators, pictures and the names of their
 * ids) and serves them by number. Parse splits the texts into tokens, gathers the names in a
 * NameTable, builds the blocks in a Parser and moves the results into the maps of the ResourceSet
 * under its mutex. CompiledImage writes those maps out as one block of bytes; AttachImage checks
 * the head of such a block, and Materialize decodes a single record from it when a Find call asks
 * for one. What the maps already hold wins over the image, so parsed texts override it.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "platform/Messages.h"

namespace ovram::ui {

namespace {

// A word or a quoted text of a line: a view into the line, or, for a text
// with escapes, into the buffer its unescaped form was written to. The
// texts are read at every start of the program, so a line's tokens are
// views that live as long as the line, not strings of their own.
struct Token {
    std::string_view text;
    bool quoted = false;
};

// Splits one line into words and quoted texts; false on an unterminated
// text. `unescaped` keeps the texts that had escapes; the tokens point into
// it and into the line, so both must outlive them.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& unescaped)
{
    out.clear();
    unescaped.clear();
    // An unescaped text is never longer than its line: the buffer does not
    // move while tokens point into it.
    unescaped.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a new token would start; a '#' inside a word belongs to the
        // word.
        if (c == '#')
            break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            const std::size_t start = ++i;
            const std::size_t close = line.find('"', start);
            const std::size_t escape = line.find('\\', start);
            // No backslash before the closing quote: the token can be a view straight into the
            // line, with nothing copied.
            if (escape == std::string_view::npos || (close != std::string_view::npos && close < escape)) {
                if (close == std::string_view::npos)
                    return false;
                t.text = line.substr(start, close - start);
                i = close + 1;
            } else {
                // Several texts of one line may share the buffer, so this one begins where the
                // last one ended.
                const std::size_t first = unescaped.size();
                bool closed = false;
                while (i < line.size()) {
                    const char d = line[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    // The escaped character is taken together with its backslash, so \" does not
                    // end the text. A backslash before any character but n, t and r yields that
                    // character itself.
                    if (d == '\\' && i < line.size()) {
                        const char e = line[i++];
                        switch (e) {
                        case 'n': unescaped += '\n'; break;
                        case 't': unescaped += '\t'; break;
                        case 'r': unescaped += '\r'; break;
                        default: unescaped += e; break;
                        }
                    } else {
                        unescaped += d;
                    }
                }
                if (!closed)
                    return false;
                t.text = std::string_view(unescaped).substr(first);
            }
        } else {
            // A word runs to the next blank, so a quote or '=' in the middle of it is part of the
            // word.
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            t.text = line.substr(start, i - start);
        }
        out.push_back(t);
    }
    return true;
}

// Reads a decimal or 0x number that fills the whole word. Positive values up to 0xFFFFFFFF are
// taken and wrap into the int, so 0xFFFFFFFF gives -1; this lets 32-bit patterns be written in
// hex. v is set only on success.
bool ToInt(const Token& t, int& v)
{
    if (t.quoted || t.text.empty())
        return false;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    int base = 10;
    bool negative = false;
    if (*b == '-') {
        negative = true;
        ++b;
    }
    // A bare "0x" has no digits and stays decimal, where reading stops at the 'x' and the word is
    // refused.
    if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        base = 16;
        b += 2;
    }
    long long value = 0;
    auto [p, ec] = std::from_chars(b, e, value, base);
    if (ec != std::errc() || p != e || value > 0xFFFFFFFFLL)
        return false;
    v = static_cast<int>(negative ? -value : value);
    return true;
}

// Ties the word that opens a control line to its kind; the match is exact, capitals included.
struct KindName {
    const char* name;
    ControlKind kind;
};
constexpr KindName kKinds[] = {
    {"STATIC", ControlKind::Static},     {"GROUPBOX", ControlKind::GroupBox},
    {"BUTTON", ControlKind::Button},     {"CHECKBOX", ControlKind::CheckBox},
    {"RADIO", ControlKind::RadioButton}, {"EDIT", ControlKind::Edit},
    {"COMBO", ControlKind::ComboBox},    {"LIST", ControlKind::ListView},
    {"TREE", ControlKind::TreeView},     {"TAB", ControlKind::Tab},
    {"SPIN", ControlKind::Spin},         {"PROGRESS", ControlKind::Progress},
    {"DATETIME", ControlKind::DateTime}, {"IPADDRESS", ControlKind::IpAddress},
    {"SLIDER", ControlKind::Slider},     {"PICTURE", ControlKind::Picture},
    {"CHART", ControlKind::Chart},       {"CHARTGRID", ControlKind::ChartGrid},
};

// Ties a flag word to its style bit. Dialog and control lines use the same table, and the bits of
// several flags on one line are joined.
struct FlagName {
    const char* name;
    std::uint32_t bit;
};
constexpr FlagName kFlags[] = {
    {"DEFAULT", style::kDefault},         {"GROUP", style::kGroup},
    {"DISABLED", style::kDisabled},       {"HIDDEN", style::kHidden},
    {"READONLY", style::kReadOnly},       {"PASSWORD", style::kPassword},
    {"NUMBER", style::kNumber},           {"MULTILINE", style::kMultiLine},
    {"VSCROLL", style::kVScroll},         {"CENTER", style::kCenter},
    {"RIGHT", style::kRight},             {"SUNKEN", style::kSunken},
    {"BORDER", style::kBorder},           {"DROPDOWN", style::kDropDown},
    {"SORT", style::kSort},               {"NOSORTHEADER", style::kNoSortHeader},
    {"SINGLESEL", style::kSingleSel},     {"CHECKBOXES", style::kCheckBoxes},
    {"TIME", style::kTime},               {"AUTOBUDDY", style::kAutoBuddy},
    {"SETBUDDYINT", style::kSetBuddyInt}, {"VERTICAL", style::kVertical},
    {"NOTIFY", style::kNotify},           {"WANTRETURN", style::kWantReturn},
    {"HASLINES", style::kHasLines},       {"NOHEADER", style::kNoHeader},
    {"APPCANPARSE", style::kAppCanParse}, {"CHILD", style::kChild},
    {"NOHINT", style::kNoHint},
};

// ------------------------------------------------------------------ names

struct PlatformName {
    const char* name;
    IdKind kind;
    int value;
};
// The window layer's own ids, usable in every text without a declaration.
constexpr PlatformName kPlatformNames[] = {
    {"IDOK", IdKind::Control, IDOK},
    {"IDCANCEL", IdKind::Control, IDCANCEL},
    {"IDABORT", IdKind::Control, IDABORT},
    {"IDRETRY", IdKind::Control, IDRETRY},
    {"IDIGNORE", IdKind::Control, IDIGNORE},
    {"IDYES", IdKind::Control, IDYES},
    {"IDNO", IdKind::Control, IDNO},
    {"IDC_STATIC", IdKind::Control, IDC_STATIC},
    {"IDS_APP_TITLE", IdKind::String, IDS_APP_TITLE},
    {"IDP_PARSE_INT", IdKind::String, IDP_PARSE_INT},
    {"IDP_PARSE_REAL", IdKind::String, IDP_PARSE_REAL},
    {"IDP_PARSE_INT_RANGE", IdKind::String, IDP_PARSE_INT_RANGE},
    {"IDP_PARSE_REAL_RANGE", IdKind::String, IDP_PARSE_REAL_RANGE},
    {"IDP_PARSE_STRING_SIZE", IdKind::String, IDP_PARSE_STRING_SIZE},
    {"IDP_PARSE_BYTE", IdKind::String, IDP_PARSE_BYTE},
};

// Used by LoadString when the resources hold no text of that number. %1 and %2 are places for
// FormatMessageText.
struct DefaultText {
    int id;
    const char* text;
};
// The texts of the data exchange's checks, in the framework's words.
constexpr DefaultText kDefaultTexts[] = {
    {IDP_PARSE_INT, "Please enter an integer."},
    {IDP_PARSE_REAL, "Please enter a number."},
    {IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {IDP_PARSE_BYTE, "Please enter an integer between 0 and 255."},
};

struct Prefix {
    std::string_view prefix;
    IdKind kind;
};
// "ID_" last: every other prefix starts with "ID" too, but none with "ID_".
constexpr Prefix kPrefixes[] = {
    {"IDD_", IdKind::Dialog}, {"IDC_", IdKind::Control}, {"IDS_", IdKind::String},
    {"IDR_", IdKind::Menu},   {"IDB_", IdKind::Picture}, {"ID_", IdKind::Command},
};

const PlatformName* FindPlatformName(std::string_view name)
{
    for (const PlatformName& p : kPlatformNames)
        if (name == p.name)
            return &p;
    return nullptr;
}

// A name is capitals, digits and underscores after one of the prefixes.
bool KindOfName(std::string_view name, IdKind& kind)
{
    // The character test covers the whole name, prefix included, so a small letter anywhere
    // refuses it.
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    for (const Prefix& p : kPrefixes) {
        // The name must be longer than its prefix: "IDC_" alone names nothing.
        if (name.size() > p.prefix.size() && name.substr(0, p.prefix.size()) == p.prefix) {
            kind = p.kind;
            return true;
        }
    }
    return false;
}

// A word that can only be meant as a name (every name starts with "ID").
bool LooksLikeName(const Token& t) { return !t.quoted && t.text.size() > 2 && t.text.compare(0, 2, "ID") == 0; }

// "Dialogs.rsc: line 7", as far as known.
std::string Place(std::string_view source, int line)
{
    std::string w(source);
    if (line > 0)
        w += (w.empty() ? "line " : ": line ") + std::to_string(line);
    return w;
}

// The place as a message's start.
std::string Where(std::string_view source, int line)
{
    const std::string place = Place(source, line);
    return place.empty() ? place : place + ": ";
}

// Calls fn(number, tokens) for each line of a text that holds a statement
// (blank and comment lines left out), the tokens good until the next line;
// false, with error set, on an unterminated text or when fn says false.
template <typename Fn>
bool ForEachLine(std::string_view name, std::string_view text, std::string& error, Fn&& fn)
{
    std::vector<Token> tokens;
    std::string unescaped;
    int lineNo = 0;
    std::size_t pos = 0;
    // A text without a final line break still gets its last line read; the break below ends the
    // loop after it.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNo;
        // Splitting a line reuses both buffers, which ends the tokens of the line before.
        if (!Tokenize(text.substr(pos, end - pos), tokens, unescaped)) {
            error = Where(name, lineNo) + "unterminated text";
            return false;
        }
        // fn has to fill error itself before it returns false; nothing is added here.
        if (!tokens.empty() && !fn(lineNo, tokens))
            return false;
        if (end == text.size())
            break;
        pos = end + 1;
    }
    return true;
}

// The names one Parse call declares, checked against each other and against
// the window layer's own; names of earlier calls resolve too.
class NameTable {
public:
    // Keeps a reference to the earlier names, so that map must outlive the table.
    NameTable(const std::map<std::string, IdName, std::less<>>& earlier, ParseOptions options)
        : earlier_(earlier), options_(options)
    {
    }

    // onMenuItem: declared on a menu item ("ITEM ID_NAME = 33137 ..."), where
    // a command is that menu's own name.
    bool Declare(const Token& nameToken, const Token& valueToken, std::string_view source, int line, bool onMenuItem,
                 std::string& error)
    {
        const std::string name(nameToken.text);
        IdName id;
        id.name = name;
        if (FindPlatformName(name) != nullptr) {
            error = name + " is the window layer's own name";
            return false;
        }
        if (!KindOfName(name, id.kind)) {
            error = name + ": a name is capitals, digits and '_' after IDD_, IDC_, IDS_, IDR_, IDB_ or ID_";
            return false;
        }
        if (!ToInt(valueToken, id.value)) {
            error = name + " = " + std::string(valueToken.text) + ": a number expected";
            return false;
        }
        if (auto it = declared_.find(name); it != declared_.end()) {
            error = name + " is declared twice (first at " + Place(it->second.source, it->second.line) + ")";
            return false;
        }
        // Holds for each kind the platform table lists: IDC_X = 1 is refused because control 1 is
        // IDOK, and a control numbered -1 has to be called IDC_STATIC.
        for (const PlatformName& p : kPlatformNames) {
            if (p.kind == id.kind && p.value == id.value) {
                error = name + " names " + IdKindText(id.kind) + " " + std::to_string(id.value) + ", which is " +
                        p.name;
                return false;
            }
        }
        // Controls are named per template: two templates may give one number
        // names of their own. A command declared on a menu item is that
        // menu's own: another menu, or the program, may give its number
        // another name (the parser checks each menu's items among
        // themselves). Every other name is one table of the program.
        id.menuItem = onMenuItem && id.kind == IdKind::Command;
        const auto key = std::make_pair(id.kind, id.value);
        if (id.kind != IdKind::Control && !id.menuItem) {
            if (auto it = byValue_.find(key); it != byValue_.end()) {
                error = name + " and " + it->second + " both name " + IdKindText(id.kind) + " " +
                        std::to_string(id.value);
                return false;
            }
            byValue_.emplace(key, name);
        }
        id.file = std::string(source);
        declared_[name] = Declaration{std::move(id), source, line};
        return true;
    }

    // A token where an id of a kind stands: a number or a name of that kind.
    bool Resolve(const Token& t, IdKind kind, int& out, std::string& error) const
    {
        // A quoted text is refused before it is looked up, even when it spells a declared name.
        if (t.quoted) {
            error = std::string("a ") + IdKindText(kind) + " id expected, not a text";
            return false;
        }
        // A number carries no kind of its own, so it is accepted for whatever kind is asked,
        // unless the options demand names.
        if (ToInt(t, out)) {
            if (options_.namedIdsOnly) {
                error = IdKindText(kind) + std::string(" ") + std::string(t.text) +
                        " is written as a number; declare a name for it";
                return false;
            }
            return true;
        }
        const std::optional<Value> id = Find(t.text);
        if (!id) {
            error = std::string(t.text) + " is not declared";
            return false;
        }
        // The prefix fixed the kind when the name was declared, so an IDS_ name where a dialog id
        // belongs is caught here.
        if (id->kind != kind) {
            error = std::string(t.text) + " names a " + IdKindText(id->kind) + ", not a " + IdKindText(kind);
            return false;
        }
        out = id->value;
        return true;
    }

    // This call's declarations, to be kept once everything parsed; the
    // table is spent.
    std::vector<IdName> TakeDeclarations()
    {
        std::vector<IdName> out;
        out.reserve(declared_.size());
        for (auto& [name, d] : declared_)
            out.push_back(std::move(d.id));
        return out;
    }

private:
    // What is kept for each name: the entry to hand over later and the place for messages. The
    // source is a view, so the texts must stay alive as long as the table.
    struct Declaration {
        IdName id;
        // Where it is declared, spelt out only for a message.
        std::string_view source;
        int line = 0;
    };

    // What a name stands for: a use needs no more than its kind and number.
    struct Value {
        IdKind kind;
        int value;
    };

    // This call's names come first, then the earlier ones, then the platform's. A name declared
    // anew therefore hides the number it had in an earlier call.
    std::optional<Value> Find(std::string_view name) const
    {
        if (auto it = declared_.find(name); it != declared_.end())
            return Value{it->second.id.kind, it->second.id.value};
        if (auto it = earlier_.find(name); it != earlier_.end())
            return Value{it->second.kind, it->second.value};
        if (const PlatformName* p = FindPlatformName(name))
            return Value{p->kind, p->value};
        return std::nullopt;
    }

    const std::map<std::string, IdName, std::less<>>& earlier_;
    ParseOptions options_;
    // The std::less<> comparator lets a view be looked up without building a string for it.
    std::map<std::string, Declaration, std::less<>> declared_;
    // Holds only names whose number must be unique within their kind; controls and commands
    // declared on menu items are not entered.
    std::map<std::pair<IdKind, int>, std::string> byValue_;
};

// Takes every "NAME = number" out of a line's tokens, declaring the name
// when a table is given: a line of its own is a declaration and is left
// with no tokens; within a statement the name stays in the number's place.
bool TakeDeclarations(std::vector<Token>& t, NameTable* names, std::string_view source, int line, std::string& error)
{
    // Counted before anything is erased, since erasing shortens the line.
    const bool alone = t.size() == 3;
    bool declaration = false;
    // Written as i + 2 < size rather than i < size - 2, which would wrap round on a line of one
    // token.
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        // The '=' has to be a token by itself, so blanks are needed on both sides of it.
        if (!LooksLikeName(t[i]) || t[i + 1].quoted || t[i + 1].text != "=")
            continue;
        const bool onMenuItem = i == 1 && !t[0].quoted && t[0].text == "ITEM";
        if (names != nullptr && !names->Declare(t[i], t[i + 2], source, line, onMenuItem, error)) {
            error = Where(source, line) + error;
            return false;
        }
        declaration = alone && i == 0;
        // Drops the '=' and the number: ITEM ID_OPEN = 100 "Open" becomes ITEM ID_OPEN "Open",
        // which the parser reads like any use of the name.
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, t.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    }
    if (declaration)
        t.clear();
    return true;
}

// ------------------------------------------------------------------ statements

class Parser {
public:
    // Keeps a reference to the names, so the table must outlive the parser and be filled before
    // the first line.
    explicit Parser(const NameTable& names) : names_(names) {}

    // Takes one statement and puts the place in front of its error message. The tokens must not be
    // empty, as Statement looks at the first one.
    bool Line(const std::vector<Token>& t, std::string_view source, int line, std::string& error)
    {
        if (Statement(t, error))
            return true;
        error = Where(source, line) + error;
        return false;
    }

    // At the end of each text: no block is left open.
    bool End(std::string_view source, std::string& error)
    {
        if (state_ == State::Top)
            return true;
        error = Where(source, 0) + "missing END at the end of the text";
        return false;
    }

    // Completed blocks, committed only when every text parsed.
    std::map<int, std::string> strings;
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<AcceleratorTable> accels;
    std::vector<PictureTemplate> pictures;

private:
    // The block the parser is in. A block keyword leads from Top into one of the others, and that
    // block's END leads back; nested popups stay within Menu and are tracked by menuStack_.
    enum class State { Top, Dialog, Menu, Accel, Picture };

    bool Id(const Token& t, IdKind kind, int& out, std::string& error) const
    {
        return names_.Resolve(t, kind, out, error);
    }

    // False with error still untouched means the flag is unknown; false with error set means the
    // ICON id was not resolved. A caller that passes null for limit or picture does not accept
    // that flag, which is how dialogs refuse LIMIT= and ICON=.
    bool ParseFlag(const Token& t, std::uint32_t& styleBits, int* limit, int* picture, std::string& error) const
    {
        if (t.quoted)
            return false;
        if (limit != nullptr && t.text.rfind("LIMIT=", 0) == 0) {
            // The part after "LIMIT=" is made a token of its own so that ToInt can read it:
            // "LIMIT=20" leaves "20". A negative limit is refused.
            const Token v{t.text.substr(6), false};
            return ToInt(v, *limit) && *limit >= 0;
        }
        if (picture != nullptr && t.text.rfind("ICON=", 0) == 0) {
            const Token v{t.text.substr(5), false};
            return Id(v, IdKind::Picture, *picture, error) && *picture >= 0;
        }
        for (const FlagName& f : kFlags) {
            if (t.text == f.name) {
                styleBits |= f.bit;
                return true;
            }
        }
        return false;
    }

    bool Statement(const std::vector<Token>& t, std::string& error)
    {
        // A quoted first token gives an empty head, so a quoted "END" in an accelerator or picture
        // block is data and not a keyword.
        const std::string_view head = t[0].quoted ? std::string_view() : t[0].text;
        switch (state_) {
        case State::Top: return TopLevel(t, head, error);
        case State::Dialog: return DialogLine(t, head, error);
        case State::Menu: return MenuLine(t, head, error);
        case State::Accel: return AccelLine(t, head, error);
        case State::Picture: return PictureLine(t, head, error);
        }
        return false;
    }

    // Handles the line that stands outside a block: a STRING is complete at once, while the other
    // keywords prepare a fresh block and switch the state. The block goes into the results only at
    // its END.
    bool TopLevel(const std::vector<Token>& t, std::string_view head, std::string& error)
    {
        struct Keyword {
            const char* name;
            IdKind kind;
        };
        // Each keyword fixes the kind its id must have. ACCELERATORS takes a menu id, so one IDR_
        // name can number both a menu and its key table.
        static constexpr Keyword kKeywords[] = {
            {"STRING", IdKind::String}, {"DIALOG", IdKind::Dialog},  {"MENU", IdKind::Menu},
            {"ACCELERATORS", IdKind::Menu}, {"PICTURE", IdKind::Picture},
        };
        const Keyword* keyword = nullptr;
        for (const Keyword& k : kKeywords)
            if (head == k.name)
                keyword = &k;
        if (keyword == nullptr) {
            error = std::string("unknown statement ") + std::string(t[0].text);
            return false;
        }
        if (t.size() < 2) {
            error = std::string(head) + " needs an id";
            return false;
        }
        int id = 0;
        if (!Id(t[1], keyword->kind, id, error))
            return false;
        if (id < 0) {
            error = std::string(head) + " ids are not negative";
            return false;
        }
        if (head == "STRING") {
            if (t.size() != 3 || !t[2].quoted) {
                error = "STRING <id> \"<text>\"";
                return false;
            }
            // A number used twice in one call keeps the later text.
            strings[id] = t[2].text;
            return true;
        }
        if (head == "DIALOG") {
            DialogTemplate d;
            d.id = id;
            if (t.size() < 5 || !ToInt(t[2], d.size.cx) || !ToInt(t[3], d.size.cy) || !t[4].quoted ||
                d.size.cx <= 0 || d.size.cy <= 0) {
                error = "DIALOG <id> <width> <height> \"<caption>\"";
                return false;
            }
            d.caption = t[4].text;
            for (std::size_t i = 5; i < t.size(); ++i) {
                if (!ParseFlag(t[i], d.style, nullptr, nullptr, error)) {
                    error = std::string("unknown dialog flag ") + std::string(t[i].text);
                    return false;
                }
            }
            dialog_ = std::move(d);
            state_ = State::Dialog;
            return true;
        }
        // Everything left over from the menu before is reset here, as the same members serve one
        // menu after another.
        if (head == "MENU") {
            if (t.size() != 2) {
                error = "MENU <id>";
                return false;
            }
            menu_ = MenuTemplate{id, {}};
            menuStack_.clear();
            menuName_ = t[1].text;
            menuItems_.clear();
            popupItems_.clear();
            // One set for the top level; each open popup adds another, so there is always one set
            // more than there are entries in menuStack_.
            levelCommands_.assign(1, {});
            state_ = State::Menu;
            return true;
        }
        if (head == "ACCELERATORS") {
            accel_ = AcceleratorTable{id, {}};
            state_ = State::Accel;
            return true;
        }
        // Only PICTURE is left by now. The bound of 256 is the one Decode applies too, so a
        // picture accepted here also passes that check when read from an image.
        PictureTemplate p;
        p.id = id;
        if (t.size() != 4 || !ToInt(t[2], p.size.cx) || !ToInt(t[3], p.size.cy) || p.size.cx <= 0 ||
            p.size.cy <= 0 || p.size.cx > 256 || p.size.cy > 256) {
            error = "PICTURE <id> <width 1..256> <height 1..256>";
            return false;
        }
        picture_ = std::move(p);
        // Colours do not carry over: each picture declares its own.
        palette_.clear();
        rows_ = 0;
        state_ = State::Picture;
        return true;
    }

    // One control per line until END, in the order written.
    bool DialogLine(const std::vector<Token>& t, std::string_view head, std::string& error)
    {
        if (head == "END" && t.size() == 1) {
            dialogs.push_back(std::move(dialog_));
            state_ = State::Top;
            return true;
        }
        ControlTemplate c;
        for (const KindName& k : kKinds)
            if (head == k.name)
                c.kind = k.kind;
        if (c.kind == ControlKind::Unknown) {
            error = std::string("unknown control kind ") + std::string(t[0].text);
            return false;
        }
        // The id is resolved before the form of the line is checked, so an undeclared name gets
        // its own message rather than the general one.
        if (t.size() >= 2 && !Id(t[1], IdKind::Control, c.id, error))
            return false;
        if (t.size() < 7 || !t[2].quoted || !ToInt(t[3], c.rect.left) || !ToInt(t[4], c.rect.top) ||
            !ToInt(t[5], c.rect.right) || !ToInt(t[6], c.rect.bottom) || c.rect.right < 0 || c.rect.bottom < 0) {
            error = "<KIND> <id> \"<text>\" <x> <y> <width> <height>";
            return false;
        }
        c.text = t[2].text;
        // The text gives width and height, while the rectangle keeps edges: 10 20 50 14 becomes
        // left 10, top 20, right 60, bottom 34.
        c.rect.right += c.rect.left;
        c.rect.bottom += c.rect.top;
        for (std::size_t i = 7; i < t.size(); ++i) {
            // A string of its own shows whether ParseFlag had a reason to give; without one the
            // general message about the flag is used.
            std::string why;
            if (!ParseFlag(t[i], c.style, &c.limit, &c.picture, why)) {
                error = why.empty() ? std::string("unknown control flag ") + std::string(t[i].text) : why;
                return false;
            }
        }
        dialog_.controls.push_back(std::move(c));
        return true;
    }

    // The list that new items go to: the innermost open popup's, or the menu's own when no popup
    // is open.
    std::vector<MenuItem>& MenuLevel()
    {
        return menuStack_.empty() ? menu_.items : menuStack_.back()->children;
    }

    bool MenuLine(const std::vector<Token>& t, std::string_view head, std::string& error)
    {
        if (head == "END" && t.size() == 1) {
            if (menuStack_.empty()) {
                menus.push_back(std::move(menu_));
                state_ = State::Top;
            } else {
                // The popup lies in its parent's list, so the pointer still holds after it leaves
                // the stack. Both stacks shrink together.
                MenuItem* popup = menuStack_.back();
                menuStack_.pop_back();
                levelCommands_.pop_back();
                if (popup->children.empty()) {
                    error = "an empty POPUP";
                    return false;
                }
            }
            return true;
        }
        if (head == "SEPARATOR" && t.size() == 1) {
            MenuItem sep;
            sep.separator = true;
            MenuLevel().push_back(std::move(sep));
            return true;
        }
        if (head == "POPUP" && t.size() == 2 && t[1].quoted) {
            MenuItem popup;
            popup.text = t[1].text;
            // Only a popup of the top level starts a new scope for command names. Popups nested in
            // it share its text and its name table.
            if (menuStack_.empty()) {
                popupText_ = popup.text;
                popupItems_.clear();
            }
            // Children are added through the pointer until END; the vector the
            // popup lives in does not grow meanwhile (it is the parent level).
            std::vector<MenuItem>& level = MenuLevel();
            level.push_back(std::move(popup));
            menuStack_.push_back(&level.back());
            levelCommands_.emplace_back();
            return true;
        }
        if (head == "ITEM") {
            MenuItem item;
            // As with controls, a bad id is reported ahead of a badly formed line.
            if (t.size() >= 2 && !Id(t[1], IdKind::Command, item.command, error))
                return false;
            if (t.size() < 3 || !t[2].quoted) {
                error = "ITEM <command> \"<text>\" [GRAYED] [CHECKED]";
                return false;
            }
            // Checked before the item is added, with the name as it was written, so that messages
            // can quote it.
            if (!OnceInMenu(item.command, t[1].text, error))
                return false;
            item.text = t[2].text;
            for (std::size_t i = 3; i < t.size(); ++i) {
                if (t[i].text == "GRAYED" && !t[i].quoted)
                    item.grayed = true;
                else if (t[i].text == "CHECKED" && !t[i].quoted)
                    item.checked = true;
                else {
                    error = std::string("unknown menu flag ") + std::string(t[i].text);
                    return false;
                }
            }
            MenuLevel().push_back(std::move(item));
            return true;
        }
        error = "POPUP, ITEM, SEPARATOR or END expected";
        return false;
    }

    // Within one menu (a submenu of the top level with the submenus in it,
    // or the top level's own items) a command has one name: the window the
    // menu is popped for tells its commands apart by number. A submenu may
    // repeat a command of the submenu it is in, but no list of items holds
    // one command twice.
    bool OnceInMenu(int command, std::string_view name, std::string& error)
    {
        std::string menu = "menu " + menuName_;
        if (!menuStack_.empty())
            menu += " \"" + popupText_ + "\"";
        // Popups at any depth share the table of their top-level popup; the top level's own items
        // have a separate one.
        std::map<int, std::string>& named = menuStack_.empty() ? menuItems_ : popupItems_;
        // emplace leaves an earlier entry alone, so the first name stays to be compared with. With
        // ID_A and ID_B both 100, an item of each under one top-level popup is refused, while
        // under two different ones they are accepted.
        const auto [it, added] = named.emplace(command, name);
        if (!added && it->second != name) {
            error = std::string(name) + " and " + it->second + " both name command " + std::to_string(command) + " in " + menu;
            return false;
        }
        // The name may be the same and the item still a repeat within this one list. A repeat in a
        // popup nested deeper lands in another set and passes.
        if (!levelCommands_.back().insert(command).second) {
            if (!menuStack_.empty())
                menu = "menu " + menuName_ + " \"" + menuStack_.back()->text + "\"";
            error = std::string(name) + " is on two items of " + menu;
            return false;
        }
        return true;
    }

    // Each line pairs a key text with a command. The keys are stored as written; only an empty
    // text is refused here.
    bool AccelLine(const std::vector<Token>& t, std::string_view head, std::string& error)
    {
        if (head == "END" && t.size() == 1) {
            accels.push_back(std::move(accel_));
            state_ = State::Top;
            return true;
        }
        AcceleratorEntry e;
        if (t.size() != 2 || !t[0].quoted || t[0].text.empty()) {
            error = "\"<keys>\" <command>";
            return false;
        }
        if (!Id(t[1], IdKind::Command, e.command, error))
            return false;
        e.keys = t[0].text;
        accel_.entries.push_back(std::move(e));
        return true;
    }

    bool PictureLine(const std::vector<Token>& t, std::string_view head, std::string& error)
    {
        if (head == "END" && t.size() == 1) {
            // Together with the width check on each row this ensures that a finished picture has
            // exactly width times height pixels, as Decode demands.
            if (rows_ != picture_.size.cy) {
                error = "the picture has " + std::to_string(rows_) + " rows, not " +
                        std::to_string(picture_.size.cy);
                return false;
            }
            pictures.push_back(std::move(picture_));
            state_ = State::Top;
            return true;
        }
        if (head == "COLOR") {
            int value = 0;
            // The key must be a single unquoted character. Blank, '"' and '#' cannot be keys,
            // since the tokenizer gives them meanings of their own.
            if (t.size() != 3 || t[1].quoted || t[1].text.size() != 1) {
                error = "COLOR <char> <0xBBGGRR | NONE>";
                return false;
            }
            // NONE stores the transparent mark, which from then on travels through the pixels like
            // a colour.
            if (!t[2].quoted && t[2].text == "NONE") {
                palette_[t[1].text[0]] = PictureTemplate::kTransparent;
            } else if (ToInt(t[2], value) && value >= 0 && value <= 0xFFFFFF) {
                palette_[t[1].text[0]] = static_cast<std::uint32_t>(value);
            } else {
                error = "COLOR <char> <0xBBGGRR | NONE>";
                return false;
            }
            return true;
        }
        if (t.size() == 1 && t[0].quoted) {
            // Also refuses a row beyond the height, although the message speaks of the width.
            if (static_cast<int>(t[0].text.size()) != picture_.size.cx || rows_ >= picture_.size.cy) {
                error = "a picture row must have exactly the picture's width";
                return false;
            }
            for (char ch : t[0].text) {
                // Colours are looked up as the row is read, so a COLOR line must stand above the
                // first row using it, and changing a key later leaves earlier rows as they are.
                auto it = palette_.find(ch);
                if (it == palette_.end()) {
                    error = std::string("no COLOR for '") + ch + "'";
                    return false;
                }
                picture_.pixels.push_back(it->second);
            }
            ++rows_;
            return true;
        }
        error = "COLOR, a quoted row or END expected";
        return false;
    }

    const NameTable& names_;
    State state_ = State::Top;
    DialogTemplate dialog_;
    MenuTemplate menu_;
    // The open popups, outermost first; each pointer leads into the list of the level above it.
    std::vector<MenuItem*> menuStack_;
    std::string menuName_;                  // as written after MENU
    std::string popupText_;                 // the current submenu of the top level
    std::map<int, std::string> menuItems_;  // the top level's commands by number
    std::map<int, std::string> popupItems_; // the current submenu's
    std::vector<std::set<int>> levelCommands_; // the commands of each open list of items
    AcceleratorTable accel_;
    PictureTemplate picture_;
    std::map<char, std::uint32_t> palette_;
    int rows_ = 0;
};

// ------------------------------------------------------------------ image

// A compiled image: numbers are 32-bit little-endian words, a text is its
// length followed by its bytes. The head is the magic word, the version,
// then per kind of resource (strings, dialogs, menus, accelerators,
// pictures) the place of its index and the index's entries, then the place
// of the names. An index holds one (number, place of the record) pair an
// entry, ascending by number, so that one resource is found without reading
// the others.
constexpr std::uint32_t kImageMagic = 0x4353524Fu; // "ORSC"
constexpr std::uint32_t kImageVersion = 1;
// The order fixes each kind's place in the head and its slot in the index and count arrays, so it
// is part of the format. kImageKinds is the number of kinds.
enum ImageKind : int { kImageStrings, kImageDialogs, kImageMenus, kImageAccels, kImagePictures, kImageKinds };
// Magic and version, two words for each of five kinds, and one for the names: 13 words, or 52
// bytes.
constexpr std::size_t kImageHeadWords = 2 + 2 * kImageKinds + 1;
constexpr std::size_t kIndexEntryBytes = 8;
// Menus nest a few levels; a deeper one is no image the build wrote.
constexpr int kMenuDepthLimit = 32;
// Bits of an item's flag word; an item both greyed and checked has 2 | 4 = 6.
constexpr std::uint32_t kMenuSeparator = 1, kMenuGrayed = 2, kMenuChecked = 4;

// Reads four bytes, lowest first, on any host byte order. It checks no bounds: the caller must
// know that at + 4 lies within the bytes.
std::uint32_t WordAt(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // Goes from the highest byte down: 34 12 00 00 gives 0, 0, 0x12 and then 0x1234. The cast to
    // unsigned char keeps a byte of 0x80 or more from being extended by its sign.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// Appends to a growing string of bytes. WordAt goes back to fill in a word that was written as
// zero because its value was not known yet.
class ImageWriter {
public:
    void Word(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_ += static_cast<char>((v >> (8 * i)) & 0xFFu);
    }
    // A negative number goes out as its 32-bit pattern, and ImageReader::Int turns it back, so -1
    // survives as FFFFFFFF.
    void Int(int v) { Word(static_cast<std::uint32_t>(v)); }
    void Text(std::string_view t)
    {
        Word(static_cast<std::uint32_t>(t.size()));
        bytes_.append(t);
    }
    // Overwrites and does not append; the four bytes must have been written already.
    void WordAt(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFFu);
    }
    // The offset the next byte will get. Places take 32 bits, so an image has to stay below 4 GiB.
    std::uint32_t Place() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Reads a record; a read past the end leaves the reader failed, and every
// later read fails too.
class ImageReader {
public:
    // A start exactly at the end is allowed; the first read then fails.
    ImageReader(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at), ok_(at <= bytes.size()) {}
    bool Word(std::uint32_t& v)
    {
        // While ok_ holds, at_ is not past the end, so the subtraction cannot wrap round.
        if (!ok_ || bytes_.size() - at_ < 4)
            return ok_ = false;
        v = WordAt(bytes_, at_);
        at_ += 4;
        return true;
    }
    bool Int(int& v)
    {
        std::uint32_t w = 0;
        if (!Word(w))
            return false;
        v = static_cast<int>(w);
        return true;
    }
    bool Text(std::string& out)
    {
        std::uint32_t n = 0;
        // The length is compared with what remains before anything is copied, so a broken length
        // neither allocates nor reads beyond the bytes.
        if (!Word(n) || bytes_.size() - at_ < n)
            return ok_ = false;
        out.assign(bytes_.substr(at_, n));
        at_ += n;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_;
    bool ok_;
};

void Encode(ImageWriter& w, const std::string& text) { w.Text(text); }

// The fields go out in the order the matching Decode reads them, so the two must change together,
// and kImageVersion with them. The id is not in the record, as the index carries it.
void Encode(ImageWriter& w, const DialogTemplate& d)
{
    w.Text(d.caption);
    w.Int(d.size.cx);
    w.Int(d.size.cy);
    w.Word(d.style);
    w.Word(static_cast<std::uint32_t>(d.controls.size()));
    for (const ControlTemplate& c : d.controls) {
        // The number of the enumerator is stored, so the order of ControlKind is part of the
        // format.
        w.Word(static_cast<std::uint32_t>(c.kind));
        w.Int(c.id);
        w.Text(c.text);
        w.Int(c.rect.left);
        w.Int(c.rect.top);
        w.Int(c.rect.right);
        w.Int(c.rect.bottom);
        w.Word(c.style);
        w.Int(c.limit);
        w.Int(c.picture);
    }
}

// A list is its count followed by its items, and each item ends with its own list of children. A
// plain item therefore ends with a count of zero.
void EncodeItems(ImageWriter& w, const std::vector<MenuItem>& items)
{
    w.Word(static_cast<std::uint32_t>(items.size()));
    for (const MenuItem& m : items) {
        w.Int(m.command);
        w.Text(m.text);
        w.Word((m.separator ? kMenuSeparator : 0) | (m.grayed ? kMenuGrayed : 0) | (m.checked ? kMenuChecked : 0));
        w.Text(m.tip);
        EncodeItems(w, m.children);
    }
}

void Encode(ImageWriter& w, const MenuTemplate& m) { EncodeItems(w, m.items); }

void Encode(ImageWriter& w, const AcceleratorTable& a)
{
    w.Word(static_cast<std::uint32_t>(a.entries.size()));
    for (const AcceleratorEntry& e : a.entries) {
        w.Text(e.keys);
        w.Int(e.command);
    }
}

void Encode(ImageWriter& w, const PictureTemplate& p)
{
    w.Int(p.size.cx);
    w.Int(p.size.cy);
    w.Word(static_cast<std::uint32_t>(p.pixels.size()));
    for (std::uint32_t pixel : p.pixels)
        w.Word(pixel);
}

// The count of a list that follows, refused when the bytes left cannot hold
// that many entries of at least `least` bytes: a broken count allocates
// nothing.
bool ListCount(ImageReader& r, std::size_t bytesLeft, std::size_t least, std::uint32_t& n)
{
    // Dividing avoids the overflow that n * least could run into. It is only a first bound: the
    // reader still stops a list that runs past the end.
    return r.Word(n) && n <= bytesLeft / least;
}

bool Decode(ImageReader& r, std::string_view bytes, int, std::string& text)
{
    (void)bytes;
    return r.Text(text);
}

// Undoes Encode for dialogs, with the id supplied by the index. On false, d may be partly filled
// and must be dropped, as Materialize does.
bool Decode(ImageReader& r, std::string_view bytes, int id, DialogTemplate& d)
{
    d.id = id;
    std::uint32_t n = 0;
    // 40 bytes is the smallest control: kind, id, text length, four edges, style, limit and
    // picture make ten words when the text is empty.
    if (!r.Text(d.caption) || !r.Int(d.size.cx) || !r.Int(d.size.cy) || !r.Word(d.style) ||
        !ListCount(r, bytes.size(), 40, n))
        return false;
    d.controls.resize(n);
    for (ControlTemplate& c : d.controls) {
        // The number is checked before it is cast, ChartGrid being taken as the highest kind. A
        // kind added after it would be refused until this bound moves.
        std::uint32_t kind = 0;
        if (!r.Word(kind) || kind > static_cast<std::uint32_t>(ControlKind::ChartGrid) || !r.Int(c.id) ||
            !r.Text(c.text) || !r.Int(c.rect.left) || !r.Int(c.rect.top) || !r.Int(c.rect.right) ||
            !r.Int(c.rect.bottom) || !r.Word(c.style) || !r.Int(c.limit) || !r.Int(c.picture))
            return false;
        c.kind = static_cast<ControlKind>(kind);
    }
    return true;
}

// Reads one list and calls itself for the children of each item. The depth starts at 0 and ends
// the recursion on an image whose lists nest too deep.
bool DecodeItems(ImageReader& r, std::string_view bytes, int depth, std::vector<MenuItem>& items)
{
    std::uint32_t n = 0;
    // 20 bytes is the smallest item: command, text length, flags, tip length and child count.
    if (depth > kMenuDepthLimit || !ListCount(r, bytes.size(), 20, n))
        return false;
    items.resize(n);
    for (MenuItem& m : items) {
        std::uint32_t flags = 0;
        if (!r.Int(m.command) || !r.Text(m.text) || !r.Word(flags) || !r.Text(m.tip) ||
            !DecodeItems(r, bytes, depth + 1, m.children))
            return false;
        m.separator = (flags & kMenuSeparator) != 0;
        m.grayed = (flags & kMenuGrayed) != 0;
        m.checked = (flags & kMenuChecked) != 0;
    }
    return true;
}

bool Decode(ImageReader& r, std::string_view bytes, int id, MenuTemplate& m)
{
    m.id = id;
    return DecodeItems(r, bytes, 0, m.items);
}

// 8 bytes is the smallest entry: the length of the keys and the command.
bool Decode(ImageReader& r, std::string_view bytes, int id, AcceleratorTable& a)
{
    a.id = id;
    std::uint32_t n = 0;
    if (!ListCount(r, bytes.size(), 8, n))
        return false;
    a.entries.resize(n);
    for (AcceleratorEntry& e : a.entries)
        if (!r.Text(e.keys) || !r.Int(e.command))
            return false;
    return true;
}

bool Decode(ImageReader& r, std::string_view bytes, int id, PictureTemplate& p)
{
    p.id = id;
    std::uint32_t n = 0;
    // The sizes are bounded before they are multiplied, so the product is at most 65536 and cannot
    // overflow. The stored count has to agree with it.
    if (!r.Int(p.size.cx) || !r.Int(p.size.cy) || p.size.cx <= 0 || p.size.cy <= 0 || p.size.cx > 256 ||
        p.size.cy > 256 || !ListCount(r, bytes.size(), 4, n) ||
        n != static_cast<std::uint32_t>(p.size.cx * p.size.cy))
        return false;
    p.pixels.resize(n);
    for (std::uint32_t& pixel : p.pixels)
        if (!r.Word(pixel))
            return false;
    return true;
}

// The records of one kind and their index; the index's place and entries
// go into the head.
template <typename T>
void EncodeKind(ImageWriter& w, const std::map<int, T>& items, std::size_t headAt)
{
    // The places become known only while the records are written, so they are gathered here and
    // the index follows the records.
    std::vector<std::pair<int, std::uint32_t>> index;
    index.reserve(items.size());
    for (const auto& [id, item] : items) {
        // The place is taken before the record is written, so it marks the record's first byte.
        index.emplace_back(id, w.Place());
        Encode(w, item);
    }
    w.WordAt(headAt, w.Place());
    w.WordAt(headAt + 4, static_cast<std::uint32_t>(index.size()));
    // The map walks its ids in ascending order, and Materialize depends on that for its binary
    // search.
    for (const auto& [id, place] : index) {
        w.Int(id);
        w.Word(place);
    }
}

} // namespace

const char* IdKindText(IdKind kind)
{
    switch (kind) {
    case IdKind::Dialog: return "dialog template";
    case IdKind::Control: return "control";
    case IdKind::String: return "string";
    case IdKind::Menu: return "menu";
    case IdKind::Picture: return "picture";
    case IdKind::Command: return "command";
    }
    // Reached only by a value outside the enumeration.
    return "id";
}

// A copy takes the other's lock, and its own (no other thread knows it yet).
ResourceSet::ResourceSet(const ResourceSet& other) { *this = other; }

ResourceSet& ResourceSet::operator=(const ResourceSet& other)
{
    // Needed for more than speed: a set assigned to itself would lock one mutex twice.
    if (this == &other)
        return *this;
    // scoped_lock takes both mutexes without deadlock, even when two threads assign two sets to
    // each other at once.
    std::scoped_lock lock(mutex_, other.mutex_);
    dialogs_ = other.dialogs_;
    strings_ = other.strings_;
    menus_ = other.menus_;
    accels_ = other.accels_;
    pictures_ = other.pictures_;
    names_ = other.names_;
    image_ = other.image_;
    imageNamesLoaded_ = other.imageNamesLoaded_;
    return *this;
}

bool ResourceSet::Parse(std::string_view text, std::string* error)
{
    // A single text has no name, so its messages give just the line.
    return Parse(std::vector<ResourceText>{{std::string_view(), text}}, error);
}

// All or nothing for the texts: dialogs, strings, menus, accelerators, pictures and names are
// stored only after every text has parsed. A resource or name given again replaces the one before
// it.
bool ResourceSet::Parse(const std::vector<ResourceText>& texts, std::string* error, ParseOptions options)
{
    auto fail = [&](std::string message) {
        if (error != nullptr)
            *error = std::move(message);
        return false;
    };
    // Three readings of the texts, each line split anew (cheaper than
    // keeping the tokens of every line): the texts' forms first, then every
    // declaration, so that a name may be used above its declaration or in
    // another text, then the statements.
    std::string message;
    // Tokens are only split and dropped here, so an unterminated text anywhere is reported before
    // any error about names.
    for (const ResourceText& text : texts)
        if (!ForEachLine(text.name, text.text, message, [](int, std::vector<Token>&) { return true; }))
            return fail(message);
    // A text may use the names of an attached image.
    {
        std::lock_guard lock(mutex_);
        LoadImageNames();
    }
    // Messages and declarations hold views into the texts until the results are stored.
    NameTable names(names_, options);
    for (const ResourceText& text : texts) {
        const bool declared = ForEachLine(text.name, text.text, message, [&](int line, std::vector<Token>& t) {
            return TakeDeclarations(t, &names, text.name, line, message);
        });
        if (!declared)
            return fail(message);
    }
    Parser p(names);
    for (const ResourceText& text : texts) {
        const bool parsed = ForEachLine(text.name, text.text, message, [&](int line, std::vector<Token>& t) {
            // The lines are split afresh, so the "= number" parts are back and have to be taken
            // out again. No table is given, since the names are declared by now. A line left empty
            // was a pure declaration and is skipped.
            return TakeDeclarations(t, nullptr, text.name, line, message) &&
                   (t.empty() || p.Line(t, text.name, line, message));
        });
        // Checked after each text, so a block cannot begin in one text and end in the next.
        if (!parsed || !p.End(text.name, message))
            return fail(message);
    }

    std::lock_guard lock(mutex_);
    for (IdName& n : names.TakeDeclarations())
        names_[n.name] = std::move(n);
    // Assigning through the map replaces the content in place: a pointer handed out for that
    // number stays valid but then shows the new resource.
    for (auto& [id, s] : p.strings)
        strings_[id] = std::move(s);
    for (auto& d : p.dialogs)
        dialogs_[d.id] = std::move(d);
    for (auto& m : p.menus)
        menus_[m.id] = std::move(m);
    for (auto& a : p.accels)
        accels_[a.id] = std::move(a);
    for (auto& pic : p.pictures)
        pictures_[pic.id] = std::move(pic);
    return true;
}

// Destroys the stored resources, so pointers from earlier Find calls must not be used afterwards.
// The image is let go as well, or its records would come back at the next search.
void ResourceSet::Clear()
{
    std::lock_guard lock(mutex_);
    image_ = {};
    imageNamesLoaded_ = false;
    dialogs_.clear();
    strings_.clear();
    menus_.clear();
    accels_.clear();
    pictures_.clear();
    names_.clear();
}

// Writes the head, the records with an index for each kind, and then the names. The result is what
// AttachImage accepts.
std::string ResourceSet::CompiledImage() const
{
    std::lock_guard lock(mutex_);
    // Brings in everything an attached image still holds, so the new image contains that as well
    // as the parsed texts.
    LoadImage();
    ImageWriter w;
    // Zeros hold the place of the head, whose offsets are known only once the records have been
    // written.
    for (std::size_t i = 0; i < kImageHeadWords; ++i)
        w.Word(0);
    w.WordAt(0, kImageMagic);
    w.WordAt(4, kImageVersion);
    // Byte offset of a kind's two words: strings at 8, dialogs at 16, pictures at 40. kImageKinds
    // gives 48, the word for the names.
    const auto head = [](int kind) { return static_cast<std::size_t>(8 + 8 * kind); };
    EncodeKind(w, strings_, head(kImageStrings));
    EncodeKind(w, dialogs_, head(kImageDialogs));
    EncodeKind(w, menus_, head(kImageMenus));
    EncodeKind(w, accels_, head(kImageAccels));
    EncodeKind(w, pictures_, head(kImagePictures));
    w.WordAt(head(kImageKinds), w.Place());
    w.Word(static_cast<std::uint32_t>(names_.size()));
    for (const auto& [name, id] : names_) {
        w.Text(id.name);
        w.Word(static_cast<std::uint32_t>(id.kind));
        w.Int(id.value);
        // Where the build read the file is no matter of the program's.
        const std::size_t slash = id.file.find_last_of('/');
        w.Text(slash == std::string::npos ? id.file : id.file.substr(slash + 1));
        w.Word(id.menuItem ? 1 : 0);
    }
    return w.Take();
}

// Checks the head and the extent of each index, and only then replaces the image, so a refused one
// leaves the set as it was. The records themselves are not read here; a broken one shows up as a
// resource not found.
bool ResourceSet::AttachImage(std::string_view bytes, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error != nullptr)
            *error = std::string("the compiled resources ") + why;
        return false;
    };
    // The length test comes first because WordAt checks nothing; after it, every read of the head
    // is in range.
    if (bytes.size() < 4 * kImageHeadWords || WordAt(bytes, 0) != kImageMagic)
        return fail("are no image");
    if (WordAt(bytes, 4) != kImageVersion)
        return fail("are of another version");
    Image image;
    image.bytes = bytes;
    for (int kind = 0; kind < kImageKinds; ++kind) {
        const std::size_t at = WordAt(bytes, 8 + 8 * static_cast<std::size_t>(kind));
        const std::size_t count = WordAt(bytes, 12 + 8 * static_cast<std::size_t>(kind));
        // The place is tested first so that the subtraction cannot wrap. With 100 bytes and an
        // index at 60, at most (100 - 60) / 8 = 5 entries are accepted.
        if (at > bytes.size() || count > (bytes.size() - at) / kIndexEntryBytes)
            return fail("have an index outside them");
        image.index[kind] = static_cast<std::uint32_t>(at);
        image.count[kind] = static_cast<std::uint32_t>(count);
    }
    image.names = WordAt(bytes, 8 + 8 * kImageKinds);
    if (image.names > bytes.size())
        return fail("have their names outside them");
    std::lock_guard lock(mutex_);
    image_ = image;
    // Makes the next use of names read this image's as well. Names and resources already in the
    // maps stay and go before those of the image.
    imageNamesLoaded_ = false;
    return true;
}

// Finds a resource in its map, or decodes it from the image and keeps it there. The caller must
// hold mutex_, and kind must belong to the map passed. Null when neither place has the number or
// the record is broken.
template <typename T>
const T* ResourceSet::Materialize(std::map<int, T>& into, int kind, int id) const
{
    if (auto it = into.find(id); it != into.end())
        return &it->second;
    const std::string_view bytes = image_.bytes;
    if (bytes.empty())
        return nullptr;
    // The index is ascending by number.
    std::size_t low = 0, high = image_.count[kind];
    const std::size_t base = image_.index[kind];
    // Narrows to the first entry not below id. For 9 among 5, 9, 12: mid 1 holds 9, so high
    // becomes 1; mid 0 holds 5, so low becomes 1, and entry 1 is the match.
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const int number = static_cast<int>(WordAt(bytes, base + mid * kIndexEntryBytes));
        if (number < id)
            low = mid + 1;
        else
            high = mid;
    }
    // low may stand past the last entry, so that is tested before the entry is read.
    if (low == image_.count[kind] || static_cast<int>(WordAt(bytes, base + low * kIndexEntryBytes)) != id)
        return nullptr;
    // The second word of an entry is the record's place. AttachImage did not check it; the reader
    // fails on one beyond the bytes.
    ImageReader r(bytes, WordAt(bytes, base + low * kIndexEntryBytes + 4));
    T value{};
    // Nothing is kept after a failed decoding, so a later search tries the record again and fails
    // the same way.
    if (!Decode(r, bytes, id, value))
        return nullptr;
    // Map nodes do not move when others are added, which keeps this pointer good.
    return &into.emplace(id, std::move(value)).first->second;
}

// Adds the image's names to names_ at most once for each attached image. The caller must hold
// mutex_.
void ResourceSet::LoadImageNames() const
{
    if (image_.bytes.empty() || imageNamesLoaded_)
        return;
    // Set before reading, so a broken list of names is not tried again; the names read before the
    // break remain.
    imageNamesLoaded_ = true;
    ImageReader r(image_.bytes, image_.names);
    std::uint32_t n = 0;
    // 20 bytes is the smallest name entry: name length, kind, value, file length and the menu-item
    // word.
    if (!ListCount(r, image_.bytes.size(), 20, n))
        return;
    for (std::uint32_t i = 0; i < n; ++i) {
        IdName id;
        std::uint32_t kind = 0, menuItem = 0;
        if (!r.Text(id.name) || !r.Word(kind) || kind > static_cast<std::uint32_t>(IdKind::Command) ||
            !r.Int(id.value) || !r.Text(id.file) || !r.Word(menuItem))
            return;
        id.kind = static_cast<IdKind>(kind);
        id.menuItem = menuItem != 0;
        // A name a text declared since stands.
        names_.emplace(id.name, std::move(id));
    }
}

// Decodes all that the image has and the maps lack, for CompiledImage. The caller must hold
// mutex_. A record that cannot be decoded is passed over.
void ResourceSet::LoadImage() const
{
    LoadImageNames();
    const auto each = [this](int kind, auto&& load) {
        for (std::uint32_t i = 0; i < image_.count[kind]; ++i)
            load(static_cast<int>(WordAt(image_.bytes, image_.index[kind] + i * kIndexEntryBytes)));
    };
    each(kImageStrings, [this](int id) { (void)Materialize(strings_, kImageStrings, id); });
    each(kImageDialogs, [this](int id) { (void)Materialize(dialogs_, kImageDialogs, id); });
    each(kImageMenus, [this](int id) { (void)Materialize(menus_, kImageMenus, id); });
    each(kImageAccels, [this](int id) { (void)Materialize(accels_, kImageAccels, id); });
    each(kImagePictures, [this](int id) { (void)Materialize(pictures_, kImagePictures, id); });
}

// Counts the strings without decoding any: those in the map, plus the entries of the image's index
// whose number is not in the map. A string found in both counts once.
std::size_t ResourceSet::StringCount() const
{
    std::lock_guard lock(mutex_);
    std::size_t n = strings_.size();
    for (std::uint32_t i = 0; i < image_.count[kImageStrings]; ++i)
        if (!strings_.contains(static_cast<int>(WordAt(image_.bytes, image_.index[kImageStrings] + i * kIndexEntryBytes))))
            ++n;
    return n;
}

std::vector<IdName> ResourceSet::DeclaredNames() const
{
    std::lock_guard lock(mutex_);
    LoadImageNames();
    std::vector<IdName> out;
    for (const auto& [name, id] : names_)
        out.push_back(id);
    // Sorted by kind, then number, then name, so names that share a number stand together in a
    // fixed order.
    std::sort(out.begin(), out.end(), [](const IdName& a, const IdName& b) {
        return std::tie(a.kind, a.value, a.name) < std::tie(b.kind, b.value, b.name);
    });
    return out;
}

// The platform's own names are answered first and need no lock. Controls and menu commands can
// share a number, so the answer may read "ID_A or ID_B"; it is empty when nothing has that number.
std::string ResourceSet::NameOf(IdKind kind, int value) const
{
    for (const PlatformName& p : kPlatformNames)
        if (p.kind == kind && p.value == value)
            return p.name;
    std::lock_guard lock(mutex_);
    LoadImageNames();
    std::string names;
    for (const auto& [name, id] : names_)
        if (id.kind == kind && id.value == value)
            names += (names.empty() ? "" : " or ") + name;
    return names;
}

// A resource once read stays where it is: the pointers handed out hold
// while other threads read further resources out of the image.
const DialogTemplate* ResourceSet::FindDialog(int id) const
{
    std::lock_guard lock(mutex_);
    return Materialize(dialogs_, kImageDialogs, id);
}

const std::string* ResourceSet::FindString(int id) const
{
    std::lock_guard lock(mutex_);
    return Materialize(strings_, kImageStrings, id);
}

const MenuTemplate* ResourceSet::FindMenu(int id) const
{
    std::lock_guard lock(mutex_);
    return Materialize(menus_, kImageMenus, id);
}

const AcceleratorTable* ResourceSet::FindAccelerators(int id) const
{
    std::lock_guard lock(mutex_);
    return Materialize(accels_, kImageAccels, id);
}

const PictureTemplate* ResourceSet::FindPicture(int id) const
{
    std::lock_guard lock(mutex_);
    return Materialize(pictures_, kImagePictures, id);
}

// The one set that the program shares, made at first use; C++ makes that first use safe from
// several threads.
ResourceSet& Resources()
{
    static ResourceSet set;
    return set;
}

// Resources come first, so a string given there replaces the built-in text of the same number. The
// text is copied out, and out is emptied when neither has it.
bool LoadString(int id, std::string& out)
{
    if (const std::string* s = Resources().FindString(id)) {
        out = *s;
        return true;
    }
    for (const DefaultText& d : kDefaultTexts) {
        if (d.id == id) {
            out = d.text;
            return true;
        }
    }
    out.clear();
    return false;
}

std::string LoadString(int id)
{
    std::string s;
    (void)LoadString(id, s);
    // An unknown number gives an empty text here, which cannot be told apart from a string that is
    // empty.
    return s;
}

// Replaces %1 to %9 by the arguments in one pass, so a '%' inside an argument is not looked at
// again. "between %1 and %2" with 1 and 10 gives "between 1 and 10".
std::string FormatMessageText(std::string_view pattern, const std::vector<std::string>& args)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A single digit is read, so "%10" is the first argument followed by a 0. A '%' before
        // anything else is copied as it is, and "%%" stays two characters.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A place with no argument for it disappears from the text.
            if (n < args.size())
                out += args[n];
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace ovram::ui
