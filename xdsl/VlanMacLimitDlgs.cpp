#include "xdsl/VlanMacLimitDlgs.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/PduTraceSuspend.h"
#include "core/StoreLock.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/BridgeVlanLimits.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/VlanMembershipListDlg.h"

namespace ovram {

namespace {

// List pictures of an enforced and a disabled limit.
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr ui::Color kDisabledText = ui::Rgb(128, 128, 128);
constexpr std::int64_t kFirstVlan = kVlanIdMin;
constexpr std::int64_t kLastVlan = kVlanIdMax;
// The state's buttons, in order: Enable, Disable.
constexpr std::int64_t kStateButtons[] = {kVlanMacLimitEnabled, kVlanMacLimitDisabled};

struct StateCell {
    const char* text;
    int image;
};
StateCell StateOf(std::uint32_t adminState)
{
    return adminState == kVlanMacLimitEnabled ? StateCell{"enable", kImageEnabled}
                                              : StateCell{"disable", kImageDisabled};
}

using LimitRow = CVlanMacLimitListDlg::Row;

// Rows a column finds equal, and the other columns, go by VLAN id.
int ByVlan(const LimitRow& a, const LimitRow& b) { return detail::CompareNumbers(a.vlan, b.vlan); }

} // namespace

std::uint32_t MaxVlanMacLimit(std::size_t lineCardSlots)
{
    return static_cast<std::uint32_t>(kMacLimitPerLineCard * lineCardSlots);
}

std::uint32_t NeMaxVlanMacLimit(std::uint32_t neId)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(neId) : nullptr;
    return ne != nullptr ? MaxVlanMacLimit(LineCardSlots(store, *ne).size()) : 0;
}

// ---------------------------------------------------------------- the range

namespace vlan_range {

std::optional<std::int32_t> Parse(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

RecordRange Normalized(RecordRange r) { return paging::Normalized(r, kLastVlan, kLastVlan); }

RecordRange Head(RecordRange r) { return {kFirstVlan, r.Size()}; }

RecordRange Previous(RecordRange r) { return paging::Previous(r); }

RecordRange Next(RecordRange r) { return paging::Next(r, kLastVlan); }

RecordRange Tail(RecordRange r)
{
    // The pages are counted from VLAN 1: the last one holds what is left over.
    const std::int64_t width = r.Size();
    const std::int64_t rest = kLastVlan % width;
    return {rest == 0 ? kLastVlan + 1 - width : kLastVlan + 1 - rest, kLastVlan};
}

RecordRange Spun(RecordRange r, int delta)
{
    const std::int64_t width = r.Size();
    const std::int64_t step = width * delta;
    r.first -= step;
    r.last -= step;
    if (delta > 0 && r.first <= 0)
        return {kFirstVlan, width};
    if (delta < 0 && r.last >= kLastVlan)
        return {kLastVlan + 1 - width, kLastVlan};
    return r;
}

PageControls Controls(const RecordRange& r) { return paging::Controls(r, kLastVlan); }

} // namespace vlan_range

// ---------------------------------------------------------------- one VLAN's limit

CVlanMacLimitDlg::CVlanMacLimitDlg(ui::Window* parent) : CKDialog(IDD_VLAN_MAC_LIMIT, parent)
{
    SetAccessMode(kAccessModify);
    // OK writes back what was read: without the read it would set defaults.
    SetContract({.open = ByMode(PrivilegeFunction::AdslPorts),
                 .needs = Needs::Ne,
                 .reads = kTableVlanMacLimits,
                 .okWaitsForRead = true,
                 .writes = kTableVlanMacLimits,
                 .writesFrom = WritesFrom::Read});
    // The limit is brought into 1..maximum when the edit is left, not refused.
    static const Field<Form> kFields[] = {
        {IDC_VLAN_MAC_LIMIT_VALUE, &Form::limit, field::Range{INT32_MIN, INT32_MAX}, ui::IDP_PARSE_INT},
    };
    BindFields(form_, kFields);
    // The state shows Disable until read.
    record_.adminState = kVlanMacLimitDisabled;
    static const Field<VlanMacLimitRecord> kStateFields[] = {
        {IDC_VLAN_MAC_LIMIT_ENABLE, &VlanMacLimitRecord::adminState, field::Radio{kStateButtons}},
    };
    BindFields(record_, kStateFields);
    OnCommandCode(IDC_VLAN_MAC_LIMIT_VALUE, ui::EN_KILLFOCUS, [this] { ClampLimit(); });
    OnNotifyId(IDC_VLAN_MAC_LIMIT_SPIN, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) { OnLimitSpin(n); });
}

bool CVlanMacLimitDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    (void)UpdateData(false);
    return true;
}

void CVlanMacLimitDlg::OnFirstShowHook()
{
    if (IsEnded())
        return;
    SetTitle(title::kNe | title::kLocation);
    maximum_ = NeMaxVlanMacLimit(static_cast<std::uint32_t>(GetNeId()));
    Item<ui::SpinControl>(IDC_VLAN_MAC_LIMIT_SPIN)->SetRange(1, static_cast<int>(std::max<std::uint32_t>(maximum_, 1)));
    SetDlgItemInt(IDC_VLAN_MAC_LIMIT_VLAN, vlan_);
    VlanMacLimitRecord key{};
    key.vlanId = vlan_;
    VlanMacLimitRecord read{};
    if (ReadRecord(key, read) != 0)
        return;
    form_.limit = read.macLimit;
    readLimit_ = form_.limit;
    // The record as read: a state neither button stands for checks none and
    // goes back as read.
    record_ = read;
    (void)UpdateData(false);
}

void CVlanMacLimitDlg::ClampLimit()
{
    if (!UpdateData(true) || (readLimit_ && form_.limit == *readLimit_))
        return;
    form_.limit = std::clamp<std::int64_t>(form_.limit, 1, std::max<std::int64_t>(maximum_, 1));
    (void)UpdateData(false);
}

void CVlanMacLimitDlg::OnLimitSpin(ui::NotifyInfo& n)
{
    // The spin steps from what the edit shows and wraps past either end; it
    // then moves from the position given back here.
    const std::int64_t upper = std::max<std::uint32_t>(maximum_, 1);
    bool number = false;
    const std::int64_t shown = std::clamp<std::int64_t>(GetDlgItemInt(IDC_VLAN_MAC_LIMIT_VALUE, &number), 1, upper);
    std::int64_t next = (number ? shown : 1) + n.delta;
    if (next > upper)
        next = 1;
    else if (next < 1)
        next = upper;
    n.pos = static_cast<int>(next - n.delta);
}

void CVlanMacLimitDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The limit is within 1..maximum even when OK comes before the edit was left.
    ClampLimit();
    const bool enable = record_.adminState == kVlanMacLimitEnabled;
    const auto limit = static_cast<std::uint32_t>(form_.limit);
    // The NE sums the limits already used in the VLAN.
    ConsistencyCheckRecord candidate{};
    candidate.macLimitVlanId = vlan_;
    const std::optional<std::uint32_t> used = RunConsistencyCheck(*this, kTablePortMacLimitCheck, candidate);
    if (!used)
        return;
    // A disabled limit is not enforced: what is used may exceed it.
    if (enable && *used > limit) {
        ShowErrorById(IDS_ERR_VLAN_MAC_LIMIT_SUM, IDC_VLAN_MAC_LIMIT_VALUE);
        return;
    }
    VlanMacLimitRecord record = record_;
    record.vlanId = vlan_;
    record.macLimit = limit;
    if (Write(comm::RecordAction::Modify, record) != 0)
        return;
    record_ = record;
    EndDialog(ui::IDOK);
}

// ---------------------------------------------------------------- the list

CVlanMacLimitListDlg::CVlanMacLimitListDlg(ui::Window* parent) : CKListDialog(IDD_VLAN_MAC_LIMIT_LIST, parent)
{
    // The list opens for anyone who may read it; the Modify button needs the
    // right to change, the menu item a row (the setting asks the right).
    DeclareList({.menu = list_menu::kEdit,
                 .exportStem = "VlanMacLimit",
                 .commands = {{.button = IDC_MODIFY,
                               .command = ID_MODIFY,
                               .run = [this] { Modify(); },
                               .needsRow = true,
                               .available = [this] {
                                   return MayUse(PrivilegeFunction::VlanMacLimits, access::kModify);
                               },
                               .menu = MenuGrey::WithoutRow}}});
    SetContract({.open = Always(PrivilegeFunction::VlanMacLimits, access::kQuery),
                 .needs = Needs::Ne,
                 .reads = kTableVlanMacLimits});
    OnCommandCode(IDC_RANGE_FIRST, ui::EN_CHANGE, [this] { OnRangeEdited(); });
    OnCommandCode(IDC_RANGE_LAST, ui::EN_CHANGE, [this] { OnRangeEdited(); });
    OnNotifyId(IDC_RANGE_SPIN, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) { OnSpin(n.delta); });
    OnCommandId(IDC_PAGE_FIRST, [this] { Move(vlan_range::Head); });
    OnCommandId(IDC_PAGE_PREV, [this] { Move(vlan_range::Previous); });
    OnCommandId(IDC_PAGE_NEXT, [this] { Move(vlan_range::Next); });
    OnCommandId(IDC_VLAN_PAGE_TAIL, [this] { Move(vlan_range::Tail); });
}

bool CVlanMacLimitListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    const auto stateText = [](const LimitRow& r) { return std::string(StateOf(r.limit.adminState).text); };
    BindRecords(IDS_COL_VLAN_MAC_LIMITS, rows_,
                {{[](const LimitRow& r) { return std::to_string(r.number); }, ByVlan},
                 {[](const LimitRow& r) { return std::to_string(r.vlan); }, ByVlan},
                 ThenBy(TextColumn<LimitRow>(stateText), {{}, ByVlan}),
                 ThenBy(ListColumn<LimitRow>{[](const LimitRow& r) { return std::to_string(r.limit.macLimit); },
                                             [](const LimitRow& a, const LimitRow& b) {
                                                 return detail::CompareNumbers(a.limit.macLimit, b.limit.macLimit);
                                             }},
                        {{}, ByVlan})});
    ShowRange();
    return true;
}

void CVlanMacLimitListDlg::OnFirstShowHook()
{
    if (IsEnded())
        return;
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

std::optional<RecordRange> CVlanMacLimitListDlg::TakeRange() const
{
    const std::optional<std::int32_t> first = vlan_range::Parse(GetDlgItemText(IDC_RANGE_FIRST));
    const std::optional<std::int32_t> last = vlan_range::Parse(GetDlgItemText(IDC_RANGE_LAST));
    if (!first || !last)
        return std::nullopt;
    return RecordRange{*first, *last};
}

void CVlanMacLimitListDlg::ShowRange()
{
    // Writing the edits raises their change notifications; those are the
    // person's edits only. An edit already showing its number is left alone
    // so that the caret stays where the person types.
    ++showing_;
    for (const auto& [id, value] : {std::pair{IDC_RANGE_FIRST, range_.first}, std::pair{IDC_RANGE_LAST, range_.last}})
        if (vlan_range::Parse(GetDlgItemText(id)) != std::optional<std::int32_t>(static_cast<std::int32_t>(value)))
            SetDlgItemInt(id, value);
    --showing_;
    const PageControls controls = vlan_range::Controls(range_);
    EnablePageControls(*this, controls);
    EnableControl(IDC_VLAN_PAGE_TAIL, controls.tail ? 1 : 0);
}

void CVlanMacLimitListDlg::OnRangeEdited()
{
    if (showing_ != 0)
        return;
    const std::optional<RecordRange> typed = TakeRange();
    if (!typed) {
        for (int id : {IDC_REFRESH, IDC_PAGE_FIRST, IDC_PAGE_PREV, IDC_PAGE_NEXT, IDC_VLAN_PAGE_TAIL, IDC_RANGE_SPIN})
            EnableControl(id, 0);
        return;
    }
    // Nothing is read until a button is pressed.
    EnableControl(IDC_REFRESH, 1);
    range_ = vlan_range::Normalized(*typed);
    ShowRange();
}

void CVlanMacLimitListDlg::Move(RecordRange (*move)(RecordRange))
{
    const std::optional<RecordRange> typed = TakeRange();
    if (!typed)
        return;
    range_ = move(vlan_range::Normalized(*typed));
    ShowRange();
    (void)Refresh(false);
}

void CVlanMacLimitListDlg::OnSpin(int delta)
{
    const std::optional<RecordRange> typed = TakeRange();
    if (!typed || delta == 0)
        return;
    const RecordRange r = vlan_range::Normalized(*typed);
    if (r.first == r.last)
        return;
    range_ = vlan_range::Spun(r, delta);
    ShowRange();
    (void)Refresh(false);
}

int CVlanMacLimitListDlg::Refresh(bool /*silent*/)
{
    // The range's rows are drawn from the NE's record before any read asks for it.
    if (!RequireNe())
        return kNetDrvBadParameter;
    if (const std::optional<RecordRange> typed = TakeRange()) {
        range_ = vlan_range::Normalized(*typed);
        ShowRange();
    }
    rows_.clear();
    FillRows();
    const std::uint32_t maximum = NeMaxVlanMacLimit(static_cast<std::uint32_t>(GetNeId()));
    // Every VLAN of the range shows a disabled maximum until its record says otherwise.
    for (std::int64_t v = range_.first; v <= range_.last; ++v) {
        Row row{static_cast<std::uint32_t>(rows_.size() + 1), static_cast<std::uint16_t>(v), {}};
        row.limit.vlanId = row.vlan;
        row.limit.macLimit = maximum;
        row.limit.adminState = kVlanMacLimitDisabled;
        rows_.push_back(row);
    }
    const CPduTraceSuspend trace;
    int rc = 0;
    for (Row& row : rows_) {
        VlanMacLimitRecord key{};
        key.vlanId = row.vlan;
        std::vector<VlanMacLimitRecord> reply;
        rc = Read(key, reply);
        // The rows after a failure keep their defaults.
        if (rc != 0)
            break;
        if (!reply.empty())
            row.limit = reply.front();
    }
    FillRows();
    return rc;
}

void CVlanMacLimitListDlg::FillRows()
{
    FillBoundList(ListId());
    for (int row = 0; row < List()->GetItemCount(); ++row)
        ShowImage(row);
    UpdateListCommands();
}

void CVlanMacLimitListDlg::ShowImage(int row)
{
    const Row& r = rows_[static_cast<std::size_t>(List()->GetItemData(row))];
    SetSubItemImage(row, kColState, StateOf(r.limit.adminState).image, IDC_LIST);
}

void CVlanMacLimitListDlg::OnRowOpen(int /*row*/) { Modify(); }

void CVlanMacLimitListDlg::Modify()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // The list's own right to modify: the setting asks the ports' right when it opens.
    if (!RequireRight(PrivilegeFunction::VlanMacLimits, access::kModify))
        return;
    const auto index = static_cast<std::size_t>(List()->GetItemData(row));
    CVlanMacLimitDlg dlg(this);
    dlg.SetNeEntity(GetNeId());
    dlg.SetVlanId(rows_[index].vlan);
    if (dlg.DoModal() != ui::IDOK)
        return;
    rows_[index].limit = dlg.GetRecord();
    WriteBoundRow(row);
    ShowImage(row);
}

void CVlanMacLimitListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_VLAN_LEGEND_ENABLE, kImageEnabled, *this);
    PaintListIcon(dc, IDC_VLAN_LEGEND_DISABLE, kImageDisabled, *this);
}

void CVlanMacLimitListDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left,
                                            ui::Color& right, int listId)
{
    CKListDialog::OnCustomDrawCell(item, column, text, left, right, listId);
    if (listId == IDC_LIST && GetSubItemImage(item, kColState, IDC_LIST) != kImageEnabled)
        text = kDisabledText;
}

} // namespace ovram
