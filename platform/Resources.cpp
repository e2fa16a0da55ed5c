#include "platform/Resources.h"

#include <charconv>
#include <cstdlib>
#include <utility>

namespace ovram::ui {

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits one line into words and quoted texts; false on an unterminated text.
bool Tokenize(std::string_view line, std::vector<Token>& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    switch (e) {
                    case 'n': t.text += '\n'; break;
                    case 't': t.text += '\t'; break;
                    case 'r': t.text += '\r'; break;
                    default: t.text += e; break;
                    }
                } else {
                    t.text += d;
                }
            }
            if (!closed)
                return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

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
};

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
    {"CHILD", style::kChild},             {"NOHINT", style::kNoHint},
};

bool ParseFlag(const Token& t, std::uint32_t& styleBits, int* limit, int* picture)
{
    if (t.quoted)
        return false;
    auto withValue = [&](std::string_view prefix, int* target) {
        if (target == nullptr || t.text.rfind(prefix, 0) != 0)
            return false;
        Token v{t.text.substr(prefix.size()), false};
        return ToInt(v, *target) && *target >= 0;
    };
    if (withValue("LIMIT=", limit) || withValue("ICON=", picture))
        return true;
    for (const FlagName& f : kFlags) {
        if (t.text == f.name) {
            styleBits |= f.bit;
            return true;
        }
    }
    return false;
}

class Parser {
public:
    Parser() = default;

    bool Run(std::string_view text, std::string& error)
    {
        int lineNo = 0;
        std::size_t pos = 0;
        std::vector<Token> tokens;
        while (pos <= text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++lineNo;
            if (!Tokenize(line, tokens)) {
                error = Where(lineNo) + "unterminated text";
                return false;
            }
            if (!tokens.empty() && !Statement(tokens, error)) {
                error = Where(lineNo) + error;
                return false;
            }
            if (end == text.size())
                break;
        }
        if (state_ != State::Top) {
            error = "missing END at the end of the text";
            return false;
        }
        return true;
    }

    // Completed blocks, committed only when the whole text parsed.
    std::map<int, std::string> strings;
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<AcceleratorTable> accels;
    std::vector<PictureTemplate> pictures;

private:
    enum class State { Top, Dialog, Menu, Accel, Picture };

    static std::string Where(int line) { return "line " + std::to_string(line) + ": "; }

    bool Statement(const std::vector<Token>& t, std::string& error)
    {
        const std::string& head = t[0].quoted ? std::string() : t[0].text;
        switch (state_) {
        case State::Top: return TopLevel(t, head, error);
        case State::Dialog: return DialogLine(t, head, error);
        case State::Menu: return MenuLine(t, head, error);
        case State::Accel: return AccelLine(t, head, error);
        case State::Picture: return PictureLine(t, head, error);
        }
        return false;
    }

    bool TopLevel(const std::vector<Token>& t, const std::string& head, std::string& error)
    {
        int id = 0;
        if (t.size() < 2 || !ToInt(t[1], id) || id < 0) {
            error = "a statement starts with a keyword and a number";
            return false;
        }
        if (head == "STRING") {
            if (t.size() != 3 || !t[2].quoted) {
                error = "STRING <id> \"<text>\"";
                return false;
            }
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
                if (!ParseFlag(t[i], d.style, nullptr, nullptr)) {
                    error = "unknown dialog flag " + t[i].text;
                    return false;
                }
            }
            dialog_ = std::move(d);
            state_ = State::Dialog;
            return true;
        }
        if (head == "MENU") {
            if (t.size() != 2) {
                error = "MENU <id>";
                return false;
            }
            menu_ = MenuTemplate{id, {}};
            menuStack_.clear();
            state_ = State::Menu;
            return true;
        }
        if (head == "ACCELERATORS") {
            accel_ = AcceleratorTable{id, {}};
            state_ = State::Accel;
            return true;
        }
        if (head == "PICTURE") {
            PictureTemplate p;
            p.id = id;
            if (t.size() != 4 || !ToInt(t[2], p.size.cx) || !ToInt(t[3], p.size.cy) || p.size.cx <= 0 ||
                p.size.cy <= 0 || p.size.cx > 256 || p.size.cy > 256) {
                error = "PICTURE <id> <width 1..256> <height 1..256>";
                return false;
            }
            picture_ = std::move(p);
            palette_.clear();
            rows_ = 0;
            state_ = State::Picture;
            return true;
        }
        error = "unknown statement " + t[0].text;
        return false;
    }

    bool DialogLine(const std::vector<Token>& t, const std::string& head, std::string& error)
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
            error = "unknown control kind " + t[0].text;
            return false;
        }
        if (t.size() < 7 || !ToInt(t[1], c.id) || !t[2].quoted || !ToInt(t[3], c.rect.left) ||
            !ToInt(t[4], c.rect.top) || !ToInt(t[5], c.rect.right) || !ToInt(t[6], c.rect.bottom) ||
            c.rect.right < 0 || c.rect.bottom < 0) {
            error = "<KIND> <id> \"<text>\" <x> <y> <width> <height>";
            return false;
        }
        c.text = t[2].text;
        c.rect.right += c.rect.left;
        c.rect.bottom += c.rect.top;
        for (std::size_t i = 7; i < t.size(); ++i) {
            if (!ParseFlag(t[i], c.style, &c.limit, &c.picture)) {
                error = "unknown control flag " + t[i].text;
                return false;
            }
        }
        dialog_.controls.push_back(std::move(c));
        return true;
    }

    std::vector<MenuItem>& MenuLevel()
    {
        return menuStack_.empty() ? menu_.items : menuStack_.back()->children;
    }

    bool MenuLine(const std::vector<Token>& t, const std::string& head, std::string& error)
    {
        if (head == "END" && t.size() == 1) {
            if (menuStack_.empty()) {
                menus.push_back(std::move(menu_));
                state_ = State::Top;
            } else {
                MenuItem* popup = menuStack_.back();
                menuStack_.pop_back();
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
            // Children are added through the pointer until END; the vector the
            // popup lives in does not grow meanwhile (it is the parent level).
            std::vector<MenuItem>& level = MenuLevel();
            level.push_back(std::move(popup));
            menuStack_.push_back(&level.back());
            return true;
        }
        if (head == "ITEM") {
            MenuItem item;
            if (t.size() < 3 || !ToInt(t[1], item.command) || !t[2].quoted) {
                error = "ITEM <command> \"<text>\" [GRAYED] [CHECKED]";
                return false;
            }
            item.text = t[2].text;
            for (std::size_t i = 3; i < t.size(); ++i) {
                if (t[i].text == "GRAYED" && !t[i].quoted)
                    item.grayed = true;
                else if (t[i].text == "CHECKED" && !t[i].quoted)
                    item.checked = true;
                else {
                    error = "unknown menu flag " + t[i].text;
                    return false;
                }
            }
            MenuLevel().push_back(std::move(item));
            return true;
        }
        error = "POPUP, ITEM, SEPARATOR or END expected";
        return false;
    }

    bool AccelLine(const std::vector<Token>& t, const std::string& head, std::string& error)
    {
        if (head == "END" && t.size() == 1) {
            accels.push_back(std::move(accel_));
            state_ = State::Top;
            return true;
        }
        AcceleratorEntry e;
        if (t.size() != 2 || !t[0].quoted || t[0].text.empty() || !ToInt(t[1], e.command)) {
            error = "\"<keys>\" <command>";
            return false;
        }
        e.keys = t[0].text;
        accel_.entries.push_back(std::move(e));
        return true;
    }

    bool PictureLine(const std::vector<Token>& t, const std::string& head, std::string& error)
    {
        if (head == "END" && t.size() == 1) {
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
            if (t.size() != 3 || t[1].quoted || t[1].text.size() != 1) {
                error = "COLOR <char> <0xBBGGRR | NONE>";
                return false;
            }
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
            if (static_cast<int>(t[0].text.size()) != picture_.size.cx || rows_ >= picture_.size.cy) {
                error = "a picture row must have exactly the picture's width";
                return false;
            }
            for (char ch : t[0].text) {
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

    State state_ = State::Top;
    DialogTemplate dialog_;
    MenuTemplate menu_;
    std::vector<MenuItem*> menuStack_;
    AcceleratorTable accel_;
    PictureTemplate picture_;
    std::map<char, std::uint32_t> palette_;
    int rows_ = 0;
};

} // namespace

bool ResourceSet::Parse(std::string_view text, std::string* error)
{
    Parser p;
    std::string message;
    if (!p.Run(text, message)) {
        if (error != nullptr)
            *error = message;
        return false;
    }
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

void ResourceSet::Clear()
{
    dialogs_.clear();
    strings_.clear();
    menus_.clear();
    accels_.clear();
    pictures_.clear();
}

template <typename Map>
static auto FindIn(const Map& m, int id) -> decltype(&m.begin()->second)
{
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const DialogTemplate* ResourceSet::FindDialog(int id) const { return FindIn(dialogs_, id); }
const std::string* ResourceSet::FindString(int id) const { return FindIn(strings_, id); }
const MenuTemplate* ResourceSet::FindMenu(int id) const { return FindIn(menus_, id); }
const AcceleratorTable* ResourceSet::FindAccelerators(int id) const { return FindIn(accels_, id); }
const PictureTemplate* ResourceSet::FindPicture(int id) const { return FindIn(pictures_, id); }

ResourceSet& Resources()
{
    static ResourceSet set;
    return set;
}

bool LoadString(int id, std::string& out)
{
    const std::string* s = Resources().FindString(id);
    if (s == nullptr) {
        out.clear();
        return false;
    }
    out = *s;
    return true;
}

std::string LoadString(int id)
{
    std::string s;
    (void)LoadString(id, s);
    return s;
}

std::string FormatMessageText(std::string_view pattern, const std::vector<std::string>& args)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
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
