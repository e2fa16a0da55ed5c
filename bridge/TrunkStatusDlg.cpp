/*
 * Keeps the status pages of a dialog together with their export names and runs the commands they
 * share. A derived class adds its pages and supplies Refresh, which runs on first show and on each
 * refresh command; pages without a tab are still registered, so clearing reaches them too.
 */
#include "bridge/TrunkStatusDlg.h"

#include "kit/ExportDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"

namespace ovram {

CTrunkStatusDlg::CTrunkStatusDlg(int templateId, int areaId, ui::Window* parent)
    : CKTabDialog(templateId, parent), areaId_(areaId)
{
    for (int id : {static_cast<int>(IDC_REFRESH), static_cast<int>(ID_REFRESH)})
        OnCommandId(id, [this] { Refresh(); });
    for (int id : {static_cast<int>(IDC_EXPORT), static_cast<int>(ID_EXPORT)})
        OnCommandId(id, [this] { Export(); });
    OnCommandId(ID_CLOSE, [this] { OnCancel(); });
}

void CTrunkStatusDlg::AddStatusPage(int templateId, CStatusItemPageBase& page, const std::string& title,
                                    const std::string& stem, bool withTab)
{
    AddPage(templateId, &page, title.c_str());
    // The page is added first, then laid over the area; a template without that area leaves it
    // where AddPage put it.
    if (ui::Window* area = GetDlgItem(areaId_))
        page.MoveToRect(area->GetRectInParent());
    if (!withTab)
        HidePage(&page);
    pages_.push_back({&page, stem});
}

void CTrunkStatusDlg::GiveTab(CStatusItemPageBase& page)
{
    // A tab once given stays for the dialog's life.
    if (IsPageShown(&page) == 0)
        ShowPage(&page, 0);
}

void CTrunkStatusDlg::ClearAllValues()
{
    for (const Entry& e : pages_)
        e.page->ClearValues();
}

void CTrunkStatusDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    Refresh();
}

void CTrunkStatusDlg::Export()
{
    const CKDialog* front = GetCurrentPage();
    // Only the page in front is exported, under its own stem; with none matching, nothing happens.
    for (const Entry& e : pages_) {
        if (e.page != front)
            continue;
        ExportList(*this, e.page->List(), e.stem, GetText() + " - " + GetPageTitle(e.page));
        return;
    }
}

} // namespace ovram
