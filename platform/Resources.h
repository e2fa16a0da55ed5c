#pragma once
// Resources addressed by number: dialog templates, strings, menus,
// accelerator tables and small pictures. They are written in a small text
// format of our own (res/*.rsc). The build parses them and writes what it
// parsed into the executable as one block of bytes (a compiled image, see
// ResourceSet::AttachImage); the program attaches the block to the
// process-wide table below at start-up and reads each resource out of it
// when first asked for, so a start parses nothing and reads only what it
// shows.
//
// Format (one statement a line, "#" starts a comment, texts in double quotes
// with \n \t \" \\ escapes):
//
//   <NAME> = <number>                     declares a name (see Names below)
//   STRING <id> "<text>"
//   DIALOG <id> <width> <height> "<caption>" [CHILD] [NOHINT]
//     <KIND> <id> "<text>" <x> <y> <width> <height> [FLAG...] [LIMIT=n] [ICON=<id>]
//   END
//   MENU <id>
//     POPUP "<text>"  ...  END
//     ITEM <id> "<text>" [GRAYED] [CHECKED]
//     SEPARATOR
//   END
//   ACCELERATORS <id>
//     "<key sequence>" <id>               e.g. "Ctrl+N" ID_NEW_ITEM
//   END
//   PICTURE <id> <width> <height>
//     COLOR <char> <0xBBGGRR | NONE>
//     "<row of chars>"                    one per picture row
//   END
//
// Names. An <id> is a number, a name, or "<NAME> = <number>", which declares
// the name where it is first used (STRING IDS_ALL = 10007 " <ALL>"). The
// prefix tells the kind of id, and a name stands only where its kind does:
//
//   IDD_  dialog template     IDC_  control          IDS_  string
//   IDR_  menu and its accelerator table             IDB_  picture
//   ID_   command (menu items and accelerator keys)
//
// Each name is declared once, and within a kind a number has one name, but
// for controls and menu commands. A template names its own controls, so two
// templates may give one control number names of their own. A menu names its
// own commands: a command declared on an item (ITEM ID_MULTI_DELETE = 33137
// "...") is the menu's, and may share its number with the program's commands
// (declared on a line of their own) or another menu's; within one menu (a
// submenu of the top level, with the submenus in it, or the top level's own
// items) a command is on one item under one name. The
// window layer's own names need no declaration: IDOK, IDCANCEL, IDABORT,
// IDRETRY, IDIGNORE, IDYES, IDNO and IDC_STATIC (controls), IDS_APP_TITLE
// and the IDP_ texts below (strings). Declarations hold across the texts of
// one Parse call, in any order; the build parses res/*.rsc together, refuses
// ids written as numbers there, and writes the declared names into the
// generated headers for the C++ side: res/ids/<File>.h with the names each
// file declares (what a dialog includes, so that a new id rebuilds only the
// users of its file), and res/ResourceIds.h with them all.
//
// Sizes and positions of dialogs are dialog units: a quarter of the dialog
// font's average character width horizontally, an eighth of its height
// vertically. Control kinds: STATIC GROUPBOX BUTTON CHECKBOX RADIO EDIT COMBO
// LIST TREE TAB SPIN PROGRESS DATETIME IPADDRESS SLIDER PICTURE CHART
// CHARTGRID (platform/Chart.h).
//
// This file and Resources.cpp stay free of Qt: the build's id generator
// compiles the parser on its own.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Geometry.h"

namespace ovram::ui {

enum class ControlKind {
    Unknown,
    Dialog,
    Static,
    GroupBox,
    Button,
    CheckBox,
    RadioButton,
    Edit,
    ComboBox,
    ListView,
    TreeView,
    Tab,
    Spin,
    Progress,
    DateTime,
    IpAddress,
    Slider,
    Picture,
    Chart,
    ChartGrid,
};

// Control style flags of the template format.
namespace style {
constexpr std::uint32_t kDefault = 1u << 0;     // default push button
constexpr std::uint32_t kGroup = 1u << 1;       // starts a radio group
constexpr std::uint32_t kDisabled = 1u << 2;
constexpr std::uint32_t kHidden = 1u << 3;
constexpr std::uint32_t kReadOnly = 1u << 4;
constexpr std::uint32_t kPassword = 1u << 5;
constexpr std::uint32_t kNumber = 1u << 6;      // edit accepts digits only
constexpr std::uint32_t kMultiLine = 1u << 7;
constexpr std::uint32_t kVScroll = 1u << 8;
constexpr std::uint32_t kCenter = 1u << 9;
constexpr std::uint32_t kRight = 1u << 10;
constexpr std::uint32_t kSunken = 1u << 11;
constexpr std::uint32_t kBorder = 1u << 12;
constexpr std::uint32_t kDropDown = 1u << 13;   // combo with an edit field
constexpr std::uint32_t kSort = 1u << 14;
constexpr std::uint32_t kNoSortHeader = 1u << 15;
constexpr std::uint32_t kSingleSel = 1u << 16;
constexpr std::uint32_t kCheckBoxes = 1u << 17;
constexpr std::uint32_t kTime = 1u << 18;       // date-time control shows a time
constexpr std::uint32_t kAutoBuddy = 1u << 19;  // spin attaches to the control before it
constexpr std::uint32_t kSetBuddyInt = 1u << 20;
constexpr std::uint32_t kVertical = 1u << 21;
constexpr std::uint32_t kNotify = 1u << 22;
constexpr std::uint32_t kWantReturn = 1u << 23;
constexpr std::uint32_t kHasLines = 1u << 24;
constexpr std::uint32_t kNoHeader = 1u << 25;
// A date control that hands text it cannot read to its owner (DTN_USERSTRING).
constexpr std::uint32_t kAppCanParse = 1u << 26;
// Dialog flags.
constexpr std::uint32_t kChild = 1u << 28;      // a page inside another window
constexpr std::uint32_t kNoHint = 1u << 29;
} // namespace style

struct ControlTemplate {
    ControlKind kind = ControlKind::Unknown;
    int id = 0;
    std::string text;
    Rect rect;            // dialog units
    std::uint32_t style = 0;
    int limit = 0;        // edit: most characters, 0 = no limit
    int picture = 0;      // static picture: picture resource number
    friend bool operator==(const ControlTemplate&, const ControlTemplate&) = default;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    Size size;            // dialog units
    std::uint32_t style = 0;
    std::vector<ControlTemplate> controls;
    friend bool operator==(const DialogTemplate&, const DialogTemplate&) = default;
};

struct MenuItem {
    int command = 0;      // 0 for popups and separators
    std::string text;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    // Shown while the pointer rests on the item (why it is greyed, say).
    std::string tip;
    std::vector<MenuItem> children; // a popup when not empty
    bool IsPopup() const { return !children.empty(); }
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItem> items;
    friend bool operator==(const MenuTemplate&, const MenuTemplate&) = default;
};

struct AcceleratorEntry {
    std::string keys;     // "Ctrl+N", "F5", "Delete"
    int command = 0;
    friend bool operator==(const AcceleratorEntry&, const AcceleratorEntry&) = default;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<AcceleratorEntry> entries;
    friend bool operator==(const AcceleratorTable&, const AcceleratorTable&) = default;
};

struct PictureTemplate {
    int id = 0;
    Size size;
    // Row-major colours; kTransparent marks see-through pixels.
    std::vector<std::uint32_t> pixels;
    static constexpr std::uint32_t kTransparent = 0xFF000000u;
    friend bool operator==(const PictureTemplate&, const PictureTemplate&) = default;
};

// The window layer's own string ids. The program's string table may give
// them texts of its own; without one LoadString answers the layer's default
// text, so that a dialog's checks speak without any application strings.
// IDS_APP_TITLE has no default: only the program knows its title.
constexpr int IDS_APP_TITLE = 57344;
constexpr int IDP_PARSE_INT = 61712;         // not an integer
constexpr int IDP_PARSE_REAL = 61713;        // not a number
constexpr int IDP_PARSE_INT_RANGE = 61714;   // %1, %2: the limits
constexpr int IDP_PARSE_REAL_RANGE = 61715;  // %1, %2: the limits
constexpr int IDP_PARSE_STRING_SIZE = 61716; // %1: the most characters
constexpr int IDP_PARSE_BYTE = 61718;        // not in 0..255

// What a named id stands for (by its prefix, see Names above).
enum class IdKind { Dialog, Control, String, Menu, Picture, Command };
// "dialog template", "control", ... for messages.
const char* IdKindText(IdKind kind);

struct IdName {
    std::string name;
    IdKind kind = IdKind::Control;
    int value = 0;
    std::string file;     // the name of the text that declares it
    // A command declared on a menu item: that menu's own name, which may
    // share its number with the program's or another menu's name.
    bool menuItem = false;
};

// One resource text and where it came from (a file name, for messages).
struct ResourceText {
    std::string_view name;
    std::string_view text;
};

struct ParseOptions {
    // The build's check of res/*.rsc: every id must be written as a name.
    bool namedIdsOnly = false;
};

class ResourceSet {
public:
    ResourceSet() = default;
    ResourceSet(const ResourceSet& other);
    ResourceSet& operator=(const ResourceSet& other);

    // Adds the statements of one text. On an error nothing of this text is
    // added and error (when given) names the line.
    [[nodiscard]] bool Parse(std::string_view text, std::string* error = nullptr);
    // Adds the statements of several texts that share their declarations; on
    // an error nothing is added and error names the text and the line. A
    // later call may declare a name again: its declaration then holds.
    [[nodiscard]] bool Parse(const std::vector<ResourceText>& texts, std::string* error = nullptr,
                             ParseOptions options = {});
    // Forgets everything, the attached image too.
    void Clear();

    // Everything the set holds (an attached image's resources too) as one
    // block of bytes: what the build writes into the program.
    [[nodiscard]] std::string CompiledImage() const;
    // Takes a block CompiledImage made. Nothing of it is read now: each
    // resource is read out of it when it is first asked for, and kept. What
    // the set holds already and what later Parse calls add stand over the
    // image's resources of the same number, and a later text may use the
    // image's names. The bytes must outlive the set (a program's are
    // static). False, with error, for bytes that are no image of this
    // version; the set is then left as it was.
    [[nodiscard]] bool AttachImage(std::string_view image, std::string* error = nullptr);

    // The names the parsed texts declared (not the window layer's own), by
    // kind and number.
    std::vector<IdName> DeclaredNames() const;
    // The name of a number of a kind, the window layer's own included; empty
    // when it has none. A control number that templates name differently,
    // or a command number that menus do, gives its names joined by " or ".
    std::string NameOf(IdKind kind, int value) const;

    const DialogTemplate* FindDialog(int id) const;
    const std::string* FindString(int id) const;
    const MenuTemplate* FindMenu(int id) const;
    const AcceleratorTable* FindAccelerators(int id) const;
    const PictureTemplate* FindPicture(int id) const;
    std::size_t StringCount() const;

private:
    // The places of an attached image's parts (see Resources.cpp).
    struct Image {
        std::string_view bytes;
        // Per kind of resource: where its index of numbers and places lies,
        // and how many entries it has.
        std::uint32_t index[5] = {};
        std::uint32_t count[5] = {};
        std::uint32_t names = 0;
    };
    // The image's resource of a kind and number, read into its map; the
    // map's entry when it has one already. Under mutex_.
    template <typename T>
    const T* Materialize(std::map<int, T>& into, int kind, int id) const;
    // Every name of the image into names_ (once). Under mutex_.
    void LoadImageNames() const;
    // Every resource of the image into the maps. Under mutex_.
    void LoadImage() const;

    // Guards the maps, which a look-up fills from the image on any thread.
    mutable std::mutex mutex_;
    mutable std::map<int, DialogTemplate> dialogs_;
    mutable std::map<int, std::string> strings_;
    mutable std::map<int, MenuTemplate> menus_;
    mutable std::map<int, AcceleratorTable> accels_;
    mutable std::map<int, PictureTemplate> pictures_;
    mutable std::map<std::string, IdName, std::less<>> names_;
    Image image_;
    mutable bool imageNamesLoaded_ = false;
};

// The program's resources (filled by the resource module at start-up).
ResourceSet& Resources();

// The string-table text of an id, else the window layer's default text of
// it; false (and out emptied) when there is neither.
[[nodiscard]] bool LoadString(int id, std::string& out);
// The text of an id, empty when there is none.
std::string LoadString(int id);

// Replaces %1, %2, ... with the arguments, as the framework's messages do.
std::string FormatMessageText(std::string_view pattern, const std::vector<std::string>& args);

} // namespace ovram::ui
