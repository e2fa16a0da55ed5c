#include "res/Resources.h"

#include <mutex>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "res/EmbeddedText.h"

namespace ovram::res {

bool InstallResources(std::string* error)
{
    static std::once_flag once;
    static bool ok = false;
    static std::string message;
    std::call_once(once, [] {
        // One parse for all files: a file may use the names another declares.
        std::vector<ui::ResourceText> texts;
        for (std::size_t i = 0; i < detail::kEmbeddedTextCount; ++i)
            texts.push_back({detail::kEmbeddedTexts[i].name, detail::kEmbeddedTexts[i].text});
        ok = ui::Resources().Parse(texts, &message);
        if (!ok)
            message += "\n";
        // The skins' pictures are the window layer's, made through the
        // factory the engine below it draws with.
        ui::InstallPictureFactory();
    });
    if (error != nullptr)
        *error = message;
    return ok;
}

} // namespace ovram::res
