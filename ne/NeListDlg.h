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
// folders: each registers its opener (SetOpener), and until one has, its
// button and menu item stay greyed.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "app/KDialog.h"

namespace ovram {

class CDataStore;
class CNeRecord;

class CNeListDlg : public CKDialog {
public:
    // Which NEs the list shows by the service state of their NE entity.
    enum InServiceFilter : std::uint8_t { kAnyService = 0, kInServiceOnly = 1, kOutOfServiceOnly = 2 };

    // Dialogs of other folders opened for the selected NE (the NE itself as
    // the entity): its ADSL and SHDSL port lists, and its configuration
    // backup and restore, which in direct control is the NE's own and in
    // server mode the list of the server's backups of the NE.
    enum class Opener : int { kAdslPorts, kShdslPorts, kNeBackupRestore, kServerBackupFiles, kCount };
    using NeOpener = std::function<void(std::uint32_t neId)>;
    static void SetOpener(Opener which, NeOpener opener);
    static bool HasOpener(Opener which);
    // The alarm and event criteria for the active alarms of a location, which
    // Active Alarm opens in server mode when no NE is selected.
    using LocationOpener = std::function<void(std::uint32_t locationId)>;
    static void SetActiveAlarmCriteriaOpener(LocationOpener opener);

    explicit CNeListDlg(ui::Window* parent = nullptr);

    void SetInServiceFilter(std::uint8_t filter) { inServiceFilter_ = filter; }
    std::uint8_t GetInServiceFilter() const { return inServiceFilter_; }

    // Rebuilds the rows from the data store.
    void Refill();

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    // Enter shows the selected NE.
    void OnOK() override;
    void OnListSelChanged(int item, int listId) override;
    int CompareItems(std::intptr_t data1, std::intptr_t data2, unsigned key) override;

private:
    // What the selected row allows: nothing (no row, or its NE is gone), the
    // NE's record only (a planned NE, or one not in service), or everything.
    enum class RowReach { kNone, kRecordOnly, kAll };

    void AddRow(CDataStore& store, CNeRecord& ne);
    RowReach ReachOfSelection();
    void EnableRowCommands(RowReach reach);
    // The NE of the selected row, or 0 after reporting that none is.
    std::uint32_t SelectedNe();
    // The selected NE once the user's right and the answer Yes to the
    // question allow acting on it (it becomes the context NE); else 0.
    std::uint32_t ConfirmedNe(char right, int question, unsigned style);
    int SelectedRow() const;
    // Rebuilds the list and brings the NE's row into view (and selects it).
    void RefillAndFind(std::uint32_t neId, bool select);
    int CompareNes(CDataStore& store, std::uint32_t idA, std::uint32_t idB, int column);

    void OnShow();
    void OnModify();
    void OnAdd();
    void OnDelete();
    void OnActiveAlarm();
    void OnOpener(Opener which);
    void OnBackupRestore();
    void OnWriteFlash();
    void OnExport();
    void OnListRightClick();

    std::uint8_t inServiceFilter_ = kAnyService;
    // The "No." of each NE's row, by NE id: its place in the last refill.
    std::unordered_map<std::uint32_t, unsigned> rowNumbers_;
};

} // namespace ovram
