#pragma once
// CXdslMulticastChannelListDlg: the multicast channels of the line ports of
// an NE, a shelf, a card or one port (the context entity and what lies
// below it). Show, Modify and Add open the channel setting dialog; Delete
// and Multi-Delete (the checked rows, one question each) remove channels;
// VC OAM Test tests an enabled channel's VC; MC Profile opens the VLAN
// profile list on its multicast service page.
//
//   CXdslMulticastChannelListDlg dlg;
//   dlg.SetNeEntity(neId, &entity);        // the NE itself: its own entity
//   dlg.DoModal();

#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

class CXdslMulticastChannelListDlg : public CKListDialog {
public:
    explicit CXdslMulticastChannelListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    // A row: its running number, the channel and its port's name. A deleted
    // row's channel keeps port 0 until the next query.
    struct Row {
        std::uint32_t number = 0;
        McastChannelRecord channel{};
        std::string portName;
    };
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;
    void OnRowOpen(int row) override;
    void OnDrawHook(ui::DeviceContext& dc) override;

private:
    void Show();
    void Modify();
    void Add();
    void Delete();
    void MultiDelete();
    void CheckAll(bool checked);
    void OamTest();
    void OpenProfiles();

    // The setting dialog on a port in a mode: the written record, or
    // nothing when it was left.
    bool OpenSetting(std::uint8_t mode, const CEntityRef& entity, McastChannelRecord& written);
    // The delete of a row's channel; true when the NE took it (the row is gone).
    bool DeleteRow(int row);
    void WriteRow(int row, std::size_t index);
    std::size_t IndexOfRow(int row) const;

    std::vector<Row> rows_;
};

} // namespace ovram
