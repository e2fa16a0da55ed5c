#pragma once
// What the line profile kinds of the profile list (ADSL, SHDSL) share: a
// row's texts are made from the record alone, and the record goes on as it
// was read; the name column sorts by itself, every other one as its text,
// profiles of equal texts by name; Save All sends five to a request. A kind
// derives from LineProfileKind with its record, its dialog and its row's
// texts, and adds its page, columns, tables, download question, export stem
// and title (and Keep, when it lists only some records).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "xdsl/XdslProfilePage.h"

namespace ovram {

template <class RecordType, class DialogType, std::size_t N, std::array<std::string, N> (*Texts)(const RecordType&)>
struct LineProfileKind {
    using Record = RecordType;
    using Dialog = DialogType;
    static constexpr PrivilegeFunction kFunction = PrivilegeFunction::LineProfiles;
    static constexpr std::size_t kSaveBatch = 5;

    static bool Keep(const Record& /*record*/) { return true; }
    static std::vector<std::string> RowTexts(const Record& r)
    {
        const std::array<std::string, N> texts = Texts(r);
        return {texts.begin(), texts.end()};
    }
    // The row's texts are made from the record, not the other way round.
    static std::vector<ListColumn<Record>> Columns()
    {
        const auto text = [](std::size_t column) {
            return TextColumn<Record>([column](const Record& r) { return Texts(r)[column]; });
        };
        std::vector<ListColumn<Record>> columns{text(0)};
        for (std::size_t column = 1; column < N; ++column)
            columns.push_back(ThenBy(text(column), text(0)));
        return columns;
    }
};

} // namespace ovram
