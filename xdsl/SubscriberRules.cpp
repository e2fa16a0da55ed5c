/*
 * Holds the subscriber dialogs' rules as plain functions of their arguments. On the way out, the
 * typed filters become the texts and entity of a query; on the way back, each record becomes cell
 * texts, a picture and a sort order, and the radio choices convert to and from stored values.
 * Before a change, a row check gives a refusal, which then maps to a string. No state is kept
 * between calls, so they can be called in any order.
 */
#include "xdsl/SubscriberRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/TextFields.h"
#include "res/ids/Strings.h"

namespace ovram {

// ---- filters -------------------------------------------------------------------

FilterField FirstLeadingStar(const SubscriberFilters& filters)
{
    if (!filters.id.empty() && filters.id[0] == '*')
        return FilterField::Id;
    if (!filters.name.empty() && filters.name[0] == '*')
        return FilterField::Name;
    return FilterField::None;
}

// The length limit comes from the subscriberId field and serves the name filter too. With 19
// characters typed the star makes 20 and still fits; with 20 typed the text goes out without a
// star, since adding one would cost its last character. An empty filter with the box ticked is
// sent as "*" alone.
std::string SentFilter(const std::string& typed, bool substring)
{
    // A filter field holds 20 characters: a full one has no room for the star.
    constexpr std::size_t kFilterChars = sizeof(SubscriberQuery::subscriberId) - 1;
    return substring && typed.size() < kFilterChars ? "*" + typed : typed;
}

SubscriberQuery MakeSubscriberQuery(const SubscriberFilters& filters, EntityIndex entity)
{
    SubscriberQuery q{};
    CopyCut(q.subscriberId, SentFilter(filters.id, filters.idSubstring).c_str());
    CopyCut(q.name, SentFilter(filters.name, filters.nameSubstring).c_str());
    q.entityIndex = entity;
    return q;
}

// ---- cells and choices --------------------------------------------------------------

const char* SubscriberClassText(std::uint32_t subscriberClass)
{
    return subscriberClass == kSubscriberEnterprise ? "enterprise" : "home";
}

int SubscriberClassImage(std::uint32_t subscriberClass)
{
    return subscriberClass == kSubscriberEnterprise ? kImageEnterpriseUser : kImageHomeUser;
}

// A value that is neither PPPoE nor DHCP reads as FixedIP. ServiceChoiceOf falls back the same
// way, so list and data page agree on an unknown value.
const char* SubscriberServiceText(std::uint32_t service)
{
    switch (service) {
    case kServicePppoeSubscriber:
        return "PPPoE";
    case kServiceDhcpSubscriber:
        return "DHCP";
    default:
        return "FixedIP";
    }
}

int ClassChoiceOf(std::uint32_t subscriberClass) { return subscriberClass == kSubscriberEnterprise ? 1 : 0; }

std::uint32_t ClassOfChoice(int choice) { return choice == 1 ? kSubscriberEnterprise : kSubscriberHome; }

// The radio order differs from the stored order: values 1, 2 and 3 are choices 0, 1 and 2 only
// because fixed IP sits in the middle as the fallback. Keep this in step with ServiceOfChoice, or
// a saved service comes back as another one.
int ServiceChoiceOf(std::uint32_t service)
{
    return service == kServicePppoeSubscriber ? 0 : service == kServiceDhcpSubscriber ? 2 : 1;
}

std::uint32_t ServiceOfChoice(int choice)
{
    return choice == 0 ? kServicePppoeSubscriber : choice == 2 ? kServiceDhcpSubscriber : kServiceFixedIpSubscriber;
}

namespace {

using Row = SubscriberRow;

template <std::size_t N>
ListColumn<Row> RecordText(char (SubscriberRecord::*member)[N])
{
    // The member pointer is captured by value, so the column's function stays usable after this
    // call has returned.
    return TextColumn<Row>([member](const Row& r) { return detail::MemberText(r.record.*member); });
}

int CompareNumber(std::uint32_t a, std::uint32_t b) { return detail::CompareNumbers(a, b); }

// Names that differ only in case are one NE name here: the port decides.
int CompareFolded(const std::string& a, const std::string& b)
{
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters: tolower is undefined for a negative char, which a name with non-ASCII
        // bytes can hold.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When the shared part is equal the shorter name comes first: "NE1" against "ne10" matches for
    // three characters, then 3 is less than 4.
    return CompareNumber(static_cast<std::uint32_t>(a.size()), static_cast<std::uint32_t>(b.size()));
}

// The NE and Slot-Port columns sort alike: by the NE's name (a row whose NE
// is gone first), then by the port's key.
int CompareByNeThenPort(const Row& a, const Row& b)
{
    if (a.neKnown != b.neKnown)
        return a.neKnown ? 1 : -1;
    if (const int order = CompareFolded(a.neName, b.neName); order != 0)
        return order;
    return CompareNumber(a.record.portIndex, b.record.portIndex);
}

} // namespace

std::vector<ListColumn<SubscriberRow>> SubscriberColumns()
{
    // The entries must stand in the order of SubscriberColumn. Class and service are ordered by
    // stored number, not by text, so home (1) comes before enterprise (2) although the alphabet
    // would reverse them.
    return {
        {[](const Row& r) { return std::to_string(r.record.number); },
         [](const Row& a, const Row& b) { return CompareNumber(a.record.number, b.record.number); }},
        RecordText(&SubscriberRecord::subscriberId),
        RecordText(&SubscriberRecord::name),
        {[](const Row& r) { return r.neName; }, CompareByNeThenPort},
        {[](const Row& r) { return r.portName; }, CompareByNeThenPort},
        {[](const Row& r) { return std::string(SubscriberClassText(r.record.subscriberClass)); },
         [](const Row& a, const Row& b) { return CompareNumber(a.record.subscriberClass, b.record.subscriberClass); }},
        {[](const Row& r) { return std::string(SubscriberServiceText(r.record.service)); },
         [](const Row& a, const Row& b) { return CompareNumber(a.record.service, b.record.service); }},
        RecordText(&SubscriberRecord::telephone),
        RecordText(&SubscriberRecord::mobile),
        RecordText(&SubscriberRecord::email),
        RecordText(&SubscriberRecord::address),
    };
}

// Scope is judged before existence: a row that carries the mark is refused as out of scope even
// when its NE is gone.
RowRefusal CheckSubscriberRow(const SubscriberRow* row, NeNow ne)
{
    if (row == nullptr)
        return RowRefusal::NoRow;
    // Asked again now: the scope may have narrowed since the row was listed.
    if ((row->record.portIndex & kOutOfScopeMark) != 0 || (ne.exists && !ne.inScope))
        return RowRefusal::OutOfScope;
    if (!ne.exists)
        return RowRefusal::UnknownNe;
    return RowRefusal::None;
}

int RefusalString(RowRefusal refusal)
{
    switch (refusal) {
    case RowRefusal::NoRow:
        return IDS_ERR_SELECT_ONE;
    case RowRefusal::OutOfScope:
        return IDS_ERR_NO_PRIVILEGE;
    case RowRefusal::UnknownNe:
        return IDS_ERR_UNKNOWN_NE;
    case RowRefusal::None:
        break;
    }
    return 0;
}

} // namespace ovram
