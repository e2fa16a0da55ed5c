#include "app/PduLogDlg.h"

#include <memory>
#include <string>

#include "core/Settings.h"
#include "core/PathUtil.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "platform/WindowStacking.h"
#include "res/ids/PduLog.h"

namespace ovram {

namespace {

std::unique_ptr<CPduLogDlg>& TheWindow()
{
    static std::unique_ptr<CPduLogDlg> window;
    return window;
}

int WindowSetting() { return static_cast<int>(ReadSetting(Setting::PduLogWindow, ConfigFilePath())); }

void WriteWindowSetting(int on) { (void)WriteSetting(Setting::PduLogWindow, on, ConfigFilePath()); }

// The texts keep the program's CR LF line ends (the file gets them as they
// are); the panes break lines at LF alone.
std::string ForPane(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

} // namespace

CPduLogDlg::CPduLogDlg() : CKDialog(IDD_PDU_LOG)
{
    // A tool window of its own: no dialog font or caption set-up, no hint
    // line, and never the dialog that messages go to.
    SetPlainInit(1);
    SetHintLineOn(0);
    SetRegisterAsActive(0);
    texts_.SetOptions(PduLogOptions{});
    // Each box takes effect when it is clicked.
    using O = PduLogOptions;
    static const Field<O> kFields[] = {
        {IDC_PDU_TEXT, &O::text, field::Check{}},
        {IDC_PDU_BINARY, &O::binary, field::Check{}},
        {IDC_PDU_REQRSP, &O::reqRsp, field::Check{}},
        {IDC_PDU_TRAP, &O::trap, field::Check{}},
    };
    BindFields(options_, kFields);
    for (const Field<O>& f : kFields)
        OnCommandId(f.ControlId(), [this] { OnOptionClicked(); });
    OnCommandId(IDC_PDU_CLEAR, [this] { OnClear(); });
    OnCommandId(IDC_PDU_BOTTOM, [this] { ui::SendWindowToBottom(*this); });
}

CPduLogDlg::~CPduLogDlg() { DestroyWindow(); }

bool CPduLogDlg::CreateHidden()
{
    uiThread_ = std::this_thread::get_id();
    if (!Create(nullptr, false))
        return false;
    Show(false);
    texts_.SetCollecting(WindowSetting());
    return true;
}

void CPduLogDlg::OnFirstShowHook()
{
    options_ = texts_.Options();
    (void)UpdateData(false);
}

void CPduLogDlg::OnOptionClicked()
{
    if (UpdateData(true))
        texts_.SetOptions(options_);
}

void CPduLogDlg::OnClear()
{
    texts_.Clear();
    SetDlgItemText(IDC_PDU_DETAIL, "");
    SetDlgItemText(IDC_PDU_SUMMARY, "");
    shownVersion_ = texts_.Version();
}

// ---- the drivers' log hooks ------------------------------------------------------

int CPduLogDlg::LogEmsPdu(const std::uint8_t* pdu, std::size_t length, int direction, int startAfresh)
{
    return texts_.LogEmsPdu(pdu, length, direction, startAfresh);
}

int CPduLogDlg::LogSnmpPdu(std::uint8_t pduType, const snmp::drv::BindingList& list, std::int32_t errorStatus,
                           std::int32_t errorIndex, int startAfresh)
{
    return texts_.LogSnmpPdu(pduType, &list, errorStatus, errorIndex, startAfresh);
}

void CPduLogDlg::LogNote(const std::string& text) { texts_.LogNote(text); }

void CPduLogDlg::ClearDetail() { texts_.ClearDetail(); }

void CPduLogDlg::ResetDetail()
{
    if (BaseHost().IsDirectControl() != 0)
        (void)texts_.LogSnmpPdu(0, nullptr, 0, 0, 0);
    else
        (void)texts_.LogEmsPdu(nullptr, 0, 0, 0);
}

// ---- user-interface thread ---------------------------------------------------------

void CPduLogDlg::Refresh()
{
    if (std::this_thread::get_id() != uiThread_ || !Exists() || refreshing_)
        return;
    // Setting a pane's text may run the event loop, and with it the timer
    // that calls this again.
    refreshing_ = true;
    if (texts_.IsCollecting() == 0) {
        // Collecting stopped since the last refresh: the texts go now, so
        // the window starts empty when it is shown again.
        if (shownBefore_)
            texts_.Clear();
        shownBefore_ = false;
    } else {
        shownBefore_ = true;
        std::string summary, detail;
        if (texts_.ReadIfChanged(shownVersion_, summary, detail)) {
            SetDlgItemText(IDC_PDU_DETAIL, ForPane(detail));
            SetDlgItemText(IDC_PDU_SUMMARY, ForPane(summary));
            Invalidate(false);
        }
    }
    refreshing_ = false;
}

void CPduLogDlg::ShowAndCollect()
{
    if (texts_.IsCollecting() == 0) {
        WriteWindowSetting(1);
        texts_.Clear();
        texts_.SetCollecting(1);
    }
    Show(true);
    ui::BringWindowToTop(*this);
}

void CPduLogDlg::FollowSetting()
{
    if (WindowSetting() != 0) {
        texts_.SetCollecting(1);
        if (!IsShownFlag())
            Show(true);
    } else if (texts_.IsCollecting() != 0 || IsShownFlag()) {
        Show(false);
        texts_.SetCollecting(0);
    }
}

void CPduLogDlg::OnCancel() { StopCollecting(); }

void CPduLogDlg::StopCollecting()
{
    Show(false);
    WriteWindowSetting(0);
    texts_.SetCollecting(0);
}

// ---- the program's one window --------------------------------------------------------

CPduLogDlg* PduLogWindow() { return TheWindow().get(); }

bool CreatePduLogWindow()
{
    auto window = std::make_unique<CPduLogDlg>();
    if (!window->CreateHidden())
        return false;
    TheWindow() = std::move(window);
    return true;
}

void DestroyPduLogWindow() { TheWindow().reset(); }

} // namespace ovram
