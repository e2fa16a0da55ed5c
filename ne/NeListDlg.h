#pragma once
// CNeListDlg: the NEs of one location (0: every location), with those of its
// sub-locations unless [DIALOG] NELISTINCLSUBNE is 0, read from the data
// store when the dialog opens and after an NE dialog changed something. It is
// where an NE is shown, added, modified and deleted, and where its active
// alarms, port lists, configuration backups and write-to-flash are reached.
//
//   CNeListDlg dlg;
//   dlg.SetLocationId(locationId);
//   dlg.SetInServiceFilter(CNeListDlg::kOutOfServiceOnly);   // optional
//   dlg.DoModal();
//
// The port lists and the configuration backups are dialogs of other
// folders: each registers its opener (RegisterOpener), and until one has, its
// button and menu item stay greyed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/DialogOpeners.h"
#include "kit/KListDialog.h"

namespace ovram {

class CDataStore;
class CNeRecord;

class CNeListDlg : public CKListDialog {
public:
    // Which NEs the list shows by the service state of their NE entity.
    enum InServiceFilter : std::uint8_t { kAnyService = 0, kInServiceOnly = 1, kOutOfServiceOnly = 2 };

    // Dialogs of other folders opened for the selected NE (the NE itself as
    // the entity), through their openers (kit/DialogOpeners.h): its ADSL
    // and SHDSL port lists, and its configuration backup and restore, which
    // in direct control is the NE's own and in server mode the list of the
    // server's backups of the NE. Active Alarm opens the criteria of the
    // location's active alarms in server mode when no NE is selected.
    using NeOpener = std::function<void(std::uint32_t neId)>;

    explicit CNeListDlg(ui::Window* parent = nullptr);

    void SetInServiceFilter(std::uint8_t filter) { inServiceFilter_ = filter; }
    std::uint8_t GetInServiceFilter() const { return inServiceFilter_; }

    // Rebuilds the rows from the data store.
    void Refill();

protected:
    void OnFirstShowHook() override;
    // Enter shows the selected NE.
    void OnOK() override;
    void OnRowOpen(int /*row*/) override { OnShow(); }

private:
    // What a row allows: nothing (no row, or its NE is gone), the
    // NE's record only (a planned NE, or one not in service), or everything.
    enum class RowReach { kNone, kRecordOnly, kAll };

    void AddRow(CDataStore& store, CNeRecord& ne);
    RowReach ReachOf(int row);
    // The NE of the selected row, or 0 after reporting that none is.
    std::uint32_t SelectedNe();
    // The selected NE once the user's right and the answer Yes to the
    // question allow acting on it (it becomes the context NE); else 0.
    std::uint32_t ConfirmedNe(const Right& right, int question, unsigned style);
    // Rebuilds the list and brings the NE's row into view (and selects it).
    void RefillAndFind(std::uint32_t neId, bool select);
    // What the list sorts an NE's row by; none when the NE has gone.
    struct NeSortFacts {
        unsigned number = 0;
        std::string name;
        std::string location;
        std::uint8_t ip[4] = {};
        std::uint16_t port = 0;
        std::string community;
        std::uint32_t model = 0;
    };
    // In the ids' order, read under one hold of the data lock.
    std::vector<std::optional<NeSortFacts>> FactsOf(const std::vector<std::intptr_t>& ids);

    void OnShow();
    void OnModify();
    void OnAdd();
    void OnDelete();
    void OnActiveAlarm();
    void OnOpener(const NeOpener& open);
    void OnBackupRestore();
    void OnWriteFlash();

    std::uint8_t inServiceFilter_ = kAnyService;
    // The "No." of each NE's row, by NE id: its place in the last refill.
    std::unordered_map<std::uint32_t, unsigned> rowNumbers_;
};

} // namespace ovram
