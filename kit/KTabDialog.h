#pragma once
// CKTabDialog: a dialog with one tab control that holds up to 32 pages. Each
// page is a CKDialog made from its own template as a child of the dialog and
// placed below the tab strip; it gets the dialog's context, and one page is
// on show at a time. Hints and errors of a page appear in the dialog's hint
// line with the page selected. OK checks the dialog and then every page and
// opens the first page whose check failed.
//
// A page declares its own contract (kit/DialogContract.h): the right it asks
// when it is made, what it reads and writes through its own Read/Write, and
// whether the dialog's OK waits for its read; the dialog's OK follows its own
// contract and every page's.
//
// A derived dialog adds its pages (usually members) in its OnInitDialog
// after calling the base:
//
//   CKTabDialog::OnInitDialog();
//   AddPage(IDD_PAGE_GENERAL, &general_, "General");
//   AddPage(IDD_PAGE_RATES, &rates_, "Rates");

#include <array>
#include <cstdint>
#include <string>

#include "kit/KDialog.h"

namespace ovram {

class CKTabDialog : public CKDialog {
public:
    static constexpr int kMaxPages = 32;
    static constexpr std::size_t kMaxTitle = 31;
    // Page-table flags.
    static constexpr std::uint16_t kPageUsed = 0x1;
    static constexpr std::uint16_t kPageCreated = 0x2;
    static constexpr std::uint16_t kPageHidden = 0x4;

    explicit CKTabDialog(int templateId, ui::Window* parent = nullptr);
    ~CKTabDialog() override;

    // The context goes to the dialog and to every page.
    void SetLocationId(int id) override;
    void SetNeId(int id) override;
    void SetNeEntity(int neId, const CEntityRef* entity = nullptr) override;
    void SetUserName(const char* name) override;
    void SetAccessMode(std::uint8_t mode) override;

    // The order of rows of the dialog's own lists (pages sort their lists
    // themselves); the default compares the item data.
    virtual int CompareOwnItems(std::intptr_t data1, std::intptr_t data2, unsigned key);
    // After the user chose another tab.
    virtual void OnPageChanged(int /*tabIndex*/, int /*tabControlId*/) {}

    // 1 when the page was added: made from its template and given a tab (the
    // first page is shown at once); 0 for a zero template, no page, a 33rd
    // page or a dialog without tab control.
    int AddPage(int templateId, CKDialog* page, const char* title = nullptr);
    int RemovePage(CKDialog* page);
    int RemovePageById(int templateId);
    CKDialog* GetPage(int templateId) const;
    // Takes the page's tab away (its window stays).
    int HidePage(CKDialog* page);
    int HidePageById(int templateId);
    // Gives the page a tab again (at the end); select shows it.
    int ShowPage(CKDialog* page, int select);
    int ShowPageById(int templateId, int select);
    int IsPageShown(CKDialog* page) const;
    int HasPage(int templateId) const;
    CKDialog* GetCurrentPage() const;
    int GetCurrentPageId() const;
    int SelectPage(CKDialog* page);
    int SelectPageById(int templateId);
    std::string GetPageTitle(CKDialog* page) const;
    std::string GetPageTitleById(int templateId) const;
    void SetPageTitle(CKDialog* page, const char* title);
    void SetPageTitleById(int templateId, const char* title);

    // Exchanges one page's data (the page is selected when it refuses).
    int UpdatePageData(CKDialog* page, int save);
    // The dialog's own data, then every page with a window that is not
    // hidden, in table order; the first page that refuses is selected. 1 when all passed.
    int UpdateAllPageData(int save = 1);
    // Template id 0 or 1 is taken as a save flag for the dialog's own data.
    int UpdatePageDataById(int templateId, int save);
    // -1 not in the table, 0 without window, 1 hidden; else the page's outlines are set.
    int SetPageFrameCtrlIds(CKDialog* page, int first, int second = 0, int third = 0, int fourth = 0);
    int SetPageFrameCtrlIdsById(int templateId, int first, int second = 0, int third = 0, int fourth = 0);
    // A hint or error about a page: shown in the dialog's line, the page's
    // controls outlined and the page selected.
    int ShowPageHint(CKDialog* page, int stringId, int first = 0, int focus = 0, int second = 0, int third = 0,
                     int fourth = 0);
    int ShowPageHintById(int templateId, int stringId, int first = 0, int focus = 0, int second = 0, int third = 0,
                         int fourth = 0);
    int ShowPageError(CKDialog* page, int stringId, int first = 0, int focus = 0, int second = 0, int third = 0,
                      int fourth = 0);
    int ShowPageErrorById(int templateId, int stringId, int first = 0, int focus = 0, int second = 0, int third = 0,
                          int fourth = 0);

    int GetPageCount() const { return pageCount_; }
    int GetTabControlId() const { return tabControlId_; }
    ui::TabControl* GetTabCtrl() const;
    void OnFirstShow() override;

protected:
    bool OnInitDialog() override;
    bool OnNotify(ui::NotifyInfo& n, std::intptr_t& result) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    int CompareItems(std::intptr_t data1, std::intptr_t data2, unsigned key) final;
    void DestroyPages() final;
    bool PagesHoldOk() const final;
    bool PagesAllowOk() const final;

private:
    struct PageEntry {
        std::uint16_t flags = 0;
        CKDialog* page = nullptr;
        int templateId = 0;
        std::string title;
        int tabIndex = -1;
    };

    // The hint line says why, when the page in front reads what the mode
    // cannot carry.
    void SayWhyPageIsUnserved();
    bool IsPageUsed(int index) const;
    bool IsPageCreated(int index) const;
    bool IsPageHidden(int index) const;
    int FindPage(const CKDialog* page) const;
    int FindPageById(int templateId) const;
    // -1 not in the table, 0 without window, 1 hidden, 2 on show or behind its tab.
    int PageReach(const CKDialog* page) const;
    int GetTabPageIndex(int tab) const;
    void SetTabPageIndex(int tab, int index);
    void RefreshCurrentPage();
    void ClearPageOutlines();
    int ShowPageMessage(CKDialog* page, bool error, int stringId, int first, int focus, int second, int third,
                        int fourth);
    void FocusOutlined(CKDialog* page);

    std::array<PageEntry, kMaxPages> pages_{};
    int currentPage_ = -1;
    int pageCount_ = 0;
    int tabControlId_ = 0;
};

} // namespace ovram
