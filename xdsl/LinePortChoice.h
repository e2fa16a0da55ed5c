#pragma once
// What the dialogs about one line port's channel share (a PVC, a multicast
// channel): the shelf, slot and port combos that choose the port, and the
// close of a dialog whose record the NE does not hold.
//
//   constexpr ChannelPortControls kIds{IDC_MY_SHELF, IDC_MY_SLOT, IDC_MY_PORT, IDC_MY_VPI, ...};
//   BindLinePortCombos(*this, kIds);                  // in the constructor
//   if (!StartOnLinePort(*this, kIds)) return false;  // OnInitDialog, after the base
//   const std::uint32_t port = ChosenLinePort(*this, kIds);
//
// The combos carry the PM windows' ids (the fillers of fault_pm address
// them by those): each refill keeps the numbers still chosen where the NE
// has them.

#include <cstdint>

namespace ovram {

class CKDialog;
namespace ui {
class Dialog;
}

// The controls that name a channel: the port's combos and the VC's edits
// with their spins.
struct ChannelPortControls {
    int shelf, slot, port;
    int vpi, vpiSpin, vci, vciSpin;
};

// A change of the shelf refills the slots and ports, a change of the slot
// the ports, with the NE's xDSL line ports.
void BindLinePortCombos(CKDialog& dialog, const ChannelPortControls& ids);
// The start of such a dialog after its base's: outside add mode the context
// must be a port, else "Internal error" closes the dialog (false). The
// combos get the NE's line ports, the context's address preselecting them;
// the port and the VC are chosen in add mode only; with one shelf there is
// nothing to choose. A dialog refused here finds itself ended (IsEnded) at
// its first show.
[[nodiscard]] bool StartOnLinePort(CKDialog& dialog, const ChannelPortControls& ids);
// The entity index of the chosen shelf, slot and port.
[[nodiscard]] std::uint32_t ChosenLinePort(const ui::Dialog& dialog, const ChannelPortControls& ids);
// Ends the dialog for a record the NE does not hold: the read counts as
// failed, and "No data" goes to the opener's hint line, else to a box.
void CloseForNoData(CKDialog& dialog);

} // namespace ovram
