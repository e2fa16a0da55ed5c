// The resource text parser on arbitrary input: it must reject or accept
// without crashing, and a rejected text must add nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ovram::ui::ResourceSet set;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!set.Parse(text, &error)) {
        if (set.StringCount() != 0 || !set.DeclaredNames().empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    // Lookups on whatever was read.
    for (int id = 0; id < 16; ++id) {
        (void)set.FindDialog(id);
        (void)set.FindMenu(id);
        (void)set.FindPicture(id);
        (void)set.NameOf(ovram::ui::IdKind::Control, id);
    }
    return 0;
}
