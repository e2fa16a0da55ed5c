#pragma once
// The NE's IPoA next hops (at most four), which routed PVCs name.
// CXdslIpoaNextHopListDlg lists, adds and deletes them;
// CXdslIpoaNextHopSettingDlg shows one (by name) or adds a new one:
//
//   CXdslIpoaNextHopSettingDlg dlg;
//   dlg.SetNeEntity(neId);
//   dlg.SetAccessMode(kAccessShow);        // or kAccessAdd
//   dlg.SetName("hop1");                   // show mode: the next hop to read
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetRecord() ...   // what was written

#include <string>
#include <vector>

#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

inline constexpr int kMaxNextHops = 4;
inline constexpr std::uint16_t kNextHopVlanMin = 1;
inline constexpr std::uint16_t kNextHopVlanMax = 4094;

// An address a next hop may have: set, not 0.0.0.0, last octet 1..254.
bool IsNextHopAddress(const std::uint8_t (&address)[4]);

class CXdslIpoaNextHopSettingDlg : public CKDialog {
public:
    explicit CXdslIpoaNextHopSettingDlg(ui::Window* parent = nullptr);

    void SetName(const std::string& name);
    const IpoaNextHopRecord& GetRecord() const { return record_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool ReadByName();

    // What the fields edit (the record's packed members are not bound).
    struct Form {
        std::uint8_t address[4] = {};
        std::uint16_t vlanId = kNextHopVlanMin;
    };
    Form form_;
    IpoaNextHopRecord record_{};
};

class CXdslIpoaNextHopListDlg : public CKListDialog {
public:
    explicit CXdslIpoaNextHopListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    // A row: its running number and the next hop.
    struct Row {
        std::uint32_t number = 0;
        IpoaNextHopRecord hop{};
    };
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    void Add();
    void Delete();
    void WriteRow(int row, std::size_t index);

    std::vector<Row> rows_;
    std::uint32_t added_ = 0;
};

} // namespace ovram
