/*
 * Scans the target's folder and picks entries by name alone, returning bare names without their
 * path.
 */
#pragma once
// The partial files a download left beside its target ("<target>.XXXXXX.part").

#include <filesystem>
#include <string>
#include <vector>

#include "ne/FtpTransfer.h"

namespace ovram::test {

inline std::vector<std::string> PartialFilesBeside(const std::string& target)
{
    namespace fs = std::filesystem;
    const fs::path t(target);
    const std::string stem = t.filename().string() + ".";
    std::vector<std::string> found;
    // Throws when the folder cannot be opened; entries come in no set order.
    for (const auto& entry : fs::directory_iterator(t.parent_path())) {
        const std::string name = entry.path().filename().string();
        // The exact length leaves six characters, whatever they are, between stem and suffix: for
        // "a.bin", "a.bin.Ab12Cd.part" counts and "a.bin.old.part" does not.
        if (name.size() == stem.size() + 6 + std::string(kPartialSuffix).size() && name.rfind(stem, 0) == 0 &&
            name.ends_with(kPartialSuffix))
            found.push_back(name);
    }
    return found;
}

} // namespace ovram::test
