#pragma once
// Records known by name (profiles, next hops): the text of a name field, up
// to its first NUL or the whole field when the NE filled it to the brim;
// and a profile opened in show mode by its name, the dialog reading the rest.

#include <cstddef>
#include <cstring>
#include <string>

#include "app/KDialog.h"
#include "core/ValueHelpers.h"

namespace ovram {

template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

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
