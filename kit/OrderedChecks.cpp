/*
 * Finds the first refused entry in a table of already evaluated checks and has the dialog show it.
 */
#include "kit/OrderedChecks.h"

#include "kit/KTabDialog.h"

namespace ovram {

const OrderedCheck* FirstRefusal(std::span<const OrderedCheck> checks)
{
    // The pointer returned aims into the caller's table and is valid only while that lives.
    for (const OrderedCheck& c : checks)
        if (c.refused)
            return &c;
    return nullptr;
}

bool ShowFirstRefusal(CKTabDialog& dialog, std::span<const OrderedCheck> checks)
{
    const OrderedCheck* c = FirstRefusal(checks);
    if (c == nullptr)
        return false;
    const auto& ids = c->controls;
    if (c->pageTemplateId == 0)
        dialog.ShowErrorById(c->stringId, ids[0], 0, ids[1], ids[2], ids[3]);
    else
        (void)dialog.ShowPageErrorById(c->pageTemplateId, c->stringId, ids[0], 0, ids[1], ids[2], ids[3]);
    return true;
}

} // namespace ovram
