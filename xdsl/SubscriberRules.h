#pragma once
// What the subscriber dialogs decide without a window: how many
// subscribers the list shows at a time, the filter texts a query sends, the cells and sort
// order of the list, the choices of the data dialog's pages, and which rows
// may be changed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/ListRecords.h"

namespace ovram {

// ---- the window of the register ------------------------------------------

// The list shows at most this many subscribers at a time.
inline constexpr std::int64_t kSubscriberWindowMax = 5000;

// ---- filters ---------------------------------------------------------------

// The ID and name filters as the person typed them and the "sub-string" boxes.
struct SubscriberFilters {
    std::string id;
    bool idSubstring = false;
    std::string name;
    bool nameSubstring = false;
};
enum class FilterField : std::uint8_t { None, Id, Name };
// The first filter that begins with '*' (which only the client may put
// there, to ask for a sub-string match), None when neither.
[[nodiscard]] FilterField FirstLeadingStar(const SubscriberFilters& filters);
// A filter as sent: "*" and the text when a sub-string is asked for and
// the text leaves room for the star, else the text as typed.
[[nodiscard]] std::string SentFilter(const std::string& typed, bool substring);
// The query of a window: both filters as sent and the entity (0: any); the
// list sets the window's first record and size.
[[nodiscard]] SubscriberQuery MakeSubscriberQuery(const SubscriberFilters& filters, EntityIndex entity);

// ---- cells, sort order and choices ---------------------------------------------

inline constexpr std::uint32_t kSubscriberHome = 1;
inline constexpr std::uint32_t kSubscriberEnterprise = 2;
inline constexpr std::uint32_t kServicePppoeSubscriber = 1;
inline constexpr std::uint32_t kServiceFixedIpSubscriber = 2;
inline constexpr std::uint32_t kServiceDhcpSubscriber = 3;
// The list pictures of the two classes.
inline constexpr int kImageHomeUser = 35;
inline constexpr int kImageEnterpriseUser = 36;
// A row whose NE lies outside the login user's scope carries this bit in
// its stored port key.
inline constexpr std::uint32_t kOutOfScopeMark = 0x80000000u;

const char* SubscriberClassText(std::uint32_t subscriberClass);
int SubscriberClassImage(std::uint32_t subscriberClass);
const char* SubscriberServiceText(std::uint32_t service);

// The radio choices of the class and type page and the values saved for them.
int ClassChoiceOf(std::uint32_t subscriberClass);
std::uint32_t ClassOfChoice(int choice);
int ServiceChoiceOf(std::uint32_t service);
std::uint32_t ServiceOfChoice(int choice);

// One row of the list: the record and what the data store says of its NE.
struct SubscriberRow {
    SubscriberRecord record{};
    bool neKnown = false;
    std::string neName;
    std::string portName;
};
// The columns of the list (No., ID, name, NE, Slot-Port, class, service,
// telephone, mobile, e-mail, address), each with its text and order.
enum SubscriberColumn : int {
    kSubColNo,
    kSubColId,
    kSubColName,
    kSubColNe,
    kSubColPort,
    kSubColClass,
    kSubColService,
    kSubColPhone,
    kSubColMobile,
    kSubColEmail,
    kSubColAddress,
};
std::vector<ListColumn<SubscriberRow>> SubscriberColumns();

// Why a row may not be modified or deleted now: none selected, its NE
// outside the scope (marked when listed, or out of it now), or gone.
enum class RowRefusal : std::uint8_t { None, NoRow, OutOfScope, UnknownNe };
struct NeNow {
    bool exists = false;
    bool inScope = false;
};
[[nodiscard]] RowRefusal CheckSubscriberRow(const SubscriberRow* row, NeNow ne);
// The string a refusal shows (0 for None).
int RefusalString(RowRefusal refusal);

} // namespace ovram
