#pragma once
// The DHCP relay agent information the NE inserts for its line ports: an
// agent circuit ID (the NE's own) and an agent remote ID (the operator's).
// The list shows them for the ports under an entity; Modify opens the port
// dialog, which sets the remote ID.
//
//   CXdslPortAgentIdListDlg dlg;
//   dlg.SetNeEntity(neId, &entity);   // a line card, a port or the NE
//   dlg.DoModal();

#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

class CNeRecord;
// Whether the agent ID of a port of the NE may be changed now: the NE is
// connected (state 0) and in service.
bool MayModifyAgentIds(CNeRecord* ne);

class CXdslPortAgentIdListDlg : public CKListDialog {
public:
    enum Column : int { kColNo, kColSlotPort, kColCircuitId, kColRemoteId };
    // The most line ports the list holds.
    static constexpr std::size_t kMaxPorts = 672;

    explicit CXdslPortAgentIdListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    struct Row {
        std::uint32_t number = 0;
        std::string portName;
        AgentIdRecord agent{};
    };
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnRowOpen(int row) override;

private:
    // Whether the NE takes a change of its agent ids.
    bool NeTakesAgentIds() const;
    void Modify();

    std::vector<Row> rows_;
};

class CXdslPortAgentIdDlg : public CKDialog {
public:
    explicit CXdslPortAgentIdDlg(ui::Window* parent = nullptr);

    // The remote ID as sent when OK ended the dialog.
    std::string RemoteId() const;

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    AgentIdRecord agent_{};
};

} // namespace ovram
