// ovram-rscids <header> [--per-file <dir> <include-as>] [--image <file.cpp>] <file.rsc>...
//
// Reads the resource files together, with every id required to be a name,
// and writes the C++ header of the names
// they declare. A name declared twice, a number with two names within a kind
// (but for controls and menu commands: each template names its own controls
// and each menu its own commands), a command on two items of one menu, a
// name that is not declared or of another kind, and an id written as a number
// stop the build with the file and line. With --per-file, each file's names
// go into <dir>/<File>.h and <header> includes them all as
// "<include-as>/<File>.h": a source that includes only the files it uses is
// not rebuilt when another file gains an id. A header is rewritten only when
// its text changes, so that editing a text does not rebuild its users.
// With --image, what was parsed goes into <file.cpp> as the compiled image
// the program attaches at start-up (res/ResourceImage.h), so that the
// program parses nothing.

#include <algorithm>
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

const char* Heading(const ovram::ui::IdName& id)
{
    using ovram::ui::IdKind;
    if (id.menuItem)
        return "Commands of menu items (a menu's own names; another menu may give the number another name)";
    switch (id.kind) {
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

std::string StemOf(const std::string& path)
{
    std::string name = BaseName(path);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The header text of some names (in DeclaredNames order, the menus' own
// commands after the program's).
std::string HeaderText(const std::string& sources, const std::vector<const ovram::ui::IdName*>& names)
{
    std::ostringstream out;
    out << "#pragma once\n"
        << "// Generated from " << sources << " by ovram-rscids; do not edit.\n"
        << "// An id is declared once, in the resource file (\"IDC_NAME = 1001\", see\n"
        << "// platform/Resources.h); the window layer's own ids are in platform/.\n\n"
        << "namespace ovram {\n";
    std::string heading;
    for (const ovram::ui::IdName* id : names) {
        if (Heading(*id) != heading) {
            heading = Heading(*id);
            out << "\n// " << heading << "\n";
        }
        out << "inline constexpr int " << id->name << " = " << id->value << ";\n";
    }
    out << "\n} // namespace ovram\n";
    return out.str();
}

// Writes a header unless it already holds the text.
bool WriteIfChanged(const std::string& header, const std::string& text)
{
    std::string old;
    if (ReadFile(header, old) && old == text)
        return true;
    std::ofstream file(header, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
        std::cerr << header << ": cannot be written\n";
        return false;
    }
    return true;
}

// The source that defines the compiled image: one string literal, in lines
// of a hundred-odd characters, every byte outside printable ASCII (and the
// quote, the backslash and the question mark) written as three octal
// digits, which no following character can lengthen.
std::string ImageSource(const std::string& sources, const std::string& image)
{
    std::ostringstream out;
    out << "// Generated from " << sources << " by ovram-rscids; do not edit.\n"
        << "#include \"res/ResourceImage.h\"\n\n"
        << "namespace ovram::res::detail {\n\n"
        << "namespace {\n"
        << "constexpr char kImage[] =\n";
    std::string line;
    const auto flush = [&] {
        out << "    \"" << line << "\"\n";
        line.clear();
    };
    for (const char c : image) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
            line += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            line += escape;
        }
        if (line.size() >= 100)
            flush();
    }
    if (!line.empty() || image.empty())
        flush();
    out << "    ;\n"
        << "} // namespace\n\n"
        << "const std::string_view kResourceImage(kImage, sizeof kImage - 1);\n\n"
        << "} // namespace ovram::res::detail\n";
    return out.str();
}

constexpr const char* kUsage =
    "usage: ovram-rscids <header> [--per-file <dir> <include-as>] [--image <file.cpp>] <file.rsc>...\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string header = argv[1];
    int first = 2;
    std::string perFileDir;
    std::string includeAs;
    std::string imageFile;
    while (first < argc && std::string(argv[first]).rfind("--", 0) == 0) {
        const std::string option = argv[first];
        if (option == "--per-file" && argc - first > 2) {
            perFileDir = argv[first + 1];
            includeAs = argv[first + 2];
            first += 3;
        } else if (option == "--image" && argc - first > 1) {
            imageFile = argv[first + 1];
            first += 2;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (first >= argc) {
        std::cerr << kUsage;
        return 2;
    }
    std::vector<std::string> paths(argv + first, argv + argc);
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
    if (!imageFile.empty() && !WriteIfChanged(imageFile, ImageSource(sources, set.CompiledImage())))
        return 1;
    std::vector<ovram::ui::IdName> declared = set.DeclaredNames();
    std::stable_partition(declared.begin(), declared.end(), [](const ovram::ui::IdName& id) {
        return id.kind != ovram::ui::IdKind::Command || !id.menuItem;
    });

    if (perFileDir.empty()) {
        std::vector<const ovram::ui::IdName*> all;
        for (const ovram::ui::IdName& id : declared)
            all.push_back(&id);
        return WriteIfChanged(header, HeaderText(sources, all)) ? 0 : 1;
    }

    // One header per file, each with the names its file declares, and the
    // header of them all, which only includes them.
    std::string includes;
    for (const std::string& path : paths) {
        std::vector<const ovram::ui::IdName*> own;
        for (const ovram::ui::IdName& id : declared)
            if (id.file == path)
                own.push_back(&id);
        const std::string stem = StemOf(path);
        if (!WriteIfChanged(perFileDir + "/" + stem + ".h", HeaderText(BaseName(path), own)))
            return 1;
        includes += "#include \"" + includeAs + "/" + stem + ".h\"\n";
    }
    const std::string all = "#pragma once\n// Generated from " + sources +
                            " by ovram-rscids; do not edit.\n// Every file's names; a source includes the files it uses.\n\n" +
                            includes;
    if (!WriteIfChanged(header, all))
        return 1;
    return 0;
}
