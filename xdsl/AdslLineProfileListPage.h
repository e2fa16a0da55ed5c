#pragma once
// CAdslLineProfileListPage: the "Line" page of the ADSL profile list. It
// lists the ADSL line profiles of an NE, or of the server's template store,
// keeps every listed record (the rows' item data are their indexes) and
// shows, adds, modifies and deletes them through CAdslLineProfileDlg. In NE
// mode it saves all as templates; in template mode it downloads one to NEs.

#include <array>
#include <string>
#include <vector>

#include "app/KProfileListDialog.h"
#include "core/wire/records/ProfileRecords.h"

namespace ovram {

// The texts of a profile's row: name, channel, rate mode, upstream and
// downstream maximum / minimum in kbps.
std::array<std::string, 5> AdslLineProfileRowTexts(const AdslLineProfileRecord& record);

class CAdslLineProfileListPage : public CKProfileListDialog {
public:
    // Save All as Templates sends this many profiles in one request.
    static constexpr std::size_t kSaveBatch = 5;

    CAdslLineProfileListPage();

    int FillList() override;
    int GetSelectedIndex() override;
    int Refresh(bool /*silent*/) override { return FillList(); }
    const std::vector<AdslLineProfileRecord>& Records() const { return records_; }

protected:
    bool OnInitDialog() override;
    std::intptr_t OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) override;
    void OnRowOpen(int /*row*/) override { Show(); }

private:
    int SelectedRowOrAsk();
    void WriteRow(int row, std::size_t index);
    void Show();
    void Modify();
    void Add();
    void Delete();
    void SaveAllAsTemplates();
    void DownloadToNes();

    std::vector<AdslLineProfileRecord> records_;
};

} // namespace ovram
