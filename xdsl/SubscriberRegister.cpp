#include <vector>

#include "app/CommandTable.h"
#include "kit/DialogOpeners.h"
#include "res/ids/Strings.h"
#include "xdsl/SubscriberDlgs.h"

namespace ovram {

namespace {

std::uint16_t OpenSelection(std::uint32_t neId, const CEntityRef& entity)
{
    CSubscriberSelectionDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), &entity);
    dlg.DoModal();
    return dlg.GetChangeFlags();
}

// The port's subscriber is modified when the register holds one, else
// added: the dialog's base asks the register, under its wait dialog and for
// its NE, before the dialog is shown in the mode the answer gives.
bool OpenPortSubscriber(std::uint32_t neId, const CEntityRef& port)
{
    CSubscriberDataDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), &port);
    SubscriberQuery key{};
    key.entityIndex = port.Index();
    key.firstRecord = 1;
    key.maxCount = 1;
    std::vector<SubscriberRecord> held;
    if (dlg.Query(kTableSubscribers, key, held, IDS_FAIL_QUERY) != 0)
        return false;
    dlg.SetAccessMode(held.empty() ? kAccessAdd : kAccessModify);
    return dlg.DoModal() == ui::IDOK;
}

} // namespace

void RegisterSubscriberCommands()
{
    // The subscribers of the frame's selection, by the name the command
    // table's row gives.
    RegisterCommandDialog<CSubscriberSelectionDlg>("CSubscriberSelectionDlg");
    RegisterOpener<opens::SubscriberSelection>(&OpenSelection);
    RegisterOpener<opens::AdslPortSubscriber>(&OpenPortSubscriber);
}

bool CanOpenPortListSubscriber(bool rowSelected)
{
    return rowSelected ? Opener<opens::AdslPortSubscriber>() != nullptr
                       : Opener<opens::SubscriberSelection>() != nullptr;
}

bool OpenPortListSubscriber(std::uint32_t neId, const CEntityRef* port, const CEntityRef& entity)
{
    if (port != nullptr) {
        const auto& open = Opener<opens::AdslPortSubscriber>();
        return open && open(neId, *port);
    }
    const auto& open = Opener<opens::SubscriberSelection>();
    return open && (open(neId, entity) & (kChangeModify | kChangeAdd | kChangeDelete)) != 0;
}

} // namespace ovram
