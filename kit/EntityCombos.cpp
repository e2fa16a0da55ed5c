#include "kit/EntityCombos.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <span>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/UserRecord.h"
#include "kit/BaseHost.h"
#include "platform/Dialog.h"
#include "platform/ImageList.h"

namespace ovram {

namespace {

// What a position must accept at each level for a port kind. The model file
// writes the provisioning classes in hexadecimal: shelves 30 and 31, cards
// 01..09, ports 40..44.
constexpr std::uint8_t kShelf[] = {0x30, 0x31};
constexpr std::uint8_t kAnyCard[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::uint8_t kLineCard[] = {1, 6};
constexpr std::uint8_t kUplinkCard[] = {2, 7};
constexpr std::uint8_t kAnyCardKind[] = {1, 2, 6, 7};
constexpr std::uint8_t kAnyPortKind[] = {0x40, 0x41, 0x42, 0x43, 0x44};
constexpr std::uint8_t kLinePort[] = {0x40, 0x43};
constexpr std::uint8_t kUplinkPort[] = {0x41};
constexpr std::uint8_t kTrafficPort[] = {0x40, 0x41, 0x43};

struct KindTable {
    std::span<const std::uint8_t> slot;
    std::span<const std::uint8_t> port; // empty: every port position
    // The port-count column read for a slot without a card.
    std::uint8_t maxPortColumn;
};

// Kinds 0..11, each row once.
constexpr KindTable kKinds[kPortKindCount] = {
    {kAnyCard, {}, 0},                // 0
    {kAnyCard, {}, 1},                // 1
    {kAnyCard, kAnyPortKind, 2},      // 2
    {kLineCard, kLinePort, 0},        // 3
    {kLineCard, kLinePort, 1},        // 4
    {kLineCard, kLinePort, 2},        // 5
    {kUplinkCard, kUplinkPort, 0},    // 6
    {kUplinkCard, kUplinkPort, 1},    // 7
    {kUplinkCard, kUplinkPort, 2},    // 8
    {kLineCard, kLinePort, 1},        // 9
    {kUplinkCard, kUplinkPort, 1},    // 10
    {kAnyCardKind, kTrafficPort, 1},  // 11
};

bool KnownKind(int kind) { return kind >= 0 && kind < kPortKindCount; }

CEntityModel* ModelOf(std::uint32_t type)
{
    CDataStore& store = BaseHost().Store();
    return store.FindEntityModel(type);
}

// The address of a child position below an address (of a NE, shelf or slot).
EntityAddress ChildAddress(const EntityAddress& parent, std::uint8_t position)
{
    std::uint8_t values[5] = {parent.Level(1), parent.Level(2), parent.Level(3), parent.Level(4), 0};
    values[std::clamp(parent.count, 0, 4)] = position;
    return MakeEntityAddress(values[0], values[1], values[2], values[3], values[4]);
}

// The start of a filler: the address given (its NE value 1 when it has
// none) or the NE itself.
EntityAddress StartAddress(const EntityAddress* start)
{
    if (start == nullptr)
        return MakeEntityAddress(1, 0, 0, 0, 0);
    EntityAddress a = *start;
    a.Normalize();
    if (a.count == 0 || a.ne == 0) {
        a.ne = 1;
        a.count = std::max(a.count, 1);
    }
    return a;
}

// The common frame of the three fillers: empties the combo, puts the
// leading text first; afterwards selects the start's value at the level.
class ComboFill {
public:
    ComboFill(ui::ComboBox* combo, const char* leadingText) : combo_(combo)
    {
        if (combo_ == nullptr)
            return;
        combo_->ResetContent();
        if (leadingText != nullptr) {
            const int i = combo_->AddString(leadingText);
            combo_->SetItemData(i, 0);
            combo_->SetCurSel(i);
        }
    }
    void Add(const char* text, std::uint32_t data)
    {
        if (combo_ == nullptr)
            return;
        const int i = combo_->AddString(text != nullptr ? text : "");
        combo_->SetItemData(i, data);
    }
    void Select(std::uint8_t wanted, int selectDefault)
    {
        if (combo_ == nullptr)
            return;
        std::uint32_t value = wanted;
        if (value == 0 && selectDefault == 1)
            value = 1;
        const int at = combo_->FindItemData(value);
        combo_->SetCurSel(at >= 0 ? at : combo_->GetCount() > 0 ? 0 : -1);
    }

private:
    ui::ComboBox* combo_;
};

// The child positions of a container model below the container's address.
struct Positions {
    const CEntityModel& model;
    EntityAddress parent;

    bool Qualifies(std::uint8_t position, int kind, int ownOnly) const
    {
        const EntityAddress a = ChildAddress(parent, position);
        return EntityHasPortKind(&model, &a, kind, ownOnly) == 1;
    }
    // The first that qualifies; 0 when none does.
    std::uint8_t First(int kind, int ownOnly) const
    {
        for (int p = 1; p <= model.ChildCount(); ++p)
            if (Qualifies(static_cast<std::uint8_t>(p), kind, ownOnly))
                return static_cast<std::uint8_t>(p);
        return 0;
    }
    // The first that qualifies and holds a card of a class the kind takes,
    // else the first that qualifies: an empty position offers no port to
    // work on, and a query of it can only be refused.
    std::uint8_t FirstFitted(CNeRecord* ne, int kind, int ownOnly) const;
    // Every one that qualifies: its name, its number as the item data.
    void AddTo(ComboFill& fill, int kind, int ownOnly) const
    {
        for (int p = 1; p <= model.ChildCount(); ++p)
            if (Qualifies(static_cast<std::uint8_t>(p), kind, ownOnly))
                fill.Add(model.GetChildName(static_cast<std::uint8_t>(p - 1)), static_cast<std::uint32_t>(p));
    }
};

CEntityModel* DetectedModel(CNeRecord* ne, const EntityAddress& at) { return ModelOf(GetEntityTypeByAddress(ne, at)); }

std::uint8_t Positions::FirstFitted(CNeRecord* ne, int kind, int ownOnly) const
{
    if (!KnownKind(kind) || parent.count != kLevelShelf)
        return First(kind, ownOnly);
    // The kind's card classes in their order: of line cards the ADSL card,
    // which most of the line dialogs work on, before the SHDSL card.
    for (const std::uint8_t cardClass : kKinds[kind].slot)
        for (int p = 1; p <= model.ChildCount(); ++p) {
            const auto position = static_cast<std::uint8_t>(p);
            if (!Qualifies(position, kind, ownOnly))
                continue;
            const CEntityModel* card = DetectedModel(ne, ChildAddress(parent, position));
            if (card != nullptr && card->provClass == cardClass)
                return position;
        }
    return First(kind, ownOnly);
}

// The NE's model; without it a filler stops after its leading text.
const CEntityModel* NeModel(CNeRecord* ne) { return ne != nullptr ? ModelOf(ne->root.GetDetectedType()) : nullptr; }

EntityAddress NeAddress(const EntityAddress& start) { return MakeEntityAddress(start.ne, 0, 0, 0, 0); }

// The largest port count the MAXPORT table gives the classes a slot
// position accepts, in the kind's column.
unsigned PortCountOfEmptySlot(const CEntityModel* shelfModel, std::uint8_t slot, int kind)
{
    CDataStore& store = BaseHost().Store();
    const std::uint8_t* classes = shelfModel->GetChildProvClasses(static_cast<std::uint8_t>(slot - 1));
    if (classes == nullptr || !KnownKind(kind))
        return 0;
    unsigned count = 0;
    for (int i = 0; i < 4 && classes[i] != 0xFF; ++i)
        count = std::max<unsigned>(count, store.GetMaxPort(classes[i], kKinds[kind].maxPortColumn));
    return count;
}

} // namespace

int EntityHasPortKind(const CEntityModel* container, const EntityAddress* address, int kind, int ownOnly)
{
    if (container == nullptr || address == nullptr)
        return 0;
    EntityAddress a = *address;
    a.Normalize();
    if (a.count < kLevelShelf || a.count > kLevelPort)
        return 0;
    const std::uint8_t value = a.Level(a.count);
    if (value == 0)
        return 0;
    const auto position = static_cast<std::uint8_t>(value - 1);
    if (container->GetChildFixed(position) == kTypeAbsent)
        return 0;
    if (ownOnly == 1 && container->GetChildDelegate(position) != position)
        return 0;
    if (!KnownKind(kind))
        return 0;
    const KindTable& rule = kKinds[kind];
    std::span<const std::uint8_t> classes = a.count == kLevelShelf ? std::span<const std::uint8_t>(kShelf)
                                            : a.count == kLevelSlot ? rule.slot
                                                                    : rule.port;
    if (a.count == kLevelPort && classes.empty())
        return 1;
    for (std::uint8_t c : classes)
        if (container->AcceptsProvClass(position, c) != 0)
            return 1;
    return 0;
}

namespace {

// The frame the three fillers share: the leading text, the NE's model (none:
// stop), the start address; the body fills and gives the position then
// selected at the level (the start's, or the default's stand-in when the
// start names none), or nothing to stop where it is.
template <class Body>
void Fill(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, const char* leadingText, int selectDefault,
          Body body)
{
    ComboFill fill(combo, leadingText);
    const CEntityModel* neModel = NeModel(ne);
    if (neModel == nullptr)
        return;
    const EntityAddress s = StartAddress(start);
    if (const std::optional<std::uint8_t> wanted = body(fill, Positions{*neModel, NeAddress(s)}, s))
        fill.Select(*wanted, selectDefault);
}

} // namespace

void FillShelfComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                      const char* leadingText, int selectDefault, int ownOnly)
{
    Fill(combo, ne, start, leadingText, selectDefault,
         [&](ComboFill& fill, const Positions& shelves, const EntityAddress& s) -> std::optional<std::uint8_t> {
             shelves.AddTo(fill, kind, ownOnly);
             return s.Level(kLevelShelf);
         });
}

void FillSlotComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                     const char* leadingText, int selectDefault, int ownOnly)
{
    Fill(combo, ne, start, leadingText, selectDefault,
         [&](ComboFill& fill, const Positions& shelves, const EntityAddress& s) -> std::optional<std::uint8_t> {
             // The shelf of the start, which must qualify, else the first that does.
             std::uint8_t shelf = s.Level(kLevelShelf);
             if (shelf == 0)
                 shelf = shelves.First(kind, ownOnly);
             else if (!shelves.Qualifies(shelf, kind, ownOnly))
                 return std::nullopt;
             if (shelf == 0)
                 return std::nullopt;
             const EntityAddress shelfAddress = ChildAddress(shelves.parent, shelf);
             const CEntityModel* shelfModel = DetectedModel(ne, shelfAddress);
             if (shelfModel == nullptr)
                 return std::nullopt;
             const Positions slots{*shelfModel, shelfAddress};
             slots.AddTo(fill, kind, ownOnly);
             const std::uint8_t slot = s.Level(kLevelSlot);
             return slot != 0 || selectDefault != 1 ? slot : slots.FirstFitted(ne, kind, ownOnly);
         });
}

void FillPortComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                     const char* leadingText, int selectDefault, int ownOnly)
{
    Fill(combo, ne, start, leadingText, selectDefault,
         [&](ComboFill& fill, const Positions& shelves, const EntityAddress& s) -> std::optional<std::uint8_t> {
             // The shelf of the start (when it qualifies), else shelf 1 as it is.
             std::uint8_t shelf = s.Level(kLevelShelf);
             const CEntityModel* shelfModel = nullptr;
             if (shelf == 0)
                 shelfModel = DetectedModel(ne, ChildAddress(shelves.parent, shelf = 1));
             else if (shelves.Qualifies(shelf, kind, ownOnly))
                 shelfModel = DetectedModel(ne, ChildAddress(shelves.parent, shelf));
             if (shelfModel == nullptr)
                 return std::nullopt;
             const Positions slots{*shelfModel, ChildAddress(shelves.parent, shelf)};
             // The slot of the start (when it qualifies), else the slot combo's default.
             const std::uint8_t startSlot = s.Level(kLevelSlot);
             const std::uint8_t slot = startSlot != 0 ? startSlot : slots.FirstFitted(ne, kind, ownOnly);
             const CEntityModel* slotModel = nullptr;
             if (slot != 0 && (startSlot == 0 || slots.Qualifies(slot, kind, ownOnly)))
                 slotModel = DetectedModel(ne, ChildAddress(slots.parent, slot));
             if (slotModel != nullptr) {
                 Positions{*slotModel, ChildAddress(slots.parent, slot)}.AddTo(fill, kind, ownOnly);
             } else if (startSlot != 0) {
                 // No card there (or one the kind does not take): the numbers
                 // the position's card classes allow.
                 const unsigned count = PortCountOfEmptySlot(shelfModel, startSlot, kind);
                 for (unsigned port = 1; port <= count; ++port) {
                     char text[16];
                     std::snprintf(text, sizeof text, "%u", port);
                     fill.Add(text, port);
                 }
             }
             return s.Level(kLevelPort);
         });
}

void FillShelfCombo(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind, int ownOnly)
{
    FillShelfComboEx(combo, ne, start, kind, nullptr, 1, ownOnly);
}

void FillSlotCombo(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind, int ownOnly)
{
    FillSlotComboEx(combo, ne, start, kind, nullptr, 1, ownOnly);
}

void FillPortCombo(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind, int ownOnly)
{
    FillPortComboEx(combo, ne, start, kind, nullptr, 1, ownOnly);
}

namespace {

// Steps shared by the NE and the user filter, after the object's own checks.
int LocationMatches(std::uint32_t ownLocation, const CLocationRecord* ownRecord, std::uint32_t locationId,
                    int includeSub)
{
    if (ownLocation == locationId)
        return 1;
    if (ownRecord == nullptr && locationId == 0)
        return 1;
    if (includeSub != 1)
        return 0;
    if (locationId == 0)
        return 1;
    return ownRecord != nullptr && ownRecord->HasAncestor(locationId) != 0 ? 1 : 0;
}

} // namespace

int NeMatchesLocation(CNeRecord* ne, const CLocationRecord* neLocation, std::uint32_t locationId, int includeSub,
                      int managedOnly)
{
    if (ne == nullptr || ne->inScope == 0)
        return 0;
    if (managedOnly == 1 && !ne->root.IsManaged())
        return 0;
    return LocationMatches(static_cast<std::uint32_t>(ne->locationId), neLocation, locationId, includeSub);
}

int ObjectMatchesLocation(const CUserRecord* user, const CLocationRecord* userLocation, std::uint32_t locationId,
                          int includeSub)
{
    if (user == nullptr || user->inScope == 0)
        return 0;
    return LocationMatches(user->locationScope, userLocation, locationId, includeSub);
}

namespace {

constexpr int kListIconSize = 16;
constexpr int kResourceIconSize = 32;

// The control's client area in the dialog's coordinates; false when there
// is nothing to paint on.
bool ControlArea(ui::Dialog& window, int controlId, ui::Rect& area)
{
    if (!window.Exists())
        return false;
    ui::Window* control = window.GetDlgItem(controlId);
    if (control == nullptr || !control->Exists() || !control->IsVisible())
        return false;
    area = control->GetRectInParent();
    return true;
}

void DrawListImage(ui::DeviceContext& dc, int image, int right, int top)
{
    const ui::ImageList* images = BaseHost().ListImages();
    if (images != nullptr && image >= 0 && image < images->Count())
        images->Draw(dc, image, right - kListIconSize, top);
}

} // namespace

void PaintListIcon(ui::DeviceContext& dc, int controlId, int image, ui::Dialog& window)
{
    ui::Rect area;
    if (ControlArea(window, controlId, area))
        DrawListImage(dc, image, area.right, area.top);
}

void PaintTwoListIcons(ui::DeviceContext& dc, int controlId, int first, int second, int firstX, int /*firstY*/,
                       int secondX, int /*secondY*/, ui::Dialog& window)
{
    ui::Rect area;
    if (!ControlArea(window, controlId, area))
        return;
    DrawListImage(dc, first, area.right + firstX, area.top);
    DrawListImage(dc, second, area.right + secondX, area.top);
}

void PaintResourceIcon(ui::DeviceContext& dc, int controlId, int pictureId, ui::Dialog& window)
{
    ui::Rect area;
    if (!ControlArea(window, controlId, area))
        return;
    const ui::Image icon = ui::LoadPicture(pictureId);
    if (!icon.IsNull())
        dc.DrawImage(ui::Rect{area.left, area.top, area.left + kResourceIconSize, area.top + kResourceIconSize},
                     icon);
}

} // namespace ovram
