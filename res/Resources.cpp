#include "res/Resources.h"

#include <mutex>

#include "platform/Resources.h"
#include "res/EmbeddedText.h"

namespace ovram::res {

bool InstallResources(std::string* error)
{
    static std::once_flag once;
    static bool ok = false;
    static std::string message;
    std::call_once(once, [] {
        ok = true;
        for (std::size_t i = 0; i < detail::kEmbeddedTextCount; ++i) {
            std::string e;
            if (!ui::Resources().Parse(detail::kEmbeddedTexts[i].text, &e)) {
                ok = false;
                message += std::string(detail::kEmbeddedTexts[i].name) + ": " + e + "\n";
            }
        }
    });
    if (error != nullptr)
        *error = message;
    return ok;
}

} // namespace ovram::res
