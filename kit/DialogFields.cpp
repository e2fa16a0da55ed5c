/*
 * Moves values between a dialog's controls and its variables, in the direction dx.IsSaving()
 * tells: showing fills the control, saving reads it back, checks it and stores it. Most exchanges
 * do nothing once dx has failed, so the first refused field is the one reported, and a refused
 * field leaves its variable as it was. Several remember what was shown, so that a value read from
 * elsewhere which the control cannot represent, or which breaks the limits, survives a save when
 * the person did not touch it. The spin helpers at the end take their bounds from the same Range
 * as the integer exchange.
 */
#include "kit/DialogFields.h"

#include <cstdio>
#include <limits>

#include "core/NetAddress.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "res/ids/Strings.h"

namespace ovram::detail {

namespace {

std::string Trimmed(const std::string& s)
{
    // Only blanks and tabs count as space. ExchangeText uses the result just to test for emptiness
    // and stores the text untrimmed.
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string Number(double v)
{
    char buf[64];
    // Fifteen significant digits show 0.1 as 0.1, where seventeen would show 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The hint of a field with its limits put in, or the layer's own message.
std::string Refusal(int hintId, int fallbackId, const std::vector<std::string>& limits)
{
    // The hint falls back to the layer's message both when the field has none and when its string
    // cannot be loaded.
    std::string pattern;
    if (hintId == 0 || !ui::LoadString(hintId, pattern))
        pattern = ui::LoadString(fallbackId);
    return ui::FormatMessageText(pattern, limits);
}

} // namespace

void ExchangeText(ui::DataExchange& dx, int id, std::string& value, const field::Text& limit, int hintId,
                  ShownState* shown)
{
    if (dx.Failed())
        return;
    ui::Dialog& d = dx.GetDialog();
    if (!dx.IsSaving()) {
        if (auto* edit = d.Item<ui::Edit>(id); edit != nullptr && limit.maxChars > 0)
            edit->SetLimitText(limit.maxChars);
        d.SetDlgItemText(id, value);
        if (shown != nullptr) {
            // Read back from the edit rather than copied from value, because the edit may hold
            // less than it was given; the full text is kept beside it for the save.
            shown->text = d.GetDlgItemText(id);
            shown->readText = value;
        }
        return;
    }
    const std::string text = d.GetDlgItemText(id);
    // This comes before the test for an unchanged text, so a required field that was read blank
    // and left blank is still refused.
    if (limit.required && Trimmed(text).empty()) {
        dx.Fail(id, Refusal(hintId, IDS_ERR_DATA_BLANK, {std::to_string(limit.maxChars)}));
        return;
    }
    // What the edit showed of a text read longer than it takes, left so.
    if (shown != nullptr && shown->text && text == *shown->text) {
        value = shown->readText;
        return;
    }
    // Reached only by a text that differs from the one shown, or when no shown state is kept.
    if (limit.maxChars > 0 && static_cast<int>(text.size()) > limit.maxChars) {
        dx.Fail(id, Refusal(hintId, ui::IDP_PARSE_STRING_SIZE, {std::to_string(limit.maxChars)}));
        return;
    }
    value = text;
}

bool ExchangeInteger(ui::DataExchange& dx, int id, std::int64_t& value, const field::Range& limit, int hintId,
                     std::optional<std::int64_t>* shown)
{
    if (dx.Failed())
        return false;
    ui::Dialog& d = dx.GetDialog();
    if (!dx.IsSaving()) {
        d.SetDlgItemInt(id, value);
        if (shown != nullptr)
            *shown = value;
        return true;
    }
    // What the field showed and the person left is no value typed.
    if (shown != nullptr && shown->has_value()) {
        bool isNumber = false;
        const std::int64_t v = d.GetDlgItemInt(id, &isNumber);
        if (isNumber && v == **shown) {
            value = v;
            return true;
        }
    }
    // A field the person cannot write to now is no error: the save goes on, the variable keeps its
    // value, and false tells the caller nothing was taken.
    if (limit.whileWritable) {
        ui::Window* control = d.GetDlgItem(id);
        auto* edit = dynamic_cast<ui::Edit*>(control);
        if (control == nullptr || !control->IsEnabled() || (edit != nullptr && edit->IsReadOnly()))
            return false;
    }
    const std::vector<std::string> limits{std::to_string(limit.min), std::to_string(limit.max)};
    bool isNumber = false;
    const std::int64_t v = d.GetDlgItemInt(id, &isNumber);
    if (!isNumber || v < limit.min || v > limit.max) {
        dx.Fail(id, Refusal(hintId, ui::IDP_PARSE_INT_RANGE, limits));
        return false;
    }
    value = v;
    return true;
}

bool ExchangeReal(ui::DataExchange& dx, int id, double& value, const field::Real& limit, int hintId)
{
    if (dx.Failed())
        return false;
    ui::Dialog& d = dx.GetDialog();
    if (!dx.IsSaving()) {
        d.SetDlgItemText(id, Number(value));
        return true;
    }
    const std::vector<std::string> limits{Number(limit.min), Number(limit.max)};
    bool isNumber = false;
    const double v = d.GetDlgItemReal(id, &isNumber);
    // Both ends belong to the range. No shown state is kept here, so the limits also hold for a
    // value left untouched.
    if (!isNumber || v < limit.min || v > limit.max) {
        dx.Fail(id, Refusal(hintId, ui::IDP_PARSE_REAL_RANGE, limits));
        return false;
    }
    value = v;
    return true;
}

bool ExchangeCheck(ui::DataExchange& dx, int id, int& value, std::optional<std::int64_t>* shown)
{
    if (dx.Failed())
        return false;
    if (!dx.IsSaving()) {
        dx.Check(id, value);
        if (shown != nullptr)
            *shown = value;
        return false;
    }
    int checked = 0;
    dx.Check(id, checked);
    // False means nothing new to store: a box shown as 1 and still checked leaves value alone, one
    // now cleared stores 0 and returns true. Without a shown state the box is stored at each save.
    if (shown != nullptr && shown->has_value() && checked == **shown)
        return false;
    value = checked;
    return true;
}

// The entry that stands for a value read that no entry of the list names.
constexpr std::uint32_t kUnlistedEntry = 0xFFFFFFFFu;

bool ExchangeChoice(ui::DataExchange& dx, int id, std::int64_t& value, const field::Choice& choice,
                    ShownState& shown)
{
    if (dx.Failed())
        return false;
    auto* combo = dx.GetDialog().Item<ui::ComboBox>(id);
    if (combo == nullptr)
        return false;
    const int unlisted = combo->FindItemData(kUnlistedEntry);
    if (!dx.IsSaving()) {
        // The extra entry of an earlier showing has to go before the entries are counted, or it
        // would pass for a listed one.
        if (unlisted >= 0)
            combo->DeleteString(unlisted);
        // The entry's position is the value less choice.first. With first 1 and three entries, 2
        // selects position 1, while 9 gives position 8, is not listed, and is appended at position
        // 3 as "9".
        const std::int64_t index = value - choice.first;
        const int listed = combo->GetCount();
        int shownIndex = -1;
        if (index >= 0 && index < listed) {
            shownIndex = static_cast<int>(index);
        } else if (listed > 0) {
            // Its number, after the entries the list holds, so theirs keep
            // their places.
            shownIndex = combo->InsertString(-1, std::to_string(value));
            combo->SetItemData(shownIndex, kUnlistedEntry);
        }
        // With an empty list shownIndex is still -1. That is recorded too, so a save can tell
        // "shown with no selection" and give back the value read.
        combo->SetCurSel(shownIndex);
        shown.number = shownIndex;
        shown.read = value;
        return false;
    }
    const int index = combo->GetCurSel();
    // Left on the entry of the value read, or on none as it was shown.
    if ((index >= 0 && index == unlisted) || (index < 0 && shown.number && *shown.number < 0)) {
        value = shown.read;
        return true;
    }
    value = index + choice.first;
    return true;
}

// Both directions are left to dx; there is no hint, limit or shown state of its own.
void ExchangeAddress(ui::DataExchange& dx, int id, std::uint32_t& hostOrder) { dx.IpAddress(id, hostOrder); }

bool ExchangeRadio(ui::DataExchange& dx, int firstId, std::int64_t& value, const field::Radio& radio)
{
    if (dx.Failed())
        return false;
    const auto count = static_cast<std::int64_t>(radio.values.size());
    // With a list of values a button stands for the value at its place; without one the buttons
    // count up from radio.first. For the list 1, 4, 8 the second button means 4; with first 1 and
    // no list it means 2.
    const auto valueAt = [&](std::int64_t i) { return count > 0 ? radio.values[static_cast<std::size_t>(i)] : radio.first + i; };
    int index = -1;
    if (!dx.IsSaving()) {
        if (count == 0) {
            // The difference is tested before the cast, so that a large value cannot be cut down
            // to the index of some button.
            if (value >= radio.first && value - radio.first <= std::numeric_limits<int>::max())
                index = static_cast<int>(value - radio.first);
        } else {
            for (std::int64_t i = 0; i < count && index < 0; ++i)
                if (valueAt(i) == value)
                    index = static_cast<int>(i);
        }
        // A value that matches nothing goes out as -1, so no button is checked and the save below
        // leaves the value alone.
        dx.Radio(firstId, index);
        return false;
    }
    dx.Radio(firstId, index);
    // No button checked: the value read is none of the group's, and stays.
    if (index < 0 || (count > 0 && index >= count))
        return false;
    value = valueAt(index);
    return true;
}

void FillValues(ui::Dialog& d, int id, const field::Values& values)
{
    auto* combo = d.Item<ui::ComboBox>(id);
    if (combo == nullptr)
        return;
    combo->ResetContent();
    // Each entry carries its option's place, so a sorted combo still maps.
    for (std::size_t i = 0; i < values.options.size(); ++i)
        combo->SetItemData(combo->AddString(values.options[i].text), static_cast<std::uint32_t>(i));
}

void ExchangeShown(ui::DataExchange& dx, int id, std::string text)
{
    // One way only: the text is never read back, which is why it is taken by value.
    if (!dx.IsSaving())
        dx.Text(id, text);
}

void ExchangeAddressText(ui::DataExchange& dx, int id, std::uint8_t (&bytes)[4], int hintId)
{
    if (dx.Failed())
        return;
    // When saving, dx.Text replaces this text with the typed one; formatting the bytes first
    // matters only for showing.
    std::string text = FormatIpAddress(bytes);
    dx.Text(id, text);
    if (!dx.IsSaving())
        return;
    // What does not parse whole would be written as some other address.
    if (IsValidIpAddressText(text.c_str(), 1) == 0) {
        dx.Fail(id, Refusal(hintId, IDS_ERR_FORMAT, {}));
        return;
    }
    const IpAddr parsed = ParseIpAddress(text.c_str());
    std::memcpy(bytes, parsed.data(), sizeof bytes);
}

namespace {
// The four mask bytes have eight bits each.
constexpr int kMaxPrefix = 32;
} // namespace

field::Range PrefixRange(const field::Prefix& prefix)
{
    // Expressed as an integer range, so a prefix length gets the same checks and messages as any
    // other number.
    return field::Range{.min = 0, .max = kMaxPrefix, .spin = prefix.spin};
}

void ExchangePrefix(ui::DataExchange& dx, int id, std::uint8_t (&mask)[4], const field::Prefix& prefix, int hintId)
{
    // The length shown and left as it was keeps the mask read, which need not
    // be one a length gives.
    const std::int64_t shown = NetmaskPrefixLength(mask);
    std::int64_t length = shown;
    if (ExchangeInteger(dx, id, length, PrefixRange(prefix), hintId) && dx.IsSaving() && length != shown) {
        const IpAddr netmask = PrefixLengthToNetmask(static_cast<unsigned>(length));
        std::memcpy(mask, netmask.data(), sizeof mask);
    }
}

bool ExchangeValues(ui::DataExchange& dx, int id, std::int64_t& value, const field::Values& values)
{
    if (dx.Failed())
        return false;
    auto* combo = dx.GetDialog().Item<ui::ComboBox>(id);
    if (combo == nullptr)
        return false;
    const int listed = static_cast<int>(values.options.size());
    if (!dx.IsSaving()) {
        // The first showing fills the list.
        if (combo->GetCount() < listed)
            FillValues(dx.GetDialog(), id, values);
        // The entry of a value read before, outside the list, goes with it.
        if (const int old = combo->FindItemData(static_cast<std::uint32_t>(listed)); old >= 0)
            combo->DeleteString(old);
        // One past the last option marks a value outside the list. With three options the entries
        // carry 0 to 2, and an added entry carries 3.
        int option = listed;
        for (int i = 0; i < listed && option == listed; ++i)
            if (values.options[static_cast<std::size_t>(i)].value == value)
                option = i;
        int index = combo->FindItemData(static_cast<std::uint32_t>(option));
        if (option == listed) {
            index = combo->AddString(std::to_string(value));
            combo->SetItemData(index, static_cast<std::uint32_t>(listed));
        }
        combo->SetCurSel(index);
        return false;
    }
    const int index = combo->GetCurSel();
    if (index < 0)
        return false;
    const auto option = static_cast<int>(combo->GetItemData(index));
    // The added entry stands for the value already in the variable, so choosing it changes nothing
    // and reports false.
    if (option >= listed)
        return false;
    value = values.options[static_cast<std::size_t>(option)].value;
    return true;
}

bool ExchangeItemData(ui::DataExchange& dx, int id, std::int64_t& value, ShownState& shown)
{
    if (dx.Failed())
        return false;
    auto* combo = dx.GetDialog().Item<ui::ComboBox>(id);
    if (combo == nullptr)
        return false;
    if (!dx.IsSaving()) {
        // The entry of a value read before, no entry of the list's, goes with it.
        if (shown.number && *shown.number >= 0)
            combo->DeleteString(static_cast<int>(*shown.number));
        shown.number = -1;
        // Here an entry's data is the value itself, not a place in a list, so an added entry is
        // saved by the same path as the others.
        const auto data = static_cast<std::uint32_t>(value);
        int index = combo->FindItemData(data);
        // An empty combo gets no extra entry: nothing is selected, and a save then leaves the
        // value as it is.
        if (index < 0 && combo->GetCount() > 0) {
            index = combo->InsertString(-1, std::to_string(value));
            combo->SetItemData(index, data);
            shown.number = index;
        }
        combo->SetCurSel(index);
        return false;
    }
    const int index = combo->GetCurSel();
    if (index < 0)
        return false;
    value = static_cast<std::int64_t>(combo->GetItemData(index));
    return true;
}

void PrepareSpin(ui::Dialog& d, const field::Range& limit)
{
    auto* spin = d.Item<ui::SpinControl>(limit.spin);
    if (spin == nullptr)
        return;
    // Spin bounds of 0 and 0 mean none were given, and the field's own limits apply: a field of 1
    // to 64 gets a spin of 1 to 64.
    if (limit.spinLower != 0 || limit.spinUpper != 0)
        spin->SetRange(limit.spinLower, limit.spinUpper);
    else
        spin->SetRange(static_cast<int>(limit.min), static_cast<int>(limit.max));
}

void WrapSpin(ui::Dialog& d, const field::Range& limit)
{
    // The same choice of bounds as in PrepareSpin; the two must agree, or the spin would wrap at
    // other ends than its range.
    const bool steps = limit.spinLower != 0 || limit.spinUpper != 0;
    const long long lower = steps ? limit.spinLower : limit.min;
    const long long upper = steps ? limit.spinUpper : limit.max;
    // The bounds are captured by value, so the handler does not depend on limit after this call.
    d.OnNotifyId(limit.spin, ui::UDN_DELTAPOS, [lower, upper](ui::NotifyInfo& n) {
        const long long next = static_cast<long long>(n.pos) + n.delta;
        // A step past one end lands exactly on the other. For 1 to 10, position 10 with step 1
        // gives 11, lands on 1 and hands back 0; position 1 with step -1 lands on 10 and hands
        // back 11.
        const long long landing = next > upper ? lower : next < lower ? upper : next;
        // The spin adds the step to the position handed back.
        n.pos = static_cast<int>(landing - n.delta);
    });
}

} // namespace ovram::detail
