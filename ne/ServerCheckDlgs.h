#pragma once
// The server's checks of an NE: "Ping NE from Server" asks the management
// side to ping the NE, "Check NE SNMP Connection" to try an SNMP exchange
// with it. Each action adds a time-stamped line to the dialog's log: "ok",
// the peer's own text when it answers with one, or "failed". The dialogs
// ask no right: the server decides.

#include <cstdint>
#include <string>

#include "core/wire/TableCodes.h"
#include "kit/KDialog.h"

namespace ovram {

class CServerCheckDlg : public CKDialog {
public:
    // The log line's head: local date and time, then the NE's name.
    struct Family {
        int templateId;
        // A check asks the server to reach the NE and stores nothing.
        comm::CommandTable table;
        const char* head;
    };

    CServerCheckDlg(const Family& family, ui::Window* parent);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    void OnLocationChanged();
    void OnNeChanged();
    void OnAction();

    Family family_;
    std::string log_;
};

class CPingNeFromServerDlg : public CServerCheckDlg {
public:
    explicit CPingNeFromServerDlg(ui::Window* parent = nullptr);
};

class CCheckNeSnmpConnectionDlg : public CServerCheckDlg {
public:
    explicit CCheckNeSnmpConnectionDlg(ui::Window* parent = nullptr);
};

} // namespace ovram
