/*
 * Ties the shelf, slot and port combos of a channel dialog to the NE's line ports.
 * BindLinePortCombos installs the refills, StartOnLinePort fills the combos and sets what may be
 * edited, and ChosenLinePort turns the selection into an entity index. The NE is looked up anew
 * under the store lock for each fill, so no pointer to it outlives the lock.
 */
#include "xdsl/LinePortChoice.h"

#include "core/EntityAddress.h"
#include "core/NeRecord.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kPortLevels = 4;

std::uint8_t ChosenNumber(const ui::Dialog& dialog, int id)
{
    const auto* combo = dialog.Item<ui::ComboBox>(id);
    const int at = combo->GetCurSel();
    return static_cast<std::uint8_t>(at >= 0 ? combo->GetItemData(at) : 0);
}

void RefillFrom(CKDialog& dialog, int fromCombo)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    if (CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(dialog.GetNeId())) : nullptr)
        RefillLinePortCombos(dialog, ne, fromCombo);
}

} // namespace

void BindLinePortCombos(CKDialog& dialog, const ChannelPortControls& ids)
{
    // The control ids are copied into the handlers, so ids may be a temporary. The dialog is held
    // by reference and must outlive them.
    dialog.OnCommandCode(ids.shelf, ui::CBN_SELCHANGE, [&dialog, slot = ids.slot] { RefillFrom(dialog, slot); });
    dialog.OnCommandCode(ids.slot, ui::CBN_SELCHANGE, [&dialog, port = ids.port] { RefillFrom(dialog, port); });
}

bool StartOnLinePort(CKDialog& dialog, const ChannelPortControls& ids)
{
    const bool adding = dialog.GetAccessMode() == kAccessAdd;
    // A context of slot depth, count 3, is refused for an existing channel but accepted in add
    // mode, where the port is still to be chosen.
    if (!adding && dialog.GetEntity().Address().count != kPortLevels) {
        // Ended before the box: the first show, due while the box is up,
        // must find the dialog closing and read nothing.
        dialog.EndDialog(ui::IDCANCEL);
        ShowErrorMessage(IDS_ERR_INTERNAL);
        return false;
    }
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        if (CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(dialog.GetNeId())) : nullptr)
            FillPortCombos(dialog, ne, dialog.GetEntity().Address(), kPortKindXdslLine);
    }
    for (const int id : {ids.shelf, ids.slot, ids.port, ids.vpiSpin, ids.vciSpin})
        dialog.EnableControl(id, adding ? 1 : 0);
    dialog.SetControlReadOnly(ids.vpi, adding ? 0 : 1);
    dialog.SetControlReadOnly(ids.vci, adding ? 0 : 1);
    auto* shelf = dialog.Item<ui::ComboBox>(ids.shelf);
    // This must follow the loop above, which enables the shelf combo in add mode. An empty combo
    // is disabled here as well.
    if (shelf->GetCount() < 2) {
        (void)shelf->SetCurSel(0);
        dialog.EnableControl(ids.shelf, 0);
    }
    return true;
}

std::uint32_t ChosenLinePort(const ui::Dialog& dialog, const ChannelPortControls& ids)
{
    // A combo without a selection contributes 0 for its level.
    const EntityAddress port = MakeEntityAddress(1, ChosenNumber(dialog, ids.shelf), ChosenNumber(dialog, ids.slot),
                                                 ChosenNumber(dialog, ids.port), 0);
    return EntityAddressToIndex(&port);
}

void CloseForNoData(CKDialog& dialog)
{
    (void)dialog.MarkRead(kNetDrvNoData);
    // The message comes before EndDialog here, the reverse of the order in StartOnLinePort.
    if (CKDialog* opener = dialog.GetPreviousActive())
        opener->ShowErrorById(IDS_ERR_NO_DATA);
    else
        (void)ShowMessageDialog(ui::LoadString(IDS_ERR_NO_DATA).c_str(), ui::MB_OK);
    dialog.EndDialog(ui::IDCANCEL);
}

} // namespace ovram
