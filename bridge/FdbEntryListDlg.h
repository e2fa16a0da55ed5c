#pragma once
// The filtering database of a line card or one of its ports: every entry
// the NE learned or was given on the PVCs there (learned, static and
// access-control entries alike). Rows may be deleted, except the spoofed and
// routed learned ones, which the NE keeps and which are drawn grey.
//
//   CFdbEntryListDlg dlg;
//   dlg.SetNeEntity(neId, &slotOrPort);   // the NE itself: its first line card
//   dlg.DoModal();

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/LinePortBoxes.h"
#include "core/EntityAddress.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// The status of a filtering-database entry as the NE reports it.
enum class FdbEntryStatus : std::uint32_t {
    LearnedUnique = 1,
    LearnedSpoofedActive = 2,
    LearnedSpoofedInactive = 3,
    AclDeny = 4,
    AclPermit = 5,
    LearnedRouted = 6,
    Static = 7,
    LearnedUniqueNonAged = 8,
};

// The text a list shows for a status code; "" for a code the NE does not use.
const char* FdbStatusText(std::uint32_t status);
// Whether an entry with this status text may be deleted: the NE keeps the
// spoofed and routed entries it learned itself.
bool IsFdbRowDeletable(const std::string& statusText);
// Whether an entry of the reply lies at or under the listed entity and is
// in use (an all-zero MAC marks an unused entry).
bool IsFdbEntryListed(const FdbEntryRecord& entry, EntityIndex listed);

class CNeRecord;
class CKDialog;
// Whether the lists of the NE's entries leave out the VLAN column: the NE's
// first controller slot says the NE keeps no VLAN with them.
bool HidesFdbVlanColumn(CNeRecord* ne);

// A row of a list of entries: its number in reply order (from 1), the entry
// as the NE answered it and its port's name, taken under the store's lock.
struct FdbRow {
    std::uint32_t number = 0;
    FdbEntryRecord entry{};
    std::string portName;
};
// The columns of an entry list in the order No., Slot-Port, VPI, VCI, MAC
// Address, VLAN ID, Status, EntIndex, each with its text and sort order.
std::vector<ListColumn<FdbRow>> FdbEntryColumns();
// Appends the entries that `keep` lets through to rows, numbered on from
// the rows already there, with their ports' names in the dialog's NE.
void AppendFdbRows(const CKDialog& dialog, const std::vector<FdbEntryRecord>& entries,
                   const std::function<bool(const FdbEntryRecord&)>& keep, std::vector<FdbRow>& rows);
// The entry a row of a list names, read back from the row's cells (port
// from the hidden EntIndex, VPI, VCI and MAC) as a delete sends it.
FdbEntryRecord FdbEntryOfRow(const ui::ListView& list, int row, int colEntIndex, int colVpi, int colVci, int colMac);
// The delete of the selected entry of a list whose VPI, VCI and MAC are its
// columns 2 to 4: the NE and the right checked, a row chosen (and allowed
// by `deletable`), the question asked, the entry read back from the row
// sent to the table with the request code. The row deleted on the NE, or -1.
int DeleteSelectedFdbEntry(CKListDialog& dialog, int colEntIndex, TableCode table, std::uint32_t requestCode,
                           const std::function<bool(int row)>& deletable = {});
// The start of a refresh of a list of entries: the rows and the list
// emptied and Delete disabled until a row is chosen again (the read that
// follows asks for the NE, as every read through the base does).
void BeginFdbRefresh(CKListDialog& dialog, std::vector<FdbRow>& rows);

class CFdbEntryListDlg : public CKListDialog {
public:
    // Columns of the list, in the order of its column titles.
    enum Column : int { kColNo, kColSlotPort, kColVpi, kColVci, kColMac, kColVlan, kColStatus, kColEntIndex };

    explicit CFdbEntryListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    using Row = FdbRow;
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    // Whether the row's entry may go: one the NE keeps itself may not.
    bool RowDeletable(int row) const;
    void Delete();

    CLinePortBoxes boxes_{*this, true};
    std::vector<Row> rows_;
};

} // namespace ovram
