#pragma once
// CTrapLogView: the live log of alarm and event notifications (view code 7,
// the main frame's right pane). The notification threads put every record
// that passes the trap-log filter into the frame's trap ring; at each refresh
// the view copies the entries added since the last one into a mirror of the
// ring and into its list, newest on top. A slot of the mirror is reused
// exactly when the ring overwrites the entry that filled it, so the list
// never holds more rows than the ring holds entries, and a view that fell
// behind goes on with the oldest entry the ring still holds.
//
// Pause freezes the list while the ring fills, Continue drops the rows whose
// entries the ring has overwritten, Reset empties list and ring. The paused
// flag outlives the view: a view made again while paused shows nothing new.

#include <cstdint>
#include <memory>
#include <string>

#include "app/TrapRing.h"
#include "core/LocalTimeTexts.h"
#include "kit/KFormView.h"

namespace ovram {

class CMainFrame;

class CTrapLogView : public CKFormView {
public:
    CTrapLogView();
    ~CTrapLogView() override;

    void Refresh() override;

    // Program-wide state of the view (kept while views come and go).
    static bool IsPaused();
    static void SetPaused(bool paused);

    // What the view's commands do (the frame's menus and the context menu
    // reach them by command id).
    void OnPause();
    void OnContinue();
    void OnReset();
    void OnFilter();
    void OnDetail();
    void OnExport();

    std::uint32_t GetMirrorSize() const { return mirrorSize_; }
    std::uint32_t GetLastSequence() const { return lastSequence_; }

protected:
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnSize(int width, int height) override;
    int CompareItems(std::intptr_t data1, std::intptr_t data2, unsigned key) override;

private:
    struct RowKeys;
    struct PullTexts;

    // Takes every entry the ring added since the last one taken (from the
    // oldest it holds on the first pass).
    void PullEntries();
    // Adds a row for the entry on top of the list; false when the entry is
    // not shown (unknown NE, no model and no built-in alarm, no named alarm).
    bool AddRow(const TrapRingEntry& entry);
    // The row saying how many notification datagrams were lost.
    bool AddLostRow(const TrapRingEntry& entry);
    // Copies an entry into its mirror slot, after removing the row of the
    // entry that slot held.
    void TakeEntry(const TrapRingEntry& entry);
    const TrapRingEntry* MirrorEntry(std::uint32_t sequence) const;
    // The row of an entry (-1 when none); the usual place is tried first.
    int RowOf(std::uint32_t sequence) const;
    // Marks the entry's mirror slot as holding no row.
    void FreeSlotOf(std::uint32_t sequence);
    void UpdateFilterLabels();
    void LayoutControls();
    void OnContextMenu();
    // Makes this view the one the frame hands commands to.
    void Activate();
    // Whether refresh stops while a dialog or message of the program is up.
    bool StoppedByModal() const;
    ui::ListView* List() const;

    std::unique_ptr<TrapRingEntry[]> mirror_;
    std::unique_ptr<RowKeys[]> keys_;
    std::unique_ptr<PullTexts> pull_;
    std::uint32_t mirrorSize_ = 0;
    std::uint32_t lastSequence_ = 0;
    bool firstPass_ = true;
    bool stopWhileModal_ = false;
    // The rows' date texts: a notification burst lists thousands of rows, and
    // the library's conversion of each time costs more than the rest of a row.
    CLocalTimeTexts times_;
};

} // namespace ovram
