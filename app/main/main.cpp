// ovram: the management client. It runs in its working directory, which
// holds Ovram.ini and the definition files; the command line asks for direct
// control only until Ovram.ini says which mode was used last.

#include <cstdio>
#include <string>

#include "app/ManagerApp.h"
#include "app/main/Folders.h"
#include "platform/Application.h"
#include "res/Resources.h"

int main(int argc, char** argv)
{
    // The build compiled the resources: installing them reads nothing yet.
    std::string error;
    if (!ovram::res::InstallResources(&error)) {
        std::fprintf(stderr, "ovram: the program's resources cannot be read:\n%s", error.c_str());
        return 1;
    }
    ovram::ui::InitGui();
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(i > 1 ? " " : "") + argv[i];
    ovram::RegisterFolders();
    ovram::CManagerApp app;
    app.SetWorkingDirectory("");
    app.SetCommandLine(arguments);
    return app.Run();
}
