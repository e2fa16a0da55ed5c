#pragma once
// What the lists of the things under the dialog's entity (the SHDSL ports,
// the multicast channels) share: the entity they list, the NE itself when
// the context is the NE, and the start of a refresh.

#include <cstdint>
#include <vector>

#include "core/EntityAddress.h"
#include "kit/KListDialog.h"

namespace ovram {

// The dialog's entity, or the NE itself (index 1) when the context is the NE.
inline CEntityRef ListedEntity(const CKDialog& dialog)
{
    constexpr std::uint32_t kNeItself = 1;
    return dialog.GetEntity().Index() != 0 ? dialog.GetEntity() : CEntityRef(kNeItself);
}

// The start of a refresh: the rows and the list are emptied (the read that
// follows asks for the NE, as every read through the base does). The index
// listed.
template <class Row>
std::uint32_t StartListedRefresh(CKListDialog& dialog, std::vector<Row>& rows)
{
    rows.clear();
    if (ui::ListView* list = dialog.List())
        list->DeleteAllItems();
    return ListedEntity(dialog).Index();
}

} // namespace ovram
