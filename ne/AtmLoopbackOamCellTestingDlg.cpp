/*
 * Sends a loopback test for a port and channel that the opener fixes before the dialog is shown.
 * SetNeEntity stores the port in normalised form, SetChannel the VPI and VCI, and OnTest joins
 * them with the kind chosen on the buttons. The channel texts are display only: the request takes
 * the members, not the texts.
 */
#include "ne/AtmLoopbackOamCellTestingDlg.h"

#include <string>
#include <vector>

#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "res/ids/Diagnostics.h"
#include "res/ids/Strings.h"

namespace ovram {

CAtmLoopbackOamCellTestingDlg::CAtmLoopbackOamCellTestingDlg(ui::Window* parent)
    : CKDialog(IDD_ATM_LOOPBACK_OAM_CELL_TESTING, parent)
{
    // The lists that open it have asked their own execute right.
    SetContract({.open = kNoRightAtOpen, .needs = Needs::Ne});
    // The buttons in the order of the kinds; a test starts as a segment one.
    static const Field<CAtmLoopbackOamCellTestingDlg> kFields[] = {
        {IDC_OAM_SEGMENT, &CAtmLoopbackOamCellTestingDlg::kind_, field::Radio{}},
    };
    BindFields(*this, kFields);
    OnCommandId(IDC_OAM_TEST, [this] { OnTest(); });
}

void CAtmLoopbackOamCellTestingDlg::SetNeEntity(int neId, const CEntityRef* entity)
{
    // The base call comes first because GetEntity() below must already give the new entity; the
    // second base call then replaces it with the normalised port.
    CKDialog::SetNeEntity(neId, entity);
    CDataStore& store = BaseHost().Store();
    // The store stays locked while the address is worked out from its data.
    const CStoreLock hold(store, kStorePassWaitMs);
    const EntityAddress normal =
        store.NormalizeEntityAddress(static_cast<std::uint32_t>(neId), EntityIndexToAddress(GetEntity().Index()));
    const CEntityRef port(EntityAddressToIndexByValue(normal));
    CKDialog::SetNeEntity(neId, &port);
}

AtmOamLoopbackRecord CAtmLoopbackOamCellTestingDlg::MakeRecord(std::uint32_t portIndex, std::uint8_t vpi,
                                                               std::uint16_t vci, int kind)
{
    AtmOamLoopbackRecord r{};
    r.portIndex = portIndex;
    r.vpi = vpi;
    r.vci = vci;
    // The two flags are independent: kSegment gives 1 and 0, kEndToEnd 0 and 1, kBoth 1 and 1.
    r.segment = kind == kSegment || kind == kBoth ? 1 : 0;
    r.endToEnd = kind == kEndToEnd || kind == kBoth ? 1 : 0;
    return r;
}

void CAtmLoopbackOamCellTestingDlg::OnFirstShowHook()
{
    // Written once, at first show, so a later SetChannel would change the test but not these
    // texts.
    SetDlgItemText(IDC_OAM_VPI, std::to_string(vpi_));
    SetDlgItemText(IDC_OAM_VCI, std::to_string(vci_));
    SetTitle(title::kNe | title::kEntity | title::kLocation);
}

void CAtmLoopbackOamCellTestingDlg::OnTest()
{
    // A test changes no stored value and goes through RunRequest, which
    // asks only that the NE is still there.
    (void)UpdateData(true);
    const AtmOamLoopbackRecord record = MakeRecord(GetEntity().Index(), vpi_, vci_, kind_);
    const int rc = RunRequest(IDS_FAIL_LOOPBACK, static_cast<std::uint32_t>(GetNeId()),
                              [&](comm::CNetDrv& driver, const comm::RequestOptions& options) {
                                  // The command wants a place for reply records; nothing reads it,
                                  // as the return code alone tells the result.
                                  std::vector<std::uint8_t> none;
                                  return comm::Command(driver, kTableAtmOamLoopback, record, none, options);
                              });
    if (rc == 0)
        ShowHintById(IDS_DONE_LOOPBACK);
}

} // namespace ovram
