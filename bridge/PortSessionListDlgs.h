#pragma once
// The subscriber sessions the NE snoops on the PVCs of a line card or one
// port: DHCP sessions and PPPoE sessions. Both lists choose the card and the
// port alike (shelf 1, the port box " <ALL>" first), read their table once
// at opening and again only on Refresh, and keep no records: each row holds
// its cells as text. A kind of session names its template, right, table,
// columns and how one record reads as cells; the rest is the one base.
//
//   CDhcpSessionInfoListDlg dlg;
//   dlg.SetNeEntity(neId, &slotOrPort);   // the NE itself: its first line card
//   dlg.DoModal();

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/LinePortBoxes.h"
#include "core/EntityAddress.h"
#include "core/PrivilegeFunctions.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"
#include "res/ids/Strings.h"

namespace ovram {

// The State cell of a session; "Unknown" (DHCP) or "" (PPPoE) for a state
// the NE does not name.
const char* DhcpSessionStateText(std::uint32_t state);
const char* PppoeSessionStateText(std::uint32_t state);

// The cells of one record after No. and Slot-Port, in column order.
std::vector<std::string> DhcpSessionCells(const DhcpSessionRecord& session);
std::vector<std::string> PppoeSessionCells(const PppoeSessionRecord& session);

// What sets one kind of session list apart.
struct PortSessionListKind {
    int templateId;
    PrivilegeFunction function;
    TableCode table;
    int columnsStringId;
    const char* exportStem;
    // How each column after No. and Slot-Port sorts (those two keep the
    // reply order).
    std::vector<CellOrder> orders;
};

class CPortSessionListDlg : public CKListDialog {
public:
    enum Column : int { kColNo, kColSlotPort, kColFirstValue };

    int Refresh(bool silent) override;

    // A row: its number as listed (from 1), its port's name and its cells
    // after those two.
    struct Row {
        std::uint32_t number = 0;
        std::string portName;
        std::vector<std::string> cells;
    };
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    CPortSessionListDlg(const PortSessionListKind& kind, ui::Window* parent);

    bool OnInitDialog() override;
    void OnFirstShowHook() override;

    // One session of the reply: its port and its cells.
    struct Session {
        EntityIndex port;
        std::vector<std::string> cells;
    };
    // Queries the kind's table for the entity (a slot or a port) and hands
    // back the sessions of the reply in its order: 0, or the driver's code.
    virtual int ReadSessions(EntityIndex listed, std::vector<Session>& sessions) = 0;

    // The query of a table whose records start with the port's entity index.
    template <class Record>
    int QuerySessions(EntityIndex listed, std::vector<std::string> (*cells)(const Record&),
                      std::vector<Session>& sessions)
    {
        Record key{};
        key.portIndex = listed;
        std::vector<Record> records;
        const int rc = Query(kind_.table, key, records, IDS_FAIL_QUERY);
        for (const Record& r : records)
            sessions.push_back({r.portIndex, cells(r)});
        return rc;
    }

private:
    const PortSessionListKind& kind_;
    CLinePortBoxes boxes_{*this, LinePortBoxes{.withAll = true, .withShelf = false}};
    std::vector<Row> rows_;
};

class CDhcpSessionInfoListDlg : public CPortSessionListDlg {
public:
    explicit CDhcpSessionInfoListDlg(ui::Window* parent = nullptr);

protected:
    int ReadSessions(EntityIndex listed, std::vector<Session>& sessions) override;
};

class CPppoeSessionInfoListDlg : public CPortSessionListDlg {
public:
    explicit CPppoeSessionInfoListDlg(ui::Window* parent = nullptr);

protected:
    int ReadSessions(EntityIndex listed, std::vector<Session>& sessions) override;
};

} // namespace ovram
