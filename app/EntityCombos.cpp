/*
 * Fills the shelf, slot and port combos with the positions of an NE that can carry a given kind of
 * port, decides whether an NE or a user falls under a location, and paints icons in the area of a
 * dialog control. The fillers go down the entity models from NE to shelf to slot and ask
 * EntityHasPortKind which positions qualify, an answer driven by the kind table. Items carry their
 * position, counted from 1, as item data, and the start address is matched against that data to
 * set the selection. The data store and the list images come from the base host.
 */
#include "app/EntityCombos.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <span>

#include "app/BaseHost.h"
#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/UserRecord.h"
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

// A position qualifies when it accepts at least one class of its level's list. Shelves have no
// list here because kShelf serves every kind.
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

// Must hold before kKinds is indexed, since the kind arrives as a plain int.
bool KnownKind(int kind) { return kind >= 0 && kind < kPortKindCount; }

CDataStore* Store() { return BaseHost().DataStore(); }

CEntityModel* ModelOf(std::uint32_t type)
{
    // Without a store the result is null as well, so callers need to test only the model.
    CDataStore* store = Store();
    return store != nullptr ? store->FindEntityModel(type) : nullptr;
}

// The level's value of an address (0 beyond its count).
std::uint8_t ValueAt(const EntityAddress& a, int level) { return a.Level(level); }

EntityAddress ShelfAddress(std::uint8_t ne, std::uint8_t shelf) { return MakeEntityAddress(ne, shelf, 0, 0, 0); }
EntityAddress SlotAddress(std::uint8_t ne, std::uint8_t shelf, std::uint8_t slot)
{
    return MakeEntityAddress(ne, shelf, slot, 0, 0);
}
EntityAddress PortAddress(std::uint8_t ne, std::uint8_t shelf, std::uint8_t slot, std::uint8_t port)
{
    return MakeEntityAddress(ne, shelf, slot, port, 0);
}

// The start of a filler: the address given (its NE value 1 when it has
// none) or the NE itself.
EntityAddress StartAddress(const EntityAddress* start)
{
    if (start == nullptr)
        return MakeEntityAddress(1, 0, 0, 0, 0);
    EntityAddress a = *start;
    a.Normalize();
    // An address of count 0 grows to count 1 and names the NE. A deeper one with NE value 0 keeps
    // its count and its shelf, slot and port; only the NE value changes.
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
    // The combo is emptied here, before a filler looks up its models, so a filler that gives up
    // early leaves no old items behind. The leading text gets data 0, which no position uses as
    // they count from 1, and is selected at once so that it stands after such an early return.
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
        // The data goes to the index AddString returns, so it stays with its text wherever the
        // combo puts the item.
        const int i = combo_->AddString(text != nullptr ? text : "");
        combo_->SetItemData(i, data);
    }
    void Select(std::uint8_t wanted, int selectDefault)
    {
        if (combo_ == nullptr)
            return;
        // A wanted value of 0 means the start names no position at this level. With selectDefault
        // 1 position 1 is looked for instead; otherwise the search for 0 finds the leading text,
        // if there is one.
        std::uint32_t value = wanted;
        if (value == 0 && selectDefault == 1)
            value = 1;
        const int at = combo_->FindItemData(value);
        // A value not offered falls back to the first item, and an empty combo gets no selection.
        // With positions 2 and 5 listed, no leading text and a default of 1, position 1 is not
        // found and position 2 is selected.
        combo_->SetCurSel(at >= 0 ? at : combo_->GetCount() > 0 ? 0 : -1);
    }

private:
    ui::ComboBox* combo_;
};

// The first shelf position of the NE model that qualifies; 0 when none.
std::uint8_t FirstShelf(const CEntityModel* neModel, std::uint8_t ne, int kind, int ownOnly)
{
    for (int s = 1; s <= neModel->ChildCount(); ++s) {
        const EntityAddress a = ShelfAddress(ne, static_cast<std::uint8_t>(s));
        if (EntityHasPortKind(neModel, &a, kind, ownOnly) == 1)
            return static_cast<std::uint8_t>(s);
    }
    return 0;
}

// The same search one level down: the container is now the shelf's model and the address ends at a
// slot, so the kind's slot classes decide. Again 0 when none qualifies.
std::uint8_t FirstSlot(const CEntityModel* shelfModel, std::uint8_t ne, std::uint8_t shelf, int kind, int ownOnly)
{
    for (int s = 1; s <= shelfModel->ChildCount(); ++s) {
        const EntityAddress a = SlotAddress(ne, shelf, static_cast<std::uint8_t>(s));
        if (EntityHasPortKind(shelfModel, &a, kind, ownOnly) == 1)
            return static_cast<std::uint8_t>(s);
    }
    return 0;
}

// Null when no model belongs to the type at the address. FillPortComboEx relies on that to
// recognise a slot without a card.
CEntityModel* DetectedModel(CNeRecord* ne, const EntityAddress& at) { return ModelOf(GetEntityTypeByAddress(ne, at)); }

// The largest port count the MAXPORT table gives the classes a slot
// position accepts, in the kind's column.
unsigned PortCountOfEmptySlot(const CEntityModel* shelfModel, std::uint8_t slot, int kind)
{
    CDataStore* store = Store();
    // The slot must be at least 1, as 0 would wrap to position 255; the caller passes only a slot
    // the start address named.
    const std::uint8_t* classes = shelfModel->GetChildProvClasses(static_cast<std::uint8_t>(slot - 1));
    if (store == nullptr || classes == nullptr || !KnownKind(kind))
        return 0;
    unsigned count = 0;
    // At most four classes are read, and 0xFF ends the list sooner. The largest count wins because
    // a card of any accepted class may be meant: counts of 24 and 48 give 48.
    for (int i = 0; i < 4 && classes[i] != 0xFF; ++i)
        count = std::max<unsigned>(count, store->GetMaxPort(classes[i], kKinds[kind].maxPortColumn));
    return count;
}

} // namespace

// Judges the last level of the address only. The container must be the model of the entity one
// level above it: the NE's model for a shelf, the shelf's for a slot, the slot's for a port. That
// pairing is the caller's duty and is not checked here. Answers 1 or 0, and a null argument gives
// 0.
int EntityHasPortKind(const CEntityModel* container, const EntityAddress* address, int kind, int ownOnly)
{
    if (container == nullptr || address == nullptr)
        return 0;
    EntityAddress a = *address;
    a.Normalize();
    // The address of the NE itself is too short to name a position, and anything below a port is
    // too deep.
    if (a.count < kLevelShelf || a.count > kLevelPort)
        return 0;
    const std::uint8_t value = a.Level(a.count);
    if (value == 0)
        return 0;
    // Addresses count from 1 and the model's children from 0, so slot 3 is position 2. The zero
    // test above keeps this from wrapping to 255.
    const auto position = static_cast<std::uint8_t>(value - 1);
    if (container->GetChildFixed(position) == kTypeAbsent)
        return 0;
    // With ownOnly 1 a position counts only when it is its own delegate; one that names another
    // position is left out.
    if (ownOnly == 1 && container->GetChildDelegate(position) != position)
        return 0;
    // Shelf classes are the same for all kinds, yet an unknown kind is refused at shelf level too,
    // because the table is indexed next whatever the level.
    if (!KnownKind(kind))
        return 0;
    const KindTable& rule = kKinds[kind];
    std::span<const std::uint8_t> classes = a.count == kLevelShelf ? std::span<const std::uint8_t>(kShelf)
                                            : a.count == kLevelSlot ? rule.slot
                                                                    : rule.port;
    // Kinds 0 and 1 have an empty port list, which means every port position present. Without this
    // test the loop below would find no class to try and refuse them all.
    if (a.count == kLevelPort && classes.empty())
        return 1;
    // One accepted class is enough. Kind 6 asks a slot for class 2 or 7 and a port for 0x41.
    for (std::uint8_t c : classes)
        if (container->AcceptsProvClass(position, c) != 0)
            return 1;
    return 0;
}

void FillShelfComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                      const char* leadingText, int selectDefault, int ownOnly)
{
    ComboFill fill(combo, leadingText);
    const CEntityModel* neModel = ne != nullptr ? ModelOf(ne->root.GetDetectedType()) : nullptr;
    if (neModel == nullptr)
        return;
    // The start does not narrow the shelf list; it supplies the NE value for the addresses tested
    // and the shelf to select at the end.
    const EntityAddress s = StartAddress(start);
    for (int shelf = 1; shelf <= neModel->ChildCount(); ++shelf) {
        const EntityAddress a = ShelfAddress(s.ne, static_cast<std::uint8_t>(shelf));
        if (EntityHasPortKind(neModel, &a, kind, ownOnly) == 1)
            fill.Add(neModel->GetChildName(static_cast<std::uint8_t>(shelf - 1)), static_cast<std::uint32_t>(shelf));
    }
    fill.Select(ValueAt(s, kLevelShelf), selectDefault);
}

void FillSlotComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                     const char* leadingText, int selectDefault, int ownOnly)
{
    ComboFill fill(combo, leadingText);
    const CEntityModel* neModel = ne != nullptr ? ModelOf(ne->root.GetDetectedType()) : nullptr;
    if (neModel == nullptr)
        return;
    const EntityAddress s = StartAddress(start);
    std::uint8_t shelf = ValueAt(s, kLevelShelf);
    // A shelf named by the start must itself qualify, else no slots are listed; another shelf is
    // not tried in its place. Only a start without a shelf lets FirstShelf choose one.
    if (shelf != 0) {
        const EntityAddress a = ShelfAddress(s.ne, shelf);
        if (EntityHasPortKind(neModel, &a, kind, ownOnly) != 1)
            return;
    } else if ((shelf = FirstShelf(neModel, s.ne, kind, ownOnly)) == 0) {
        return;
    }
    const CEntityModel* shelfModel = DetectedModel(ne, ShelfAddress(s.ne, shelf));
    if (shelfModel == nullptr)
        return;
    for (int slot = 1; slot <= shelfModel->ChildCount(); ++slot) {
        const EntityAddress a = SlotAddress(s.ne, shelf, static_cast<std::uint8_t>(slot));
        if (EntityHasPortKind(shelfModel, &a, kind, ownOnly) == 1)
            fill.Add(shelfModel->GetChildName(static_cast<std::uint8_t>(slot - 1)), static_cast<std::uint32_t>(slot));
    }
    fill.Select(ValueAt(s, kLevelSlot), selectDefault);
}

void FillPortComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                     const char* leadingText, int selectDefault, int ownOnly)
{
    ComboFill fill(combo, leadingText);
    const CEntityModel* neModel = ne != nullptr ? ModelOf(ne->root.GetDetectedType()) : nullptr;
    if (neModel == nullptr)
        return;
    const EntityAddress s = StartAddress(start);
    std::uint8_t shelf = ValueAt(s, kLevelShelf);
    const CEntityModel* shelfModel = nullptr;
    if (shelf != 0) {
        const EntityAddress a = ShelfAddress(s.ne, shelf);
        if (EntityHasPortKind(neModel, &a, kind, ownOnly) == 1)
            shelfModel = DetectedModel(ne, a);
    } else {
        shelf = 1;
        shelfModel = DetectedModel(ne, ShelfAddress(s.ne, shelf));
    }
    if (shelfModel == nullptr)
        return;
    // Kept apart because slot is overwritten by the search below. The numbered list further down
    // is only for a slot the start named, not for a failed search.
    const std::uint8_t startSlot = ValueAt(s, kLevelSlot);
    std::uint8_t slot = startSlot;
    const CEntityModel* slotModel = nullptr;
    if (slot != 0) {
        const EntityAddress a = SlotAddress(s.ne, shelf, slot);
        if (EntityHasPortKind(shelfModel, &a, kind, ownOnly) == 1)
            slotModel = DetectedModel(ne, a);
    } else if ((slot = FirstSlot(shelfModel, s.ne, shelf, kind, ownOnly)) != 0) {
        slotModel = DetectedModel(ne, SlotAddress(s.ne, shelf, slot));
    }
    // With a card present its own model supplies the port names and decides which ports the kind
    // takes.
    if (slotModel != nullptr) {
        for (int port = 1; port <= slotModel->ChildCount(); ++port) {
            const EntityAddress a = PortAddress(s.ne, shelf, slot, static_cast<std::uint8_t>(port));
            if (EntityHasPortKind(slotModel, &a, kind, ownOnly) == 1)
                fill.Add(slotModel->GetChildName(static_cast<std::uint8_t>(port - 1)),
                         static_cast<std::uint32_t>(port));
        }
    } else if (startSlot != 0) {
        // No card there (or one the kind does not take): the numbers the
        // position's card classes allow.
        const unsigned count = PortCountOfEmptySlot(shelfModel, startSlot, kind);
        // Here the number is both text and data, so the selection works as with named ports. A
        // count of 0 adds nothing.
        for (unsigned port = 1; port <= count; ++port) {
            char text[16];
            std::snprintf(text, sizeof text, "%u", port);
            fill.Add(text, port);
        }
    }
    // Also reached when no port was added; then the leading text is selected, or nothing.
    fill.Select(ValueAt(s, kLevelPort), selectDefault);
}

void FillShelfCombo(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind, int ownOnly)
{
    // Without a leading text there is no item with data 0, so the default of 1 gives a start
    // without a shelf something to select.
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
    // An exact match counts whatever includeSub says.
    if (ownLocation == locationId)
        return 1;
    if (ownRecord == nullptr && locationId == 0)
        return 1;
    if (includeSub != 1)
        return 0;
    // Location 0 stands above all others once sublocations are included, so no ancestor needs to
    // be looked up.
    if (locationId == 0)
        return 1;
    // An object at location 7 with ancestor 3 matches a query for 3 when includeSub is 1, and
    // fails it otherwise. Without a record the ancestors are unknown and the answer is 0.
    return ownRecord != nullptr && ownRecord->HasAncestor(locationId) != 0 ? 1 : 0;
}

} // namespace

int NeMatchesLocation(CNeRecord* ne, const CLocationRecord* neLocation, std::uint32_t locationId, int includeSub,
                      int managedOnly)
{
    if (ne == nullptr || ne->inScope == 0)
        return 0;
    // With managedOnly 1 the NE must be in service and have provision state 0, tested before its
    // location so that even an exact match cannot let it through.
    if (managedOnly == 1 && (ne->root.IsInService() == 0 || ne->root.GetProvisionState() != 0))
        return 0;
    return LocationMatches(static_cast<std::uint32_t>(ne->locationId), neLocation, locationId, includeSub);
}

// A user has no service state, so only its scope is tested before the location rules it shares
// with the NE filter.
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
    // The window is tested before it is asked for the control. On false the area is not set, so
    // callers must not paint.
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
    // The image ends at the given right edge: 200 draws from x 184. An index outside the list,
    // such as -1, draws nothing.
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
    // The two X values are offsets from the control's right edge, and DrawListImage then takes off
    // the icon width. With the edge at 200, an offset of -20 draws from x 164.
    DrawListImage(dc, first, area.right + firstX, area.top);
    DrawListImage(dc, second, area.right + secondX, area.top);
}

void PaintResourceIcon(ui::DeviceContext& dc, int controlId, int pictureId, ui::Dialog& window)
{
    ui::Rect area;
    if (!ControlArea(window, controlId, area))
        return;
    const ui::Image icon = ui::LoadPicture(pictureId);
    // A picture that did not load leaves the area unpainted. The 32 by 32 box starts at the
    // control's top left corner and does not follow the control's size.
    if (!icon.IsNull())
        dc.DrawImage(ui::Rect{area.left, area.top, area.left + kResourceIconSize, area.top + kResourceIconSize},
                     icon);
}

} // namespace ovram
