/*
 * Moves two port numbers and two waiting times between the application's settings and the page's
 * edit fields. The constructor ties each control to a member of values_ with its range,
 * OnInitDialog fills values_ from the settings and pushes it to the controls, and Save takes the
 * controls back and writes the settings. The settings hold the times in milliseconds and the page
 * shows whole seconds, so both ways convert by the same factor.
 */
#include "app/ConnectionPage.h"

#include "app/ManagerApp.h"
#include "core/Settings.h"
#include "res/ids/LocationDialogs.h"

namespace ovram {

namespace {

constexpr int kMaxPort = 65535;
constexpr int kMinWait = 3;
constexpr int kMaxWait = 900;
constexpr int kMinHello = 10;
constexpr int kMaxHello = 240;
constexpr int kMillisecondsPerSecond = 1000;

// The port fields and their spins, editable only where CHANGEPORT allows.
constexpr std::uint16_t kPortEdits[] = {IDC_SERVER_PORT, IDC_TRAP_PORT, 0};
constexpr std::uint16_t kPortSpins[] = {IDC_SERVER_PORT_SPIN, IDC_TRAP_PORT_SPIN, 0};

} // namespace

CConnectionPage::CConnectionPage() : CKDialog(IDD_CONNECTION_PAGE)
{
    static const Field<Values> kFields[] = {
        {IDC_SERVER_PORT, &Values::serverPort, field::Range{.min = 1, .max = kMaxPort, .spin = IDC_SERVER_PORT_SPIN}},
        {IDC_TRAP_PORT, &Values::trapPort, field::Range{.min = 1, .max = kMaxPort, .spin = IDC_TRAP_PORT_SPIN}},
        {IDC_SERVER_WAIT, &Values::waitSeconds,
         field::Range{.min = kMinWait, .max = kMaxWait, .spin = IDC_SERVER_WAIT_SPIN}},
        {IDC_HELLO_INTERVAL, &Values::helloSeconds,
         field::Range{.min = kMinHello, .max = kMaxHello, .spin = IDC_HELLO_SPIN}},
    };
    BindFields(values_, kFields);
}

// The settings are read when the page is made, so that OK stores what the
// page shows even before its first show has run.
bool CConnectionPage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    const CManagerApp& app = App();
    if (ReadSetting(Setting::ChangePort, app.ProfilePath()) == 1) {
        // The spins stay hidden: the ports are typed.
        EnableControls(kPortSpins, 1);
        SetControlsReadOnly(kPortEdits, 0);
    }
    const AppSettings& s = app.GetSettings();
    values_.serverPort = s.serverPort;
    values_.trapPort = s.serverTrapPort;
    // The division drops a part of a second: 35500 ms is shown as 35, and a later Save stores
    // 35000.
    values_.waitSeconds = static_cast<int>(s.serverWaitMs / kMillisecondsPerSecond);
    values_.helloSeconds = static_cast<int>(s.pingIntervalMs / kMillisecondsPerSecond);
    UpdateData(false);
    return true;
}

bool CConnectionPage::Save()
{
    // Must come before the settings are touched, so that a refused value leaves all four as they
    // were. The bound ranges also keep the casts below lossless: a port is at most 65535, and the
    // longest wait of 900 s becomes 900000 ms.
    if (!UpdateData(true))
        return false;
    CManagerApp& app = App();
    AppSettings& s = app.MutableSettings();
    s.serverPort = static_cast<std::uint16_t>(values_.serverPort);
    s.serverTrapPort = static_cast<std::uint16_t>(values_.trapPort);
    s.serverWaitMs = static_cast<std::uint32_t>(values_.waitSeconds) * kMillisecondsPerSecond;
    s.pingIntervalMs = static_cast<std::uint32_t>(values_.helloSeconds) * kMillisecondsPerSecond;
    (void)app.SaveSettings("LINK");
    return true;
}

} // namespace ovram
