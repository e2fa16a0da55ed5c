// ovram: the management client. It runs in its working directory, which
// holds Ovram.ini and the definition files; the command line asks for direct
// control only until Ovram.ini says which mode was used last.

#include <cstdio>
#include <string>
#include <thread>

#include "app/ManagerApp.h"
#include "app/main/Folders.h"
#include "platform/Application.h"
#include "res/Resources.h"

int main(int argc, char** argv)
{
    // The resources are parsed while the toolkit comes up: the two take
    // much of the wait for the login dialog, and neither needs the other.
    std::string error;
    bool parsed = false;
    std::thread parse([&] { parsed = ovram::res::InstallResources(&error); });
    ovram::ui::InitGui();
    parse.join();
    if (!parsed) {
        std::fprintf(stderr, "ovram: the program's resources do not parse:\n%s", error.c_str());
        return 1;
    }
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(i > 1 ? " " : "") + argv[i];
    ovram::RegisterFolders();
    ovram::CManagerApp app;
    app.SetWorkingDirectory("");
    app.SetCommandLine(arguments);
    return app.Run();
}
