/*
 * Shows, adds and modifies one multicast channel profile in a dialog, and gives the list page its
 * cells, sort orders and keys. On opening, the dialog reads the permitted address ranges, takes or
 * reads its record, and fills form_, with shown_ as an unchanged copy. The field bindings carry
 * values between form_ and the controls, and the spin and focus handlers correct the rate on the
 * way. OK compares form_ with shown_, so an address or rate the person left alone is neither
 * refused nor altered, and then lays the form over the record that was read. The address range
 * functions do not depend on the dialog.
 */
#include "xdsl/XdslMulticastChannelProfileDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/NetAddress.h"
#include "core/Settings.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "res/ids/Multicast.h"
#include "res/ids/XdslServices.h"
#include "xdsl/XdslIpTrafficProfileDlgs.h"

namespace ovram {

namespace {

// The position of a text is its queue code: RowTexts indexes this array with the record's code and
// the combo box is filled in the same order. Reordering the texts would relabel existing profiles.
constexpr const char* kQueues[] = {"low", "medium", "high", "highest"};
// Must remain the index of the last text. RowTexts limits codes to it before indexing, so a larger
// number here would read past the array.
constexpr int kLastQueue = 3;

std::string Dotted(const std::uint8_t* a)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    return text;
}

// Rows a column finds equal follow their ids.
int ById(const McastChannelProfileRecord& a, const McastChannelProfileRecord& b)
{
    return detail::CompareNumbers(a.id, b.id);
}

} // namespace

std::vector<IpRange> MulticastAddressRanges(const std::string& file)
{
    const auto count = ReadSetting(Setting::MulticastIpRangeCount, file);
    // With no configured range the result still holds the default one, and a positive count adds
    // at least one entry. The vector is therefore never empty, which OnInitDialog relies on when
    // it takes front().
    if (count <= 0)
        return {SettingDefaultAddressRange(Setting::MulticastIpRange)};
    std::vector<IpRange> ranges;
    // The settings are numbered from 1, so a count of 2 reads the ranges with the suffixes "1" and
    // "2".
    for (std::int64_t n = 1; n <= count; ++n)
        ranges.push_back(ReadSettingAddressRange(Setting::MulticastIpRange, file, std::to_string(n)));
    return ranges;
}

bool InMulticastRanges(const IpAddr& address, const std::vector<IpRange>& ranges)
{
    // Octet by octet from the first: the order of the numbers themselves.
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const IpRange& r) { return r.first <= address && address <= r.last; });
}

McastChannelForm LoadMcastChannelForm(const McastChannelProfileRecord& r)
{
    // A priority no entry stands for and a rate off the steps show as
    // read, and go back so while the person leaves them.
    McastChannelForm f;
    f.id = r.id;
    std::memcpy(f.address, r.groupAddress, sizeof f.address);
    f.queue = r.queuePriority;
    f.rate = r.downstreamRate;
    return f;
}

// ---- the dialog ------------------------------------------------------------------

CXdslMulticastChannelProfileDlg::CXdslMulticastChannelProfileDlg(ui::Window* parent)
    : CXdslProfileDlg(IDD_XDSL_MCAST_CHANNEL_PROFILE, IDC_XDSL_NAME, McastChannelKind::kFunction,
                      McastChannelKind::kTables, parent)
{
    // The rate is kept to its steps by its spin and on leaving the edit;
    // the exchange itself takes any number.
    static const Field<McastChannelForm> kFields[] = {
        {IDC_MCAST_PROFILE_ID, &McastChannelForm::id,
         field::Range{.min = kMcastChannelIdMin,
                      .max = kMcastChannelIdMax,
                      .spin = IDC_MCAST_PROFILE_ID_SPIN,
                      .keepsShown = true}},
        {IDC_MCAST_GROUP_ADDRESS, &McastChannelForm::address, field::Address{}},
        {IDC_DOWNSTREAM_QUEUE, &McastChannelForm::queue, field::Choice{}},
        {IDC_DOWNSTREAM_RATE, &McastChannelForm::rate, field::Range{0, 0xFFFFFFFF}},
    };
    // The table names members, not one dialog's values, so a single static copy serves each
    // instance; form_ is what ties it to this one. UpdateData(true) then fills form_ from the
    // controls and UpdateData(false) does the reverse.
    BindFields(form_, kFields);
    OnNotifyId(IDC_MCAST_PROFILE_ID_SPIN, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) { OnIdSpin(n); });
    OnNotifyId(IDC_DOWNSTREAM_RATE_SPIN, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) { OnRateSpin(n.delta); });
    OnCommandCode(IDC_DOWNSTREAM_RATE, ui::EN_KILLFOCUS, [this] { OnRateLeft(); });
}

bool CXdslMulticastChannelProfileDlg::OnInitDialog()
{
    SetContract(ProfileDialogContract(McastChannelKind::kFunction, McastChannelKind::kTables, GetAccessMode(),
                                      GetTemplateMode(), RecordGiven()));
    if (!CKDialog::OnInitDialog())
        return false;
    // Read anew at each opening, so an edited configuration file counts from the next opening on.
    // OnOK checks against this copy, not against the file.
    ranges_ = MulticastAddressRanges(BaseHost().ProfilePath());
    if (auto* combo = Item<ui::ComboBox>(IDC_DOWNSTREAM_QUEUE))
        for (const char* text : kQueues)
            combo->AddString(text);
    // Only a new profile chooses its id.
    SetControlReadOnly(IDC_MCAST_PROFILE_ID, Adding() ? 0 : 1);
    EnableControl(IDC_MCAST_PROFILE_ID_SPIN, Adding() ? 1 : 0);
    // When not adding, record_ holds either a whole record or just the key the caller gave. The id
    // is valid in both cases, so the title can name the profile before anything is read.
    form_.id = Adding() ? kMcastChannelIdMin : record_.id;
    // A new profile starts on the first address of the first range. For an existing one,
    // LoadMcastChannelForm replaces this below.
    std::memcpy(form_.address, ranges_.front().first.data(), sizeof form_.address);
    SetTitleString(Adding() ? title::kNew : title::kText, std::to_string(form_.id), nullptr, 1);
    if (GetTemplateMode() != 0)
        SetTitle(title::kText | title::kBefore, "{Template}");
    else
        SetTitle(title::kLocation | title::kNe);
    if (!Adding()) {
        // A record passed in whole is shown without another read. If the read by id fails, the
        // controls show the starting values with the id asked for, and the return value tells
        // whether the dialog is still open.
        if (!RecordGiven() && !LoadById()) {
            (void)UpdateData(false);
            return !IsEnded();
        }
        form_ = LoadMcastChannelForm(record_);
        SetDlgItemText(IDC_XDSL_NAME, profile_page::NameOf(record_));
    }
    // Must follow the last change to form_: OnOK and OnRateLeft compare with this copy to find out
    // what the person changed.
    shown_ = form_;
    (void)UpdateData(false);
    return true;
}

// Reads the whole record for the id in record_. The id is copied into the key and into the test
// first, because record_ is also where the answer goes. Templates belong to no NE and are read
// with NE id 0.
bool CXdslMulticastChannelProfileDlg::LoadById()
{
    const bool templates = GetTemplateMode() != 0;
    McastChannelProfileRecord key{};
    key.id = record_.id;
    return ReadProfileWhere(*this, templates ? McastChannelKind::kTables.templates : McastChannelKind::kTables.query,
                            templates ? 0 : static_cast<std::uint32_t>(GetNeId()), key, record_,
                            [id = key.id](const McastChannelProfileRecord& r) { return r.id == id; });
}

void CXdslMulticastChannelProfileDlg::OnIdSpin(ui::NotifyInfo& n)
{
    // The id wraps past either end; the spin then moves from the position given here.
    const int next = n.pos + n.delta;
    // Going up from 800 by 1 gives 801, so the position becomes 0 and the spin's own step takes it
    // to 1. Going down from 1 gives 0, so the position becomes 801 and the step takes it to 800.
    if (next > kMcastChannelIdMax)
        n.pos = kMcastChannelIdMin - n.delta;
    else if (next < kMcastChannelIdMin)
        n.pos = kMcastChannelIdMax - n.delta;
}

void CXdslMulticastChannelProfileDlg::OnRateSpin(int steps)
{
    // UpdateData(true) fetches the typed rate first, so the steps count from what the edit shows
    // now. If a field fails its check, the rate does not move.
    if (steps == 0 || GetAccessMode() == kAccessShow || !UpdateData(true))
        return;
    form_.rate = SpinIpRate(form_.rate, steps);
    // Writes back this one edit instead of calling UpdateData(false), which would rewrite the
    // other controls too.
    SetDlgItemInt(IDC_DOWNSTREAM_RATE, form_.rate);
}

void CXdslMulticastChannelProfileDlg::OnRateLeft()
{
    // A rate passed over as it was read stays as read, off the steps or not.
    if (GetAccessMode() == kAccessShow || !UpdateData(true) || form_.rate == shown_.rate)
        return;
    // For a new profile shown_ holds the starting rate of 32, so leaving the edit with 32 in it
    // does not get this far.
    form_.rate = SettleIpRate(form_.rate);
    SetDlgItemInt(IDC_DOWNSTREAM_RATE, form_.rate);
}

void CXdslMulticastChannelProfileDlg::OnOK()
{
    if (!MayOk() || !UpdateData(true))
        return;
    std::string name;
    if (!CheckName(name))
        return;
    // An address read and left as it was is no one's typing to refuse,
    // inside the ranges of this PC or not.
    const bool addressAsRead =
        Modifying() && std::memcmp(form_.address, shown_.address, sizeof form_.address) == 0;
    // The control itself is asked whether it is blank, since the four bytes in form_ can only hold
    // some address and have no value for "nothing entered".
    auto* address = Item<ui::IpAddressControl>(IDC_MCAST_GROUP_ADDRESS);
    if (!addressAsRead && (address == nullptr || address->IsBlank())) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_MCAST_GROUP_ADDRESS);
        return;
    }
    IpAddr group;
    std::copy(std::begin(form_.address), std::end(form_.address), group.begin());
    if (!addressAsRead && !InMulticastRanges(group, ranges_)) {
        ShowErrorById(IDS_ERR_INVALID_ADDRESS, IDC_MCAST_GROUP_ADDRESS);
        return;
    }
    // Asked last, so the person confirms only what has passed the checks. Any answer but yes
    // leaves the dialog open with nothing written.
    if (Modifying() && AskMessage(IDS_ASK_MODIFY, kQuestion) != ui::IDYES)
        return;
    // A modified profile keeps its state and the bytes no control shows as
    // read; the rate's copy follows a rate the person changed.
    McastChannelProfileRecord r = Adding() ? McastChannelProfileRecord{} : record_;
    r.id = static_cast<std::uint16_t>(form_.id);
    // The copy below stops one byte short of the field, so the last byte cleared here ends the
    // name. A name that is too long is cut there.
    std::memset(r.name, 0, sizeof r.name);
    std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
    std::memcpy(r.groupAddress, form_.address, sizeof r.groupAddress);
    r.queuePriority = static_cast<std::uint8_t>(form_.queue);
    r.downstreamRate = form_.rate;
    // If a record was read with rate 64 and copy 100, leaving the rate alone writes both back
    // unchanged, while changing it to 96 sets both to 96.
    if (Adding() || form_.rate != shown_.rate)
        r.downstreamRateCopy = form_.rate;
    if (Adding())
        r.state = profile_page::kActive;
    (void)WriteProfile(r);
}

// ---- the page --------------------------------------------------------------------

const int McastChannelKind::kPage = IDD_XDSL_MCAST_CHANNEL_PAGE;
const int McastChannelKind::kColumns = IDS_COL_MULTICAST_CHANNEL_PROFILES;
// Filled by position: the first three tables serve the profiles of an NE, the other four the
// templates. GetTemplateMode decides which half LoadById reads from.
const ProfileTables McastChannelKind::kTables{
    kTableMcastChannelProfiles,         kTableMcastChannelProfileCreate,         kTableMcastChannelProfileDelete,
    kTableMcastChannelProfileTemplates, kTableMcastChannelProfileTemplateCreate, kTableMcastChannelProfileTemplateDelete,
    kTableMcastChannelProfileTemplateDeleteAll};

// Columns picks cells by their position here, so the two must change together. The last cell
// carries the raw code: a code of 7 shows "highest" in the queue column and "7" in the hidden one.
std::vector<std::string> McastChannelKind::RowTexts(const Record& r)
{
    const std::uint32_t rate = r.downstreamRate;
    return {std::to_string(r.id),
            profile_page::NameOf(r),
            Dotted(r.groupAddress),
            // Codes past the list show its last entry.
            kQueues[std::min<int>(r.queuePriority, kLastQueue)],
            std::to_string(rate),
            std::to_string(r.queuePriority)};
}


std::vector<ListColumn<McastChannelKind::Record>> McastChannelKind::Columns()
{
    // Each cell is obtained by formatting the whole row and keeping one text, so sorting by a text
    // column formats two rows per comparison.
    const auto text = [](std::size_t column) { return [column](const Record& r) { return RowTexts(r)[column]; }; };
    const auto asText = [text](std::size_t column) {
        return [show = text(column)](const Record& a, const Record& b) { return detail::CompareText(show(a), show(b)); };
    };
    // Compares the stored number, not its text, so the queue column sorts low, medium, high,
    // highest instead of alphabetically. Taking a pointer to member lets one function serve
    // members of different widths.
    const auto numberThenId = [](auto member) {
        return [member](const Record& a, const Record& b) {
            const int order = detail::CompareNumbers(a.*member, b.*member);
            return order != 0 ? order : ById(a, b);
        };
    };
    return {{text(0), ById},
            {text(1), asText(1)},
            {text(2), asText(2)},
            {text(3), numberThenId(&Record::queuePriority)},
            {text(4), numberThenId(&Record::downstreamRate)},
            {text(5), ById}};
}

std::string McastChannelKind::KeyText(const Record& r) { return std::to_string(r.id); }

McastChannelKind::Record McastChannelKind::KeyOf(const Record& r)
{
    // A key is a full record in which only the id is filled in, the same shape LoadById builds for
    // its read.
    Record key{};
    key.id = r.id;
    return key;
}

std::string McastChannelKind::Describe(const Record& r)
{
    // Profile 12 named News gives "xDSL Multicast Channel Profile : 12 (News)".
    return std::string(kTitle) + " : " + std::to_string(r.id) + " (" + profile_page::NameOf(r) + ")";
}

} // namespace ovram
