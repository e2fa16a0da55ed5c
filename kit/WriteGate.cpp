#include "kit/WriteGate.h"

#include "core/DataStore.h"
#include "res/ids/Strings.h"

namespace ovram {

int WriteRefusal(CDataStore& store, const WriteCheck& check)
{
    // The context may have gone since the command was given or the dialog
    // opened (an NE deleted by another client, say): nothing is written for
    // what is not there.
    if (check.ne.has_value() && store.FindNe(*check.ne) == nullptr)
        return IDS_ERR_UNKNOWN_NE;
    if (check.targetNe.has_value() && store.FindNe(*check.targetNe) == nullptr)
        return IDS_ERR_UNKNOWN_NE;
    if (check.location.has_value() && store.FindLocation(*check.location) == nullptr)
        return IDS_ERR_UNKNOWN_LOCATION;
    if (check.user.has_value() && store.FindUser(check.user->c_str()) == nullptr)
        return IDS_ERR_UNKNOWN_USER;
    if (check.userClassAtMost >= 0 && (store.UserClass() < 0 || store.UserClass() > check.userClassAtMost))
        return IDS_ERR_NO_PRIVILEGE;
    // What was not read is not written back: the controls hold defaults.
    if (check.readMissing)
        return IDS_ERR_NOT_READ;
    // What show mode offers is looked at, never written.
    if (check.showOnly)
        return IDS_ERR_SHOWN_ONLY;
    if (check.right.letter != 0 && !store.MayUse(check.right.function, check.right.letter))
        return IDS_ERR_NO_PRIVILEGE;
    return 0;
}

} // namespace ovram
