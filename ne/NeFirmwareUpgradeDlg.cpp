/*
 * Sends one local firmware image to the ticked NEs, several at a time. The server's upgrade table
 * is read into cache_, and the list shows those of its NEs that match the chosen model and
 * location, each row holding its index into cache_. A start checks the image, asks for consent and
 * creates a run with a fixed number of slots. A timer then polls the slots, writes finished
 * results to the server and the list, and gives free slots to the next ticked rows. Once no row is
 * left to start, or Stop was pressed, the run ends when its last upload does.
 */
#include "ne/NeFirmwareUpgradeDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "core/DateTime.h"
#include "core/EntityModel.h"
#include "core/FirmwareImage.h"
#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "kit/EntityCombos.h"
#include "kit/ListCommands.h"
#include "core/StoreLock.h"
#include "ne/FirmwareFileInformationDlg.h"
#include "ne/FtpTransfer.h"
#include "ne/LocalFileBrowse.h"
#include "ne/NeTransferDlg.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Strings.h"

namespace ovram {

// The slots of one run and what they share. The dialog and each worker hold
// it; whichever lets go last frees it.
struct FirmwareUploadRun {
    // In the initialisers "slots" is the parameter, the number of sessions, and not the member.
    // The array is not resized afterwards, so a worker can refer to its session by index for as
    // long as it holds the run.
    explicit FirmwareUploadRun(int slots) : slotCount(slots), slots(std::make_unique<FirmwareUploadSession[]>(slots)) {}
    int slotCount;
    std::unique_ptr<FirmwareUploadSession[]> slots;
    FirmwareRunParams params;
};

namespace {

// Every child control but the list and Stop, which a run leaves as they are.
constexpr std::uint16_t kRunControls[] = {IDC_FIRMWARE_LOCAL_FILE, IDC_BROWSE, IDC_UPGRADE_DETAIL, IDC_FIRMWARE_TYPE,
                                          IDC_UPGRADE_PARTITION, IDC_UPGRADE_LOCATION, IDC_UPGRADE_MODEL, IDC_SHOW,
                                          IDC_UPGRADE, IDC_UPGRADE_SELECT_ALL, IDC_UPGRADE_DESELECT_ALL, IDC_EXPORT, ui::IDCANCEL, 0};
// Same order as kinds_: OnStart uses the selected row of the combo as its index.
constexpr int kKindNames[kFirmwareKindCount] = {IDS_FIRMWARE_KIND_NETWORK, IDS_FIRMWARE_KIND_ADSL,
                                                IDS_FIRMWARE_KIND_ADSL_BOOT};
// Icon-set states of an NE that is off line or only planned: its row is greyed.
constexpr int kGreyedIconStates[] = {6, 8, 9};
// These values are stored in the upgrade table. A record with another value counts as having no
// last result, and its last-run cells stay blank.
constexpr std::uint32_t kResultSuccess = 1;
constexpr std::uint32_t kResultFailure = 2;
// The progress cell: a bar 100 pixels wide, 3 pixels off the cell's top and bottom.
constexpr int kBarWidth = 100;
constexpr int kBarInset = 3;

const char* ResultText(std::uint32_t result)
{
    // Whatever is not a success reads as "fail", so a caller has to rule out the "no result"
    // values first, as AppendNeRow does.
    return result == kResultSuccess ? "success" : "fail";
}

} // namespace

CNeFirmwareUpgradeDlg::CNeFirmwareUpgradeDlg(ui::Window* parent) : CKListDialog(IDD_NE_FIRMWARE_UPGRADE, parent)
{
    // Show opens the selected row's NE; a run owns the controls meanwhile.
    DeclareList({.menu = list_menu::kFirmwareUpgrade,
                 .exportStem = "FWUpgrade",
                 .commands = {{.button = IDC_SHOW,
                               .command = ID_SHOW_NE,
                               .run = [this] { OnShow(); },
                               .needsRow = true,
                               .available = [this] { return !IsRunning(); },
                               // A run holds the button; the menu, a double
                               // click and Enter still show the row's NE.
                               .menu = MenuGrey::WithoutRow}}});
    // A location's NEs by name; progress as a number, the last run's time as a time.
    SortCellsBy(IDC_LIST, {{CellOrder::None},
                           {CellOrder::Text},
                           {CellOrder::Text, kColName},
                           {CellOrder::Address},
                           {CellOrder::Text},
                           {CellOrder::Text},
                           {CellOrder::Number},
                           {CellOrder::Text},
                           {CellOrder::DateTime},
                           {CellOrder::Text},
                           {CellOrder::Text}});
    for (int id : {IDC_BROWSE, ID_BROWSE})
        OnCommandId(id, [this] { BrowseForLocalFile(*this, IDC_FIRMWARE_LOCAL_FILE); });
    OnCommandId(IDC_UPGRADE_DETAIL, [this] { OnDetail(); });
    OnCommandId(IDC_UPGRADE, [this] { OnStart(); });
    OnCommandId(IDC_STOP, [this] { OnStop(); });
    OnCommandId(IDC_UPGRADE_SELECT_ALL, [this] { OnSelectAll(true); });
    OnCommandId(IDC_UPGRADE_DESELECT_ALL, [this] { OnSelectAll(false); });
    OnCommandId(ID_CLOSE, [this] { OnCancel(); });
    OnCommandCode(IDC_UPGRADE_LOCATION, ui::CBN_SELCHANGE, [this] { FillNeList(); });
    // With an NE of its own, the dialog keeps the kinds and partitions of that NE's model, and the
    // choice here only filters the list.
    OnCommandCode(IDC_UPGRADE_MODEL, ui::CBN_SELCHANGE, [this] {
        // Without an NE of its own the dialog offers the kinds and partitions of the model chosen.
        if (GetNeId() == 0) {
            auto* combo = Item<ui::ComboBox>(IDC_UPGRADE_MODEL);
            LoadModelSettings(combo->GetItemData(combo->GetCurSel()));
        }
        FillNeList();
    });
    // Its one write is each NE's result of the run the person started.
    SetContract({.open = Always(PrivilegeFunction::Firmware, access::kExecute),
                 .writes = kTableNeUpgrade,
                 .writesFrom = WritesFrom::Typed});
}

CNeFirmwareUpgradeDlg::~CNeFirmwareUpgradeDlg() = default;

bool CNeFirmwareUpgradeDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    // Stop has nothing to act on until SetRunControls enables it at the start of a run.
    EnableControl(IDC_STOP, 0);
    return true;
}

// The order matters: the combos come first because FillNeList filters by their selection, and
// QueryUpgradeTable comes before FillNeList because the rows are built from cache_. Only then can
// the dialog's own NE be looked for among the rows.
void CNeFirmwareUpgradeDlg::OnFirstShowHook()
{
    CDataStore& store = BaseHost().Store();
    SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    SetListColumnsById(IDS_COL_FIRMWARE_UPGRADE, IDC_LIST);
    if (BaseHost().IsDirectControl() != 0)
        SetColumnHidden(kColLocation, 1, IDC_LIST);
    if (auto* list = Item<ui::ListView>(IDC_LIST)) {
        // The column must hold the bar, both cell margins, the widest text and one spare pixel.
        // With a text 30 wide and margins of 4, that makes 30 + 4 + 4 + 100 + 1 = 139. The width
        // is then fixed, since the bar does not scale with the column.
        const int width = list->TextExtent("100%").cx + GetCellMargin(1) + GetCellMargin(0) + kBarWidth + 1;
        list->SetColumnWidth(kColProgress, width);
        SetColumnFixedWidth(kColProgress, 1);
    }
    // Stays 0 when the dialog has no NE or the store does not know it; the model selected in the
    // combo then decides.
    std::uint32_t neModel = 0;
    {
        CStoreLock lock(store);
        if (CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId())); ne != nullptr) {
            // Set before FillLocationCombo runs, which selects the location with this id.
            SetLocationId(ne->locationId);
            neModel = ne->root.GetDetectedType();
        }
        FillModelCombo(neModel);
        FillLocationCombo();
    }
    // Not under the data lock: the message is a dialog of its own.
    if (Item<ui::ComboBox>(IDC_UPGRADE_MODEL)->GetCount() == 0) {
        ShowErrorMessage(IDS_ERR_UNKNOWN_ENTITY_TYPE);
        EndDialog(ui::IDCANCEL);
        return;
    }
    settings_ = ReadUpgradeSettings(ConfigFilePath().c_str());
    auto* models = Item<ui::ComboBox>(IDC_UPGRADE_MODEL);
    LoadModelSettings(neModel != 0 ? neModel : models->GetItemData(models->GetCurSel()));
    QueryUpgradeTable();
    FillNeList();
    auto* list = Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (cache_[RowRecord(row)].neId == static_cast<std::uint32_t>(GetNeId())) {
            // An NE that is off line or only planned is still scrolled to and selected, but not
            // ticked, as a greyed row takes no part in a run.
            if (!IsGreyed(row))
                list->SetCheck(row, true);
            list->EnsureVisible(row);
            list->SelectItem(row);
            break;
        }
    }
}

void CNeFirmwareUpgradeDlg::FillModelCombo(std::uint32_t neModel)
{
    auto* combo = Item<ui::ComboBox>(IDC_UPGRADE_MODEL);
    combo->ResetContent();
    CDataStore& store = BaseHost().Store();
    const CModelCatalog& catalog = store.Models();
    for (std::size_t i = 0; i < catalog.ModelCount(); ++i) {
        const CEntityModel* m = catalog.ModelAt(i);
        if (m == nullptr || m->level != kLevelNe)
            continue;
        const int at = combo->AddString(m->GetDisplayName());
        // The item data is the value FillNeList compares with an NE's detected type, so the
        // displayed name plays no part in the filtering.
        combo->SetItemData(at, m->vendorType);
    }
    combo->SetCurSel(0);
    // The first model stays selected when there is no NE (0) or its type is not in the catalog.
    if (const int at = combo->FindItemData(neModel); neModel != 0 && at >= 0)
        combo->SetCurSel(at);
}

// The caller holds the data lock, since the walk follows pointers between the store's location
// records.
void CNeFirmwareUpgradeDlg::FillLocationCombo()
{
    CDataStore& store = BaseHost().Store();
    auto* combo = Item<ui::ComboBox>(IDC_UPGRADE_LOCATION);
    combo->ResetContent();
    const std::uint32_t scope = store.UserScope();
    const CLocationRecord* start = nullptr;
    // A user limited to one location starts there and gets no company item. Otherwise the company
    // heads the combo with item data 0, which FillNeList does not look up as a location.
    if (scope != 0) {
        start = store.FindLocation(scope);
    } else {
        const int at = combo->AddString(BaseHost().Settings().company);
        combo->SetItemData(at, 0);
        start = store.FirstRootLocation();
    }
    // Depth first: a location, its sub-locations, then its next sibling.
    const auto add = [&](const auto& self, const CLocationRecord* l) -> void {
        for (; l != nullptr; l = l->GetNextSibling()) {
            // The walk also passes the siblings of the starting location, and this test keeps
            // those out of scope off the combo. A location left out still has its children visited
            // below.
            if (l->inScope != 0) {
                const int at = combo->AddString(l->name);
                combo->SetItemData(at, l->id);
            }
            self(self, l->GetFirstChild());
        }
    };
    // A lambda cannot call itself by name, so it is handed to itself. If A holds A1 and is
    // followed by B, the combo lists A, A1, B.
    add(add, start);
    const int at = combo->FindItemData(static_cast<std::uint32_t>(GetLocationId()));
    combo->SetCurSel(at >= 0 ? at : 0);
}

void CNeFirmwareUpgradeDlg::LoadModelSettings(std::uint32_t model)
{
    model_ = model;
    const std::string ini = ConfigFilePath();
    kinds_ = ReadFirmwareKinds(model, ini.c_str());
    partitions_ = ReadBootPartitionNames(model, ini.c_str());
    auto* types = Item<ui::ComboBox>(IDC_FIRMWARE_TYPE);
    // Read before ResetContent clears the selection, so the chosen kind survives a change of
    // model. On the first call nothing is selected, and -1 becomes 0.
    const int kind = std::max(types->GetCurSel(), 0);
    types->ResetContent();
    for (int id : kKindNames)
        types->AddString(ui::LoadString(id));
    types->SetCurSel(kind);
    auto* partitions = Item<ui::ComboBox>(IDC_UPGRADE_PARTITION);
    partitions->ResetContent();
    for (std::uint32_t p = 1; p < kBootPartitionCount; ++p) {
        const int at = partitions->AddString(partitions_[p]);
        partitions->SetItemData(at, p);
    }
    // Partition names belong to the model, so the earlier choice is not carried over; row 0 is
    // partition 1.
    partitions->SetCurSel(0);
}

void CNeFirmwareUpgradeDlg::QueryUpgradeTable()
{
    // Emptied first, so a failed query leaves an empty list and not the rows of an earlier one.
    cache_.clear();
    std::vector<NeUpgradeRecord> rows;
    const std::uint8_t key = 0;
    if (QueryTable(kTableNeUpgrade, key, rows, 0) != 0)
        return;
    CDataStore& store = BaseHost().Store();
    {
        // The server keeps each NE's FTP login; the workers take it from the NE record.
        CStoreLock lock(store);
        // A record whose NE is not in the store has its password wiped too. It stays in cache_,
        // and FillNeList passes over it.
        for (NeUpgradeRecord& r : rows) {
            if (CNeRecord* ne = store.FindNe(r.neId); ne != nullptr) {
                ne->SetFtpUser(FieldText(r.ftpUser).c_str());
                ne->SetFtpPassword(FieldText(r.ftpPassword).c_str());
            }
            // The NE record keeps the password; the dialog's copy goes.
            volatile char* secret = r.ftpPassword;
            // Writing through a volatile pointer keeps the compiler from dropping the stores as
            // unused. The whole field is cleared, not just the text up to its terminator.
            for (std::size_t i = 0; i < sizeof r.ftpPassword; ++i)
                secret[i] = 0;
        }
    }
    // Rows refer to these records by index, so replacing or reordering cache_ means the list has
    // to be filled again.
    cache_ = std::move(rows);
}

// Works from cache_ alone, without asking the server. The rows are made anew, so earlier ticks are
// gone after a change of location or model.
void CNeFirmwareUpgradeDlg::FillNeList()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    // Emptying the list also removes the selected row, on which Show depends.
    UpdateListCommands();
    auto* locations = Item<ui::ComboBox>(IDC_UPGRADE_LOCATION);
    auto* models = Item<ui::ComboBox>(IDC_UPGRADE_MODEL);
    const std::uint32_t locationId = locations->GetItemData(locations->GetCurSel());
    const std::uint32_t model = models->GetItemData(models->GetCurSel());
    const int withSub = static_cast<int>(ReadSetting(Setting::IncludeSubNe, ConfigFilePath()));
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    // The list stays empty if the lock is not obtained or the chosen location has since been
    // deleted. An id of 0 is the company and has no record to find.
    if (!lock || (locationId != 0 && store.FindLocation(locationId) == nullptr))
        return;
    for (std::size_t i = 0; i < cache_.size(); ++i) {
        CNeRecord* ne = store.FindNe(cache_[i].neId);
        if (ne == nullptr || ne->root.GetDetectedType() != model)
            continue;
        const CLocationRecord* where = store.FindLocation(static_cast<std::uint32_t>(ne->locationId));
        if (NeMatchesLocation(ne, where, locationId, withSub, 0) == 0)
            continue;
        (void)AppendNeRow(*list, i, *ne);
    }
}

// Needs the data lock held by the caller. The row's item data packs the index into cache_ together
// with the kGreyedRow flag; RowRecord and IsGreyed take the two apart again.
int CNeFirmwareUpgradeDlg::AppendNeRow(ui::ListView& list, std::size_t index, CNeRecord& ne)
{
    CDataStore& store = BaseHost().Store();
    const NeUpgradeRecord& r = cache_[index];
    int image = 26;
    bool greyed = false;
    if (const std::optional<int> icon = BaseHost().NeIcon(ne)) {
        image = *icon;
        // An NE's state is judged by its icon: the row is greyed if the icon equals the one the NE
        // would have in any of the listed states. Without an icon the row is not greyed.
        for (int state : kGreyedIconStates)
            greyed = greyed || image == BaseHost().NeStateIcon(ne, state);
    }
    const int count = list.GetItemCount();
    // Rows are numbered from 1, so the row added after four others reads "5".
    const int row = list.InsertItem(count, std::to_string(count + 1), image);
    if (row < 0)
        return -1;
    (void)list.SetItemData(row, static_cast<std::intptr_t>(index) | (greyed ? kGreyedRow : 0));
    (void)list.SetItemText(row, kColName, ne.name);
    // An NE whose location is not found is shown under the company's name.
    const CLocationRecord* where = store.FindLocation(static_cast<std::uint32_t>(ne.locationId));
    (void)list.SetItemText(row, kColLocation, where != nullptr ? where->name : BaseHost().Settings().company);
    (void)list.SetItemText(row, kColAddress, FormatIpAddress(ne.ip));
    (void)list.SetItemText(row, kColVersion, FieldText(r.firmwareVersion));
    if (r.lastResult == kResultSuccess || r.lastResult == kResultFailure) {
        (void)list.SetItemText(row, kColLastTime, FormatDateTime(r.lastTime));
        (void)list.SetItemText(row, kColLastFile, FieldText(r.lastFile));
        (void)list.SetItemText(row, kColLastResult, ResultText(r.lastResult));
    }
    return row;
}

bool CNeFirmwareUpgradeDlg::IsGreyed(int row) const
{
    // The flag is set when the row is added and not worked out again, so a change in the NE's
    // state shows only after the list is refilled.
    return (Item<ui::ListView>(IDC_LIST)->GetItemData(row) & kGreyedRow) != 0;
}

CListPresentation::RowSkip CNeFirmwareUpgradeDlg::GreyedRows() const
{
    return [this](int row) { return IsGreyed(row); };
}

std::size_t CNeFirmwareUpgradeDlg::RowRecord(int row) const
{
    // Strips the flag: a greyed row for record 5 holds 5 | kGreyedRow and gives back 5. Using the
    // raw item data as an index would run past cache_.
    return static_cast<std::size_t>(Item<ui::ListView>(IDC_LIST)->GetItemData(row) & ~kGreyedRow);
}

// Two jobs meet here: ticks on greyed rows are taken back, and the progress bar is painted. The
// result is 1 only for a tick taken back through the item change; painting returns 0.
int CNeFirmwareUpgradeDlg::OnNotifyHook(ui::NotifyInfo& n)
{
    if (n.idFrom != IDC_LIST)
        return 0;
    auto* list = Item<ui::ListView>(IDC_LIST);
    // Greyed rows (NEs off line or only planned) cannot stay ticked.
    if (n.code == ui::LVN_ITEMCHANGED && n.item >= 0 && (n.newState & ui::LVIS_CHECKED) != 0 && IsGreyed(n.item)) {
        list->SetCheck(n.item, false);
        return 1;
    }
    if (n.code != ui::NM_CUSTOMDRAW || n.dc == nullptr || n.item < 0)
        return 0;
    // Takes back, when the row is painted, a tick the branch above did not catch.
    if (n.subItem == kColNo && IsGreyed(n.item) && list->GetCheck(n.item))
        list->SetCheck(n.item, false);
    const int image = list->GetItemImage(n.item, 0);
    if (n.subItem != kColProgress || (image != kImageSending && image != kImageSucceeded))
        return 0;
    // The bar reads its length from the cell's own text: atoi stops at the percent sign, so "45%"
    // gives 45, and a blank cell gives 0. One percent is one pixel, hence the limit of kBarWidth.
    const int percent = std::clamp(std::atoi(list->GetItemText(n.item, kColProgress).c_str()), 0, kBarWidth);
    ui::Rect bar = n.rect;
    bar.left += GetCellMargin(1);
    bar.top += kBarInset;
    bar.bottom -= kBarInset;
    bar.right = bar.left + kBarWidth;
    // A cell 6 pixels high or less has no room left between the two insets.
    if (bar.bottom <= bar.top)
        return 0;
    const int middle = (bar.top + bar.bottom) / 2;
    // Paints the span in two halves that mirror each other, running from the edge colour to the
    // centre colour and back.
    const auto paint = [&](int from, int to, ui::Color edge, ui::Color centre) {
        if (to <= from)
            return;
        n.dc->GradientFillV({bar.left + from, bar.top, bar.left + to, middle}, edge, centre);
        n.dc->GradientFillV({bar.left + from, middle, bar.left + to, bar.bottom}, centre, edge);
    };
    // At 45 the first call covers pixels 0 to 45 and the second 45 to 100. At 0 or 100 one of the
    // spans is empty and is skipped.
    paint(0, percent, 0x000000, 0xFFFF00);
    paint(percent, kBarWidth, 0x404040, 0xF0F0F0);
    return 0;
}

void CNeFirmwareUpgradeDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left,
                                             ui::Color& right, int listId)
{
    // The base class goes first, so the grey text colour replaces whatever it chose.
    CKListDialog::OnCustomDrawCell(item, column, text, left, right, listId);
    if (listId == IDC_LIST && IsGreyed(item))
        text = 0x808080;
}


void CNeFirmwareUpgradeDlg::OnDetail()
{
    CFirmwareFileInformationDlg dlg;
    dlg.SetFilePath(GetDlgItemText(IDC_FIRMWARE_LOCAL_FILE));
    dlg.DoModal();
}

void CNeFirmwareUpgradeDlg::OnShow()
{
    const int row = Item<ui::ListView>(IDC_LIST)->GetFirstSelected();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // Without a registered opener the command does nothing.
    if (const auto& showNe = Opener<opens::NeShow>())
        showNe(cache_[RowRecord(row)].neId);
}

void CNeFirmwareUpgradeDlg::OnSelectAll(bool tick) { CheckAllRows(tick, IDC_LIST, GreyedRows()); }

// Enter shows the selected NE and leaves the dialog open.
void CNeFirmwareUpgradeDlg::OnOK() { OnShow(); }

void CNeFirmwareUpgradeDlg::OnCancel()
{
    // The run owns the dialog's controls until its summary.
    if (!IsRunning())
        CKListDialog::OnCancel();
}

void CNeFirmwareUpgradeDlg::SetRunControls(bool running)
{
    EnableControls(kRunControls, running ? 0 : 1);
    EnableControl(IDC_STOP, running ? 1 : 0);
    SetControlReadOnly(IDC_FIRMWARE_LOCAL_FILE, running ? 1 : 0);
    // EnableControls has just enabled Show whether or not a row is selected; this puts it back
    // under the list's own rules. Both callers that pass false let go of run_ first.
    if (!running)
        UpdateListCommands();
}

// Expects run_ and runKind_ to be set. On success it also stores the file size in the run, from
// which PollSlots works out the percentages.
bool CNeFirmwareUpgradeDlg::CheckLocalImage(const std::string& path)
{
    const FirmwareImageCheck check = CheckFirmwareImageForKind(path, runKind_.tag);
    switch (check.status) {
    case FirmwareImageStatus::Ok:
        run_->params.total = check.fileSize;
        return true;
    case FirmwareImageStatus::FileError:
        ShowErrorText(check.fileError.c_str(), IDC_FIRMWARE_LOCAL_FILE);
        return false;
    case FirmwareImageStatus::Corrupted:
        ShowErrorById(IDS_ERR_LOCAL_FILE_FORMAT, IDC_FIRMWARE_LOCAL_FILE);
        return false;
    case FirmwareImageStatus::TypeMismatch:
        ShowErrorById(IDS_ERR_LOCAL_FILE_TYPE, IDC_FIRMWARE_LOCAL_FILE);
        return false;
    }
    return false;
}

// Blank path, overlong path and missing ticks are refused before anything is changed. The run is
// then filled completely before the first worker starts, because the workers read its parameters.
void CNeFirmwareUpgradeDlg::OnStart()
{
    if (IsRunning())
        return;
    const std::string path = TrimBlanks(GetDlgItemText(IDC_FIRMWARE_LOCAL_FILE));
    if (path.empty()) {
        ShowErrorById(IDS_ERR_DATA_BLANK, IDC_BROWSE);
        return;
    }
    // The path travels in a field of 255 characters; a longer one would name another file.
    if (path.size() > kLocalPathMax) {
        ShowErrorById(IDS_ERR_DATA_BLANK, IDC_FIRMWARE_LOCAL_FILE);
        return;
    }
    if (!AnyRowChecked(IDC_LIST, GreyedRows())) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // From here until the uploads start, a way out has to release run_ and enable the controls
    // again, as the refusal below does.
    SetRunControls(true);
    const int kindIndex = std::clamp(Item<ui::ComboBox>(IDC_FIRMWARE_TYPE)->GetCurSel(), 0, kFirmwareKindCount - 1);
    runKind_ = kinds_[static_cast<std::size_t>(kindIndex)];
    // A session setting outside the allowed range is moved to the nearer limit, so the run gets at
    // least kFtpMaxSessionMin slots.
    run_ = std::make_shared<FirmwareUploadRun>(std::clamp(settings_.maxSession, kFtpMaxSessionMin, kFtpMaxSessionMax));
    FirmwareRunParams& params = run_->params;
    params.localPath = path;
    params.remoteFile = runKind_.file;
    // The remote directory is the partition's displayed name, cut to kPartitionNameMax characters.
    params.remoteDirectory = GetDlgItemText(IDC_UPGRADE_PARTITION).substr(0, kPartitionNameMax);
    params.dataSize = settings_.dataSize;
    params.rateLimitMs = settings_.rateLimitMs;
    params.port = settings_.ftpPort;
    params.maxBytes = settings_.firmwareMaxBytes;
    params.ftp.transferTimeoutMs = settings_.transferTimeoutMs;
    // The image is checked first, so consent is asked only for one that can be sent. No worker
    // holds the run yet, and the reset frees it.
    if (!CheckLocalImage(path) || !ConfirmWrite(IDS_ASK_FIRMWARE_UPGRADE, OpenRightNow(), ui::MB_YESNO)) {
        run_.reset();
        SetRunControls(false);
        return;
    }
    // Cleared only after consent, so a refused start leaves the outcome of the previous run on
    // view.
    ResetRows();
    // The slots and cursor_ remember row numbers. A sort during the run would put progress and
    // results on the wrong NEs.
    SetSortDisabled(1);
    mostAtOnce_ = 0;
    ending_ = false;
    cursor_ = 0;
    (void)StartTransfers();
    // The first uploads are already under way; if none could start, the first poll finds nothing
    // active and ends the run.
    poll_.Start();
}

void CNeFirmwareUpgradeDlg::ResetRows()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        // Rows whose image is already 0 are skipped along with the greyed ones. Ticks are not
        // looked at, so rows outside the new run lose their old status as well.
        if (IsGreyed(row) || list->GetItemImage(row, 0) == 0)
            continue;
        (void)list->SetItemImage(row, 0, 0);
        for (int column : {kColStatus, kColProgress, kColError})
            (void)list->SetItemText(row, column, "");
    }
}

// Gives ticked rows to idle slots and returns how many uploads began. With rows 0, 2 and 5 ticked
// and two slots, the first call starts 0 and 2 and leaves cursor_ at 5. A later call with a free
// slot starts row 5, finds no further row and sets ending_.
int CNeFirmwareUpgradeDlg::StartTransfers()
{
    int started = 0;
    auto* list = Item<ui::ListView>(IDC_LIST);
    CDataStore& store = BaseHost().Store();
    // The cursor stays on a row that waits for a slot, and past the last one done.
    for (int row = -1; (row = NextCheckedRow(cursor_, IDC_LIST, GreyedRows())) >= 0; cursor_ = row + 1) {
        cursor_ = row;
        int free = -1;
        for (int i = 0; i < run_->slotCount && free < 0; ++i)
            free = run_->slots[i].progress.State() == TransferState::Idle ? i : -1;
        if (free < 0)
            return started; // the row waits at the cursor for a slot
        FirmwareUploadSession& slot = run_->slots[free];
        slot.progress.Reset();
        slot.row = row;
        slot.neId = cache_[RowRecord(row)].neId;
        // Marked as started before the worker exists, so the next turn of the loop does not take
        // the same slot and PollSlots counts it as active.
        slot.progress.SetStarted();
        // The worker's closure keeps its own share of the run, so slot and parameters outlive the
        // dialog if need be. The store is captured by reference and has to outlive the worker.
        std::shared_ptr<FirmwareUploadRun> run = run_;
        // Each NE's upload passes the write check as it starts: the NE may
        // have been deleted, or the right taken away, since the run began.
        const int rc = WriteUpload(OpenRightNow(), slot.neId, [&](const comm::WritePass& pass) {
            return StartUploadWorker(
                       pass, TransferKind::FirmwareUpload,
                       [run, free, &store] { FirmwareUploadThread(run->slots[free], run->params, store); },
                       WorkerEndBoundMs(run->params.rateLimitMs, run->params.ftp))
                       ? 0
                       : 1;
        });
        if (rc == 0) {
            ++started;
        } else {
            // The slot is free again at once and the loop goes on with the next row. PollSlots
            // does not see this failure, so it appears in the list but is not written to the
            // server.
            slot.progress.SetIdle();
            (void)list->SetItemImage(row, 0, kImageFailed);
            (void)list->SetItemText(row, kColStatus, "fail");
            (void)list->SetItemText(row, kColError, rc == kWriteRefused ? GetHintText() : "failed to create thread");
        }
    }
    // Reached only when no ticked row remains. Uploads still running go on, but there is nothing
    // left for Stop to hold back.
    ending_ = true;
    EnableControl(IDC_STOP, 0);
    return started;
}

void CNeFirmwareUpgradeDlg::OnStop()
{
    EnableControl(IDC_STOP, 0);
    // Only rows still waiting are held back; uploads already running go on to their end and are
    // reported as usual.
    ending_ = true;
}

void CNeFirmwareUpgradeDlg::OnTimerHook(int id)
{
    CKListDialog::OnTimerHook(id);
    (void)poll_.OnTimer(id, [this] { return Poll(); });
}

bool CNeFirmwareUpgradeDlg::Poll()
{
    // The run is gone once it has ended or the dialog is being destroyed, and polling has no more
    // to do.
    if (!run_)
        return false;
    // The end is decided on what this poll saw: a worker that finishes
    // after the poll is reported by the next one, not lost with the run.
    int active = PollSlots();
    // Uploads started now count as well, the last row's among them.
    if (!ending_)
        active += StartTransfers();
    mostAtOnce_ = std::max(mostAtOnce_, active);
    if (ending_ && active == 0) {
        EndRun();
        return false;
    }
    return true;
}

// Carries each slot's state into the list and returns how many are still busy. A worker takes its
// slot from Started through Sending to Done or Failed; this method shows the outcome and sets the
// slot back to Idle for StartTransfers.
int CNeFirmwareUpgradeDlg::PollSlots()
{
    int active = 0;
    auto* list = Item<ui::ListView>(IDC_LIST);
    // Avoids rewriting a cell on every poll when its text is the same.
    const auto setIfChanged = [&](int row, int column, const std::string& text) {
        if (list->GetItemText(row, column) != text)
            (void)list->SetItemText(row, column, text);
    };
    for (int i = 0; i < run_->slotCount; ++i) {
        FirmwareUploadSession& slot = run_->slots[i];
        // Read once, because the worker may change it at any moment; the case chosen and the error
        // text then rest on the same state.
        const TransferState state = slot.progress.State();
        const int row = slot.row;
        switch (state) {
        case TransferState::Idle:
            break;
        case TransferState::Started:
            ++active;
            setIfChanged(row, kColStatus, "init");
            break;
        case TransferState::Sending: {
            ++active;
            setIfChanged(row, kColStatus, "send");
            if (list->GetItemImage(row, 0) != kImageSending)
                (void)list->SetItemImage(row, 0, kImageSending);
            char percent[16];
            std::snprintf(percent, sizeof percent, "%lu%%",
                          static_cast<unsigned long>(UploadPercent(slot.progress.ByteCount(), run_->params.total)));
            // OnNotifyHook draws the bar from this text, so it has to begin with the number.
            setIfChanged(row, kColProgress, percent);
            break;
        }
        case TransferState::Done:
            (void)list->SetItemImage(row, 0, kImageSucceeded);
            (void)list->SetItemText(row, kColStatus, "finish");
            (void)list->SetItemText(row, kColProgress, "100%");
            // The session's row and NE stay valid for ReportResult, since a slot is refilled only
            // by StartTransfers, which Poll calls after this method returns.
            slot.progress.SetIdle();
            ReportResult(static_cast<std::size_t>(i), kResultSuccess);
            break;
        default: {
            // Failed, and any state no worker should leave behind.
            const std::string error = state == TransferState::Failed ? slot.progress.ErrorText() : "unknown";
            (void)list->SetItemImage(row, 0, kImageFailed);
            (void)list->SetItemText(row, kColStatus, "fail");
            (void)list->SetItemText(row, kColError, error);
            // The error text was copied above, before the slot is released for reuse.
            slot.progress.SetIdle();
            ReportResult(static_cast<std::size_t>(i), kResultFailure);
            break;
        }
        }
    }
    return active;
}

// The server is written first, and the list and cache_ follow only if that succeeds. After a
// failed write both still show the earlier result.
void CNeFirmwareUpgradeDlg::ReportResult(std::size_t slot, std::uint32_t result)
{
    const FirmwareUploadSession& s = run_->slots[slot];
    NeUpgradeRecord record{};
    record.neId = s.neId;
    record.lastResult = result;
    // The record holds 23 characters of the name; a longer remote name is cut to the field.
    PutFieldText(record.lastFile, runKind_.file);
    record.lastTime = static_cast<std::uint32_t>(std::time(nullptr));
    // The result is the run's own: the right the run was opened with.
    if (WriteRecords(Right{PrivilegeFunction::Firmware, access::kExecute}, comm::RecordAction::Modify,
                     kTableNeUpgrade, std::span<const NeUpgradeRecord>(&record, 1), 0, s.neId) != 0)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int row = s.row;
    (void)list->SetItemText(row, kColLastTime, FormatDateTime(record.lastTime));
    (void)list->SetItemText(row, kColLastFile, FieldText(record.lastFile));
    (void)list->SetItemText(row, kColLastResult, ResultText(result));
    // Keeps the cached record in step, so that refilling the list for another location or model
    // shows the new result without a query.
    NeUpgradeRecord& cached = cache_[RowRecord(row)];
    cached.lastResult = result;
    cached.lastTime = record.lastTime;
    std::memcpy(cached.lastFile, record.lastFile, sizeof cached.lastFile);
}

void CNeFirmwareUpgradeDlg::EndRun()
{
    // Let go before the summary opens, so a poll arriving while the message is up finds no run and
    // does nothing.
    run_.reset();
    SetRunControls(false);
    const auto* list = Item<ui::ListView>(IDC_LIST);
    unsigned total = 0;
    unsigned success = 0;
    for (const int row : CheckedRows(IDC_LIST)) {
        ++total;
        // Success is read from the status cell, so ticked rows that Stop kept from starting count
        // as failed. With 5 ticked, 3 finished and 2 not started, the summary says Total 5,
        // Success 3, Failed 2.
        success += list->GetItemText(row, kColStatus) == "finish" ? 1 : 0;
    }
    char summary[512];
    std::snprintf(summary, sizeof summary, "%s:\n\tTotal  : %u\n\tSuccess: %u\n\tFailed : %u",
                  ui::LoadString(IDS_DONE_FIRMWARE_UPGRADE).c_str(), total, success, total - success);
    // Sorting is allowed again only now that no slot refers to a row number.
    SetSortDisabled(0);
    // The summary outgrows the hint line, which would cut the counts off:
    // it goes to the message dialog whole.
    (void)AskMessageText(summary, ui::MB_OK);
}

void CNeFirmwareUpgradeDlg::OnDestroyHook()
{
    CKListDialog::OnDestroyHook();
    // Polling stops before the run is let go. The dialog does not wait here for workers; the last
    // one to finish frees the run.
    poll_.Stop();
    // Workers still running keep the run; nothing more starts.
    ending_ = true;
    run_.reset();
}

} // namespace ovram
