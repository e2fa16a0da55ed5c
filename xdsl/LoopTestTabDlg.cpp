/*
 * Keeps the result pages, the status line and the Start, Graph and Export buttons in step with a
 * line test. AddResultPage collects the pages in pages_, and clearing, showing, drawing and
 * exporting all work from that list. A derived dialog calls ShowRunResult before ShowResults,
 * because the Graph button depends on the status text that ShowState stores. The chart and the
 * export act on the page currently on show.
 */
#include "xdsl/LoopTestTabDlg.h"

#include <cstring>

#include "core/EntityAddress.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LoopTest.h"
#include "res/ids/Menus.h"
#include "xdsl/LoopResultPages.h"

namespace ovram {

namespace {

constexpr std::size_t kMaxChartTitle = 127;

template <class Raw, class Convert>
void FillToneValues(CLoopTonePage& page, std::span<const Raw> up, std::span<const Raw> down, Convert convert)
{
    auto& upValues = page.Upstream();
    auto& downValues = page.Downstream();
    // The copy ends at the shorter of the two sides: raw tones beyond the page's room are dropped,
    // and page values beyond the raw tones keep what they had, so clear the page first if they
    // must be blank.
    for (std::size_t i = 0; i < up.size() && i < upValues.size(); ++i)
        upValues[i] = convert(up[i], kLoopNotAvailable);
    for (std::size_t i = 0; i < down.size() && i < downValues.size(); ++i)
        downValues[i] = convert(down[i], kLoopNotAvailable);
}

} // namespace

CLoopTestTabDlg::CLoopTestTabDlg(int templateId, ui::Window* parent) : CKTabDialog(templateId, parent)
{
    // The tests ask the modify right at open: looking at a port's line
    // test is starting one.
    SetAccessMode(kAccessModify);
}

bool CLoopTestTabDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    OnCommandId(IDC_LOOP_START, [this] { OnStart(); });
    OnCommandId(IDC_LOOP_GRAPH, [this] { OnGraph(); });
    OnCommandId(IDC_LOOP_EXPORT, [this] { OnExport(); });
    // Start stays disabled until ShowStateBeforeTest or ShowRunResult has a state that allows a
    // test.
    ShowState(looptest::kTextUnknown, "");
    EnableControl(IDC_LOOP_START, 0);
    return true;
}

int CLoopTestTabDlg::OnCommandHook(int id, int /*code*/)
{
    // The pages' context menus hand on what they do not do themselves.
    switch (id) {
    case ID_GRAPH:
        OnGraph();
        return 1;
    case ID_EXPORT:
        OnExport();
        return 1;
    case ID_CLOSE:
        OnMenuClose();
        return 1;
    default:
        return 0;
    }
}

void CLoopTestTabDlg::AddResultPage(int templateId, const ResultPage& page)
{
    // The entry is copied but its pointers are not followed, so the page object and the texts must
    // live as long as this dialog uses them.
    pages_.push_back(page);
    (void)AddPage(templateId, page.page, page.tab);
    const ui::Window* frame = GetDlgItem(IDC_LOOP_FRAME);
    // Without the frame control the page is still added as a tab, but it is neither placed nor
    // cleared.
    if (frame == nullptr)
        return;
    const ui::Rect r = frame->GetRectInParent();
    // A page is handled as a tone page when tone is set, otherwise as a rate page if the cast
    // succeeds; the other loops over pages_ make the same choice.
    if (page.tone != nullptr) {
        page.tone->MoveToRect(r);
        page.tone->ClearValues();
        page.tone->FillList();
    } else if (auto* rate = dynamic_cast<CLoopRatePage*>(page.page)) {
        rate->MoveToRect(r);
        rate->ClearValues();
        rate->FillList();
    }
}

void CLoopTestTabDlg::SetToneDisplay(CLoopTonePage& page, const char* unit, int digits)
{
    page.SetUnitText(unit);
    page.SetValueDigits(static_cast<std::uint8_t>(digits));
}

void CLoopTestTabDlg::FillTones(CLoopTonePage& page, std::span<const std::uint16_t> up,
                                std::span<const std::uint16_t> down, Convert16 convert)
{
    FillToneValues(page, up, down, convert);
}

void CLoopTestTabDlg::FillTones(CLoopTonePage& page, std::span<const std::uint8_t> up,
                                std::span<const std::uint8_t> down, Convert8 convert)
{
    FillToneValues(page, up, down, convert);
}

void CLoopTestTabDlg::ShowState(const char* status, const char* reason)
{
    // Stored for UpdateGraphButton, which is not called from here: after a change of status the
    // caller goes on to ShowResults or ClearResults to set the button.
    status_ = status;
    SetDlgItemText(IDC_LOOP_STATUS, status);
    SetDlgItemText(IDC_LOOP_REASON, reason);
}

void CLoopTestTabDlg::ShowStateBeforeTest(std::uint32_t state)
{
    const looptest::QueryState s = looptest::StateBeforeTest(state);
    ShowState(s.text, "");
    EnableControl(IDC_LOOP_START, s.startAllowed ? 1 : 0);
}

void CLoopTestTabDlg::ShowRunResult(std::uint32_t result, std::uint32_t reason, std::uint32_t lastReason)
{
    // A reason is shown for a failed test alone; after any other result the field is emptied, so
    // no old reason stays behind.
    ShowState(looptest::StateAfterRun(result),
              result == looptest::kFailed ? looptest::FailureReasonText(reason, lastReason) : "");
    EnableControl(IDC_LOOP_START, looptest::StartAllowedAfter(result) ? 1 : 0);
}

void CLoopTestTabDlg::SetHasResult(bool on)
{
    for (const ResultPage& p : pages_) {
        if (p.tone != nullptr)
            p.tone->SetHasResult(on);
        else if (auto* rate = dynamic_cast<CLoopRatePage*>(p.page))
            rate->SetHasResult(on);
    }
}

void CLoopTestTabDlg::ClearResults()
{
    for (const ResultPage& p : pages_) {
        if (p.tone != nullptr) {
            p.tone->ClearValues();
            p.tone->FillList();
        } else if (auto* rate = dynamic_cast<CLoopRatePage*>(p.page)) {
            rate->ClearValues();
            rate->FillList();
        }
    }
    // Disabled directly and not through UpdateGraphButton, since status_ may still say "succeeded"
    // from the run before. The has-result flags are left to SetHasResult.
    EnableControl(IDC_LOOP_GRAPH, 0);
    EnableControl(IDC_LOOP_EXPORT, 0);
}

void CLoopTestTabDlg::ShowResults()
{
    for (const ResultPage& p : pages_) {
        if (p.tone != nullptr) {
            // The list is filled before its columns are sized, as the widths depend on the
            // contents.
            p.tone->FillList();
            p.tone->AutoSizeColumns(IDC_LIST);
        } else if (auto* rate = dynamic_cast<CLoopRatePage*>(p.page)) {
            rate->FillList();
            rate->AutoSizeColumns(IDC_LIST);
        }
    }
    SetHasResult(true);
    EnableControl(IDC_LOOP_EXPORT, 1);
    UpdateGraphButton();
}

const CLoopTestTabDlg::ResultPage* CLoopTestTabDlg::CurrentResultPage() const
{
    const CKDialog* current = GetCurrentPage();
    for (const ResultPage& p : pages_)
        if (p.page == current)
            return &p;
    // Null when the current page was not added through AddResultPage. A pointer returned above
    // goes into pages_, so it must not be kept across another AddResultPage.
    return nullptr;
}

void CLoopTestTabDlg::UpdateGraphButton()
{
    const ResultPage* p = CurrentResultPage();
    // All three must hold: a known page, one with tones, and a status of "succeeded". The rate
    // page therefore turns Graph off even after a good test.
    EnableControl(IDC_LOOP_GRAPH, p != nullptr && p->tone != nullptr && status_ == looptest::kTextSucceeded ? 1 : 0);
}

void CLoopTestTabDlg::OnPageChanged(int /*tabIndex*/, int /*tabControlId*/) { UpdateGraphButton(); }

void CLoopTestTabDlg::OnGraph()
{
    const ResultPage* p = CurrentResultPage();
    const ui::Window* graph = GetDlgItem(IDC_LOOP_GRAPH);
    // The context menu also leads here, past the button, so the button's enabled state is checked
    // again; OnExport does the same.
    if (p == nullptr || p->tone == nullptr || graph == nullptr || !graph->IsEnabled())
        return;
    std::string title = GetText() + " - " + p->tab;
    if (title.size() > kMaxChartTitle)
        title.resize(kMaxChartTitle);
    // The texts are set on the page before its own OnGraph draws the chart with them.
    p->tone->SetChartTexts(ReadSettingText(p->chartSetting, BaseHost().ProfilePath()), title, "Tone", p->yAxis);
    p->tone->OnGraph();
}

void CLoopTestTabDlg::OnExport()
{
    const ResultPage* p = CurrentResultPage();
    const ui::Window* button = GetDlgItem(IDC_LOOP_EXPORT);
    if (p == nullptr || button == nullptr || !button->IsEnabled())
        return;
    ExportList(*this, p->page->GetListCtrlById(IDC_LIST), p->exportStem, p->exportTitle);
}

} // namespace ovram
