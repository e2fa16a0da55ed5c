/*
 * Turns a picked NE or a preset into an address for a ping or traceroute, and copies the run's
 * growing text into the result box. A derived dialog supplies RunText; polling begins once
 * PreparePickers has started the timer, and each tick then goes through OnTimerHook to
 * ShowRunText. shown_ mirrors what the box displays, so whatever changes one must change the
 * other. The engine pointer is one for the whole program and is not owned here.
 */
#include "ne/IcmpDiagnosticDlg.h"

#include <atomic>

#include "core/NeRecord.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "ne/DiagnosticPickers.h"
#include "res/ids/Diagnostics.h"

namespace ovram {

namespace {

constexpr std::size_t kCutAbove = 8192;
constexpr std::size_t kCutFrom = 4096;
constexpr int kTimerMs = 100;

std::atomic<icmp::IPingEngine*> g_engine{nullptr};

std::uint32_t HostOrder(const icmp::Ipv4& a)
{
    return (std::uint32_t{a[0]} << 24) | (std::uint32_t{a[1]} << 16) | (std::uint32_t{a[2]} << 8) | a[3];
}

} // namespace

void CutRunText(std::string& text)
{
    if (text.size() <= kCutAbove)
        return;
    // The CR LF itself stays as the new start. With 9,000 characters and a CR LF at 4,100, the
    // first 4,100 go and 4,900 remain.
    if (const std::size_t at = text.find("\r\n", kCutFrom); at != std::string::npos)
        text.erase(0, at);
}

void SetDiagnosticPingEngine(icmp::IPingEngine* engine) { g_engine.store(engine); }

icmp::IPingEngine& DiagnosticPingEngine()
{
    // Loaded once, so the null test and the dereference see the same pointer even if another
    // thread sets it between them.
    icmp::IPingEngine* engine = g_engine.load();
    return engine != nullptr ? *engine : icmp::DefaultPingEngine();
}

CIcmpDiagnosticDlg::CIcmpDiagnosticDlg(int templateId, std::uint32_t defaultTtl, int timerId, ui::Window* parent)
    : CKDialog(templateId, parent), textPoll_(*this, timerId, kTimerMs)
{
    parameters_.ttl = defaultTtl;
    // Static because the table holds only member pointers and ranges; the object they apply to is
    // passed separately to BindFields.
    static const Field<IcmpParameters> kFields[] = {
        {IDC_DIAG_COUNT, &IcmpParameters::count, field::Range{1, 99, false, IDC_DIAG_COUNT_SPIN}},
        {IDC_DIAG_WAIT, &IcmpParameters::waitSeconds, field::Range{1, 30, false, IDC_DIAG_WAIT_SPIN}},
        {IDC_DIAG_DATA_SIZE, &IcmpParameters::dataSize,
         field::Range{icmp::kPingMinDataSize, icmp::kPingMaxDataSize, false, IDC_DIAG_DATA_SIZE_SPIN}},
        {IDC_DIAG_TTL, &IcmpParameters::ttl, field::Range{1, 255, false, IDC_DIAG_TTL_SPIN}},
        {IDC_DIAG_TOS, &IcmpParameters::tos, field::Range{0, 255, false, IDC_DIAG_TOS_SPIN}},
        {IDC_DIAG_DONT_FRAGMENT, &IcmpParameters::dontFragment, field::Check{}},
    };
    BindFields(parameters_, kFields);
    // Diagnostics from the person's own PC: no right is asked, and an NE
    // that is gone only leaves its address blank.
    SetContract(kChecksNothingAtOpen);
    OnCommandCode(IDC_DIAG_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChanged(); });
    OnCommandCode(IDC_DIAG_NE, ui::CBN_SELCHANGE, [this] { OnNeChanged(); });
    OnCommandId(IDC_DIAG_CLEAR, [this] { OnClear(); });
}

bool CIcmpDiagnosticDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    Item<ui::Edit>(IDC_DIAG_RESULT)->SetFont(ui::FontSpec::Points(kResultFace, kResultPoints));
    (void)UpdateData(false);
    return true;
}

void CIcmpDiagnosticDlg::PreparePickers(bool presetFirst)
{
    // The pickers are filled first because the choice below depends on whether an NE ended up
    // selected. An all-zero preset counts as none; a preset without presetFirst serves only when
    // no NE is selected.
    FillDiagPickers(*this);
    auto* ne = Item<ui::ComboBox>(IDC_DIAG_NE);
    // An address given by the opener stands for itself: no NE is meant.
    if (presetFirst && preset_ != icmp::Ipv4{}) {
        (void)ne->SetCurSel(-1);
        Item<ui::IpAddressControl>(IDC_DIAG_ADDRESS)->SetAddress(HostOrder(preset_));
    } else if (ne->GetCurSel() >= 0) {
        OnNeChanged();
    } else if (preset_ != icmp::Ipv4{}) {
        Item<ui::IpAddressControl>(IDC_DIAG_ADDRESS)->SetAddress(HostOrder(preset_));
    }
    textPoll_.Start();
}

icmp::Ipv4 CIcmpDiagnosticDlg::ShownAddress()
{
    std::uint32_t host = 0;
    // The control returns how many of its four fields are filled, so a partly typed address comes
    // back as 0.0.0.0.
    if (Item<ui::IpAddressControl>(IDC_DIAG_ADDRESS)->GetAddress(host) != 4)
        return {};
    return {static_cast<std::uint8_t>(host >> 24), static_cast<std::uint8_t>(host >> 16),
            static_cast<std::uint8_t>(host >> 8), static_cast<std::uint8_t>(host)};
}

void CIcmpDiagnosticDlg::OnLocationChanged()
{
    RefillDiagNeCombo(*this);
    OnNeChanged();
}

void CIcmpDiagnosticDlg::OnNeChanged()
{
    // Stays zero when no NE is selected or the store no longer has it. The bytes are copied inside
    // the block because the record belongs to the store.
    std::uint32_t address = 0;
    {
        const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
        if (Item<ui::ComboBox>(IDC_DIAG_NE)->GetCurSel() >= 0)
            if (const CNeRecord* ne = BaseHost().Store().FindNe(SelectedComboData(*this, IDC_DIAG_NE)))
                address = HostOrder({ne->ip[0], ne->ip[1], ne->ip[2], ne->ip[3]});
    }
    Item<ui::IpAddressControl>(IDC_DIAG_ADDRESS)->SetAddress(address);
}

void CIcmpDiagnosticDlg::ShowRunText()
{
    std::string text;
    // The cut is made in the run's own text, and the copy is taken in the same edit, so the
    // controls are updated outside it.
    RunText().Edit([&](std::string& t) {
        CutRunText(t);
        text = t;
    });
    // Without this test every tick would rewrite the box and lose the person's selection and
    // scroll position.
    if (text == shown_)
        return;
    shown_ = text;
    SetDlgItemText(IDC_DIAG_RESULT, shown_);
    Item<ui::Edit>(IDC_DIAG_RESULT)->SetSel(static_cast<int>(shown_.size()), -1);
}

void CIcmpDiagnosticDlg::OnTimerHook(int id)
{
    (void)textPoll_.OnTimer(id, [this] {
        ShowRunText();
        return true;
    });
}

void CIcmpDiagnosticDlg::OnClear()
{
    // Emptying shown_ too keeps the next tick's comparison true to the empty box.
    RunText().Clear();
    shown_.clear();
    SetDlgItemText(IDC_DIAG_RESULT, "");
}

void CIcmpDiagnosticDlg::OnDestroyHook() { textPoll_.Stop(); }

} // namespace ovram
