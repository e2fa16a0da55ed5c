#include "res/Resources.h"

#include <mutex>

#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "res/ResourceImage.h"

namespace ovram::res {

bool InstallResources(std::string* error)
{
    static std::once_flag once;
    static bool ok = false;
    static std::string message;
    std::call_once(once, [] {
        // The build parsed the texts: the program takes what it parsed and
        // reads each resource when it is first asked for, so a start reads
        // the login dialog's and little else.
        ok = ui::Resources().AttachImage(detail::kResourceImage, &message);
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
