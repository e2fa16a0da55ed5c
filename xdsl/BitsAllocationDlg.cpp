/*
 * Reads how many bits one ADSL port carries on each tone and shows them on a tone page placed
 * inside the dialog. Opening, the Refresh button and the Refresh menu command share one query,
 * which empties the page before it asks the NE, so a failed read cannot leave old values on
 * display. Graph and Export work from that page.
 */
#include "xdsl/BitsAllocationDlg.h"

#include <vector>

#include "core/wire/layouts/XdslPortRecords.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "fault_pm/PmLiveDlg.h"
#include "kit/ExportDlg.h"
#include "res/ids/Charts.h"
#include "res/ids/LoopResult.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {

constexpr const char* kExportStem = "xDslBits";
constexpr const char* kToneAxis = "Tone";
constexpr const char* kBitsAxis = "Bits";

} // namespace

void ShowBitsAllocation(const BitsAllocationRecord& record, CLoopTonePage& page)
{
    // The page's tone counts bound both loops, so the record's arrays must be at least as long: 64
    // upstream and 512 downstream bytes, 576 of the record's 580.
    for (int tone = 0; tone < CLoopTonePage::kUpstreamTones; ++tone)
        page.Upstream()[static_cast<std::size_t>(tone)] = record.upstream[tone];
    for (int tone = 0; tone < CLoopTonePage::kDownstreamTones; ++tone)
        page.Downstream()[static_cast<std::size_t>(tone)] = record.downstream[tone];
}

CXdslBitsAllocationDlg::CXdslBitsAllocationDlg(ui::Window* parent) : CKDialog(IDD_XDSL_BITS_ALLOCATION, parent)
{
    SetContract({.open = Always(PrivilegeFunction::BitsAllocation, access::kQuery),
                 .needs = Needs::Ne,
                 .portClass = kProvClassAdslPort,
                 .reads = kTableBitsAllocation});
    SetAccessMode(kAccessShow);
    OnCommandId(IDC_REFRESH, [this] { QueryBitsAllocation(); });
    OnCommandId(ID_REFRESH, [this] { QueryBitsAllocation(); });
    OnCommandId(IDC_GRAPH, [this] { OnGraph(); });
    OnCommandId(ID_GRAPH, [this] { OnGraph(); });
    OnCommandId(IDC_EXPORT, [this] { OnExport(); });
    OnCommandId(ID_EXPORT, [this] { OnExport(); });
    OnCommandId(ID_CLOSE, [this] { OnMenuClose(); });
}

void CXdslBitsAllocationDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    // Bits are whole numbers without a unit.
    page_.SetValueDigits(0);
    page_.SetUnitText("");
    // The page must exist before it is placed, shown or filled; without it the dialog closes and
    // nothing is queried.
    if (!page_.Create(this, true)) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    if (ui::Window* frame = GetDlgItem(IDC_BITS_PAGE_FRAME))
        page_.MoveToRect(frame->GetRectInParent());
    page_.Show(true);
    QueryBitsAllocation();
}

void CXdslBitsAllocationDlg::OnDestroyHook()
{
    // The page is missing here when its creation failed at first show.
    if (page_.Exists())
        page_.DestroyWindow();
}

void CXdslBitsAllocationDlg::QueryBitsAllocation()
{
    // A read under a right of its own, which the base asks only before a write.
    if (!RequireRight(PrivilegeFunction::BitsAllocation, access::kQuery))
        return;
    page_.SetHasResult(false);
    page_.ClearValues();
    page_.FillList();
    // The typed read refuses a reply of another table and any record
    // shorter than the 580 bytes whose arrays are copied below.
    const std::uint32_t port = GetEntity().Index();
    std::vector<BitsAllocationRecord> rows;
    if (ReadTable(port, rows, static_cast<std::uint32_t>(GetNeId())) != 0 || rows.empty())
        return;
    for (const BitsAllocationRecord& r : rows) {
        // Records of other ports are passed over. If none matches, the page stays empty and
        // without a result.
        if (r.portIndex != port)
            continue;
        ShowBitsAllocation(r, page_);
        page_.FillList();
        page_.SetHasResult(true);
        return;
    }
}

void CXdslBitsAllocationDlg::OnGraph()
{
    // The page gets its chart texts before the command that draws the chart, so the title follows
    // the current caption.
    page_.SetChartTexts(ChartTemplateFile(Setting::ChartBitsAllocation), GetText(), kToneAxis, kBitsAxis);
    page_.SendCommand(IDC_GRAPH);
}

void CXdslBitsAllocationDlg::OnExport() { ExportList(*this, page_.List(), kExportStem); }

void OpenBitsAllocation(std::uint32_t neId, const CEntityRef& port)
{
    CXdslBitsAllocationDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), &port);
    dlg.DoModal();
}

} // namespace ovram
