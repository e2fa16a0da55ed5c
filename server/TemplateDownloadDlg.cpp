/*
 * Sends a prepared change request to the checked NEs of a list, at most one request per timer
 * tick. The location and model combos are filled before the NE list, because the list is filtered
 * by what they hold, and a change in either builds it anew. Download asks the rights and the
 * question, then starts the runner, whose ticks call SendNext until a row fails, no checked row is
 * left or Stop is pressed. A row's item data joins the NE id and the blocked bit for drawing,
 * checking and sending. nextRow_ carries the run from one tick to the next.
 */
#include "server/TemplateDownloadDlg.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/Settings.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "kit/EntityCombos.h"
#include "kit/ListCommands.h"
#include "kit/MessageOps.h"
#include "platform/MessageBox.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Templates.h"

namespace ovram {

namespace {

constexpr ui::Color kGreyText = 0x808080;
// Stands for location id 0 in the combo, and in the list for an NE whose location is unset or not
// in the store.
constexpr char kRootName[] = "<Root>";
// Any model, as the data store writes an NE model it does not know.
constexpr std::uint32_t kUnknownModel = 2147483647u;

// Icon states of an NE that may not be downloaded to: not in service, and
// the two states of an NE whose record state is 1.
constexpr int kBlockedIconStates[] = {6, 9, 8};

// The controls a run disables (all but the list, Stop and Show, which the
// list's commands grey).
constexpr int kIdleControls[] = {IDC_TEMPLATE_LOCATION, IDC_TEMPLATE_MODEL, IDC_TEMPLATE_DOWNLOAD,
                                 IDC_SELECT_ALL,        IDC_DESELECT_ALL,   IDC_EXPORT, ui::IDCANCEL};

// Empty while no folder has registered an NE dialog, so it is tested before it is called.
const OpenerOf<opens::NeShow>& NeShowOpener() { return Opener<opens::NeShow>(); }

// Takes the blocked bit off before the cast: item data 0x80000007 gives NE id 7.
std::uint32_t NeIdOf(std::intptr_t data) { return static_cast<std::uint32_t>(data & ~CTemplateDownloadDlg::kBlocked); }

} // namespace

// Starts with a general question and failure title, which a caller may replace before the dialog
// runs.
CTemplateDownloadDlg::CTemplateDownloadDlg(ui::Window* parent)
    : CKListDialog(IDD_TEMPLATE_DOWNLOAD, parent),
      questionId_(IDS_ASK_DOWNLOAD_TEMPLATE),
      failureTitleId_(IDS_FAIL_DOWNLOAD_TEMPLATE),
      runner_(*this, kTimerId, kTickMs)
{
    // Show opens the selected NE, while no run is going on; the other
    // commands are greyed as their buttons are (GreyedCommands).
    DeclareList({.menu = list_menu::kProfileDownload,
                 .exportStem = "TempDownload",
                 .commands = {{.button = IDC_SHOW,
                               .command = ID_SHOW_NE,
                               .run = [this] { ShowNe(); },
                               .needsRow = true,
                               .available = [this] { return NeShowOpener() && !runner_.IsRunning(); },
                               // A run holds the button; the menu, a double
                               // click and Enter still show the row's NE.
                               .menu = MenuGrey::WithoutRow}}});
    // A model's NEs by name.
    SortCellsBy(IDC_LIST, {{CellOrder::Number}, {CellOrder::Text}, {CellOrder::Text, 1}, {CellOrder::Address}});
    // The openers ask the right of what is downloaded before they open it;
    // each request asks it again (AddWriteRight). What goes out is what the
    // person chose in the opener.
    SetContract({.open = kNoRightAtOpen, .writesFrom = WritesFrom::Typed});
    OnCommandId(IDC_TEMPLATE_DOWNLOAD, [this] { Download(); });
    // Button and menu item share one handler, so the two cannot drift apart.
    for (int id : {IDC_SELECT_ALL, ID_SELECT_ALL})
        OnCommandId(id, [this] { SelectAll(true); });
    for (int id : {IDC_DESELECT_ALL, ID_DESELECT_ALL})
        OnCommandId(id, [this] { SelectAll(false); });
    OnCommandId(IDC_STOP, [this] { EndRun(); });
    // The list is built anew here, so checks set under the earlier filter are lost.
    OnCommandCode(IDC_TEMPLATE_LOCATION, ui::CBN_SELCHANGE, [this] { FillNeList(); });
    OnCommandCode(IDC_TEMPLATE_MODEL, ui::CBN_SELCHANGE, [this] { FillNeList(); });
}

CTemplateDownloadDlg::~CTemplateDownloadDlg() = default;

// Puts a request into one slot; an index outside 0 to 15 is ignored and its request dropped. With
// all models on, SendNext uses slot 0. Otherwise it takes the first slot whose type equals the
// chosen model, so a second slot of the same type would not be reached.
void CTemplateDownloadDlg::SetEntry(int index, std::uint32_t modelType, CPreparedRequest request)
{
    if (index < 0 || index >= kMaxEntries)
        return;
    // The first entry's table is what the contract names as written.
    if (index == 0)
        SetContract({.open = kNoRightAtOpen, .writes = request.Table(), .writesFrom = WritesFrom::Typed});
    // The request is moved last, since the contract above still reads its table.
    entries_[static_cast<std::size_t>(index)] = {modelType, std::move(request)};
}

// Compares the NE's present icon with the icon it would have in each blocked state, so the answer
// agrees with what the list shows. A null NE, such as one no longer in the store during a run, may
// not be downloaded to.
bool CTemplateDownloadDlg::MayDownloadTo(CNeRecord* ne)
{
    if (ne == nullptr)
        return false;
    const std::optional<int> icon = BaseHost().NeIcon(*ne);
    // Without an icon there is nothing to compare, so the root's own service state decides.
    if (!icon)
        return ne->root.IsInService() != 0;
    for (int state : kBlockedIconStates)
        if (*icon == BaseHost().NeStateIcon(*ne, state))
            return false;
    return true;
}

bool CTemplateDownloadDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    SetListColumnsById(IDS_COL_TEMPLATE_DOWNLOAD_NES, IDC_LIST);
    SetDlgItemText(IDC_TEMPLATE_DESCRIPTION, description_);
    // Both combos come first, because FillNeList reads the choice in each.
    FillModels();
    FillLocations();
    FillNeList();
    ui::ListView* list = List();
    // A blocked row carries its id with the extra bit, so the plain id does not find it and the
    // caller's NE is then neither selected nor checked.
    const int row = list != nullptr ? list->FindItemData(GetNeId()) : -1;
    if (row >= 0) {
        list->EnsureVisible(row);
        list->SelectItem(row);
        list->SetCheck(row, true);
    }
    UpdateListCommands();
    return true;
}

// Offers the models of level 1, with the vendor type as item data; FillNeList compares that value
// with an NE's detected type.
void CTemplateDownloadDlg::FillModels()
{
    auto* combo = Item<ui::ComboBox>(IDC_TEMPLATE_MODEL);
    if (combo == nullptr)
        return;
    combo->ResetContent();
    // The item data of this entry makes FillNeList skip the model test.
    if (allModels_ != 0)
        combo->SetItemData(combo->AddString(ui::LoadString(IDS_ALL)), kAllModelTypes);
    CModelCatalog& models = BaseHost().Store().Models();
    for (std::size_t i = 0; i < models.ModelCount(); ++i) {
        const CEntityModel* m = models.ModelAt(i);
        if (m != nullptr && m->level == 1)
            combo->SetItemData(combo->AddString(m->GetDisplayName()), m->vendorType);
    }
    combo->SetCurSel(0);
    // Without a model there is nothing to pick a request by, so Download stays disabled.
    EnableControl(IDC_TEMPLATE_DOWNLOAD, combo->GetCount() > 0 ? 1 : 0);
}

void CTemplateDownloadDlg::FillLocations()
{
    auto* combo = Item<ui::ComboBox>(IDC_TEMPLATE_LOCATION);
    if (combo == nullptr)
        return;
    combo->ResetContent();
    CDataStore& store = BaseHost().Store();
    const std::uint32_t scope = store.UserScope();
    // Tree order below a location, itself first.
    std::function<void(const CLocationRecord*)> add = [&](const CLocationRecord* l) {
        // A location out of scope is left out of the combo, but its children are still visited,
        // since one of them may be in scope.
        for (; l != nullptr; l = l->GetNextSibling()) {
            if (l->inScope != 0)
                combo->SetItemData(combo->AddString(l->name), l->id);
            add(l->GetFirstChild());
        }
    };
    // Scope 0 means no limit: the root entry is offered and the walk starts at the first root
    // location.
    if (scope == 0) {
        combo->SetItemData(combo->AddString(kRootName), 0);
        add(store.FirstRootLocation());
    } else if (const CLocationRecord* top = store.FindLocation(scope)) {
        combo->SetItemData(combo->AddString(top->name), top->id);
        // The walk starts at the children, because add called on the scope location itself would
        // go on to its siblings, which lie outside the scope.
        add(top->GetFirstChild());
    }
    // The caller's location is preselected when the combo holds it, otherwise the first entry.
    int chosen = 0;
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemData(i) == static_cast<std::uint32_t>(GetLocationId()))
            chosen = i;
    combo->SetCurSel(chosen);
}

std::uint32_t CTemplateDownloadDlg::ChosenModel() const
{
    auto* combo = Item<ui::ComboBox>(IDC_TEMPLATE_MODEL);
    const int i = combo != nullptr ? combo->GetCurSel() : -1;
    return i >= 0 ? static_cast<std::uint32_t>(combo->GetItemData(i)) : 0;
}

// Gives 0 for the root entry and also when nothing is selected, so FillNeList treats the two
// alike.
std::uint32_t CTemplateDownloadDlg::ChosenLocation() const
{
    auto* combo = Item<ui::ComboBox>(IDC_TEMPLATE_LOCATION);
    const int i = combo != nullptr ? combo->GetCurSel() : -1;
    return i >= 0 ? static_cast<std::uint32_t>(combo->GetItemData(i)) : 0;
}

void CTemplateDownloadDlg::FillNeList()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    list->DeleteAllItems();
    CDataStore& store = BaseHost().Store();
    const int includeSub = static_cast<int>(ReadSetting(Setting::IncludeSubNe, BaseHost().ProfilePath()));
    const std::uint32_t location = ChosenLocation();
    // A location that has left the store since the combo was filled gives an empty list. 0 is
    // exempt, as the root has no record to find.
    if (location != 0 && store.FindLocation(location) == nullptr)
        return;
    const std::uint32_t model = ChosenModel();
    const bool anyModel = model == kAllModelTypes || model == kUnknownModel;
    int number = 0;
    for (CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next) {
        if (!anyModel && ne->root.GetDetectedType() != model)
            continue;
        const CLocationRecord* neLocation =
            ne->locationId > 0 ? store.FindLocation(static_cast<std::uint32_t>(ne->locationId)) : nullptr;
        if (NeMatchesLocation(ne, neLocation, location, includeSub, 0) == 0)
            continue;
        const int icon = BaseHost().NeIcon(*ne).value_or(-1);
        // The number counts listed rows, so NEs filtered out leave no gap: if the second of three
        // is skipped, the others get 1 and 2.
        const int row = list->InsertItem(list->GetItemCount(), std::to_string(++number), icon);
        list->SetItemText(row, 1, ne->name);
        list->SetItemText(row, 2, neLocation != nullptr ? neLocation->name : kRootName);
        list->SetItemText(row, 3, FormatIpAddress(ne->ip));
        // Id and bit go in as one value, because drawing, checking, Show and sending all read it
        // from here.
        list->SetItemData(row, std::intptr_t{ne->neId} | (MayDownloadTo(ne) ? 0 : kBlocked));
    }
    AutoSizeColumns(IDC_LIST);
    UpdateListCommands();
}

void CTemplateDownloadDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                                            int listId)
{
    // The base class sets its colors first, so the grey below wins. Drawing also clears a check,
    // which covers a blocked row that was checked without passing through OnNotifyHook.
    CKListDialog::OnCustomDrawCell(item, column, text, left, right, listId);
    ui::ListView* list = List();
    if (listId != IDC_LIST || list == nullptr || (list->GetItemData(item) & kBlocked) == 0)
        return;
    text = kGreyText;
    if (list->GetCheck(item))
        list->SetCheck(item, false);
}

int CTemplateDownloadDlg::OnNotifyHook(ui::NotifyInfo& n)
{
    // A check set on a row that may not be downloaded to is taken back at once.
    ui::ListView* list = List();
    // The index is tested against the count before the item data is read. Once the check is
    // cleared GetCheck is false, so a notification caused by the clearing goes no further.
    if (n.idFrom == IDC_LIST && n.code == ui::LVN_ITEMCHANGED && list != nullptr && n.item >= 0 &&
        n.item < list->GetItemCount() && (list->GetItemData(n.item) & kBlocked) != 0 && list->GetCheck(n.item))
        list->SetCheck(n.item, false);
    return 0;
}

std::vector<int> CTemplateDownloadDlg::GreyedCommands()
{
    // Each item does what its button does, so it is greyed while its button
    // is disabled (a run going on).
    constexpr std::pair<int, int> kItems[] = {{IDC_SELECT_ALL, ID_SELECT_ALL},
                                              {IDC_DESELECT_ALL, ID_DESELECT_ALL},
                                              {IDC_EXPORT, ID_EXPORT},
                                              {ui::IDCANCEL, ID_CLOSE}};
    // Reports the buttons as they stand at the moment of the call. Download and EndRun therefore
    // switch the buttons first and update the commands after.
    std::vector<int> greyed;
    for (const auto& [button, command] : kItems)
        if (IsControlEnabled(button) == 0)
            greyed.push_back(command);
    return greyed;
}

// A row opened in the list comes here through OnRowOpen, without passing the button, so the row,
// the opener and the run are tested again.
void CTemplateDownloadDlg::ShowNe()
{
    ui::ListView* list = List();
    const int row = list != nullptr ? list->GetFirstSelected() : -1;
    if (row < 0 || !NeShowOpener() || runner_.IsRunning())
        return;
    NeShowOpener()(NeIdOf(list->GetItemData(row)));
}

void CTemplateDownloadDlg::SelectAll(bool check)
{
    const ui::ListView* list = List();
    // The predicate names the blocked rows, which must not take a check.
    CheckAllRows(check, ListId(), [list](int row) { return (list->GetItemData(row) & kBlocked) != 0; });
}

// Starts at the top of the list. Rows done in an earlier run have lost their check, so a new run
// after a failure or Stop goes on with the rest.
void CTemplateDownloadDlg::Download()
{
    ui::ListView* list = List();
    if (list == nullptr || list->GetItemCount() == 0 || runner_.IsRunning())
        return;
    // The rights come before the question, so nobody is asked to confirm a download that would
    // then be refused.
    if (!MayWriteAll() || AskMessage(questionId_, kQuestion) != ui::IDYES)
        return;
    // Location and model must stay fixed during a run: a change would rebuild the list under
    // nextRow_ and could pick another entry's request.
    for (int id : kIdleControls)
        EnableControl(id, 0);
    EnableControl(IDC_STOP, 1);
    // Rows keep their places while their marks are set, and for good after.
    SetSortDisabled(1);
    nextRow_ = 0;
    runner_.Start();
    UpdateListCommands();
}

bool CTemplateDownloadDlg::MayWriteAll()
{
    // all_of is true for an empty range, so a download without a right has to be refused here.
    if (rights_.empty()) {
        ShowErrorById(IDS_ERR_INTERNAL);
        return false;
    }
    // Stops at the first right that is refused; the ones after it are not asked.
    return std::all_of(rights_.begin(), rights_.end(), [this](const Right& right) { return MayWrite(right); });
}

void CTemplateDownloadDlg::OnTimerHook(int id)
{
    CKListDialog::OnTimerHook(id);
    (void)runner_.OnTimer(id, [this] { return SendNext(); });
}

// Does one tick and returns true when a request succeeded. Example: rows 0, 2 and 5 are checked
// and the NE of row 2 has gone out of service. The first tick sends row 0 and sets nextRow_ to 1.
// The second blocks row 2, goes straight on and sends row 5. The third finds no checked row and
// ends the run.
bool CTemplateDownloadDlg::SendNext()
{
    const Entry* entry = nullptr;
    if (allModels_ != 0) {
        entry = &entries_[0];
    } else {
        const std::uint32_t model = ChosenModel();
        for (const Entry& e : entries_)
            if (e.modelType == model) {
                entry = &e;
                break;
            }
    }
    // No slot fits the chosen model, so the run ends before a row is touched.
    if (entry == nullptr) {
        EndRun();
        return false;
    }
    // Nothing to send: the run waits for Stop.
    if (!entry->request.HasRecords())
        return false;
    ui::ListView* list = List();
    for (int row = -1; list != nullptr && (row = NextCheckedRow(nextRow_, ListId())) >= 0;) {
        const std::uint32_t neId = NeIdOf(list->GetItemData(row));
        // Moved on before the tests below, so a row left by continue is not met again in this run.
        nextRow_ = row + 1;
        // The NE's state may have changed since the row was drawn: it is
        // looked at again right before its request.
        if (!MayDownloadTo(BaseHost().Store().FindNe(neId))) {
            // The bit is stored too, so the row is drawn grey and refuses a check until the list
            // is rebuilt.
            list->SetItemData(row, std::intptr_t{neId} | kBlocked);
            list->SetCheck(row, false);
            continue;
        }
        list->EnsureVisible(row);
        list->SelectItem(row);
        // The rights are asked anew for each NE, so one withdrawn during a run stops it at the
        // next row. WriteRequest takes just the first right; MayWriteAll covers the others. A
        // refusal is handled below like a failed request.
        const int rc = !MayWriteAll() ? kWriteRefused
                                      : WriteRequest(rights_.front(), static_cast<unsigned>(failureTitleId_), neId,
                                                     [entry](const comm::WritePass& pass, comm::CNetDrv& driver,
                                                             const comm::RequestOptions& options) {
                                                         return entry->request.Send(pass, driver, options);
                                                     });
        if (rc != 0) {
            // The row keeps its check, so the next Download tries it again.
            list->SetItemImage(row, 0, kImageFailed);
            EndRun();
            return false;
        }
        list->SetCheck(row, false);
        list->SetItemImage(row, 0, kImageDone);
        return true;
    }
    EndRun();
    return false;
}

// Serves Stop, a failed row and the normal end alike, so the controls return to their idle state
// on each of these ways out.
void CTemplateDownloadDlg::EndRun()
{
    runner_.Stop();
    for (int id : kIdleControls)
        EnableControl(id, 1);
    EnableControl(IDC_STOP, 0);
    UpdateListCommands();
}

void CTemplateDownloadDlg::OnDestroyHook()
{
    CKListDialog::OnDestroyHook();
    // Closing the window during a run stops the timer, so no later tick works on controls that are
    // gone.
    runner_.Stop();
}

} // namespace ovram
