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

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace ovram::test {

struct WritingClass {
    std::string file;      // where it is defined (relative to the source root)
    bool servesAdd = false;
};

// Every window class of the dialog folders that writes, by name, as
// tests/support/writing_classes.py finds it (the rules above); read once a
// process. The scan runs in Python: the same expressions through std::regex
// in a sanitizer build took minutes a call.
inline const std::map<std::string, WritingClass>& WritingWindowClasses()
{
    static const std::map<std::string, WritingClass> classes = [] {
        std::map<std::string, WritingClass> found;
        const std::string command = std::string("python3 '") + OVRAM_SOURCE_DIR +
                                    "/tests/support/writing_classes.py' '" + OVRAM_SOURCE_DIR + "'";
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr)
            return found;
        char line[512];
        while (std::fgets(line, sizeof line, out) != nullptr) {
            std::istringstream fields(line);
            std::string name, file;
            int add = 0;
            if (fields >> name >> file >> add)
                found.emplace(name, WritingClass{file, add != 0});
        }
        if (pclose(out) != 0)
            found.clear();
        return found;
    }();
    return classes;
}

} // namespace ovram::test
