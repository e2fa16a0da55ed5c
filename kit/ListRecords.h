#pragma once
// Lists of records: a dialog that shows a vector of records names, per
// column, the member it shows; the column's kind (text, number, address)
// gives both its cell text and its sort order. The titles, alignments and
// flags stay in the string table (list-column language):
//
//   BindListColumns(IDC_LIST, IDS_PROFILE_COLUMNS,
//                   RecordColumns(rows_, {Column(&Profile::name), Column(&Profile::rate),
//                                         AddressColumn(&Profile::ip)}));
//   ... rows_ = reply; FillBoundList(IDC_LIST);
//
// Numbers sort by value, addresses by their four bytes, texts without regard
// to case (then by case), so "NE-10" sorts after "ne-1" and 9 before 10.
// Rows that a column finds equal keep the order of their records.
//
// A list written cell by cell (its item data a key of the dialog's own)
// declares the kind of each column instead, and sorts by its cells:
//
//   SortCellsBy(IDC_LIST, {{CellOrder::Number}, {CellOrder::Text, kColName},
//                          {CellOrder::Address}, {CellOrder::DateTime}});
//
// or, when its cells do not hold what orders it (a kind coded in the
// record, a time kept as a number), by the dialog's records, which its item
// data indexes (RecordColumns) or names by a key (KeyedRecordColumns):
//
//   SortRecordsBy(IDC_LIST, RecordColumns(entries_, {UnorderedColumn<Entry>(),
//                 ThenBy(RankColumn(&Entry::severity, kRanks), KeyColumn<Entry>(EntityOf))}));

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/TextCompare.h"
#include "core/TextFields.h"
#include "kit/ListPresentation.h"

namespace ovram {

namespace detail {
int CompareCells(CellOrder order, const std::string& a, const std::string& b);
// The cells by the column's order (its ranks included).
int CompareCells(const CellColumn& column, const std::string& a, const std::string& b);
} // namespace detail

template <class Record>
struct ListColumn {
    std::function<std::string(const Record&)> text;
    std::function<int(const Record&, const Record&)> compare;
};

namespace detail {
int CompareText(const std::string& a, const std::string& b);
// Without regard to case alone: texts that differ only in case are equal.
int CompareCaseless(const std::string& a, const std::string& b);
std::string FormatDotted(const std::uint8_t* bytes);

template <class T>
int CompareNumbers(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

template <class M>
std::string MemberText(const M& value)
{
    if constexpr (std::is_array_v<M>) {
        static_assert(std::is_same_v<std::remove_extent_t<M>, char>, "array columns show char arrays");
        return FieldText(value);
    } else if constexpr (std::is_same_v<M, std::string>) {
        return value;
    } else if constexpr (std::is_floating_point_v<M>) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
        return buf;
    } else {
        static_assert(std::is_integral_v<M>, "a column shows a text, a number or an address");
        return std::to_string(value);
    }
}

template <class M>
int CompareMembers(const M& a, const M& b)
{
    if constexpr (std::is_array_v<M> || std::is_same_v<M, std::string>)
        return CompareText(MemberText(a), MemberText(b));
    else
        return CompareNumbers(a, b);
}
} // namespace detail

// A member shown as it is (texts, numbers) and sorted by its kind.
template <class Record, class M>
ListColumn<Record> Column(M Record::*member)
{
    return {[member](const Record& r) { return detail::MemberText(r.*member); },
            [member](const Record& a, const Record& b) { return detail::CompareMembers(a.*member, b.*member); }};
}

// A member shown through a format (a state name for a number), sorted by the member.
template <class Record, class M, class Format>
ListColumn<Record> Column(M Record::*member, Format format)
{
    return {[member, format](const Record& r) { return std::string(format(r.*member)); },
            [member](const Record& a, const Record& b) { return detail::CompareMembers(a.*member, b.*member); }};
}

// Four bytes in network order shown dotted and sorted as addresses.
template <class Record>
ListColumn<Record> AddressColumn(std::uint8_t (Record::*member)[4])
{
    return {[member](const Record& r) { return detail::FormatDotted(r.*member); },
            [member](const Record& a, const Record& b) { return std::memcmp(a.*member, b.*member, 4); }};
}

// A text made from the whole record, sorted as text.
template <class Record>
ListColumn<Record> TextColumn(std::function<std::string(const Record&)> text)
{
    return {text, [text](const Record& a, const Record& b) { return detail::CompareText(text(a), text(b)); }};
}

// A text member sorted without regard to case alone: names that differ only
// in case are equal, and the next key decides between them.
template <class Record, class M>
ListColumn<Record> CaselessColumn(M Record::*member)
{
    return {[member](const Record& r) { return detail::MemberText(r.*member); },
            [member](const Record& a, const Record& b) {
                return detail::CompareCaseless(detail::MemberText(a.*member), detail::MemberText(b.*member));
            }};
}

// A column sorted by what `key` makes of the record (anything with <): a
// time as the signed number it is, a member of a member. It shows nothing
// of its own: for lists whose cells the dialog writes.
//   KeyColumn<Entry>([](const Entry& e) { return e.record.entityIndex; })
template <class Record, class Key>
ListColumn<Record> KeyColumn(Key key)
{
    return {[](const Record&) { return std::string(); },
            [key](const Record& a, const Record& b) { return detail::CompareNumbers(key(a), key(b)); }};
}

// An enumeration sorted by its values' places in `ranks` (the first value
// first); a value not among them sorts before every ranked one.
//   RankColumn(&Alarm::severity, std::vector<int>{0, 5, 4, 3, 2, 1})
template <class Record, class M, class V>
ListColumn<Record> RankColumn(M Record::*member, std::vector<V> ranks)
{
    auto rankOf = [ranks = std::move(ranks)](const M& value) {
        for (std::size_t i = 0; i < ranks.size(); ++i)
            if (static_cast<long long>(ranks[i]) == static_cast<long long>(value))
                return static_cast<long long>(i);
        return -1LL;
    };
    return {[member](const Record& r) { return detail::MemberText(r.*member); },
            [member, rankOf](const Record& a, const Record& b) {
                return detail::CompareNumbers(rankOf(a.*member), rankOf(b.*member));
            }};
}

// A column without an order of its own: the rows' ties decide.
template <class Record>
ListColumn<Record> UnorderedColumn()
{
    return {[](const Record&) { return std::string(); }, [](const Record&, const Record&) { return 0; }};
}

// A column shown and sorted as `first`, rows it finds equal sorted by `then`
// (the channel column of profiles, then their names).
template <class Record>
ListColumn<Record> ThenBy(ListColumn<Record> first, ListColumn<Record> then)
{
    return {first.text, [a = first.compare, b = then.compare](const Record& x, const Record& y) {
                const int order = a(x, y);
                return order != 0 ? order : b(x, y);
            }};
}

// The columns of a list over `rows` (which stay the dialog's and are read
// whenever the list is filled or sorted).
template <class Record>
BoundListColumns RecordColumns(const std::vector<Record>& rows, std::vector<ListColumn<Record>> columns)
{
    auto shared = std::make_shared<std::vector<ListColumn<Record>>>(std::move(columns));
    const std::vector<Record>* source = &rows;
    BoundListColumns b;
    b.rowCount = [source] { return source->size(); };
    b.text = [source, shared](std::size_t row, int column) {
        if (row >= source->size() || column < 0 || static_cast<std::size_t>(column) >= shared->size())
            return std::string();
        return (*shared)[static_cast<std::size_t>(column)].text((*source)[row]);
    };
    b.compare = [source, shared](std::size_t a, std::size_t b2, int column) {
        if (a >= source->size() || b2 >= source->size() || column < 0 ||
            static_cast<std::size_t>(column) >= shared->size())
            return detail::CompareNumbers(a, b2);
        return (*shared)[static_cast<std::size_t>(column)].compare((*source)[a], (*source)[b2]);
    };
    return b;
}

// The order of a list whose item data is a key the dialog looks its record
// up by (an NE's id, an entity's index), for records that live elsewhere
// and may change or go meanwhile. Each sort reads every row's record once,
// before it compares any two: `lookup` gives, for the keys in their order,
// a copy of what the columns compare (std::nullopt for a record that has
// gone, which sorts before every other), and takes the data lock once for
// all of them. The copies go with the sort's end, so the next sort sees
// the records as they are then. For SortRecordsBy.
template <class Record>
using RecordLookup = std::function<std::vector<std::optional<Record>>(const std::vector<std::intptr_t>& keys)>;

template <class Record>
BoundListColumns KeyedRecordColumns(RecordLookup<Record> lookup, std::vector<ListColumn<Record>> columns,
                                    BoundListColumns::Ties ties = BoundListColumns::Ties::ItemData)
{
    struct State {
        RecordLookup<Record> lookup;
        std::vector<ListColumn<Record>> columns;
        // While a sort runs: each row's record by its key.
        std::unordered_map<std::intptr_t, std::optional<Record>> snapshot;
        bool sorting = false;

        // The record the sort read for the key; a key it did not announce
        // (a comparison outside a sort) is read on its own into `own`.
        const std::optional<Record>& Read(std::intptr_t key, std::optional<Record>& own) const
        {
            if (sorting)
                if (const auto at = snapshot.find(key); at != snapshot.end())
                    return at->second;
            std::vector<std::optional<Record>> one = lookup({key});
            if (!one.empty())
                own = std::move(one.front());
            return own;
        }
    };
    auto state = std::make_shared<State>(State{std::move(lookup), std::move(columns), {}, false});
    BoundListColumns b;
    b.ties = ties;
    b.beginSort = [state](const std::vector<std::intptr_t>& keys) {
        std::vector<std::optional<Record>> records = state->lookup(keys);
        state->snapshot.clear();
        state->snapshot.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            state->snapshot.emplace(keys[i], i < records.size() ? std::move(records[i]) : std::nullopt);
        state->sorting = true;
    };
    b.endSort = [state] {
        state->sorting = false;
        state->snapshot.clear();
    };
    b.compare = [state](std::size_t a, std::size_t b2, int column) {
        if (column < 0 || static_cast<std::size_t>(column) >= state->columns.size())
            return detail::CompareNumbers(a, b2);
        std::optional<Record> ownX, ownY;
        const std::optional<Record>& x = state->Read(static_cast<std::intptr_t>(a), ownX);
        const std::optional<Record>& y = state->Read(static_cast<std::intptr_t>(b2), ownY);
        if (!x || !y)
            return detail::CompareNumbers(x.has_value(), y.has_value());
        return state->columns[static_cast<std::size_t>(column)].compare(*x, *y);
    };
    return b;
}

// The same over a lookup of one key at a time, for records the dialog
// holds itself (no lock to take): each row's record is still read once per sort.
template <class Record>
BoundListColumns KeyedRecordColumns(std::function<std::optional<Record>(std::intptr_t key)> find,
                                    std::vector<ListColumn<Record>> columns,
                                    BoundListColumns::Ties ties = BoundListColumns::Ties::ItemData)
{
    RecordLookup<Record> lookup = [find = std::move(find)](const std::vector<std::intptr_t>& keys) {
        std::vector<std::optional<Record>> records;
        records.reserve(keys.size());
        for (std::intptr_t key : keys)
            records.push_back(find(key));
        return records;
    };
    return KeyedRecordColumns<Record>(std::move(lookup), std::move(columns), ties);
}

} // namespace ovram
