#pragma once
// Fields declared once. A dialog lists, for each control that edits a record
// member, the control id, the member, its limits and the string shown when
// the value is refused:
//
//   const Field<LineProfileRecord> kFields[] = {
//       {IDC_NAME,  &LineProfileRecord::name,      field::Text{32, field::kRequired}, IDS_HINT_NAME},
//       {IDC_MAXDN, &LineProfileRecord::maxRateDn, field::Range{32, 32000},           IDS_HINT_RATE},
//   };
//   ... BindFields(record_, kFields);   // in the constructor
//
// The dialog base then moves every value between control and member in both
// directions (UpdateData), checks it in the order of the list, and reports
// the first refusal in the hint line with the control outlined and focused.
// A hint string may hold %1 and %2 for the limits. Without a hint the window
// layer's own message is shown ("Please enter an integer between %1 and %2.").

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "core/KeepAsRead.h"
#include "platform/Dialog.h"

namespace ovram {

namespace field {

inline constexpr bool kRequired = true;

// Text of an edit or editable combo box: at most maxChars characters (0: the
// member's room); required refuses a blank text. A text read longer than
// maxChars shows what the edit takes of it and goes back whole while the
// person leaves it.
struct Text {
    int maxChars = 0;
    bool required = false;
};
// A value the person leaves as it was shown goes back exactly as it was
// read, whatever the control could show of it: a check box read as 7, a
// choice no entry stands for, bits of which only some are set, a text longer
// than its edit takes. What the person changes is written as the control
// says. (A range field does the same only with keepsShown: a default outside
// its limits must still be typed over.)
//
// A whole number typed into an edit, within min..max.
// With whileWritable a field whose edit is read-only or disabled is neither
// read nor checked (a value that the dialog's state makes meaningless).
// The spin control given as spin steps within the same limits, or within
// spinLower..spinUpper when its positions count something else (steps of a
// rate, say); the spin is greyed with its field. With wrap, a step past
// one end of the spin's range lands on the other.
// With keepsShown, the value last shown is taken back as it is, inside the
// limits or not: a value read from the peer outside them (which the edit
// shows as it is) is written back unchanged and never refuses OK; the limits
// hold for a value the person typed.
struct Range {
    std::int64_t min = 0;
    std::int64_t max = 0;
    bool whileWritable = false;
    int spin = 0;
    int spinLower = 0;
    int spinUpper = 0;
    bool wrap = false;
    bool keepsShown = false;
};
// A real number typed into an edit, within min..max.
struct Real {
    double min = 0;
    double max = 0;
};
// A check box: 1 checked, 0 not. A value read that is neither (2, 7) shows
// checked and goes back as read while the box stays checked.
struct Check {};
// A check box standing for the bits of mask in an integer member (a service
// of a set, a severity of a mask): checked while all of them are set; it
// sets or clears them alone and leaves the member's other bits as they were.
// Some of the mask's bits read set show the box clear, and go back as read
// while it stays clear.
struct Bits {
    std::uint64_t mask = 0;
};
// A drop-down list: the member holds first + the chosen item's index. A
// value read that no entry stands for is shown as one more entry, its
// number, and goes back as read until the person picks an entry.
struct Choice {
    int first = 0;
};
// An IP address control: a 32-bit member in host order, or four bytes in
// network order.
struct Address {};
// A group of radio buttons, named by its first button: the i-th button of the
// group stands for values[i], or for first + i when no values are given. A
// value read that no button stands for leaves every button clear and is
// written back as read until the person picks a button.
struct Radio {
    std::span<const std::int64_t> values = {};
    int first = 0;
};
// A read-only text the member is shown as (an up time, a MAC address, a
// text the peer keeps as it is): shown from the member, never written back.
template <class M>
struct Shown {
    std::string (*format)(const M&) = nullptr;
};
// An IPv4 address typed as dotted text into an edit, over four bytes in
// network order. A text that is not four dotted numbers of 0 to 255 is
// refused with the hint (a format error without one), and the bytes stay as
// they were.
struct AddressText {};
// A netmask of four bytes in network order, edited as its prefix length
// (0 to 32), stepped by the spin given. A mask read whose ones are not
// contiguous shows its leading ones and is written back as read unless the
// person changes the length.
struct Prefix {
    int spin = 0;
};
// One entry of a list of values: the value and the caption the combo shows.
struct Option {
    std::int64_t value = 0;
    const char* text = "";
};
// A drop-down list the field fills from its options, in their order. A value
// read that no option holds is shown as one more entry, its number, and is
// written back as read until the person picks an option.
struct Values {
    std::span<const Option> options;
};
// A drop-down list the dialog fills itself (names read from a file, say),
// each entry's item data the value it stands for. A value read that no entry
// carries is shown as one more entry, its number, and is written back as
// read until the person picks another.
struct ItemData {};

} // namespace field

// One field bound to one record object of a dialog: its control, the spin
// that steps it (0: none), the exchange, what the dialog sets up once its
// window exists (the spin's range), and what it registers once when the
// field is bound (a wrapping spin's step handler).
struct FieldBinding {
    int controlId = 0;
    int spinId = 0;
    std::function<void(ui::DataExchange&)> exchange;
    std::function<void(ui::Dialog&)> prepare;
    std::function<void(ui::Dialog&)> bind;
};

namespace detail {
// What one bound field showed last: its control's state as it was set from
// the member. Each binding keeps its own, so two dialogs of one class (or
// one after another) never take each other's for theirs.
struct ShownState {
    std::optional<std::int64_t> number;
    std::optional<std::string> text;
    // The member as it was when shown, which a control left as it stood
    // puts back (a box unticked and ticked again is left as it stood).
    std::int64_t read = 0;
    std::string readText;
};

// The exchanges behind the fields; each reports a refusal through dx.Fail
// with the hint (formatted with the limits) or the window layer's message.
// shown keeps what the edit showed of the value, which a save that finds it
// unchanged takes for the value as it was read.
void ExchangeText(ui::DataExchange& dx, int id, std::string& value, const field::Text& limit, int hintId,
                  ShownState* shown = nullptr);
// shown (with keepsShown) keeps the value last shown.
bool ExchangeInteger(ui::DataExchange& dx, int id, std::int64_t& value, const field::Range& limit, int hintId,
                     std::optional<std::int64_t>* shown = nullptr);
bool ExchangeReal(ui::DataExchange& dx, int id, double& value, const field::Real& limit, int hintId);
// Both report whether the person set the control to a value of its own
// (false: it stands as shown, and the value read stays).
bool ExchangeCheck(ui::DataExchange& dx, int id, int& value, std::optional<std::int64_t>* shown);
bool ExchangeChoice(ui::DataExchange& dx, int id, std::int64_t& value, const field::Choice& choice,
                    ShownState& shown);
void ExchangeAddress(ui::DataExchange& dx, int id, std::uint32_t& hostOrder);
// Both report whether the person chose a value to write (false: the value
// read stays).
bool ExchangeRadio(ui::DataExchange& dx, int firstId, std::int64_t& value, const field::Radio& radio);
bool ExchangeValues(ui::DataExchange& dx, int id, std::int64_t& value, const field::Values& values);
bool ExchangeItemData(ui::DataExchange& dx, int id, std::int64_t& value, ShownState& shown);
void FillValues(ui::Dialog& d, int id, const field::Values& values);
void ExchangeShown(ui::DataExchange& dx, int id, std::string text);
void ExchangeAddressText(ui::DataExchange& dx, int id, std::uint8_t (&bytes)[4], int hintId);
void ExchangePrefix(ui::DataExchange& dx, int id, std::uint8_t (&mask)[4], const field::Prefix& prefix, int hintId);
field::Range PrefixRange(const field::Prefix& prefix);
void PrepareSpin(ui::Dialog& d, const field::Range& limit);
void WrapSpin(ui::Dialog& d, const field::Range& limit);

// The wire records are packed, so a member may lie at any address: it is
// read and written by copy, never through a reference or a typed load.
template <class Record, class M>
M LoadMember(const Record& r, M Record::*member)
{
    M value;
    std::memcpy(&value, &(r.*member), sizeof value);
    return value;
}
template <class Record, class M>
void StoreMember(Record& r, M Record::*member, M value)
{
    std::memcpy(&(r.*member), &value, sizeof value);
}

template <class T>
inline constexpr bool kIsCharArray = std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>;
// An integer or enumeration member as a whole number, and back.
template <class M>
std::int64_t AsNumber(M value)
{
    if constexpr (std::is_enum_v<M>)
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<M>>(value));
    else
        return static_cast<std::int64_t>(value);
}
template <class M>
M FromNumber(std::int64_t value)
{
    if constexpr (std::is_enum_v<M>)
        return static_cast<M>(static_cast<std::underlying_type_t<M>>(value));
    else
        return static_cast<M>(value);
}
template <class M>
inline constexpr bool kIsChoiceMember = (std::is_integral_v<M> && !std::is_same_v<M, bool>) || std::is_enum_v<M>;

template <class T>
inline constexpr bool kIsByteQuad = std::is_same_v<T, std::uint8_t[4]>;

} // namespace detail

template <class Record>
class Field {
public:
    template <class M>
    Field(int controlId, M Record::*member, field::Text limit, int hintId = 0) : controlId_(controlId)
    {
        static_assert(std::is_same_v<M, std::string> || detail::kIsCharArray<M>,
                      "a text field edits a std::string or a char array");
        exchange_ = [member, limit, hintId, controlId](ui::DataExchange& dx, Record& r, detail::ShownState& shown) {
            if constexpr (std::is_same_v<M, std::string>) {
                detail::ExchangeText(dx, controlId, r.*member, limit, hintId, &shown);
            } else {
                constexpr int room = static_cast<int>(std::extent_v<M>) - 1;
                field::Text bounded = limit;
                bounded.maxChars = limit.maxChars > 0 && limit.maxChars < room ? limit.maxChars : room;
                char* buffer = r.*member;
                std::string text(buffer, strnlen(buffer, static_cast<std::size_t>(room)));
                const std::string before = text;
                detail::ExchangeText(dx, controlId, text, bounded, hintId, &shown);
                // Left as read: the bytes stay as the peer sent them.
                if (dx.IsSaving() && !dx.Failed() && text != before) {
                    std::memset(buffer, 0, sizeof(M));
                    std::memcpy(buffer, text.data(), std::min(text.size(), static_cast<std::size_t>(room)));
                }
            }
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Range limit, int hintId = 0) : controlId_(controlId)
    {
        static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>, "a range field edits an integer member");
        exchange_ = [member, limit, hintId, controlId](ui::DataExchange& dx, Record& r, detail::ShownState& shown) {
            std::int64_t value = static_cast<std::int64_t>(detail::LoadMember(r, member));
            // The member's own limits bound whatever the declaration allows.
            field::Range bounded = limit;
            bounded.min = std::max<std::int64_t>(limit.min, std::numeric_limits<M>::min());
            if constexpr (std::numeric_limits<M>::max() <= std::numeric_limits<std::int64_t>::max())
                bounded.max = std::min<std::int64_t>(limit.max, static_cast<std::int64_t>(std::numeric_limits<M>::max()));
            if (detail::ExchangeInteger(dx, controlId, value, bounded, hintId,
                                        limit.keepsShown ? &shown.number : nullptr) &&
                dx.IsSaving())
                detail::StoreMember(r, member, static_cast<M>(value));
        };
        if (limit.spin != 0) {
            spinId_ = limit.spin;
            prepare_ = [limit](ui::Dialog& d) { detail::PrepareSpin(d, limit); };
            if (limit.wrap)
                bind_ = [limit](ui::Dialog& d) { detail::WrapSpin(d, limit); };
        }
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Real limit, int hintId = 0) : controlId_(controlId)
    {
        static_assert(std::is_floating_point_v<M>, "a real field edits a float or double member");
        exchange_ = [member, limit, hintId, controlId](ui::DataExchange& dx, Record& r, detail::ShownState&) {
            double value = static_cast<double>(detail::LoadMember(r, member));
            if (detail::ExchangeReal(dx, controlId, value, limit, hintId) && dx.IsSaving())
                detail::StoreMember(r, member, static_cast<M>(value));
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Check, int = 0) : controlId_(controlId)
    {
        static_assert(std::is_integral_v<M>, "a check box edits an integer or bool member");
        exchange_ = [member, controlId](ui::DataExchange& dx, Record& r, detail::ShownState& shown) {
            const M read = detail::LoadMember(r, member);
            int value = read ? 1 : 0;
            if (!dx.IsSaving())
                shown.read = static_cast<std::int64_t>(read);
            if (detail::ExchangeCheck(dx, controlId, value, &shown.number))
                detail::StoreMember(r, member, static_cast<M>(value));
            else if (dx.IsSaving() && shown.number)
                detail::StoreMember(r, member, static_cast<M>(shown.read));
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Bits bits, int = 0) : controlId_(controlId)
    {
        static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>, "a bit's check box edits an integer member");
        exchange_ = [member, bits, controlId](ui::DataExchange& dx, Record& r, detail::ShownState& shown) {
            const auto mask = static_cast<M>(bits.mask);
            const M value = detail::LoadMember(r, member);
            int checked = (value & mask) == mask ? 1 : 0;
            if (!dx.IsSaving())
                shown.read = static_cast<std::int64_t>(value & mask);
            if (detail::ExchangeCheck(dx, controlId, checked, &shown.number))
                detail::StoreMember(r, member, static_cast<M>(checked != 0 ? value | mask : value & ~mask));
            else if (dx.IsSaving() && shown.number)
                detail::StoreMember(r, member, static_cast<M>((value & ~mask) | static_cast<M>(shown.read)));
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Choice choice, int = 0) : controlId_(controlId)
    {
        static_assert(std::is_integral_v<M>, "a choice edits an integer member");
        exchange_ = [member, choice, controlId](ui::DataExchange& dx, Record& r, detail::ShownState& shown) {
            auto value = static_cast<std::int64_t>(detail::LoadMember(r, member));
            if (detail::ExchangeChoice(dx, controlId, value, choice, shown) && dx.IsSaving())
                detail::StoreMember(r, member, static_cast<M>(value));
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Radio radio, int = 0) : controlId_(controlId)
    {
        static_assert(detail::kIsChoiceMember<M>, "a radio group edits an integer or enumeration member");
        BindChoice(member, radio, &detail::ExchangeRadio);
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Values values, int = 0) : controlId_(controlId)
    {
        static_assert(detail::kIsChoiceMember<M>, "a list of values edits an integer or enumeration member");
        BindChoice(member, values, &detail::ExchangeValues);
    }

    template <class M>
    Field(int controlId, M Record::*member, field::ItemData, int = 0) : controlId_(controlId)
    {
        static_assert(detail::kIsChoiceMember<M>, "a list of item data edits an integer or enumeration member");
        exchange_ = [member, controlId](ui::DataExchange& dx, Record& r, detail::ShownState& shown) {
            std::int64_t value = detail::AsNumber(detail::LoadMember(r, member));
            if (detail::ExchangeItemData(dx, controlId, value, shown) && dx.IsSaving())
                detail::StoreMember(r, member, detail::FromNumber<M>(value));
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Address, int = 0) : controlId_(controlId)
    {
        static_assert(std::is_same_v<M, std::uint32_t> || detail::kIsByteQuad<M>,
                      "an address field edits a host-order uint32_t or four network-order bytes");
        exchange_ = [member, controlId](ui::DataExchange& dx, Record& r, detail::ShownState&) {
            if constexpr (std::is_same_v<M, std::uint32_t>) {
                std::uint32_t host = detail::LoadMember(r, member);
                detail::ExchangeAddress(dx, controlId, host);
                if (dx.IsSaving())
                    detail::StoreMember(r, member, host);
            } else {
                std::uint8_t* b = r.*member;
                std::uint32_t host = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                     (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
                detail::ExchangeAddress(dx, controlId, host);
                if (dx.IsSaving())
                    for (int i = 0; i < 4; ++i)
                        b[i] = static_cast<std::uint8_t>(host >> (24 - 8 * i));
            }
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Shown<M> shown, int = 0) : controlId_(controlId)
    {
        exchange_ = [member, shown, controlId](ui::DataExchange& dx, Record& r, detail::ShownState&) {
            if (dx.IsSaving())
                return;
            if constexpr (std::is_array_v<M>)
                detail::ExchangeShown(dx, controlId, shown.format(r.*member));
            else
                detail::ExchangeShown(dx, controlId, shown.format(detail::LoadMember(r, member)));
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::AddressText, int hintId = 0) : controlId_(controlId)
    {
        static_assert(detail::kIsByteQuad<M>, "an address text edits four network-order bytes");
        exchange_ = [member, hintId, controlId](ui::DataExchange& dx, Record& r, detail::ShownState&) {
            detail::ExchangeAddressText(dx, controlId, r.*member, hintId);
        };
    }

    template <class M>
    Field(int controlId, M Record::*member, field::Prefix prefix, int hintId = 0) : controlId_(controlId)
    {
        static_assert(detail::kIsByteQuad<M>, "a prefix length edits a netmask of four network-order bytes");
        exchange_ = [member, prefix, hintId, controlId](ui::DataExchange& dx, Record& r, detail::ShownState&) {
            detail::ExchangePrefix(dx, controlId, r.*member, prefix, hintId);
        };
        if (prefix.spin != 0) {
            spinId_ = prefix.spin;
            prepare_ = [prefix](ui::Dialog& d) { detail::PrepareSpin(d, detail::PrefixRange(prefix)); };
        }
    }

    int ControlId() const { return controlId_; }

    FieldBinding Bind(Record& record) const
    {
        auto exchange = exchange_;
        auto shown = std::make_shared<detail::ShownState>();
        return FieldBinding{controlId_, spinId_,
                            [exchange, &record, shown](ui::DataExchange& dx) { exchange(dx, record, *shown); },
                            prepare_, bind_};
    }

private:
    // A member chosen among values: stored only when the exchange says the
    // person chose one.
    template <class M, class Kind>
    void BindChoice(M Record::*member, Kind kind,
                    bool (*exchange)(ui::DataExchange&, int, std::int64_t&, const Kind&))
    {
        exchange_ = [member, kind, exchange, controlId = controlId_](ui::DataExchange& dx, Record& r,
                                                                      detail::ShownState&) {
            std::int64_t value = detail::AsNumber(detail::LoadMember(r, member));
            if (exchange(dx, controlId, value, kind) && dx.IsSaving())
                detail::StoreMember(r, member, detail::FromNumber<M>(value));
        };
    }

    int controlId_;
    int spinId_ = 0;
    std::function<void(ui::Dialog&)> prepare_;
    std::function<void(ui::Dialog&)> bind_;
    std::function<void(ui::DataExchange&, Record&, detail::ShownState&)> exchange_;
};

} // namespace ovram
