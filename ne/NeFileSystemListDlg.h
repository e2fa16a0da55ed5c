#pragma once
// The files on the NE's devices, listed and deleted one at a time. The
// configuration files the NE cannot run without ("default.cfg",
// "default.md5" and "mac.cfg" on "cfg") are drawn grey and never deleted;
// the same names on another device are ordinary files.

#include <cstdint>
#include <string>

#include "kit/KListDialog.h"

namespace ovram {

// Whether the NE needs the file to run.
bool IsProtectedNeFile(std::uint32_t device, const std::string& name);

class CNeFileSystemListDlg : public CKListDialog {
public:
    enum ColumnIndex : int { kColNumber = 0, kColDevice = 1, kColName = 2, kColSize = 3, kColDateTime = 4 };

    explicit CNeFileSystemListDlg(ui::Window* parent = nullptr);

    void OnFirstShowHook() override;
    int Refresh(bool silent) override;

protected:
    bool OnInitDialog() override;
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;

private:
    bool IsProtectedRow(int row) const;
    void OnDelete();
};

} // namespace ovram
