/*
 * Turns raw alarm data (severity numbers, alarm bits, type and category codes) into the texts,
 * icons and colours of the alarm lists, and the lists' display boxes into a filter mask. To name
 * an alarm, AlarmModelOf finds the model, DefinedAlarms resolves the set bits to its definitions,
 * and JoinAlarmNames or PassesNameFilter works on those. BuiltInAlarmOf covers an entity that has
 * no model. A dialog calls SetUpAlarmList before it writes rows, because row writing is cut to the
 * columns the list already has. The only state kept here is constant tables.
 */
#include "fault_pm/AlarmPresentation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <span>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/EntityNode.h"
#include "core/ModelCatalog.h"
#include "core/NeRecord.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "kit/KListDialog.h"
#include "platform/DeviceContext.h"
#include "platform/Dialog.h"
#include "platform/ImageList.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Indexed by ListedSeverity less one, so the order must follow the severity numbers: critical (1)
// is entry 0, info (5) entry 4.
constexpr int kSeverityTexts[] = {IDS_SEVERITY_CRITICAL, IDS_SEVERITY_MAJOR, IDS_SEVERITY_MINOR,
                                  IDS_SEVERITY_WARNING, IDS_SEVERITY_INFO};

// Rows of a severity share one background whether they affect service or
// not (icons 17..21 are the service-affecting variants of 12..16).
constexpr RowColorEntry kRowColors[] = {
    {12, 0, 0x2020FF}, {17, 0, 0x2020FF}, {13, 0, 0x2080FF}, {18, 0, 0x2080FF},
    {14, 0, 0x20FFFF}, {19, 0, 0x20FFFF}, {15, 0, 0xFFFFE0}, {20, 0, 0xFFFFE0},
    {16, 0, 0xFFFFFF}, {21, 0, 0xFFFFFF}, {11, 0, 0xFFFFFF},
};

// The index is the category code; CategoryText takes its upper bound from the array size, so an
// added entry widens the accepted range by itself.
constexpr const char* kCategoryTexts[] = {"", "equipment", "communication", "environment"};

// The mask bit is 1 shifted by the severity number, with 0 for cleared: major (2) gives 4. These
// are not the alarm_mask bits, where major is 0x40.
constexpr SeverityLegend kLegends[] = {
    {IDC_LEGEND_CRITICAL, alarm_icon::kCritical, 1u << 1}, {IDC_LEGEND_MAJOR, alarm_icon::kCritical + 1, 1u << 2},
    {IDC_LEGEND_MINOR, alarm_icon::kCritical + 2, 1u << 3}, {IDC_LEGEND_WARNING, alarm_icon::kCritical + 3, 1u << 4},
    {IDC_LEGEND_INFO, alarm_icon::kInfo, 1u << 5},          {IDC_LEGEND_CLEAR, alarm_icon::kCleared, 1u << 0},
};

// The alarm-name filter looks at this much of a name.
constexpr std::size_t kNameFilterChars = 15;
constexpr int kListIconSize = 16;

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void WriteAlarmRow(ui::ListView& list, int row, const AlarmRowCells& cells)
{
    (void)list.SetItemImage(row, kColEntityType, LevelIcon(cells.level));
    // The order must match AlarmListColumn from kColSeverity on: nine texts fill columns 1 to 9.
    // The acknowledgement columns are left untouched.
    const std::string_view texts[] = {cells.severity,   cells.location, cells.ne,     cells.slotPort,  cells.entityType,
                                      cells.category,   cells.alarms,   cells.occurTime, cells.receiveTime};
    WriteRowTexts(list, row, kColSeverity, texts);
}

void WriteRowTexts(ui::ListView& list, int row, int first, std::span<const std::string_view> texts)
{
    // With 10 columns and first = 1 there is room for 9 texts; more are cut off. The result is
    // zero or negative when first lies past the last column, and the check below keeps that from
    // becoming a huge size_t.
    const int columns = std::min<int>(static_cast<int>(texts.size()), list.GetColumnCount() - first);
    if (columns > 0)
        (void)list.SetItemTexts(row, first, texts.first(static_cast<std::size_t>(columns)));
}

void SetUpAlarmList(CKDialog& dialog, int columnsStringId, std::span<const RowColorEntry> moreColors)
{
    dialog.SetImageList(IDC_LIST);
    dialog.SetSubItemImageList(IDC_LIST);
    dialog.SetListColumnsById(columnsStringId, IDC_LIST);
    dialog.SetColumnOrder(kColAlarms, kColSeverity);
    // SetRowColors takes one pointer and count, so the shared constant table and the dialog's
    // extra entries are first joined in one array, shared ones in front.
    std::vector<RowColorEntry> colors(AlarmRowColors().begin(), AlarmRowColors().end());
    colors.insert(colors.end(), moreColors.begin(), moreColors.end());
    dialog.SetRowColorMode(kRowColorsByImage);
    dialog.SetRowColors(static_cast<int>(colors.size()), colors.data());
}

// The result is a valid severity for whatever comes in (0, -1 and 9 all give info), which the
// table index and icon arithmetic below rely on.
int ListedSeverity(int severity) { return severity >= 1 && severity <= 4 ? severity : kSeverityInfo; }

int SeverityTextId(int severity) { return kSeverityTexts[ListedSeverity(severity) - 1]; }

std::string SeverityText(int severity, std::uint32_t alarmBits)
{
    // Zero alarm bits win over the severity: an entry of severity 1 without bits reads as cleared,
    // not critical.
    return ui::LoadString(alarmBits == 0 ? IDS_SEVERITY_CLEARED : SeverityTextId(severity));
}

int SeverityIcon(int severity, std::uint32_t alarmBits)
{
    // The severity icons are consecutive from kCritical: severity 3 gives 12 + 3 - 1 = 14, and an
    // unlisted 9 counts as 5 and gives 16.
    return alarmBits == 0 ? alarm_icon::kCleared : alarm_icon::kCritical + ListedSeverity(severity) - 1;
}

std::string CategoryText(std::int64_t category)
{
    // The size is cast to the signed type so that a negative category compares as negative and
    // falls through to "other", as 4 and above do.
    if (category >= 0 && category < static_cast<std::int64_t>(std::size(kCategoryTexts)))
        return kCategoryTexts[category];
    return "other";
}

int LevelIcon(int level)
{
    // The two kLevelNe differ: the qualified one is an icon number (55), the plain one an entity
    // level (1). A slot, level 3, gives 55 + 3 - 1 = 57.
    return level >= kLevelNe && level <= kLevelPort ? alarm_icon::kLevelNe + level - kLevelNe : -1;
}

std::span<const RowColorEntry> AlarmRowColors() { return kRowColors; }

bool IsNoType(std::uint32_t type) { return type == kTypeEmpty || type == kTypeUnknown; }

CEntityModel* AlarmModelOf(CDataStore& store, const CEntityNode* node, std::uint32_t plannedType)
{
    // A real planned type decides alone; the node is not looked at and may then be null.
    if (!IsNoType(plannedType))
        return store.FindEntityModel(plannedType);
    if (node == nullptr || node->GetParent() == nullptr)
        return nullptr;
    // The parent's detected type is used here, not its planned one.
    const CEntityModel* parent = store.FindEntityModel(node->GetParent()->GetDetectedType());
    if (parent == nullptr)
        return nullptr;
    // GetChildEmpty gives the type that stands for an empty place at this position, which is then
    // looked up like any other type.
    return store.FindEntityModel(parent->GetChildEmpty(node->GetPosition()));
}

CEntityModel* AlarmModelOf(CDataStore& store, CNeRecord* ne, std::uint32_t entityIndex, std::uint32_t plannedType)
{
    return AlarmModelOf(store, FindEntityByIndex(ne, entityIndex), plannedType);
}

CEntityAlarmDef* BuiltInAlarmOf(CDataStore& store, std::uint32_t entityIndex, std::uint32_t plannedType,
                                std::uint32_t onlineType)
{
    // Only the presence of each type counts. They are not compared with each other, so two real
    // types give the wrong-type code even when they are equal.
    const bool planned = !IsNoType(plannedType);
    const bool online = !IsNoType(onlineType);
    std::uint8_t code = 0;
    if (!planned && online)
        code = kAlarmCodeNewEntity;
    else if (planned && !online)
        code = entityIndex == 1 ? kAlarmCodeOffline : kAlarmCodeMissing;
    else if (planned && online)
        code = kAlarmCodeWrongType;
    else
        return nullptr;
    // The lookup uses the planned type in every case, also for a new entity, where that type is
    // empty or unknown.
    CEntityAlarmDef* def = store.GetAlarmDefinition(plannedType, code);
    return def != nullptr && def->defined != 0 ? def : nullptr;
}

std::vector<const CEntityAlarmDef*> DefinedAlarms(const CEntityModel& model, std::uint32_t alarmBits)
{
    std::vector<const CEntityAlarmDef*> defs;
    // Bits from kAlarmCount up are ignored. The count must stay within 32, since a shift by the
    // width of the mask or more is undefined.
    for (std::uint8_t bit = 0; bit < CEntityModel::kAlarmCount; ++bit) {
        if ((alarmBits & (1u << bit)) == 0)
            continue;
        // A set bit without a defined definition is dropped, so the result can be shorter than the
        // number of set bits, or empty.
        const CEntityAlarmDef* def = model.GetAlarmDef(bit);
        if (def != nullptr && def->defined != 0)
            defs.push_back(def);
    }
    return defs;
}

std::string JoinAlarmNames(std::span<const CEntityAlarmDef* const> alarms)
{
    std::string names;
    for (const CEntityAlarmDef* def : alarms) {
        if (!names.empty())
            names += ',';
        names += def->name;
    }
    return names;
}

std::string DefinedAlarmNames(const CEntityModel& model, std::uint32_t alarmBits)
{
    return JoinAlarmNames(DefinedAlarms(model, alarmBits));
}

bool PassesNameFilter(std::span<const CEntityAlarmDef* const> alarms, int filterOn, const std::string& filter)
{
    // With the filter on, an entry without any defined alarm is hidden, because any_of over an
    // empty range is false.
    return filterOn == 0 || std::any_of(alarms.begin(), alarms.end(), [&filter](const CEntityAlarmDef* def) {
               return MatchAlarmName(def->name, filter);
           });
}

bool MatchAlarmName(const char* name, const std::string& filter)
{
    if (name == nullptr)
        return false;
    // strnlen stops at the limit, so a longer name is cut and text beyond its 15th character
    // cannot match.
    const std::string head = Lower(std::string(name, strnlen(name, kNameFilterChars)));
    std::size_t at = 0;
    while (at < filter.size()) {
        const std::size_t end = filter.find_first_of(", /;", at);
        // For "los, ais" the tokens are "los", an empty one between the comma and the space, and
        // "ais". For the last token end is npos, which as a count takes the rest of the string.
        const std::string token = Lower(filter.substr(at, end == std::string::npos ? end : end - at));
        // An empty token must be skipped, since find would report it in every name. A filter of
        // separators alone therefore matches nothing.
        if (!token.empty() && head.find(token) != std::string::npos)
            return true;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return false;
}

void PaintListIcon(ui::Dialog& window, ui::DeviceContext& dc, int controlId, int icon)
{
    PaintTwoListIcons(window, dc, controlId, icon, -1);
}

void PaintTwoListIcons(ui::Dialog& window, ui::DeviceContext& dc, int controlId, int icon, int overIcon)
{
    const ui::Window* control = window.GetDlgItem(controlId);
    const ui::ImageList* images = BaseHost().ListImages();
    // The image list belongs to the base host and can be absent; nothing is drawn then.
    if (control == nullptr || !control->IsShownFlag() || images == nullptr)
        return;
    // The rectangle is in the parent's coordinates because dc draws on the window, not on the
    // static. For right 100, top 10 and height 20 the icon lands at x = 84, y = 12.
    const ui::Rect r = control->GetRectInParent();
    const int x = r.right - kListIconSize;
    const int y = r.top + (r.Height() - kListIconSize) / 2;
    images->Draw(dc, icon, x, y);
    if (overIcon >= 0)
        images->Draw(dc, overIcon, x, y);
}

void PaintSeverityLegends(ui::Dialog& window, ui::DeviceContext& dc, bool withCleared)
{
    for (const SeverityLegend& legend : SeverityLegends())
        if (withCleared || legend.icon != alarm_icon::kCleared)
            PaintListIcon(window, dc, legend.controlId, legend.icon);
}

std::span<const SeverityLegend> SeverityLegends() { return kLegends; }

void BindAlarmDisplay(CKDialog& dialog, AlarmDisplay& display, std::function<void()> applyFilter)
{
    // The table holds member pointers, not addresses, so one static copy serves every dialog; the
    // values come from the display passed to BindFields.
    static const Field<AlarmDisplay> kFields[] = {
        {IDC_SEVERITY_CRITICAL, &AlarmDisplay::critical, field::Check{}},
        {IDC_SEVERITY_MAJOR, &AlarmDisplay::major, field::Check{}},
        {IDC_SEVERITY_MINOR, &AlarmDisplay::minor, field::Check{}},
        {IDC_SEVERITY_WARNING, &AlarmDisplay::warning, field::Check{}},
        {IDC_SEVERITY_INFO, &AlarmDisplay::info, field::Check{}},
        {IDC_ALARM_NACK, &AlarmDisplay::nack, field::Check{}},
        {IDC_ALARM_ACK, &AlarmDisplay::ack, field::Check{}},
        {IDC_ALARM_NAME_ON, &AlarmDisplay::nameFilter, field::Check{}},
        {IDC_ALARM_NAME, &AlarmDisplay::name, field::Text{}},
    };
    dialog.BindFields(display, kFields);
    for (int id : {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING,
                   IDC_SEVERITY_INFO, IDC_ALARM_ACK, IDC_ALARM_NACK, IDC_ALARM_NAME_ON})
        dialog.OnCommandId(id, applyFilter);
    // The handler asks the check box itself, not display.nameFilter. It keeps a reference to the
    // dialog, so it must not run after the dialog is gone.
    dialog.OnCommandCode(IDC_ALARM_NAME, ui::EN_CHANGE, [&dialog, applyFilter] {
        if (dialog.IsDlgButtonChecked(IDC_ALARM_NAME_ON) != 0)
            applyFilter();
    });
}

std::vector<ListCommandDecl> AlarmRowCommands(std::function<void()> detail, std::function<void()> acknowledge,
                                              std::function<bool(int row)> rowAllows)
{
    // rowAllows is copied here because the Acknowledge entry may still need it; only that last use
    // moves it.
    std::vector<ListCommandDecl> commands{{.button = IDC_ALARM_DETAIL,
                                           .command = ID_DETAIL,
                                           .run = std::move(detail),
                                           .needsRow = true,
                                           .rowAllows = rowAllows,
                                           .menu = MenuGrey::WithoutRow}};
    if (acknowledge)
        commands.push_back({.button = IDC_ALARM_ACKNOWLEDGE,
                            .command = ID_ACKNOWLEDGE,
                            .run = std::move(acknowledge),
                            .needsRow = true,
                            .rowAllows = std::move(rowAllows),
                            .menu = MenuGrey::WithoutRow});
    return commands;
}

void WriteAlarmCounts(CKDialog& dialog, std::span<const int> controlIds, std::span<const std::uint32_t> counts)
{
    // The shorter of the two spans ends the loop; statics without a count keep their text.
    for (std::size_t i = 0; i < controlIds.size() && i < counts.size(); ++i)
        dialog.SetDlgItemText(controlIds[i], std::to_string(counts[i]));
}

std::uint32_t AlarmDisplayMask(const AlarmDisplay& display)
{
    // The order must follow the mask bits, as box i sets 0x80 >> i. With only critical, major and
    // nack ticked the mask is 0x300 | 0x80 | 0x40 | 0x1000 = 0x13C0.
    const int boxes[] = {display.critical, display.major, display.minor, display.warning, display.info};
    std::uint32_t mask = alarm_mask::kEffects;
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        if (boxes[i] != 0)
            mask |= alarm_mask::kCritical >> i;
    if (display.nack != 0)
        mask |= alarm_mask::kNotAcknowledged;
    if (display.ack != 0)
        mask |= alarm_mask::kAcknowledged;
    return mask;
}

} // namespace ovram
