#pragma once
// The protocol-based VLANs of an NE: untagged traffic of an Ethernet type
// goes to the entry's VLAN while the NE's switch is on. The list shows the
// entries and the switch, adds, modifies and deletes entries and changes
// the switch; it reads the NE once, at opening, and after a change keeps
// its rows from what the dialogs wrote.
//
//   CProtocolVlanListDlg dlg;
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// Whether an entry, or the switch, as the NE reports it is enabled: 1 only.
bool IsProtocolVlanEnabled(std::uint32_t state);
// The Ethernet type as the list shows it ("0x0800") and as the entry's
// edit holds it ("0800").
std::string EtherTypeCell(std::uint16_t etherType);
std::string EtherTypeText(std::uint16_t etherType);
// What is left of a typed Ethernet type: its hexadecimal digits, at most four.
std::string EtherTypeDigits(const std::string& typed);
// The value of a hexadecimal text, its low 16 bits (0 for none).
std::uint16_t EtherTypeValue(const std::string& text);

class CProtocolVlanListDlg : public CKListDialog {
public:
    // Columns of the list, in the order of its column titles.
    enum Column : int { kColNo, kColEtherType, kColName, kColVlanId };

    explicit CProtocolVlanListDlg(ui::Window* parent = nullptr);

    // A row: its running number (from 1 at the fill, on by later adds) and
    // the entry as read or as last written.
    struct Row {
        std::uint32_t number = 0;
        ProtocolVlanRecord entry{};
    };
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnRowOpen(int row) override;

private:
    void Fill();
    void ShowSwitch(bool enabled);
    void ChangeState();
    void Add();
    void Modify();
    void Delete();
    // Shows the rows again with their pictures; the row of `number` in view.
    void ShowRows(std::uint32_t number);

    std::vector<Row> rows_;
    std::uint32_t lastNumber_ = 0;
};

// One entry: added, or modified by its Ethernet type (which then stays).
class CProtocolVlanDlg : public CKDialog {
public:
    explicit CProtocolVlanDlg(ui::Window* parent = nullptr);

    // Before DoModal in modify mode: the entry to edit.
    void SetEtherType(std::uint16_t etherType) { etherType_ = etherType; }
    // After IDOK: the entry as written.
    const ProtocolVlanRecord& Record() const { return written_; }

    // What the fields edit.
    struct Fields {
        std::string etherType;
        std::string name;
    };

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void Load();
    void KeepHexDigits();

    std::uint16_t etherType_ = 0;
    Fields fields_;
    // The VLAN and the state edited; the type and the name go through fields_.
    ProtocolVlanRecord entry_{};
    ProtocolVlanRecord written_{};
    bool editingType_ = false;
};

// The NE's switch of protocol-based VLANs. It shows the state the opener
// gives until it has read the NE's own, and OK waits for that read.
class CProtocolVlanSettingDlg : public CKDialog {
public:
    explicit CProtocolVlanSettingDlg(ui::Window* parent = nullptr);

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // After IDOK: the state written.
    bool IsEnabled() const { return enabled_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    bool enabled_ = false;
    NeSettingRecord setting_{};
};

} // namespace ovram
