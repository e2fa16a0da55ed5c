#pragma once
// Records known by name (profiles, next hops): a profile opened in show mode
// by its name, the dialog reading the rest. (The text of a name field is
// FieldText of core/TextFields.h.)

#include <cstddef>
#include <string>

#include "core/TextFields.h"
#include "kit/KDialog.h"

namespace ovram {

// The key of the profile tables queried by name (an empty name: all).
struct ProfileNameKey {
    char name[33];
};
static_assert(sizeof(ProfileNameKey) == 33);

template <class Dialog, class Record>
void ShowProfileByName(ui::Window* parent, int neId, const std::string& name)
{
    Dialog dlg(parent);
    Record r{};
    CopyCut(r.name, name.c_str());
    dlg.SetNeEntity(neId);
    dlg.SetAccessMode(kAccessShow);
    dlg.SetRecord(r, false);
    dlg.DoModal();
}

} // namespace ovram
