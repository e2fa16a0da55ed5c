#pragma once
// Picking a shelf, a slot and a port of an NE from three combo boxes, the
// location filters of the NE and user lists, and small icons painted onto a
// dialog beside its controls.
//
// A port kind (0..11) is what a dialog works on; it decides which positions
// may be picked at each level by the provisioning classes the positions
// accept (only slots whose card position takes ADSL cards, for example).
// The fillers read the data store of the bases' host (BaseHost()); each
// combo item carries its position number (1-based) as item data, a leading
// text item 0.

#include <cstdint>

#include "core/EntityAddress.h"

namespace ovram {

class CEntityModel;
class CLocationRecord;
class CNeRecord;
class CUserRecord;
namespace ui {
class ComboBox;
class DeviceContext;
class Dialog;
} // namespace ui

// Port kinds the dialogs pass; 12 and above qualify nothing.
inline constexpr int kPortKindCount = 12;

// Whether the position named by the address's last level (a shelf, a slot or
// a port of the container model) qualifies for the kind; ownOnly leaves out
// a position that stands for another one (a wide card's second slot). 1/0.
int EntityHasPortKind(const CEntityModel* container, const EntityAddress* address, int kind, int ownOnly);

// Fill the combo with the qualifying shelves, the slots of one shelf or the
// ports of one slot of the NE. start (null: the NE itself) chooses the shelf
// and slot looked in and the item selected; leadingText (null: none) comes
// first with data 0; with selectDefault the first position is selected when
// start names none at the filled level.
void FillShelfComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                      const char* leadingText, int selectDefault, int ownOnly);
void FillSlotComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                     const char* leadingText, int selectDefault, int ownOnly);
void FillPortComboEx(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind,
                     const char* leadingText, int selectDefault, int ownOnly);
// The Ex forms without a leading text, selecting the first position by default.
void FillShelfCombo(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind, int ownOnly);
void FillSlotCombo(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind, int ownOnly);
void FillPortCombo(ui::ComboBox* combo, CNeRecord* ne, const EntityAddress* start, int kind, int ownOnly);

// Whether an NE (in the login user's scope, and with managedOnly in service
// as planned) belongs to a location: its own, or with includeSub one below
// it; location 0 with includeSub takes every NE. neLocation is the NE's
// location record (null when unknown). 1/0.
int NeMatchesLocation(CNeRecord* ne, const CLocationRecord* neLocation, std::uint32_t locationId, int includeSub,
                      int managedOnly);
// The same for a user by the location its account is limited to.
int ObjectMatchesLocation(const CUserRecord* user, const CLocationRecord* userLocation, std::uint32_t locationId,
                          int includeSub);

// Small icons over a dialog's control, drawn with the dialog's context of
// its paint pass that lies over the controls (a repaint of the control
// erases them, so they are drawn after every repaint). Nothing is drawn
// when the control is missing or hidden.
// A list picture of the host at the top right corner of the control.
void PaintListIcon(ui::DeviceContext& dc, int controlId, int image, ui::Dialog& window);
// Two list pictures, their right edges at the control's right edge moved by
// firstX and secondX; the y offsets do not move them.
void PaintTwoListIcons(ui::DeviceContext& dc, int controlId, int first, int second, int firstX, int firstY,
                       int secondX, int secondY, ui::Dialog& window);
// A picture resource, 32 by 32, at the top left corner of the control.
void PaintResourceIcon(ui::DeviceContext& dc, int controlId, int pictureId, ui::Dialog& window);

} // namespace ovram
