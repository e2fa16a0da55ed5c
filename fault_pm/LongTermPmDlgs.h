#pragma once
// The long-term PM of ADSL ports: besides the NE's own history, the
// 15-minute counters of chosen ports are collected over a window of whole
// hours. The list ("xDSL Long-Term PM List") shows the collection items of
// the context NE under the context entity, adds and deletes them; its Query
// asks for the hours to show ("Interval of xDSL Long-Term PM") and opens the
// collected records (CXdslLongTermPmDlg, HistoryPmDlgs.h).
//
//   CXdslLongTermPmListDlg dlg;
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <cstdint>
#include <ctime>

#include "kit/DateUserString.h"
#include "kit/KListDialog.h"

namespace ovram {

// The item kind of the xDSL collection items (the character '0').
inline constexpr std::uint8_t kLongTermItemXdsl = 48;

class CXdslLongTermPmListDlg : public CKListDialog {
public:
    explicit CXdslLongTermPmListDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnRowOpen(int row) override;
    void OnOK() override;

private:
    void AddItemRow(std::uint32_t portKey, std::uint32_t start, std::uint32_t stop);
    void OnQuery();
    void OnAdd();
    void OnDelete();
    std::uint32_t RowPort(int row) const;

    int counter_ = 0;
};

// The start and stop hours of a collection window, read from the four
// pickers ("From" date and hour, "To" date and hour).
class CLongTermWindowDlg : public CKDialog {
public:
    void SetWindow(std::uint32_t start, std::uint32_t stop)
    {
        start_ = start;
        stop_ = stop;
    }
    std::uint32_t GetStart() const { return start_; }
    std::uint32_t GetStop() const { return stop_; }

protected:
    CLongTermWindowDlg(int templateId, ui::Window* parent);
    // A typed date that is none stops OK before the window is read.
    void DoDataExchange(ui::DataExchange& dx) override;
    // The pickers' range and formats, set to the window.
    void SetUpPickers();
    // The window of the pickers (whole hours, local time); false after
    // telling that the stop lies before the start.
    bool ReadWindow();

    std::uint32_t start_ = 0;
    std::uint32_t stop_ = 0;

private:
    TypedDateGuard typedFrom_;
    TypedDateGuard typedTo_;
};

class CAddXdslLongTermPmItemDlg : public CLongTermWindowDlg {
public:
    explicit CAddXdslLongTermPmItemDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void Refill(int fromCombo);
};

class CXdslLongTermPmIntervalDlg : public CLongTermWindowDlg {
public:
    explicit CXdslLongTermPmIntervalDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;
};

} // namespace ovram
