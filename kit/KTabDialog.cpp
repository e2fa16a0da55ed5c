/*
 * Switches a dialog between child dialogs chosen on a tab strip. Rows 0 to pageCount_-1 of pages_
 * are kept without gaps, and the strip and the table point at each other: a tab's item param holds
 * its page's row, and the row's tabIndex holds the tab's position, -1 once hidden. Adding, hiding,
 * showing and removing a page must keep both links right, because a click finds its page through
 * the param. currentPage_ is the row in front or -1, and selection goes through SelectPage.
 * OnInitDialog empties the table, so pages are added after it.
 */
#include "kit/KTabDialog.h"

#include "kit/MessageOps.h"
#include "kit/ServedInMode.h"
#include "res/ids/Strings.h"

namespace ovram {

CKTabDialog::CKTabDialog(int templateId, ui::Window* parent) : CKDialog(templateId, parent) {}

CKTabDialog::~CKTabDialog() = default;

// ---------------------------------------------------------------- context

void CKTabDialog::SetLocationId(int id)
{
    // The dialog's own context changes first, then that of each page in the table, hidden or not
    // yet created ones included. A page added later copies the dialog's values in AddPage, so the
    // order of setting and adding does not matter.
    CKDialog::SetLocationId(id);
    for (int i = 0; i < pageCount_; ++i)
        pages_[static_cast<std::size_t>(i)].page->SetLocationId(id);
}

void CKTabDialog::SetNeId(int id)
{
    CKDialog::SetNeId(id);
    for (int i = 0; i < pageCount_; ++i)
        pages_[static_cast<std::size_t>(i)].page->SetNeId(id);
}

void CKTabDialog::SetNeEntity(int neId, const CEntityRef* entity)
{
    CKDialog::SetNeEntity(neId, entity);
    for (int i = 0; i < pageCount_; ++i)
        pages_[static_cast<std::size_t>(i)].page->SetNeEntity(neId, entity);
}

void CKTabDialog::SetUserName(const char* name)
{
    CKDialog::SetUserName(name);
    for (int i = 0; i < pageCount_; ++i)
        pages_[static_cast<std::size_t>(i)].page->SetUserName(name);
}

void CKTabDialog::SetAccessMode(std::uint8_t mode)
{
    CKDialog::SetAccessMode(mode);
    for (int i = 0; i < pageCount_; ++i)
        pages_[static_cast<std::size_t>(i)].page->SetAccessMode(mode);
}

// ---------------------------------------------------------------- table

bool CKTabDialog::IsPageUsed(int i) const
{
    return i >= 0 && i < kMaxPages && (pages_[static_cast<std::size_t>(i)].flags & kPageUsed) != 0;
}

bool CKTabDialog::IsPageCreated(int i) const
{
    // The flag says that Create once succeeded; Exists asks about the window now, so a page whose
    // window has since been destroyed no longer counts as created.
    return IsPageUsed(i) && (pages_[static_cast<std::size_t>(i)].flags & kPageCreated) != 0 &&
           pages_[static_cast<std::size_t>(i)].page->Exists();
}

bool CKTabDialog::IsPageHidden(int i) const
{
    return IsPageUsed(i) && (pages_[static_cast<std::size_t>(i)].flags & kPageHidden) != 0;
}

// The row of a page, or -1. Null matches no row, which lets the ById methods pass on whatever
// GetPage returned for an unknown template id.
int CKTabDialog::FindPage(const CKDialog* page) const
{
    for (int i = 0; i < pageCount_; ++i)
        if (page != nullptr && pages_[static_cast<std::size_t>(i)].page == page)
            return i;
    return -1;
}

int CKTabDialog::FindPageById(int templateId) const
{
    // AddPage does not refuse a template id already in the table; of two pages with the same id,
    // the first row is the one found here.
    for (int i = 0; i < pageCount_; ++i)
        if (pages_[static_cast<std::size_t>(i)].templateId == templateId)
            return i;
    return -1;
}

ui::TabControl* CKTabDialog::GetTabCtrl() const { return tabControlId_ != 0 ? Item<ui::TabControl>(tabControlId_) : nullptr; }

// Turns a tab position into a row of pages_. The two differ once a page is hidden: with pages 0,
// 1, 2 and page 1 hidden, tab 1 gives row 2. No strip, or a position outside it such as -1, gives
// -1, which IsPageUsed refuses.
int CKTabDialog::GetTabPageIndex(int tab) const
{
    ui::TabControl* t = GetTabCtrl();
    return t != nullptr && tab >= 0 && tab < t->GetItemCount() ? static_cast<int>(t->GetItemParam(tab)) : -1;
}

void CKTabDialog::SetTabPageIndex(int tab, int index)
{
    if (ui::TabControl* t = GetTabCtrl())
        t->SetItemParam(tab, index);
}

CKDialog* CKTabDialog::GetPage(int templateId) const
{
    const int i = FindPageById(templateId);
    return i >= 0 ? pages_[static_cast<std::size_t>(i)].page : nullptr;
}

int CKTabDialog::HasPage(int templateId) const { return FindPageById(templateId) >= 0 ? 1 : 0; }

int CKTabDialog::IsPageShown(CKDialog* page) const
{
    const int i = FindPage(page);
    // Shown means not hidden: the answer is 1 also for a page behind another one, or one whose
    // window could not be created.
    return i >= 0 && !IsPageHidden(i) ? 1 : 0;
}

CKDialog* CKTabDialog::GetCurrentPage() const
{
    return IsPageUsed(currentPage_) ? pages_[static_cast<std::size_t>(currentPage_)].page : nullptr;
}

int CKTabDialog::GetCurrentPageId() const
{
    return IsPageUsed(currentPage_) ? pages_[static_cast<std::size_t>(currentPage_)].templateId : 0;
}

// ---------------------------------------------------------------- start-up

bool CKTabDialog::OnInitDialog()
{
    const bool opened = CKDialog::OnInitDialog();
    // The reset comes after the base's set-up, so a derived dialog adds its pages only once this
    // method has returned true; a page added earlier would be dropped from the table.
    pages_.fill(PageEntry{});
    currentPage_ = -1;
    pageCount_ = 0;
    tabControlId_ = 0;
    // The first tab control among the dialog's controls becomes the strip; a further one is
    // treated as an ordinary control.
    for (ui::Window* w : GetControls()) {
        if (w->Kind() == ui::ControlKind::Tab) {
            tabControlId_ = w->Id();
            break;
        }
    }
    if (!opened)
        return false;
    // Without a strip no page could be added or chosen, so the dialog reports an internal error
    // and ends as if cancelled.
    if (tabControlId_ == 0) {
        ShowErrorMessage(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    return true;
}

void CKTabDialog::OnFirstShow()
{
    CKDialog::OnFirstShow();
    ui::TabControl* tab = GetTabCtrl();
    // Puts the first tab's page in front when the strip has tabs but none is chosen; a choice made
    // before the first show is kept.
    if (tab != nullptr && tab->GetItemCount() > 0 && tab->GetCurSel() < 0) {
        const int index = GetTabPageIndex(0);
        if (IsPageCreated(index)) {
            pages_[static_cast<std::size_t>(index)].page->Show(true);
            tab->SetCurSel(0);
            currentPage_ = index;
        }
    }
    SayWhyPageIsUnserved();
    // The pages' own first-show steps are due on their timers, set as each
    // page was made, just after the dialog's: run here, the dialog is ready as
    // a whole once its first show is over, however fast it was made (a page
    // that makes its fields writable there would otherwise refuse the first
    // key for a moment).
    for (int i = 0; i < pageCount_; ++i)
        if (IsPageCreated(i))
            pages_[static_cast<std::size_t>(i)].page->OnFirstShow();
}

void CKTabDialog::SayWhyPageIsUnserved()
{
    // A page that reads what the mode cannot carry shows nothing of its own:
    // the line under the pages says why, as long as it is the page in front.
    const CKDialog* page = GetCurrentPage();
    // UnservedWhy gives a string id, 0 when there is nothing to explain. Before the first show is
    // done nothing is said, so OnFirstShow asks again; after that a tab change by the user asks.
    // SelectPage alone does not.
    if (const int why = page != nullptr ? UnservedWhy(page->Contract()) : 0; why != 0 && IsFirstShowDone() != 0)
        ShowHintById(why);
}

// Returns 0 when the page is refused: no id, no page, a full table or no strip. A page whose
// Create fails is still added and gets its tab, and the result is 1. The table keeps the caller's
// pointer, so the page object must live as long as its row.
int CKTabDialog::AddPage(int templateId, CKDialog* page, const char* title)
{
    ui::TabControl* tab = GetTabCtrl();
    if (templateId == 0 || page == nullptr || pageCount_ >= kMaxPages || tab == nullptr)
        return 0;
    // The context is handed over before Create, so the page's own set-up already sees the right
    // NE, user and access mode.
    page->SetRegisterAsActive(0);
    page->SetAccessMode(GetAccessMode());
    page->SetLocationId(GetLocationId());
    page->SetUserName(GetUserName().c_str());
    page->SetNeEntity(GetNeId(), &GetEntity());

    const int index = pageCount_;
    PageEntry& e = pages_[static_cast<std::size_t>(index)];
    e = PageEntry{};
    e.templateId = templateId;
    e.page = page;
    e.title = title != nullptr ? std::string(title).substr(0, kMaxTitle) : std::string();
    e.flags = kPageUsed;
    // The row is counted before Create, so a lookup made while the page sets itself up finds it.
    // It does not count as created until Create has succeeded.
    ++pageCount_;
    if (page->Create(this, true)) {
        e.flags |= kPageCreated;
        page->Show(false); // until its tab is chosen
    }
    e.tabIndex = tab->InsertItem(-1, e.title, index);
    // A page given a place by its dialog (the frame below the strip) stands
    // there; any other below the strip. Placed before it is first shown, so
    // it never shows where the window system happened to put it.
    if (page->Exists()) {
        if (!page->GetSavedRect().IsEmpty()) {
            page->Move(page->GetSavedRect(), false);
        } else {
            // Seven units right of the strip's left edge and seven below its bottom, at the page's
            // own size: a strip with left 0 and bottom 24 and a page of 300 by 200 give 7, 31,
            // 307, 231.
            const ui::Rect strip = tab->GetRectInParent();
            const ui::Rect size = page->GetClientRect();
            page->Move(
                {strip.left + 7, strip.bottom + 7, strip.left + 7 + size.Width(), strip.bottom + 7 + size.Height()},
                false);
        }
    }
    // The page that receives the first tab goes in front at once; later ones stay hidden until
    // chosen.
    if (e.tabIndex == 0 && page->Exists()) {
        page->Show(true);
        tab->SetCurSel(0);
        currentPage_ = index;
    }
    return 1;
}

// ---------------------------------------------------------------- selection

int CKTabDialog::SelectPage(CKDialog* page)
{
    // The page in front is hidden and the choice cleared before the new page is looked up, so null
    // or an unknown page leaves nothing in front. HidePage uses this when the last tab goes.
    if (CKDialog* current = GetCurrentPage())
        current->Show(false);
    currentPage_ = -1;
    ui::TabControl* tab = GetTabCtrl();
    if (tab == nullptr)
        return 0;
    tab->SetCurSel(-1);
    const int i = FindPage(page);
    if (i < 0)
        return 0;
    // The result tells whether the page is known, not whether it is visible: a hidden or uncreated
    // page gives 1 with nothing in front.
    if (!IsPageCreated(i) || IsPageHidden(i))
        return 1;
    const PageEntry& e = pages_[static_cast<std::size_t>(i)];
    if (e.tabIndex >= 0) {
        // The row is set before the page is shown, so code that runs during Show already gets the
        // new page from GetCurrentPage.
        currentPage_ = i;
        e.page->Show(true);
        tab->SetCurSel(e.tabIndex);
    }
    return 1;
}

int CKTabDialog::SelectPageById(int templateId) { return SelectPage(GetPage(templateId)); }

void CKTabDialog::RefreshCurrentPage()
{
    CKDialog* page = GetCurrentPage();
    if (page == nullptr || !IsPageCreated(currentPage_) || IsPageHidden(currentPage_))
        return;
    page->Show(false);
    page->Show(true);
    page->Invalidate(true);
}

int CKTabDialog::HidePage(CKDialog* page)
{
    const int i = FindPage(page);
    if (i < 0)
        return 0;
    PageEntry& e = pages_[static_cast<std::size_t>(i)];
    e.flags |= kPageHidden;
    if (!IsPageCreated(i))
        return 0;
    // Already without a tab: hiding twice is harmless and still gives 1.
    if (e.tabIndex < 0)
        return 1;
    ui::TabControl* tab = GetTabCtrl();
    const int removed = e.tabIndex;
    if (tab != nullptr)
        tab->DeleteItem(removed);
    // Tabs right of the removed one move left by one. With tab 1 of four removed, positions 2 and
    // 3 become 1 and 2. The hidden page's own position is lowered here too, so its -1 must be set
    // after the loop. The item params hold rows, not positions, and stay right.
    for (int j = 0; j < pageCount_; ++j) {
        PageEntry& other = pages_[static_cast<std::size_t>(j)];
        if (other.tabIndex >= removed)
            --other.tabIndex;
    }
    e.tabIndex = -1;
    if (i == currentPage_) {
        const int tabs = tab != nullptr ? tab->GetItemCount() : 0;
        if (tabs == 0) {
            SelectPage(nullptr);
        } else {
            // The tab that slid into the gap comes to the front, or the new last one if the last
            // was removed: of three tabs, removing tab 2 gives min(2, 1) = 1, removing tab 0 gives
            // 0. currentPage_ still names the hidden page here, which is how SelectPage hides its
            // window.
            const int next = GetTabPageIndex(std::min(removed, tabs - 1));
            SelectPage(IsPageUsed(next) ? pages_[static_cast<std::size_t>(next)].page : nullptr);
        }
    } else if (GetCurrentPage() != nullptr) {
        RefreshCurrentPage();
    }
    return 1;
}

int CKTabDialog::HidePageById(int templateId) { return HidePage(GetPage(templateId)); }

int CKTabDialog::ShowPage(CKDialog* page, int select)
{
    const int i = FindPage(page);
    if (i < 0)
        return 0;
    PageEntry& e = pages_[static_cast<std::size_t>(i)];
    e.flags &= static_cast<std::uint16_t>(~kPageHidden);
    if (!IsPageCreated(i))
        return 0;
    // A returning page gets its tab at the end of the strip, not at its former place: A, B, C with
    // B hidden and shown again reads A, C, B. Its row in pages_ does not change.
    if (e.tabIndex < 0) {
        if (ui::TabControl* tab = GetTabCtrl())
            e.tabIndex = tab->InsertItem(-1, e.title, i);
    }
    if (select != 0)
        SelectPage(page);
    else if (GetCurrentPage() != nullptr)
        RefreshCurrentPage();
    return 1;
}

int CKTabDialog::ShowPageById(int templateId, int select) { return ShowPage(GetPage(templateId), select); }

int CKTabDialog::RemovePage(CKDialog* page)
{
    const int i = FindPage(page);
    if (i < 0)
        return 0;
    // Hiding first takes the tab off the strip and moves the front to a neighbour while the rows
    // still have their old numbers; only then may the window go and the rows shift.
    if (!IsPageHidden(i))
        HidePage(page);
    if (page->Exists())
        page->DestroyWindow();
    // Rows above the removed one slide down by one, and the current row must follow: with row 2 in
    // front, removing row 0 makes it row 1.
    if (currentPage_ == i)
        currentPage_ = -1;
    else if (currentPage_ > i)
        --currentPage_;
    ui::TabControl* tab = GetTabCtrl();
    for (int j = i; j + 1 < pageCount_; ++j) {
        pages_[static_cast<std::size_t>(j)] = pages_[static_cast<std::size_t>(j + 1)];
        const int t = pages_[static_cast<std::size_t>(j)].tabIndex;
        // The page now has a new row, so its tab's param is rewritten; otherwise a click on that
        // tab would open the wrong page.
        if (t >= 0 && tab != nullptr)
            SetTabPageIndex(t, j);
    }
    pages_[static_cast<std::size_t>(pageCount_ - 1)] = PageEntry{};
    --pageCount_;
    // The removed page no longer counts in PagesHoldOk and PagesAllowOk, so the state of OK is
    // worked out again.
    UpdateOk();
    return 1;
}

int CKTabDialog::RemovePageById(int templateId) { return RemovePage(GetPage(templateId)); }

std::string CKTabDialog::GetPageTitle(CKDialog* page) const
{
    const int i = FindPage(page);
    return i >= 0 ? pages_[static_cast<std::size_t>(i)].title : std::string();
}

std::string CKTabDialog::GetPageTitleById(int templateId) const { return GetPageTitle(GetPage(templateId)); }

void CKTabDialog::SetPageTitle(CKDialog* page, const char* title)
{
    const int i = FindPage(page);
    if (i < 0)
        return;
    PageEntry& e = pages_[static_cast<std::size_t>(i)];
    e.title = title != nullptr ? std::string(title).substr(0, kMaxTitle) : std::string();
    // A hidden page has no tab to rename; the title kept in its row is used when ShowPage inserts
    // the tab again.
    if (ui::TabControl* tab = GetTabCtrl(); tab != nullptr && e.tabIndex >= 0)
        tab->SetItemText(e.tabIndex, e.title);
}

void CKTabDialog::SetPageTitleById(int templateId, const char* title) { SetPageTitle(GetPage(templateId), title); }

// ---------------------------------------------------------------- data

void CKTabDialog::FocusOutlined(CKDialog* page)
{
    // The page was hidden when it refused: its control gets the focus now
    // that it is on show.
    if (ui::Window* w = page->GetDlgItem(page->GetFrameCtrlId(1)))
        w->SetFocus();
}

// Returns 1 only when the page took part and accepted. A page that refuses is brought to the front
// with its first outlined control focused; an unknown, uncreated or hidden page gives 0 without
// being asked.
int CKTabDialog::UpdatePageData(CKDialog* page, int save)
{
    const int i = FindPage(page);
    if (i < 0 || !IsPageCreated(i) || IsPageHidden(i))
        return 0;
    if (page->UpdateData(save != 0))
        return 1;
    SelectPage(page);
    FocusOutlined(page);
    return 0;
}

int CKTabDialog::UpdateAllPageData(int save)
{
    // The dialog's own fields go first, then the pages in row order, up to the first refusal.
    // Pages before the refusing one have already exchanged their data, those after it have not.
    // Hidden and uncreated pages are passed over and do not block.
    if (!UpdateData(save != 0))
        return 0;
    for (int i = 0; i < pageCount_; ++i) {
        if (!IsPageCreated(i) || IsPageHidden(i))
            continue;
        CKDialog* page = pages_[static_cast<std::size_t>(i)].page;
        if (!page->UpdateData(save != 0)) {
            SelectPage(page);
            FocusOutlined(page);
            return 0;
        }
    }
    return 1;
}

int CKTabDialog::UpdatePageDataById(int templateId, int save)
{
    // The ids 0 and 1 name no page here: they mean the dialog's own fields, and the id itself is
    // the direction, 1 to save and 0 to load. The save argument is then ignored.
    if (templateId == 0 || templateId == 1)
        return UpdateData(templateId != 0) ? 1 : 0;
    return UpdatePageData(GetPage(templateId), save);
}

void CKTabDialog::OnOK()
{
    if (UpdateAllPageData(1))
        EndDialog(ui::IDOK);
}

// How far a page can be addressed: -1 not in the table, 0 without a window, 1 hidden, 2 available
// on the strip. The outline and message methods act from 2 up and return the lower values as they
// are.
int CKTabDialog::PageReach(const CKDialog* page) const
{
    const int i = FindPage(page);
    if (i < 0)
        return -1;
    if (!IsPageCreated(i))
        return 0;
    return IsPageHidden(i) ? 1 : 2;
}

int CKTabDialog::SetPageFrameCtrlIds(CKDialog* page, int first, int second, int third, int fourth)
{
    const int reach = PageReach(page);
    if (reach < 2)
        return reach;
    page->SetFrameCtrlIds(first, second, third, fourth);
    return 1;
}

int CKTabDialog::SetPageFrameCtrlIdsById(int templateId, int first, int second, int third, int fourth)
{
    return SetPageFrameCtrlIds(GetPage(templateId), first, second, third, fourth);
}

void CKTabDialog::ClearPageOutlines()
{
    for (int i = 0; i < pageCount_; ++i) {
        if (!IsPageCreated(i))
            continue;
        CKDialog* page = pages_[static_cast<std::size_t>(i)].page;
        // This runs after each activity of the user, so only pages that have outlines are touched
        // and repainted; a hidden page loses its outlines without a repaint.
        if (page->HasFrameCtrlIds()) {
            page->SetFrameCtrlIds(0, 0, 0, 0);
            if (!IsPageHidden(i))
                page->Invalidate(true);
        }
    }
}

int CKTabDialog::ShowPageMessage(CKDialog* page, bool error, int stringId, int first, int focus, int second,
                                 int third, int fourth)
{
    // Until its first show is over the dialog cannot present its own line or page, so the message
    // goes to the dialog active before it, or to a message box if there is none. No page is
    // selected and the result is 0.
    if (!IsFirstShowDone()) {
        if (CKDialog* previous = GetPreviousActive()) {
            if (error)
                previous->ShowErrorById(stringId);
            else
                previous->ShowHintById(stringId);
        } else {
            ShowErrorMessage(stringId);
        }
        return 0;
    }
    // Old outlines go from every created page first, so that a single page carries them
    // afterwards. This happens even when the target page then turns out to be out of reach.
    for (int i = 0; i < pageCount_; ++i)
        if (IsPageCreated(i))
            pages_[static_cast<std::size_t>(i)].page->SetFrameCtrlIds(0, 0, 0, 0);
    if (const int reach = PageReach(page); reach < 2)
        return reach;
    // A tabbed dialog that has a parent dialog writes to the parent's message line instead of its
    // own.
    CKDialog* line = this;
    if (CKDialog* parent = ParentDialog())
        line = parent;
    if (error)
        line->ShowErrorById(stringId);
    else
        line->ShowHintById(stringId);
    // A focus of 0 means the first outlined control. The focus is set after SelectPage, since a
    // control on a hidden page cannot take it.
    if (focus == 0)
        focus = first;
    page->SetFrameCtrlIds(first, second, third, fourth);
    const int result = SelectPage(page);
    if (ui::Window* w = page->GetDlgItem(focus))
        w->SetFocus();
    return result;
}

int CKTabDialog::ShowPageHint(CKDialog* page, int stringId, int first, int focus, int second, int third, int fourth)
{
    return ShowPageMessage(page, false, stringId, first, focus, second, third, fourth);
}

int CKTabDialog::ShowPageHintById(int templateId, int stringId, int first, int focus, int second, int third,
                                  int fourth)
{
    return ShowPageHint(GetPage(templateId), stringId, first, focus, second, third, fourth);
}

int CKTabDialog::ShowPageError(CKDialog* page, int stringId, int first, int focus, int second, int third, int fourth)
{
    return ShowPageMessage(page, true, stringId, first, focus, second, third, fourth);
}

int CKTabDialog::ShowPageErrorById(int templateId, int stringId, int first, int focus, int second, int third,
                                   int fourth)
{
    return ShowPageError(GetPage(templateId), stringId, first, focus, second, third, fourth);
}

// ---------------------------------------------------------------- messages

bool CKTabDialog::OnNotify(ui::NotifyInfo& n, std::intptr_t& result)
{
    bool handled;
    if (n.code == ui::TCN_SELCHANGE && n.idFrom == tabControlId_ && tabControlId_ != 0) {
        ui::TabControl* tab = GetTabCtrl();
        const int selected = tab != nullptr ? tab->GetCurSel() : -1;
        const int index = GetTabPageIndex(selected);
        // The page is switched before the base and OnPageChanged hear of the change, so both find
        // the new page current. A tab whose param names no used row leaves nothing in front.
        SelectPage(IsPageUsed(index) ? pages_[static_cast<std::size_t>(index)].page : nullptr);
        (void)CKDialog::OnNotify(n, result);
        SayWhyPageIsUnserved();
        OnPageChanged(selected, tabControlId_);
        result = 1;
        handled = true;
    } else {
        handled = CKDialog::OnNotify(n, result);
    }
    // Outlines last until the user's next activity. They are cleared after the handling, whether
    // or not the notification was handled.
    if (IsActivityNotification(n.code))
        ClearPageOutlines();
    return handled;
}

bool CKTabDialog::OnCommand(int id, int code)
{
    const bool handled = CKDialog::OnCommand(id, code);
    if (IsActivityCommand(code))
        ClearPageOutlines();
    return handled;
}

// Names the base's comparison explicitly, so an override of CompareItems can fall back on it
// without calling itself.
int CKTabDialog::CompareOwnItems(std::intptr_t data1, std::intptr_t data2, unsigned key)
{
    return CKDialog::CompareItems(data1, data2, key);
}

int CKTabDialog::CompareItems(std::intptr_t data1, std::intptr_t data2, unsigned key)
{
    // A page's list is sorted by that page (its own notifications); what
    // reaches the tabbed dialog are its own lists.
    return CompareOwnItems(data1, data2, key);
}

// Whether some page in the table takes part in holding OK back; hidden pages and pages without a
// window count as well.
bool CKTabDialog::PagesHoldOk() const
{
    for (int i = 0; i < pageCount_; ++i)
        if (IsPageUsed(i) && pages_[static_cast<std::size_t>(i)].page->HoldsOk())
            return true;
    return false;
}

bool CKTabDialog::PagesAllowOk() const
{
    // A hidden page counts too: its read failing is often why it is hidden.
    for (int i = 0; i < pageCount_; ++i) {
        const CKDialog* page = pages_[static_cast<std::size_t>(i)].page;
        // A page that does not hold OK is not asked; one that holds it and does not allow it is
        // enough to refuse.
        if (IsPageUsed(i) && page->HoldsOk() && !page->AllowsOk())
            return false;
    }
    return true;
}

// Destroys the windows only. The rows and page objects stay, and IsPageCreated turns false because
// the windows no longer exist.
void CKTabDialog::DestroyPages()
{
    for (int i = 0; i < pageCount_; ++i) {
        CKDialog* page = pages_[static_cast<std::size_t>(i)].page;
        if (page != nullptr && page->Exists())
            page->DestroyWindow();
    }
}

} // namespace ovram
