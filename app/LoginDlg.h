#pragma once
// CLoginDlg: the first window the operator sees. It asks for the server's
// address, a user name and a password, or, with "Control the NE directly",
// for one NE's address and its SNMP community. "&Login" pings the address
// once, installs the driver of the chosen mode and connects it; only when the
// connection is up does the dialog close with IDOK. "E&xit" (IDCANCEL) ends
// the program.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/icmp/PingHost.h"
#include "kit/KDialog.h"

namespace ovram {

class CLoginDlg : public CKDialog {
public:
    // What the caller sets before DoModal and reads after IDOK.
    struct Values {
        std::uint8_t address[4] = {}; // network order, first byte = first dotted number
        std::uint32_t port = 1;
        std::string userName;
        std::string password; // the SNMP community in direct-control mode
        int directControl = 0;
    };
    // The user and password (community) edits take this many characters.
    static constexpr int kTextLimit = 10;
    // The ping that tells whether the address answers before connecting.
    static constexpr std::int32_t kPingTimeoutMs = 2000;
    static constexpr std::uint16_t kPingDataSize = 64;
    static constexpr std::uint8_t kPingTtl = 255;

    using PingFunction = std::function<int(icmp::PingRequest*)>;

    explicit CLoginDlg(ui::Window* parent = nullptr);

    Values& GetValues() { return values_; }
    const Values& GetValues() const { return values_; }
    // Replaces the ICMP engine (tests); empty restores it.
    static void SetPingFunction(PingFunction ping);
    // 1 on a platform that can control an NE directly.
    static int IsDirectControlAvailable();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;

private:
    void OnLogin();
    void OnDirectControl();
    // Labels, port and port edit of the mode.
    void ApplyMode();
    // 0: the address answered; else the string id of the refusal.
    int Ping();

    Values values_;
    // The address the dialog was opened with; the control shows it again
    // after a failed connection.
    std::uint8_t openedAddress_[4] = {};
    bool loginInProgress_ = false;
};

} // namespace ovram
