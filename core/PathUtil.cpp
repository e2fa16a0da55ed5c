/*
 * Turns file names from the settings into paths under one shared working directory. The directory
 * is fixed at first use or by an explicit call, and a mutex guards it. Relative names are resolved
 * against it, while absolute ones bypass it.
 */
#include "core/PathUtil.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace ovram {
namespace {

std::mutex g_dirMutex;
std::string g_workingDir; // empty: not chosen yet

std::string CurrentDirectory()
{
    std::vector<char> buf(4096);
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        // Only a too-small buffer is retried, doubling from 4096 bytes until it exceeds 1 MiB; any
        // other failure yields ".".
        if (errno != ERANGE || buf.size() > (1u << 20))
            return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string StripTrailingSlash(std::string dir)
{
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

std::string WorkingDirectory()
{
    std::lock_guard lock(g_dirMutex);
    if (g_workingDir.empty())
        g_workingDir = StripTrailingSlash(CurrentDirectory());
    return g_workingDir;
}

void SetWorkingDirectory(std::string_view dir)
{
    std::string d(dir);
    for (char& c : d)
        if (c == '\\')
            c = '/';
    std::lock_guard lock(g_dirMutex);
    // A relative directory is joined to the process's current directory, not to the earlier
    // choice, so setting "data" twice does not nest it.
    if (d.empty())
        g_workingDir = StripTrailingSlash(CurrentDirectory());
    else if (d.front() != '/')
        g_workingDir = StripTrailingSlash(CurrentDirectory() + "/" + d);
    else
        g_workingDir = StripTrailingSlash(std::move(d));
}

std::string NativePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    const bool absolute = !p.empty() && p.front() == '/';
    std::string out = absolute ? std::string() : WorkingDirectory();
    // Rebuild part by part: drops "." parts and doubled separators, keeps "..".
    std::size_t i = 0;
    // With working directory /srv, ".\EntConf\EntInfo.dat" becomes /srv/EntConf/EntInfo.dat. A
    // trailing separator leaves an empty last part, which is dropped.
    while (i <= p.size()) {
        std::size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        std::string_view part(p.data() + i, j - i);
        if (!part.empty() && part != ".") {
            if (out.empty() || out.back() != '/')
                out += '/';
            out += part;
        }
        i = j + 1;
    }
    // Only an absolute path without real parts, such as "/" or "/./", arrives here empty.
    if (out.empty())
        out.push_back('/');
    return out;
}

std::string ConfigFilePath()
{
    return NativePath("Ovram.ini");
}

} // namespace ovram
