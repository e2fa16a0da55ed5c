// ovram-rscids <header> <file.rsc>...
//
// Reads the resource files together, as the program will at start-up, but
// with every id required to be a name, and writes the C++ header of the names
// they declare. A name declared twice, a number with two names within a kind,
// a name that is not declared or of another kind, and an id written as a
// number stop the build with the file and line. The header is rewritten only
// when its text changes, so that editing a text does not rebuild its users.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace {

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

const char* KindHeading(ovram::ui::IdKind kind)
{
    using ovram::ui::IdKind;
    switch (kind) {
    case IdKind::Dialog: return "Dialog templates";
    case IdKind::Control: return "Controls";
    case IdKind::String: return "Strings";
    case IdKind::Menu: return "Menus and accelerator tables";
    case IdKind::Picture: return "Pictures";
    case IdKind::Command: return "Commands";
    }
    return "";
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: ovram-rscids <header> <file.rsc>...\n";
        return 2;
    }
    const std::string header = argv[1];
    std::vector<std::string> paths(argv + 2, argv + argc);
    std::vector<std::string> texts(paths.size());
    std::vector<ovram::ui::ResourceText> inputs;
    std::string sources;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!ReadFile(paths[i], texts[i])) {
            std::cerr << paths[i] << ": cannot be read\n";
            return 1;
        }
        inputs.push_back({paths[i], texts[i]});
        sources += (i == 0 ? "" : ", ") + BaseName(paths[i]);
    }

    ovram::ui::ResourceSet set;
    std::string error;
    if (!set.Parse(inputs, &error, ovram::ui::ParseOptions{true})) {
        std::cerr << error << "\n";
        return 1;
    }

    std::ostringstream out;
    out << "#pragma once\n"
        << "// Generated from " << sources << " by ovram-rscids; do not edit.\n"
        << "// An id is declared once, in the resource file (\"IDC_NAME = 1001\", see\n"
        << "// platform/Resources.h); the window layer's own ids are in platform/.\n\n"
        << "namespace ovram {\n";
    bool first = true;
    ovram::ui::IdKind kind{};
    for (const ovram::ui::IdName& id : set.DeclaredNames()) {
        if (first || id.kind != kind)
            out << "\n// " << KindHeading(id.kind) << "\n";
        first = false;
        kind = id.kind;
        out << "inline constexpr int " << id.name << " = " << id.value << ";\n";
    }
    out << "\n} // namespace ovram\n";

    std::string old;
    if (ReadFile(header, old) && old == out.str())
        return 0;
    std::ofstream file(header, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) {
        std::cerr << header << ": cannot be written\n";
        return 1;
    }
    return 0;
}
