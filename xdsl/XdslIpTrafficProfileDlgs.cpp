#include "xdsl/XdslIpTrafficProfileDlgs.h"

#include <algorithm>
#include <cstdlib>

#include "kit/MessageOps.h"
#include "kit/ServedInMode.h"
#include "platform/Resources.h"
#include "res/ids/Shell.h"
#include "res/ids/XdslServices.h"
#include "xdsl/ConsistencyCheck.h"

namespace ovram {

namespace {

constexpr const char* kQueues[] = {"low", "medium", "high", "highest"};
constexpr const char* kUpstreamRates[] = {"<no limit>", "32", "64", "128", "256", "384", "512", "768"};
constexpr field::Option kBroadcasts[] = {{kBroadcastDrop, "drop"}, {kBroadcastForward, "forward"}};
// The broadcast combo's entries carry their place in kBroadcasts as item data.
constexpr std::uint32_t kBroadcastDropOption = 0;
static_assert(kBroadcasts[kBroadcastDropOption].value == kBroadcastDrop);
constexpr int kLastQueue = 3;
constexpr int kLastUpstream = 7;
// Past the top the rate wraps to the bottom, below the bottom to the top.
constexpr std::uint32_t kRateWrapAbove = 30015;

// Rows that a column finds equal keep the order they were added in.
template <class Record>
int Arrival(const Record&, const Record&)
{
    return 0;
}

} // namespace

std::uint32_t SpinIpRate(std::uint32_t kbps, int steps)
{
    const std::uint32_t next = kbps / kIpRateStep * kIpRateStep + static_cast<std::uint32_t>(steps) * kIpRateStep;
    if (next == 0)
        return kIpRateMax;
    return next > kRateWrapAbove ? kIpRateMin : next;
}

std::uint32_t SettleIpRate(std::uint32_t kbps) { return std::clamp(kbps / kIpRateStep * kIpRateStep, kIpRateMin, kIpRateMax); }

IpTrafficForm LoadIpTrafficForm(const IpTrafficProfileRecord& r)
{
    // Codes no entry stands for and rates off the steps show as read, and
    // go back so while the person leaves them.
    IpTrafficForm f;
    f.queue = r.queuePriority;
    f.rate = r.downstreamRate;
    f.upstream = r.upstreamRate;
    f.broadcast = r.downstreamBroadcast;
    return f;
}

// ---- the dialog ------------------------------------------------------------------

CXdslIpTrafficProfileDlg::CXdslIpTrafficProfileDlg(ui::Window* parent)
    : CXdslProfileDlg(IDD_XDSL_IP_TRAFFIC_PROFILE, IDC_XDSL_NAME, IpTrafficKind::kFunction, IpTrafficKind::kTables,
                      parent)
{
    // The rate is kept to its steps by the spin and on leaving the edit;
    // the exchange itself takes any number.
    static const Field<IpTrafficForm> kFields[] = {
        {IDC_DOWNSTREAM_QUEUE, &IpTrafficForm::queue, field::Choice{}},
        {IDC_DOWNSTREAM_RATE, &IpTrafficForm::rate, field::Range{0, 0xFFFFFFFF}},
        {IDC_UPSTREAM_RATE, &IpTrafficForm::upstream, field::Choice{}},
        {IDC_DOWNSTREAM_BROADCAST, &IpTrafficForm::broadcast, field::Values{kBroadcasts}},
    };
    BindFields(form_, kFields);
    OnNotifyId(IDC_DOWNSTREAM_RATE_SPIN, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) { OnRateSpin(n.delta); });
    OnCommandCode(IDC_DOWNSTREAM_BROADCAST, ui::CBN_SELCHANGE, [this] { HoldOkWhileUnchecked(); });
    OnCommandCode(IDC_DOWNSTREAM_RATE, ui::EN_KILLFOCUS, [this] { OnRateLeft(); });
}

bool CXdslIpTrafficProfileDlg::OnInitDialog()
{
    const std::pair<int, std::span<const char* const>> lists[] = {
        {IDC_DOWNSTREAM_QUEUE, kQueues}, {IDC_UPSTREAM_RATE, kUpstreamRates}};
    (void)InitProfile();
    if (IsEnded())
        return false;
    for (auto [id, texts] : lists)
        if (auto* combo = Item<ui::ComboBox>(id))
            for (const char* text : texts)
                combo->AddString(text);
    if (!Adding())
        form_ = LoadIpTrafficForm(record_);
    shownRate_ = form_.rate;
    (void)UpdateData(false);
    HoldOkWhileUnchecked();
    return true;
}

void CXdslIpTrafficProfileDlg::HoldOkWhileUnchecked()
{
    // A modified profile that drops broadcasts is put to the NE's check
    // first: where the mode does not serve it, OK says why while drop is chosen.
    const auto* broadcast = Item<ui::ComboBox>(IDC_DOWNSTREAM_BROADCAST);
    const int chosen = broadcast != nullptr ? broadcast->GetCurSel() : -1;
    const bool drop = chosen >= 0 && broadcast->GetItemData(chosen) == kBroadcastDropOption;
    const bool unchecked = Modifying() && drop && UnservedWhy(kTableIpTrafficProfileCheck, kEmsModify) != 0;
    HoldOkFor(*this, unchecked ? IDS_WHY_SERVER_LACKS_CHECK : 0);
}

void CXdslIpTrafficProfileDlg::OnRateSpin(int steps)
{
    if (steps == 0 || GetAccessMode() == kAccessShow || !UpdateData(true))
        return;
    form_.rate = SpinIpRate(form_.rate, steps);
    SetDlgItemInt(IDC_DOWNSTREAM_RATE, form_.rate);
}

void CXdslIpTrafficProfileDlg::OnRateLeft()
{
    // A rate passed over as it was read stays as read, off the steps or not.
    if (GetAccessMode() == kAccessShow || !UpdateData(true) || form_.rate == shownRate_)
        return;
    form_.rate = SettleIpRate(form_.rate);
    SetDlgItemInt(IDC_DOWNSTREAM_RATE, form_.rate);
}

void CXdslIpTrafficProfileDlg::OnOK()
{
    if (!MayOk() || !UpdateData(true))
        return;
    std::string name;
    if (!CheckName(name))
        return;
    const bool drop = form_.broadcast == kBroadcastDrop;
    if (Modifying()) {
        // The NE knows which channels use the profile: DHCP and PPPoE ones
        // need its broadcasts.
        if (drop) {
            ConsistencyCheckRecord candidate{};
            std::strncpy(candidate.checkedIpTrafficProfile, name.c_str(), sizeof candidate.checkedIpTrafficProfile - 1);
            if (!NeAllowsChange(*this, kTableIpTrafficProfileCheck, candidate, kRuleBroadcastDrop,
                                IDS_PROFILE_CANNOT_DROP, IDC_DOWNSTREAM_BROADCAST))
                return;
        }
        if (AskMessage(IDS_ASK_MODIFY, kQuestion) != ui::IDYES)
            return;
    }
    // A modified profile keeps its state and the bytes no control shows as read.
    IpTrafficProfileRecord r = Adding() ? IpTrafficProfileRecord{} : record_;
    std::memset(r.name, 0, sizeof r.name);
    std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
    r.queuePriority = static_cast<std::uint8_t>(form_.queue);
    r.downstreamRate = form_.rate;
    r.upstreamRate = static_cast<std::uint8_t>(form_.upstream);
    if (Adding())
        r.state = profile_page::kActive;
    r.downstreamBroadcast = form_.broadcast;
    (void)WriteProfile(r);
}

// ---- the page --------------------------------------------------------------------

const int IpTrafficKind::kPage = IDD_XDSL_IP_TRAFFIC_PAGE;
const int IpTrafficKind::kColumns = IDS_COL_IP_TRAFFIC_PROFILES;
const ProfileTables IpTrafficKind::kTables{
    kTableIpTrafficProfiles,         kTableIpTrafficProfileCreate,         kTableIpTrafficProfileDelete,
    kTableIpTrafficProfileTemplates, kTableIpTrafficProfileTemplateCreate, kTableIpTrafficProfileTemplateDelete,
    kTableIpTrafficProfileTemplateDeleteAll};

std::vector<std::string> IpTrafficKind::RowTexts(const Record& r)
{
    return {profile_page::NameOf(r),
            kQueues[std::min<int>(r.queuePriority, kLastQueue)],
            std::to_string(r.downstreamRate),
            // Codes past the list show its last entry.
            kUpstreamRates[std::min<int>(r.upstreamRate, kLastUpstream)],
            std::to_string(r.queuePriority),
            std::to_string(r.upstreamRate)};
}


std::vector<ListColumn<IpTrafficKind::Record>> IpTrafficKind::Columns()
{
    const auto text = [](std::size_t column) { return [column](const Record& r) { return RowTexts(r)[column]; }; };
    const auto number = [](auto member) {
        return [member](const Record& a, const Record& b) { return detail::CompareNumbers(a.*member, b.*member); };
    };
    // The name column keeps the order the profiles arrived in.
    return {{text(0), Arrival<Record>},
            {text(1), number(&Record::queuePriority)},
            {text(2), number(&Record::downstreamRate)},
            {text(3), number(&Record::upstreamRate)},
            {text(4), Arrival<Record>},
            {text(5), Arrival<Record>}};
}

} // namespace ovram
