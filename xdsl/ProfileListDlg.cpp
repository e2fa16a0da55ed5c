/*
 * Runs one tabbed dialog over the profile lists of a family, with a single set of buttons shared
 * by the tabs. The table kFamilies says which pages a family has, how each is made and which right
 * it asks for; the contract, the pages created on opening and their tabs are all taken from it.
 * Family, mode and first page have to be set before the dialog opens, because OnInitDialog builds
 * the pages from them. Afterwards a button click notes its change flag and goes on to the current
 * page as a command message, and a change of tab or selection runs UpdateButtons again.
 */
#include "xdsl/ProfileListDlg.h"

#include <functional>
#include <span>

#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/PduTraceSuspend.h"
#include "kit/ServedInMode.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Multicast.h"
#include "res/ids/MulticastService.h"
#include "res/ids/Profiles.h"
#include "res/ids/ShdslProfile.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslServices.h"
#include "xdsl/AdslLineProfileListPage.h"
#include "xdsl/ShdslLineProfileListPage.h"
#include "xdsl/ShdslPmThresholdProfileDlgs.h"
#include "xdsl/XdslIpTrafficProfileDlgs.h"
#include "xdsl/XdslMulticastChannelProfileDlgs.h"
#include "xdsl/XdslMulticastServiceProfileDlgs.h"
#include "xdsl/XdslPmThresholdProfileDlgs.h"
#include "xdsl/XdslTrafficPolicingProfileDlgs.h"

namespace ovram {

namespace {

// A page of a family: tab title, template and how it is made; the family
// names each page's function (letter q) beside it.
struct PageKind {
    const char* title;
    int templateId;
    std::unique_ptr<CKProfileListDialog> (*make)();
};
// Slot i of pages and slot i of functions describe the same page, so both must be filled in the
// same order.
struct Family {
    const char* captionWord;
    // Slots from this count on are padding: their make is null and their function stands for no
    // right.
    int pageCount;
    PageKind pages[CProfileListDlg::kMaxPages];
    PrivilegeFunction functions[CProfileListDlg::kMaxPages];

    // Hands out the used slots alone, so that padding never reaches the contract as a right: SHDSL
    // gives 2 of its 3.
    std::span<const PrivilegeFunction> Functions() const
    {
        return {functions, static_cast<std::size_t>(pageCount)};
    }
};

// Gives page classes of different types one function type, so that a plain table can hold them.
template <class Page>
std::unique_ptr<CKProfileListDialog> MakePage()
{
    return std::make_unique<Page>();
}

// The index is the family code (kFamilyAdsl 0, kFamilyShdsl 1, kFamilyVlan 2), so rows must not be
// reordered. The order of the pages fixes the slots that SetInitialPage and Page count in.
const Family kFamilies[] = {
    {"ADSL ", 3,
     {{"Line", IDD_ADSL_LINE_PROFILE_PAGE, MakePage<CAdslLineProfileListPage>},
      {"PM Threshold", IDD_XDSL_PM_THRESHOLD_PAGE, MakePage<CXdslPmThresholdProfileListPage>},
      {"Traffic Policing", IDD_XDSL_POLICING_PAGE, MakePage<CXdslTrafficPolicingProfileListPage>}},
     {PrivilegeFunction::LineProfiles, PrivilegeFunction::PmThresholdProfiles,
      PrivilegeFunction::TrafficPolicingProfiles}},
    {"SHDSL ", 2,
     {{"Line", IDD_SHDSL_LINE_PROFILE_PAGE, MakePage<CShdslLineProfileListPage>},
      {"PM Threshold", IDD_SHDSL_PM_THRESHOLD_PAGE, MakePage<CShdslPmThresholdProfileListPage>},
      {}},
     {PrivilegeFunction::LineProfiles, PrivilegeFunction::PmThresholdProfiles}},
    {"VLAN ", 3,
     {{"IP Traffic", IDD_XDSL_IP_TRAFFIC_PAGE, MakePage<CXdslIpTrafficProfileListPage>},
      {"Multicast Channel", IDD_XDSL_MCAST_CHANNEL_PAGE, MakePage<CXdslMulticastChannelProfileListPage>},
      {"Multicast Service", IDD_XDSL_MCAST_SERVICE_PAGE, MakePage<CXdslMulticastServiceProfileListPage>}},
     {PrivilegeFunction::IpTrafficProfiles, PrivilegeFunction::MulticastChannelProfiles,
      PrivilegeFunction::MulticastServiceProfiles}},
};

// The buttons passed on to the selected page, with the change flag each sets.
constexpr std::pair<int, std::uint16_t> kPageButtons[] = {
    {IDC_SHOW, 0},   {IDC_MODIFY, kChangeModify}, {IDC_ADD, kChangeAdd},         {IDC_DELETE, kChangeDelete},
    {IDC_REFRESH, 0}, {IDC_EXPORT, 0},            {IDC_SAVE_AS_TEMPLATES, 0}, {IDC_DOWNLOAD_TO_NES, 0},
};

constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;

} // namespace

CProfileListDlg::CProfileListDlg(ui::Window* parent) : CKTabDialog(IDD_PROFILE_LIST, parent)
{
    for (auto [id, flag] : kPageButtons)
        OnCommandId(id, [this, id = id, flag = flag] {
            // The flag is set before the page has acted: it says that a change was asked for, not
            // that it was made. Flags add up, so Add followed by Delete leaves both.
            if (flag != 0)
                SetChangeFlags(static_cast<std::uint16_t>(GetChangeFlags() | flag));
            PassToPage(id);
        });
    DeclareContract();
}

// Runs in the constructor and again in each setter, so the setters may be called in any order.
void CProfileListDlg::DeclareContract()
{
    // The NE is needed unless the server's templates are listed. The dialog
    // opens when any page of the family may be queried, and the page asked
    // for first must be one of them.
    DialogContract contract{.needs = templateMode_ != 0 ? Needs::Nothing : Needs::Ne};
    if (family_ < std::size(kFamilies)) {
        const Family& family = kFamilies[family_];
        // Starts with the first page's right, which the initial page's replaces. For a slot the
        // family lacks, such as 2 in SHDSL, the first one stays and checked is cleared.
        contract.open = Always(family.functions[0], access::kQuery);
        if (initialPage_ < family.pageCount)
            contract.open.function = family.functions[initialPage_];
        else
            contract.open.checked = false;
        contract.openAnyOf = family.Functions();
    }
    SetContract(contract);
}

CProfileListDlg::~CProfileListDlg() = default;

CKProfileListDialog* CProfileListDlg::Page(int slot) const
{
    return slot >= 0 && slot < kMaxPages ? pages_[static_cast<std::size_t>(slot)].get() : nullptr;
}

bool CProfileListDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    // SetFamily takes any 8-bit value, so the range is tested before the table is indexed.
    if (family_ >= std::size(kFamilies)) {
        ShowErrorById(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return true;
    }
    const Family& family = kFamilies[family_];

    // Templates are kept on the server: saving to them is offered on an NE,
    // downloading from them in template mode, neither in direct control.
    const bool direct = BaseHost().IsDirectControl() != 0;
    // The two buttons share one place: in template mode Download moves to where Save stands, and
    // Save is not shown.
    if (ui::Window* save = GetDlgItem(IDC_SAVE_AS_TEMPLATES); save != nullptr && templateMode_ != 0)
        if (ui::Window* download = GetDlgItem(IDC_DOWNLOAD_TO_NES))
            download->Move(save->GetRectInParent());
    ShowControl(IDC_SAVE_AS_TEMPLATES, !direct && templateMode_ == 0 ? 1 : 0);
    ShowControl(IDC_DOWNLOAD_TO_NES, !direct && templateMode_ != 0 ? 1 : 0);

    // A page without its query right leaves its slot null. Slots are not closed up, because the
    // slot number also indexes the family's table.
    for (int i = 0; i < family.pageCount; ++i)
        if (family.pages[i].make != nullptr && MayUse(family.functions[i], access::kQuery))
            pages_[static_cast<std::size_t>(i)] = family.pages[i].make();

    // Pages fill the frame below the tab strip, 2 pixels in.
    ui::Rect area;
    if (ui::Window* frame = GetDlgItem(IDC_OPTIONS_FRAME)) {
        // Left, right and bottom come from the frame, the top from the tab strip: a strip ending
        // at 40 starts the pages at 42.
        area = frame->GetRectInParent();
        area.left += 2;
        area.right -= 2;
        area.bottom -= 2;
        if (ui::Window* tabs = GetDlgItem(IDC_OPTIONS_TABS))
            area.top = tabs->GetRectInParent().bottom + 2;
    }
    for (auto& page : pages_) {
        if (!page)
            continue;
        if (page->ProfileListMagic() != CKProfileListDialog::kMagic) {
            ShowErrorById(IDS_ERR_INTERNAL);
            EndDialog(ui::IDCANCEL);
            return true;
        }
        page->SetTemplateMode(templateMode_);
        page->SetSavedRect(&area);
    }
    SetTitle(title::kText | title::kBefore, family.captionWord);
    // Tabs follow slot order without gaps, so with slot 1 left out, slot 2 gets the second tab.
    for (int i = 0; i < family.pageCount; ++i)
        if (auto& page = pages_[static_cast<std::size_t>(i)])
            AddPage(family.pages[i].templateId, page.get(), family.pages[i].title);
    // When the initial page was not created, the lowest slot that has one is selected instead;
    // with none at all, nothing is selected.
    CKProfileListDialog* first = Page(initialPage_);
    for (int i = 0; first == nullptr && i < kMaxPages; ++i)
        first = Page(i);
    if (first != nullptr)
        SelectPage(first);
    {
        CPduTraceSuspend quiet;
        // The lists are filled now and not when a tab is first chosen. The result is dropped, so
        // one page's outcome does not keep the others from being filled.
        for (auto& page : pages_)
            if (page && page->Exists())
                (void)page->FillList();
    }
    UpdateButtons();
    return true;
}

// Posted, not sent: the click's handler returns before the page runs the command. The page gets
// this dialog's button id, so it must know the command by the same id.
void CProfileListDlg::PassToPage(int id)
{
    CKDialog* page = GetCurrentPage();
    if (page != nullptr)
        page->PostMessage(ui::WM_COMMAND, id);
}

void CProfileListDlg::UpdateButtons()
{
    // No current page, or one of another type, gives null here, which greys Show, Modify and
    // Delete below.
    auto* page = dynamic_cast<CKProfileListDialog*>(GetCurrentPage());
    // The commands of a page whose kind the mode does not serve stay greyed,
    // each saying why; the other pages' work as ever.
    const int why = page != nullptr ? UnservedWhy(page->Contract()) : 0;
    // Buttons still held from the page shown before are visited too, so that their hold is renewed
    // with this page's reason or lifted when why is 0.
    for (auto [id, flag] : kPageButtons)
        if (id != IDC_EXPORT && (why != 0 || HeldWhy(id) != 0)) {
            HoldControl(id, why);
            EnableControl(id, 1);
        }
    // Has to follow the loop above, which may just have enabled these three without regard to the
    // selection. Index 0 is a selected row.
    const int selected = page != nullptr && page->GetSelectedIndex() >= 0 ? 1 : 0;
    for (int id : {IDC_SHOW, IDC_MODIFY, IDC_DELETE})
        EnableControl(id, selected);
}

void CProfileListDlg::OnPageChanged(int, int) { UpdateButtons(); }

void CProfileListDlg::OnListSelChanged(int item, int listId)
{
    CKTabDialog::OnListSelChanged(item, listId);
    UpdateButtons();
}

void CProfileListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_ICON_ENABLE, kImageEnabled, *this);
    PaintListIcon(dc, IDC_ICON_DISABLE, kImageDisabled, *this);
}

} // namespace ovram
