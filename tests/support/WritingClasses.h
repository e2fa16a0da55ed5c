#pragma once
// The window classes that write, found in the sources of the dialog folders
// rather than listed by hand, so that a new one cannot go without a row of
// the untouched round trip (tests/*/ReadThenWrite*Test.cpp).
//
// A class writes when one of its member functions (defined in its class or
// out of line) sends a write through the dialog base (Write, WriteRecords,
// WriteRequest, a page's Write) or through a helper that does, or when its
// contract names a table it writes; a class derived from one that writes
// writes too. A class that writes and is only ever a base of others (a
// template, a base with a protected constructor) is covered by the rows of
// the classes made from it. A class serves add mode when its code (or that
// of a base of its own folders) compares its mode with add mode.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ovram::test {

struct WritingClass {
    std::string file;      // where it is defined (relative to the source root)
    bool servesAdd = false;
};

namespace writing_classes {

inline const char* const kFolders[] = {"app", "bridge", "fault_pm", "ne", "server", "xdsl"};

// The text of a source with its line comments blanked (a "//" inside a
// string stays: no dialog source puts one there).
inline std::string WithoutComments(const std::string& text)
{
    std::string out = text;
    bool inString = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' && (i == 0 || out[i - 1] != '\\'))
            inString = !inString;
        if (out[i] == '\n')
            inString = false;
        if (!inString && out[i] == '/' && i + 1 < out.size() && out[i + 1] == '/')
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
    }
    return out;
}

// The block of braces that opens at `open`, whole.
inline std::string Block(const std::string& text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return text.substr(open, i - open + 1);
    }
    return text.substr(open);
}

struct Source {
    std::string file;
    std::string text;
};

inline std::vector<Source> DialogSources(const std::filesystem::path& root)
{
    std::vector<Source> sources;
    for (const char* folder : kFolders)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            sources.push_back({std::filesystem::relative(entry.path(), root).generic_string(),
                               WithoutComments(text.str())});
        }
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.file < b.file; });
    return sources;
}

} // namespace writing_classes

// Every window class of the dialog folders that writes, by name.
inline std::map<std::string, WritingClass> WritingWindowClasses()
{
    using namespace writing_classes;
    const std::vector<Source> sources = DialogSources(OVRAM_SOURCE_DIR);
    std::map<std::string, std::vector<std::string>> bodies;   // class -> its functions' bodies
    std::map<std::string, std::set<std::string>> bases;       // class -> its classes' bases
    std::map<std::string, std::string> files;                 // class -> where it is defined
    std::map<std::string, std::string> helpers;               // free function -> its body
    const std::regex classDef(R"(\bclass\s+(C\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)");
    const std::regex baseName(R"(\b(C\w+))");
    // A definition starts at the beginning of its line (calls are indented).
    const std::regex memberDef(R"((?:^|\n)(?:template\s*<[^\n]*>\s*\n)?[^\s#][^\n;{}()]*?\b(C\w+)(?:<[^\n<>()]*>)?::~?\w+\s*\()");
    const std::regex freeDef(R"((?:^|\n)(?:template\s*<[^\n]*>\s*\n)?(?:inline\s+|static\s+)?[A-Za-z_][\w:<>,\s\*&]*?\s\*?&?(\w+)\s*\([^;{]*\)\s*(?:const\s*)?\{)");
    for (const Source& s : sources) {
        for (std::sregex_iterator m(s.text.begin(), s.text.end(), classDef), end; m != end; ++m) {
            const std::string name = (*m)[1].str();
            const std::string list = (*m)[2].str();
            for (std::sregex_iterator b(list.begin(), list.end(), baseName), bend; b != bend; ++b)
                bases[name].insert((*b)[1].str());
            files.emplace(name, s.file);
            bodies[name].push_back(Block(s.text, static_cast<std::size_t>(m->position(0) + m->length(0) - 1)));
        }
        for (std::sregex_iterator m(s.text.begin(), s.text.end(), memberDef), end; m != end; ++m) {
            const std::size_t after = static_cast<std::size_t>(m->position(0) + m->length(0));
            const std::size_t open = s.text.find('{', after);
            const std::size_t semi = s.text.find(';', after);
            // A declaration, or a call at the start of a line: no body follows.
            if (open == std::string::npos || (semi != std::string::npos && semi < open &&
                                              s.text.substr(after, semi - after).find(')') != std::string::npos &&
                                              s.text.substr(after, open - after).find(':') == std::string::npos))
                continue;
            bodies[(*m)[1].str()].push_back(Block(s.text, open));
        }
        for (std::sregex_iterator m(s.text.begin(), s.text.end(), freeDef), end; m != end; ++m) {
            const std::string name = (*m)[1].str();
            if (name.empty() || name[0] == 'C' || name == "if" || name == "for" || name == "while" ||
                name == "switch")
                continue;
            helpers[name] += Block(s.text, static_cast<std::size_t>(m->position(0) + m->length(0) - 1));
        }
    }
    // The roads to a write: the base's, then every helper that takes one.
    std::set<std::string> roads = {"Write", "WriteRecords", "WriteRequest"};
    const auto roadPattern = [&roads] {
        std::string names;
        for (const std::string& r : roads)
            names += (names.empty() ? "" : "|") + r;
        return std::regex("(?:[^\\w]|^)(?:" + names + ")\\s*(?:<[^()]*>)?\\s*\\(|\\.writes\\s*=");
    };
    for (bool grew = true; grew;) {
        grew = false;
        const std::regex road = roadPattern();
        for (const auto& [name, body] : helpers)
            if (roads.count(name) == 0 && std::regex_search(body, road)) {
                roads.insert(name);
                grew = true;
            }
    }
    const std::regex road = roadPattern();
    std::set<std::string> writing;
    for (const auto& [name, texts] : bodies)
        if (name.rfind("CK", 0) != 0 &&
            std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return std::regex_search(t, road); }))
            writing.insert(name);
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, of] : bases)
            if (writing.count(name) == 0 && std::any_of(of.begin(), of.end(), [&](const std::string& b) {
                    return writing.count(b) != 0;
                })) {
                writing.insert(name);
                grew = true;
            }
    }
    // Made only as a base: no window of its own.
    std::set<std::string> derivedFrom;
    for (const auto& [name, of] : bases)
        for (const std::string& b : of)
            derivedFrom.insert(b);
    const auto madeItself = [&](const std::string& name) {
        const std::regex made("(\\b" + name + "\\s+[a-z_]\\w*\\s*[;({]|<" + name + ">|new\\s+" + name + "\\b)");
        return std::any_of(sources.begin(), sources.end(),
                           [&](const Source& s) { return std::regex_search(s.text, made); });
    };
    // A comparison with add mode: an opener that hands add mode to another
    // dialog does not tell it apart itself.
    const std::regex addMode(R"([!=]=\s*kAccessAdd\b|\bkAccessAdd\s*[!=]=)");
    std::map<std::string, WritingClass> classes;
    for (const std::string& name : writing) {
        if (files.count(name) == 0 || (derivedFrom.count(name) != 0 && !madeItself(name)))
            continue;
        WritingClass c{files[name], false};
        // Its own code, and that of its bases of the dialog folders.
        std::vector<std::string> line{name};
        for (std::size_t i = 0; i < line.size(); ++i)
            for (const std::string& b : bases[line[i]])
                if (b.rfind("CK", 0) != 0 && std::find(line.begin(), line.end(), b) == line.end())
                    line.push_back(b);
        for (const std::string& n : line)
            for (const std::string& t : bodies[n])
                c.servesAdd = c.servesAdd || std::regex_search(t, addMode);
        classes.emplace(name, c);
    }
    return classes;
}

} // namespace ovram::test
