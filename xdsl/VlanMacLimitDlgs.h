#pragma once
// The MAC limits of an NE's VLANs (table 530): how many MAC addresses a
// VLAN may learn, and whether that limit is enforced. The maximum limit is
// 384 for each line-card slot of the NE.
//
// CVlanMacLimitListDlg lists a range of VLAN ids, one 530 query per VLAN,
// and pages through 1..4094 a range's width at a time; CVlanMacLimitDlg
// sets one VLAN's limit after the NE's check (table 416) that the limits
// already used in the VLAN fit under an enforced one.
//
//   CVlanMacLimitDlg dlg;
//   dlg.SetNeEntity(neId);
//   dlg.SetVlanId(100);
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetRecord() ...   // what was written

#include <cstdint>
#include <optional>
#include <string>

#include "core/wire/layouts/BridgeRecords.h"
#include "kit/ListPaging.h"
#include "kit/KListDialog.h"

namespace ovram {

inline constexpr std::uint32_t kMacLimitPerLineCard = 384;
inline constexpr std::uint32_t kVlanMacLimitEnabled = 1;
inline constexpr std::uint32_t kVlanMacLimitDisabled = 2;

// The largest MAC limit a VLAN of an NE with that many line-card slots takes.
std::uint32_t MaxVlanMacLimit(std::size_t lineCardSlots);
// The same for an NE of the data store (0 when it is not known).
std::uint32_t NeMaxVlanMacLimit(std::uint32_t neId);

// The range of VLAN ids the list shows and its moves over 1..4094.
namespace vlan_range {
// The text of a range edit as a number: a decimal number with nothing after
// it that fits 32 bits, else nothing.
std::optional<std::int32_t> Parse(const std::string& text);
// In order and within 1..4094.
RecordRange Normalized(RecordRange r);
// The first page of the range's width, the previous one (cut at 1), the
// next (cut at 4094) and the last, whose pages are counted from 1.
RecordRange Head(RecordRange r);
RecordRange Previous(RecordRange r);
RecordRange Next(RecordRange r);
RecordRange Tail(RecordRange r);
// The spin: delta widths back (positive) or on (negative), the first or the
// last page at either end.
RecordRange Spun(RecordRange r, int delta);
// Back while the range leaves 1 behind, on while it ends before 4094, the
// spin unless the range is one VLAN or all of them.
PageControls Controls(const RecordRange& r);
} // namespace vlan_range

class CVlanMacLimitDlg : public CKDialog {
public:
    explicit CVlanMacLimitDlg(ui::Window* parent = nullptr);

    void SetVlanId(std::uint16_t vlan) { vlan_ = vlan; }
    // The record written (after IDOK); its state is the one shown meanwhile.
    const VlanMacLimitRecord& GetRecord() const { return record_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void ClampLimit();
    void OnLimitSpin(ui::NotifyInfo& n);

    struct Form {
        std::int64_t limit = 1;
    };
    Form form_;
    std::uint16_t vlan_ = 0;
    std::uint32_t maximum_ = 0;
    VlanMacLimitRecord record_{};
    // The limit as read: left so, it goes back as the NE holds it.
    std::optional<std::int64_t> readLimit_;
};

class CVlanMacLimitListDlg : public CKListDialog {
public:
    enum Column : int { kColNumber, kColVlan, kColState, kColLimit };

    explicit CVlanMacLimitListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;
    const RecordRange& Range() const { return range_; }

    // A row: its number, its VLAN and the VLAN's limit (a disabled maximum
    // until the NE answers for it).
    struct Row {
        std::uint32_t number = 0;
        std::uint16_t vlan = 0;
        VlanMacLimitRecord limit{};
    };

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnRowOpen(int row) override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;

private:
    // The range the edits hold, when both are numbers.
    std::optional<RecordRange> TakeRange() const;
    void ShowRange();
    void OnRangeEdited();
    void Move(RecordRange (*move)(RecordRange));
    void OnSpin(int delta);
    void Modify();
    // The list from the rows, with the states' pictures; a row's picture.
    void FillRows();
    void ShowImage(int row);

    std::vector<Row> rows_;
    RecordRange range_{1, 2};
    int showing_ = 0;
};

} // namespace ovram
