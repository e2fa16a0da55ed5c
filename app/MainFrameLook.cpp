// The main frame's pictures and colours: the toolbar buttons and the list
// icons configured in the settings file, the icons of NEs and shelves by
// state, and the text colours every tree and list draws with.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/EntityModel.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "kit/SkinDlg.h"
#include "res/ids/MainFrame.h"

namespace ovram {

namespace {

// Turns settings text into the pictures and colours the main frame shows, and picks among them by
// the state of an NE or shelf. The toolbar and list loaders share one path: an entry is parsed,
// its file loaded and scaled, and its transparent colour applied before the picture is stored.
// Toolbar slots then pass through a removal list on their way to the frame's buttons. Icon and
// colour lookups test states in a fixed order, so that a row's icon and text agree. They read what
// the loaders stored, so loading comes first.
constexpr int kIconDefault = SettingDefault<int>(Setting::ToolbarIconWidth);
constexpr int kIconMin = 10;
constexpr int kIconMax = 128;
// Limits the configured entries only; the built-in picture 0 comes on top, so a list can hold 257
// pictures.
constexpr int kMaxListIcons = 256;
// Returned when there is no NE, or when neither its planned nor its online type has a model to
// supply an icon set.
constexpr int kNeUnknownIcon = 27;
constexpr int kNeStatePlanned = 1;

// Icon-set states of an entity model.
enum IconState : int {
    // States 0 to 5 of the same icon set are alarm severities, which is why the named states start
    // at 6. The value goes straight to CEntityModel::GetIcon, so the numbers must not shift.
    kIconStateNotInService = 6,
    kIconStateMismatch = 7,
    kIconStatePlannedInService = 8,
    kIconStatePlanned = 9,
    kIconStateNoNode = 10,
};

// A picture file as the settings name it, and how its transparent colour
// is given.
struct IconEntry {
    std::string file;
    // True only when the whole second part is a hexadecimal number that fits 32 bits. The mask
    // field may hold a leftover value otherwise, so callers test this first.
    bool hasMask = false;
    std::uint32_t mask = 0;
    int command = 0;   // toolbar entries only: 0 when missing or out of 1..65535
    bool empty = true; // no file part at all
};

std::string Trim(std::string s)
{
    const auto first = s.find_first_not_of(" \t");
    // A blank string must leave here: substr with npos as its start would throw.
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

IconEntry ParseIconEntry(const std::string& value)
{
    IconEntry e;
    std::string parts[3];
    std::size_t start = 0;
    // The parts are file, mask and command. "a.bmp, C0C0C0, 120" gives the file a.bmp, mask
    // 0xC0C0C0 and command 120. When commas run out, the remaining parts stay empty; text after a
    // third comma is ignored.
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = value.find(',', start);
        parts[i] = Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    e.file = parts[0];
    e.empty = e.file.empty();
    // The empty test is needed because strtoul on an empty string stops at its terminator, which
    // would pass below as a valid mask of 0.
    if (!parts[1].empty()) {
        char* end = nullptr;
        const unsigned long mask = std::strtoul(parts[1].c_str(), &end, 16);
        // Trailing characters reject the mask: "C0C0C0h" stops at the h, so hasMask stays false.
        // The upper bound matters where unsigned long is wider than 32 bits, as the cast would
        // drop the high part.
        e.hasMask = end != nullptr && *end == '\0' && mask <= 0xFFFFFFFFul;
        e.mask = static_cast<std::uint32_t>(mask);
    }
    if (!parts[2].empty()) {
        char* end = nullptr;
        const long command = std::strtol(parts[2].c_str(), &end, 10);
        if (end != nullptr && *end == '\0' && command >= 1 && command <= 65535)
            e.command = static_cast<int>(command);
    }
    return e;
}

// Bits per pixel of a BMP file, 0 for anything else.
int BitmapDepth(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[30] = {};
    // A file shorter than 30 bytes also counts as depth 0, and AddMasked then replaces no pixels.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' || header[1] != 'M')
        return 0;
    // The bit count is stored low byte first at offset 28: bytes 0x18 0x00 give 24.
    return header[28] | (header[29] << 8);
}

// A 0xRRGGBB pixel value as a colour (0xBBGGRR).
ui::Color FromRgbValue(std::uint32_t rgb)
{
    // The byte order flips on the way: 0x112233 becomes the colour 0x332211.
    return ui::Rgb(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                   static_cast<int>(rgb & 0xFF));
}

// A colour as a 16-bit 5-6-5 pixel sees it.
std::uint32_t To565(ui::Color c)
{
    // Dropping the low bits lets a 24-bit key match a pixel that was rounded when stored in 16
    // bits. Red, green and blue of 0xC0 become 24, 48 and 24, packed as 0xC618.
    return ((ui::RedOf(c) >> 3) << 11) | ((ui::GreenOf(c) >> 2) << 5) | (ui::BlueOf(c) >> 3);
}

// Adds a picture to a list by its mask: up to 0xFFFFFF a transparent colour
// (0xBBGGRR); above that the top byte names a system colour and the low 24
// bits a pixel value (0xRRGGBB) that takes its place in 32- and 16-bit
// pictures, which then go in without a mask.
void AddMasked(ui::ImageList& list, ui::Image image, int depth, std::uint32_t mask, bool skinned)
{
    // A mask such as 0x0FC0C0C0 lies above the limit: system colour 15 replaces pixels of value
    // 0xC0C0C0. With a skin ready, no pixel is rewritten and the low 24 bits serve as the mask.
    if (mask <= 0xFFFFFF) {
        list.Add(image, mask);
        return;
    }
    if (skinned) {
        list.Add(image, mask & 0xFFFFFF);
        return;
    }
    const ui::Color key = FromRgbValue(mask & 0xFFFFFF);
    if (depth == 32 || depth == 16) {
        const ui::Color replacement = ui::GetSysColor(static_cast<int>(mask >> 24));
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const ui::Color p = image.Pixel(x, y);
                // 32-bit pixels must match exactly once the top byte is cut off; 16-bit ones are
                // compared after both sides are reduced to 5-6-5.
                if (depth == 32 ? (p & 0xFFFFFF) == key : To565(p) == To565(key))
                    image.SetPixel(x, y, replacement);
            }
    }
    list.Add(image);
}

// The model that shapes a node: its planned type's, or, with nothing
// planned, its online type's.
CEntityModel* ModelOf(const CEntityNode& node)
{
    // The online type is also tried when a planned type is set but has no model. The result can
    // still be null, so callers must test it.
    if (CEntityModel* planned = App().FindEntityModel(node.GetProvisionedTypeRaw()))
        return planned;
    return App().FindEntityModel(node.GetDetectedType());
}

int ClampIconSide(std::int64_t value)
{
    // A side outside 10 to 128 takes the default instead of the nearest bound: 128 stays, 129 does
    // not become 128.
    return value >= kIconMin && value <= kIconMax ? static_cast<int>(value) : kIconDefault;
}

} // namespace

// ---- toolbar -------------------------------------------------------------------------

void CMainFrame::LoadToolbarIcons()
{
    FreeToolbarIcons();
    const std::string ini = IniPath();
    // Clamping happens in 64 bits before the cast, so a huge or negative setting cannot wrap into
    // a plausible count.
    toolbarIconCount_ =
        static_cast<int>(std::clamp<std::int64_t>(ReadSetting(Setting::ToolbarIconCount, ini), 0, kMaxToolbarIcons));
    if (toolbarIconCount_ == 0) {
        SetToolbarButtons(std::vector<ToolbarButton>{}, toolbarImageSize_, toolbarImageSize_);
        return;
    }
    toolbarImageSize_ = {ClampIconSide(ReadSetting(Setting::ToolbarIconWidth, ini)),
                         ClampIconSide(ReadSetting(Setting::ToolbarIconHeight, ini))};
    const bool skinned = App().SkinHost() != nullptr && App().SkinHost()->IsSkinReady() != 0;
    // Every slot starts out empty, and an entry skipped below leaves its slot with command 0 and
    // no picture. Later entries therefore keep their positions: entry 3 is always slot 2.
    toolbar_.assign(static_cast<std::size_t>(toolbarIconCount_), ToolbarSlot{});
    for (int n = 1; n <= toolbarIconCount_; ++n) {
        const IconEntry e = ParseIconEntry(ReadSettingText(Setting::ToolbarIcon, ini, std::to_string(n)));
        if (e.empty || !e.hasMask || e.command == 0)
            continue;
        const std::string path = NativePath(e.file);
        ui::Image picture;
        if (!picture.Load(path))
            continue;
        // A temporary list of one picture does the masking, so the slot keeps a finished image
        // that no longer needs its mask value.
        ui::ImageList one(toolbarImageSize_.cx, toolbarImageSize_.cy);
        AddMasked(one, picture.Scaled(32, 32), BitmapDepth(path), e.mask, skinned);
        ToolbarSlot& slot = toolbar_[static_cast<std::size_t>(n - 1)];
        slot.command = e.command;
        slot.image = one.Get(0);
    }
    appliedRemoval_ = nullptr;
    removalApplied_ = false;
    ApplyToolbar(nullptr);
    UpdateMenuMode();
}

void CMainFrame::FreeToolbarIcons()
{
    toolbar_.clear();
    toolbarIconCount_ = 0;
}

// The removal list ends with 0, and null means nothing is removed. Slots with command 0 can never
// match it, so they stay in the bar as buttons without a command.
void CMainFrame::SetToolbarButtons(const int* removed)
{
    std::vector<ToolbarButton> buttons;
    for (const ToolbarSlot& slot : toolbar_) {
        bool gone = false;
        for (const int* r = removed; r != nullptr && *r != 0; ++r)
            gone = gone || *r == slot.command;
        if (gone)
            continue;
        ToolbarButton b;
        b.command = slot.command;
        b.image = slot.image;
        // The prompt's second line is the tooltip; a button this mode cannot
        // serve says why instead.
        const std::string prompt = slot.command != 0 ? ui::LoadString(slot.command) : std::string();
        // A prompt "Open a file\nOpen" gives the tooltip "Open"; without a line break the whole
        // prompt is used.
        const auto newline = prompt.find('\n');
        b.tooltip = newline == std::string::npos ? prompt : prompt.substr(newline + 1);
        if (const int why = CommandUnservedWhy(slot.command); why != 0)
            b.tooltip = ui::LoadString(why);
        buttons.push_back(std::move(b));
    }
    // The button leaves room around its picture: a 32 by 32 picture gets a 40 by 39 button.
    const ui::Size button{toolbarImageSize_.cx + 8, toolbarImageSize_.cy + 7};
    CKFrameWnd::SetToolbarButtons(buttons, toolbarImageSize_, button);
    // Availability is set after the new buttons are in place, since it addresses them by command.
    for (const ToolbarButton& b : buttons)
        if (b.command != 0)
            (void)EnableToolbarButton(b.command, IsCommandAvailable(b.command));
}

// Null restores the full toolbar. Otherwise the removal's own list must be a valid,
// zero-terminated array, as it is read without a null test, while the shared NE list may be null.
// Only the pointer is remembered in appliedRemoval_, not a copy.
void CMainFrame::ApplyToolbar(const ToolbarRemoval* removal)
{
    appliedRemoval_ = removal;
    removalApplied_ = true;
    std::vector<int> removed;
    if (removal != nullptr) {
        for (const int* id = removal->own; *id != 0; ++id)
            removed.push_back(*id);
        for (const int* id = removal->withNeCommands ? NeCommandsRemoved() : nullptr; id != nullptr && *id != 0; ++id)
            removed.push_back(*id);
    }
    // The terminator also keeps data() usable when nothing is removed.
    removed.push_back(0);
    SetToolbarButtons(removed.data());
}

// ---- list icons ------------------------------------------------------------------------

void CMainFrame::LoadListIcons()
{
    FreeListIcons();
    const std::string ini = IniPath();
    const int count =
        static_cast<int>(std::clamp<std::int64_t>(ReadSetting(Setting::ListIconCount, ini), 0, kMaxListIcons));
    // This picture must go in first: index 0 is what GetListIcon falls back to, and it stands in
    // for entries that cannot be loaded.
    const ui::Image icon0 = ui::LoadPicture(IDB_LIST_ICON_0);
    listImages_.Add(icon0, 0xFFFFFF);
    for (int n = 1; n <= count; ++n) {
        const std::optional<std::string> value = ReadSettingTextIfPresent(Setting::ListIcon, ini, std::to_string(n));
        const IconEntry e = ParseIconEntry(value.value_or(""));
        // A value without any file part adds nothing: the later icons move
        // down by one place.
        if (value.has_value() && e.empty)
            continue;
        ui::Image picture;
        const std::string path = e.empty ? std::string() : NativePath(e.file);
        if (!value.has_value() || !e.hasMask || !picture.Load(path)) {
            listImages_.Add(icon0, 0xFFFFFF);
            continue;
        }
        AddMasked(listImages_, picture.Scaled(16, 16), BitmapDepth(path), e.mask, false);
    }
    // Counts picture 0 and every configured entry, including those that added nothing, so it can
    // exceed the number of pictures in the list.
    listIconCount_ = count + 1;
}

void CMainFrame::FreeListIcons()
{
    listImages_.Clear();
    listIconCount_ = 0;
}

// Both a rejected index and a null picture end at picture 0. The null test is needed because the
// index check compares with the configured count, not with the pictures really added.
ui::Image CMainFrame::GetListIcon(int index) const
{
    const int checked = CheckListIconIndex(index);
    ui::Image image = listImages_.Get(checked);
    return image.IsNull() ? listImages_.Get(0) : image;
}

int CMainFrame::CheckListIconIndex(int index) const { return index >= 0 && index <= listIconCount_ ? index : 0; }

// ---- icons by state ----------------------------------------------------------------------

int CMainFrame::GetNeIcon(CNeRecord* ne, int shelf)
{
    // Shelf 0 means the NE itself. Without an NE this branch gives the unknown icon, while the
    // shelf branch gives 0.
    if (shelf == 0) {
        CEntityModel* model = ne != nullptr ? ModelOf(ne->root) : nullptr;
        if (model == nullptr)
            return kNeUnknownIcon;
        int state = 0;
        // The first match wins: planned, out of service, mismatch, then severity. An NE out of
        // service thus shows that state even with alarms pending.
        if (ne->state == kNeStatePlanned)
            state = ne->root.IsInService() != 0 ? kIconStatePlannedInService : kIconStatePlanned;
        else if (ne->root.IsInService() == 0)
            state = kIconStateNotInService;
        else if (ne->root.GetProvisionState() == 1)
            state = kIconStateMismatch;
        else {
            const int severity = ne->GetNeWorstSeverity();
            // A severity outside 0 to 5 is shown as 5, which keeps it from selecting one of the
            // named states from 6 up.
            state = severity >= 0 && severity <= 5 ? severity : 5;
        }
        return model->GetIcon(state);
    }
    if (ne == nullptr)
        return 0;
    const auto shelfNumber = static_cast<std::uint8_t>(shelf);
    CEntityNode* node = FindEntityByIndex(ne, MakeEntityIndex(1, shelfNumber, 0, 0, 0));
    if (node == nullptr) {
        // With no node there is no shelf type to ask, so the NE's own model supplies the picture.
        CEntityModel* rootModel = ModelOf(ne->root);
        return rootModel != nullptr ? rootModel->GetIcon(kIconStateNoNode) : 0;
    }
    if (node->IsAbsent() != 0)
        return 0;
    CEntityModel* model = ModelOf(*node);
    if (model == nullptr)
        return 0;
    int state = 0;
    // Planning and service are read from the NE's root, so they override whatever the shelf
    // reports; the shelf's own provision state and severity count only for an NE in service.
    if (ne->state == kNeStatePlanned)
        state = ne->root.IsInService() != 0 ? kIconStatePlannedInService : kIconStatePlanned;
    else if (ne->root.IsInService() == 0)
        state = kIconStateNotInService;
    else if (node->GetProvisionState() == 1)
        state = kIconStateMismatch;
    else if (node->GetProvisionState() == 2)
        state = kIconStateNotInService;
    else {
        const int severity = node->GetSeverity();
        state = severity >= 0 && severity <= 5 ? severity : 5;
    }
    return model->GetIcon(state);
}

// Takes the state from the caller instead of working it out as GetNeIcon does. A shelf of 0 or
// less means the NE; a shelf that is not found gives 0, but a missing model gives the unknown
// icon.
int CMainFrame::GetEntityIcon(CNeRecord* ne, int state, int shelf)
{
    if (ne == nullptr)
        return kNeUnknownIcon;
    const CEntityNode* node = &ne->root;
    if (shelf > 0) {
        node = FindEntityByIndex(ne, MakeEntityIndex(1, static_cast<std::uint8_t>(shelf), 0, 0, 0));
        if (node == nullptr)
            return 0;
    }
    CEntityModel* model = ModelOf(*node);
    return model != nullptr ? model->GetIcon(state) : kNeUnknownIcon;
}

// ---- text colours -----------------------------------------------------------------------

void CMainFrame::LoadTextColors()
{
    const std::string ini = IniPath();
    const auto read = [&ini](const char* key, ui::Color def) {
        return static_cast<ui::Color>(ReadSetting(Setting::TextColor, ini, key, def));
    };
    TextColors& c = colors_;
    // Order matters from here on: each group default is read before the colours that fall back to
    // it. With only NE_DEF configured, NE_CR takes that value; with neither, both take the base
    // colour.
    c.colorDef = static_cast<ui::Color>(ReadSetting(Setting::TextColorBase, ini));
    c.selectedBk = static_cast<ui::Color>(ReadSetting(Setting::SelectedBackColor, ini));
    c.locDef = read("LOC_DEF", c.colorDef);
    c.locCr = read("LOC_CR", c.locDef);
    c.locMj = read("LOC_MJ", c.locDef);
    c.locMn = read("LOC_MN", c.locDef);
    c.locWn = read("LOC_WN", c.locDef);
    c.locIf = read("LOC_IF", c.locDef);
    c.neDef = read("NE_DEF", c.colorDef);
    c.neCr = read("NE_CR", c.neDef);
    c.neMj = read("NE_MJ", c.neDef);
    c.neMn = read("NE_MN", c.neDef);
    c.neWn = read("NE_WN", c.neDef);
    c.neIf = read("NE_IF", c.neDef);
    c.neDisconn = read("NE_DISCONN", c.neDef);
    c.neMismatch = read("NE_MISMATCH", c.neDef);
    c.nePlan = read("NE_PLAN", c.neDef);
    c.nePlanDisconn = read("NE_PLAN_DISCONN", c.neDef);
    c.acctDef = read("ACCT_DEF", c.colorDef);
    c.acctAdmin = read("ACCT_ADMIN", c.acctDef);
    c.acctManager = read("ACCT_MANAGER", c.acctDef);
    c.acctUser = read("ACCT_USER", c.acctDef);
    c.acctUnknown = read("ACCT_UNKNOWN", c.acctDef);
    // These two fall back to the base colour, so changing LOC_DEF does not affect them.
    c.locNes = read("LOC_NEs", c.colorDef);
    c.locAccts = read("LOC_ACCTs", c.colorDef);
}

// The keys are picture indexes, so the cases must move along with the pictures if the list is
// rearranged. Index 27 is the unknown-NE icon and shares the disconnected colour, matching
// GetNeTextColor for an NE without a model.
ui::Color CMainFrame::GetTreeTextColor(int image) const
{
    const TextColors& c = colors_;
    switch (image) {
    case 26: return c.neDef;
    case 27: return c.neDisconn;
    case 41: return c.locDef;
    case 42: return c.locCr;
    case 43: return c.locMj;
    case 44: return c.locMn;
    case 45: return c.locWn;
    case 46: return c.locIf;
    case 47: return c.locAccts;
    case 48: return c.acctAdmin;
    case 49: return c.acctManager;
    case 50: return c.acctUser;
    case 51: return c.acctUnknown;
    case 52: return c.locNes;
    default: return c.colorDef;
    }
}

// Tests in the same order as GetNeIcon does for shelf 0; change both together or a row's icon and
// text will disagree. A null NE gets the base colour.
ui::Color CMainFrame::GetNeTextColor(CNeRecord* ne)
{
    const TextColors& c = colors_;
    if (ne == nullptr)
        return c.colorDef;
    if (ModelOf(ne->root) == nullptr)
        return c.neDisconn;
    if (ne->state == kNeStatePlanned)
        return ne->root.IsInService() != 0 ? c.nePlan : c.nePlanDisconn;
    if (ne->root.IsInService() == 0)
        return c.neDisconn;
    if (ne->root.GetProvisionState() == 1)
        return c.neMismatch;
    // Severity 5 and values out of range share the last colour, just as GetNeIcon shows both with
    // state 5.
    switch (ne->GetNeWorstSeverity()) {
    case 0: return c.neDef;
    case 1: return c.neCr;
    case 2: return c.neMj;
    case 3: return c.neMn;
    case 4: return c.neWn;
    default: return c.neIf;
    }
}

ui::Color CMainFrame::GetTreeBackColor(bool selected) const
{
    return selected ? colors_.selectedBk : ui::GetSysColor(ui::COLOR_WINDOW);
}

} // namespace ovram
