#pragma once
// CTemplateDownloadDlg: sends one prepared change request to each NE the
// person checks, one NE per timer tick, marking each row done (icon 23) or
// failed (icon 24, the run ends there; Download again goes on with the rows
// still checked). NEs not in service cannot be checked.
//
//   CTemplateDownloadDlg dlg;
//   dlg.SetDescription("ADSL Line Profile : office");
//   dlg.SetEntry(0, kAllModelTypes, CPreparedRequest::Of(kTableAdslLineProfiles, record));
//   dlg.AddWriteRight({PrivilegeFunction::AdslLineProfiles, access::kModify});
//   dlg.SetQuestionId(IDS_ASK_DOWNLOAD_TEMPLATE_RETRAIN);
//   dlg.SetLocationId(location);
//   dlg.SetNeEntity(ne);                   // its row starts checked and selected
//   dlg.DoModal();
//
// With SetAllModels(0) each entry carries the request for NEs of one model
// type and the model chosen in the dialog picks the entry.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/KListDialog.h"
#include "kit/TickRunner.h"
#include "server/PreparedRequest.h"

namespace ovram {

class CNeRecord;

// The model value that stands for every NE model.
inline constexpr std::uint32_t kAllModelTypes = 1;

class CTemplateDownloadDlg : public CKListDialog {
public:
    static constexpr int kMaxEntries = 16;
    static constexpr int kTimerId = 52342;
    static constexpr int kTickMs = 100;
    // Item data of a row: the NE id, with this bit when it may not be downloaded to.
    static constexpr std::intptr_t kBlocked = std::intptr_t{1} << 31;
    static constexpr int kImageDone = 23;
    static constexpr int kImageFailed = 24;

    explicit CTemplateDownloadDlg(ui::Window* parent = nullptr);
    ~CTemplateDownloadDlg() override;

    // Shown whole, however long.
    void SetDescription(const std::string& text) { description_ = text; }
    void SetAllModels(int on) { allModels_ = on; }
    void SetEntry(int index, std::uint32_t modelType, CPreparedRequest request);
    // The right each download asks, just before its request (the function
    // of what is downloaded with 'm'); one per kind a download carries. A
    // download without one is refused.
    void AddWriteRight(const Right& right) { rights_.push_back(right); }
    void SetQuestionId(int id) { questionId_ = id; }
    void SetFailureTitleId(int id) { failureTitleId_ = id; }

    // The NE dialog (show mode) that Show opens; without one Show stays
    // disabled. The folder that may open the NE dialog registers it.

    // Whether the NE may be downloaded to now: not when its icon is the one
    // of an NE out of service.
    static bool MayDownloadTo(CNeRecord* ne);
    bool IsRunning() const { return runner_.IsRunning(); }

protected:
    bool OnInitDialog() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right, int listId) override;
    std::vector<int> GreyedCommands() override;
    void OnRowOpen(int /*row*/) override { ShowNe(); }
    int OnNotifyHook(ui::NotifyInfo& n) override;

private:
    struct Entry {
        std::uint32_t modelType = kAllModelTypes;
        CPreparedRequest request;
    };

    // Every right the download asks, told when refused.
    [[nodiscard]] bool MayWriteAll();
    void FillModels();
    void FillLocations();
    void FillNeList();
    std::uint32_t ChosenModel() const;
    std::uint32_t ChosenLocation() const;
    void ShowNe();
    void SelectAll(bool check);
    void Download();
    bool SendNext();
    void EndRun();

    std::string description_;
    int allModels_ = 1;
    std::array<Entry, kMaxEntries> entries_{};
    std::vector<Right> rights_;
    int questionId_;
    int failureTitleId_;
    int nextRow_ = 0;
    CTickRunner runner_;
};

} // namespace ovram
