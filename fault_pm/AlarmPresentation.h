#pragma once
// How the alarm windows show an alarm: the severity texts and list icons,
// the row colours by icon, the category texts, the icons of entity levels,
// the model that names an entity's alarm bits (with the built-in entity
// alarms for an entity without one), and the severity legends drawn beside
// their statics. The trap log, the active alarms and the detailed dialogs
// share these, so an alarm reads alike wherever it shows.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/KListDialog.h"
#include "kit/RowColors.h"

namespace ovram {

namespace ui {
class Dialog;
class DeviceContext;
class ListView;
} // namespace ui

class CDataStore;
class CKDialog;
class CEntityAlarmDef;
class CEntityModel;
class CEntityNode;
class CNeRecord;

// Icons of the main frame's list image list the alarm windows draw.
namespace alarm_icon {
inline constexpr int kCleared = 11;
inline constexpr int kCritical = 12; // 13 major, 14 minor, 15 warning, 16 info
inline constexpr int kInfo = 16;
inline constexpr int kNeOnline = 26;
inline constexpr int kNeOffline = 27;
inline constexpr int kEnabled = 33;
inline constexpr int kDisabled = 34;
// Drawn over a legend icon whose severity a filter leaves out.
inline constexpr int kFilteredOut = 40;
inline constexpr int kLevelNe = 55; // 56 shelf, 57 slot, 58 port
inline constexpr int kLevelPort = 58;
} // namespace alarm_icon

// Columns of the alarm lists: the trap log has the first ten, the active
// alarms all twelve.
enum AlarmListColumn : int {
    kColNo = 0,
    kColSeverity,
    kColLocation,
    kColNe,
    kColSlotPort,
    kColEntityType,
    kColAlarmType,
    kColAlarms,
    kColOccurTime,
    kColReceiveTime,
    kColAckPerson,
    kColAckTime,
};

// What a row of an alarm list shows from its Severity column on; the row
// itself (number, icon, item data) is the list's own. The texts are views:
// what they show must outlive the WriteAlarmRow that writes them (a braced
// list of temporaries in the call does).
struct AlarmRowCells {
    std::string_view severity;
    std::string_view location;
    std::string_view ne;
    std::string_view slotPort;
    int level = 0; // the entity's level: the icon of the Entity Type column
    std::string_view entityType;
    std::string_view category;
    std::string_view alarms;
    std::string_view occurTime;
    std::string_view receiveTime;
};
void WriteAlarmRow(ui::ListView& list, int row, const AlarmRowCells& cells);
// Writes a row's texts from column `first` on; a list with fewer columns
// (its string names fewer) takes the cells it has.
void WriteRowTexts(ui::ListView& list, int row, int first, std::span<const std::string_view> texts);
// The main list of an alarm list dialog: the list pictures as row and cell
// images, the columns of the string, the Alarms column sorting as the
// severity, and rows coloured by their icon with the alarm colours and any
// more the dialog has.
void SetUpAlarmList(CKDialog& dialog, int columnsStringId, std::span<const RowColorEntry> moreColors = {});

// -1, 0 or 1 as a is below, equal to or above b.
template <class T>
int ThreeWay(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Severities from the least to the most severe, as the alarm lists sort
// them: none, info, warning, minor, major, critical (RankColumn); a value
// outside them sorts before all.
inline const std::vector<int> kSeverityRanks = {0, 5, 4, 3, 2, 1};

// Severity as the lists count it: 1..4 stay, every other value is info (5).
int ListedSeverity(int severity);
// String id of a severity: critical, major, minor, warning, info for any other value.
int SeverityTextId(int severity);
// The severity's text, or "Cleared" when the alarm bits are 0.
std::string SeverityText(int severity, std::uint32_t alarmBits);
// The list icon of a severity (info for any other value); cleared when the bits are 0.
int SeverityIcon(int severity, std::uint32_t alarmBits = 1);
// "equipment", "communication", "environment"; empty for 0; "other" otherwise.
std::string CategoryText(std::int64_t category);
// The icon of an entity level (1 NE .. 4 port); -1 for any other level.
int LevelIcon(int level);

// Row colours by row icon (row-colour mode 2) of every alarm list.
std::span<const RowColorEntry> AlarmRowColors();

// Whether a type names no model: empty (1) or unknown.
bool IsNoType(std::uint32_t type);

// The model that names the alarm bits of an entity: that of the planned
// type, or, for a planned type of none, the empty-child model at the node's
// position under its parent's model. Null when there is none.
CEntityModel* AlarmModelOf(CDataStore& store, const CEntityNode* node, std::uint32_t plannedType);
// The same for an entity known by its index in an NE.
CEntityModel* AlarmModelOf(CDataStore& store, CNeRecord* ne, std::uint32_t entityIndex,
                           std::uint32_t plannedType);

// The built-in entity alarm that names an entity without a model: new
// entity, NE off-line (the NE itself), missing entity or wrong entity type,
// from its two types. Null when both types are none or the definition is
// missing or not defined.
CEntityAlarmDef* BuiltInAlarmOf(CDataStore& store, std::uint32_t entityIndex, std::uint32_t plannedType,
                                std::uint32_t onlineType);

// The defined alarm definitions of the set bits, in bit order.
std::vector<const CEntityAlarmDef*> DefinedAlarms(const CEntityModel& model, std::uint32_t alarmBits);
// Their names joined by ",".
std::string JoinAlarmNames(std::span<const CEntityAlarmDef* const> alarms);
// The names of the defined alarm definitions of the set bits, in bit order,
// joined by ",".
std::string DefinedAlarmNames(const CEntityModel& model, std::uint32_t alarmBits);

// The name filter of the alarm lists: the filter text is cut into tokens at
// ",", " ", "/" and ";"; a token found, without regard to case, in the first
// 15 characters of the alarm name matches.
bool MatchAlarmName(const char* name, const std::string& filter);
// Whether an alarm list shows an entry of these alarms: always while its
// name filter is off (0), otherwise when one of their names matches.
bool PassesNameFilter(std::span<const CEntityAlarmDef* const> alarms, int filterOn, const std::string& filter);

// The display boxes of the alarm lists: which severities, acknowledged or
// not, and the alarm-name filter with its text.
struct AlarmDisplay {
    int critical = 1;
    int major = 1;
    int minor = 1;
    int warning = 1;
    int info = 1;
    int nack = 1;
    int ack = 1;
    int nameFilter = 0;
    std::string name;
};
// Binds the boxes and the name to their controls; a click on a box, or a
// change of the name while its filter is on, runs applyFilter.
void BindAlarmDisplay(CKDialog& dialog, AlarmDisplay& display, std::function<void()> applyFilter);
// The mask of the boxes: severity bits 0x80 critical .. 0x08 info, 0x1000
// not acknowledged, 0x2000 acknowledged, and always both service-effect
// bits 0x100 and 0x200.
std::uint32_t AlarmDisplayMask(const AlarmDisplay& display);
// The row commands of an alarm list dialog, for its DeclareList: Detail and
// Acknowledge by button and menu command, each button on a selected row
// that rowAllows (empty: any row); the menu items only ask for a selected
// row, whichever it is. A list without acknowledgement (the NE's own
// log) leaves acknowledge empty. Export, Close, the menu and the double
// click (Detail) come from the list base.
std::vector<ListCommandDecl> AlarmRowCommands(std::function<void()> detail, std::function<void()> acknowledge,
                                              std::function<bool(int row)> rowAllows = {});
// The counters of an alarm list into their statics, one for one.
void WriteAlarmCounts(CKDialog& dialog, std::span<const int> controlIds, std::span<const std::uint32_t> counts);

namespace alarm_mask {
inline constexpr std::uint32_t kCritical = 0x80; // 0x40 major .. 0x08 info
inline constexpr std::uint32_t kSeverities = 0xF8;
inline constexpr std::uint32_t kWithoutEffect = 0x100;
inline constexpr std::uint32_t kServiceAffecting = 0x200;
inline constexpr std::uint32_t kEffects = 0x300;
inline constexpr std::uint32_t kNotAcknowledged = 0x1000;
inline constexpr std::uint32_t kAcknowledged = 0x2000;
inline constexpr std::uint32_t kAcknowledgements = 0x3000;
} // namespace alarm_mask

// Severity legends: the list icon at the right edge of a static of the
// window; the second form draws another icon over the first. Nothing when
// the control is missing or hidden.
void PaintListIcon(ui::Dialog& window, ui::DeviceContext& dc, int controlId, int icon);
void PaintTwoListIcons(ui::Dialog& window, ui::DeviceContext& dc, int controlId, int icon, int overIcon);
// The legends of an alarm list dialog; that of "Cleared" only where its
// list shows cleared entries.
void PaintSeverityLegends(ui::Dialog& window, ui::DeviceContext& dc, bool withCleared);

// The legend statics of the six severities and the mask bit of each.
struct SeverityLegend {
    int controlId;
    int icon;
    std::uint32_t maskBit;
};
std::span<const SeverityLegend> SeverityLegends();

} // namespace ovram
