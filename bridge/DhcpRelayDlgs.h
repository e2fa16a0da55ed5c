#pragma once
// The NE's DHCP relay: the relay and option 82 switches ("DHCP Setting"),
// the servers the relay forwards to (a list with Add and Delete, the add
// through "DHCP Server for DHCP Relay") and the rate limit of DHCP
// broadcasts from the subscriber side ("DHCP Broadcast Control").
//
// The relay can only be switched on while the NE knows a server. The two
// setting dialogs keep OK disabled until their read succeeded: a failed
// read must not write the defaults they start with.
//
//   CDhcpSettingDlg dlg;   // CDhcpRelayServerListDlg, CDhcpBroadcastControlDlg alike
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// Whether an address may be a relay server: not blank, not 0.0.0.0, not
// 0.x.y.z, not multicast (224..239), no network (last byte 0) and no
// broadcast (last byte 255) address.
bool IsRelayServerAddress(const std::uint8_t (&address)[4]);

class CDhcpSettingDlg : public CKDialog {
public:
    explicit CDhcpSettingDlg(ui::Window* parent = nullptr);

    const DhcpSettingRecord& Setting() const { return setting_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // 0 with `any` set to whether the NE lists a server, or the driver's code.
    int ReadServers(bool& any);

    DhcpSettingRecord setting_{};
};

class CDhcpRelayServerDlg : public CKDialog {
public:
    explicit CDhcpRelayServerDlg(ui::Window* parent = nullptr);

    // The server added, after IDOK.
    const DhcpRelayServerRecord& Server() const { return server_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    DhcpRelayServerRecord server_{};
};

class CDhcpRelayServerListDlg : public CKListDialog {
public:
    static constexpr int kImageEnabled = 33;
    static constexpr int kImageDisabled = 34;

    explicit CDhcpRelayServerListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    struct Row {
        std::uint32_t number = 0;
        DhcpRelayServerRecord server{};
    };
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;

private:
    void Add();
    void Delete();
    // Refills the list from rows_ with each row's picture; the row of
    // `visible` (an index of rows_, -1 none) is scrolled into view.
    void ShowRows(int visible = -1);

    std::vector<Row> rows_;
    std::uint32_t lastNumber_ = 0;
};

class CDhcpBroadcastControlDlg : public CKDialog {
public:
    explicit CDhcpBroadcastControlDlg(ui::Window* parent = nullptr);

    const DhcpBroadcastControlRecord& Control() const { return control_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    DhcpBroadcastControlRecord control_{};
};

} // namespace ovram
