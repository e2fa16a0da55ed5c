#pragma once
// What the tests of the dialogs about one line port's channel share against
// the simulated NE: the log-on, the NE started afresh with rows of a case's
// own, and what a tab dialog shows when OK leaves it open.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KTabDialog.h"
#include "platform/TestDriver.h"
#include "tests/app/ClientFixture.h"
#include "tests/app/SimulatedPeers.h"

namespace ovram::test {

class DirectNeCases : public ClientFixture {
protected:
    void LogOn(const std::string& more = {})
    {
        router.messages.clear();
        router.AcceptMessages();
        LogInDirect(more);
    }
    // The NE started afresh from its data file and these rows, on the port
    // the client talks to: each case finds the NE as the file has it.
    void RestartNe(const std::string& rows = {})
    {
        router.messages.clear();
        nesim::SimulatedNeOptions o = DirectNeOptions(rows);
        o.port = ne.Port();
        ASSERT_TRUE(ne.Start(o)) << "snmpd did not come up again";
        traced_ = false;
    }
    // For one row of a case's table: the NE as its data file and these rows
    // have it. Starting it again costs a good part of a row's time, so it is
    // started afresh only when it runs with other rows or took a SET since
    // it started (its handlers keep a trace of what they are asked: a read
    // moves nothing on before a SET started it); an NE not started here may
    // hold anything, and is started afresh too. Only what the handlers serve
    // is followed: a row that sets snmpd's own system group restarts the NE
    // itself.
    void NeForRow(const std::string& rows)
    {
        router.messages.clear();
        if (traced_ && ne.Running() && rows == tracedRows_ && !NeTookASet())
            return;
        std::error_code ec;
        const auto size = std::filesystem::file_size(ne.TraceFile(), ec);
        traceFrom_ = ec ? 0 : size;
        nesim::SimulatedNeOptions o = DirectNeOptions(rows);
        o.port = ne.Port();
        o.traceHandler = true;
        ASSERT_TRUE(ne.Start(o)) << "snmpd did not come up again";
        traced_ = true;
        tracedRows_ = rows;
    }
    // The multicast channel the NE holds for a port, if any.
    std::optional<McastChannelRecord> StoredChannel(std::uint32_t port)
    {
        std::vector<McastChannelRecord> rows;
        const PortQueryKey key{port, 0};
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableMcastChannels, key, rows, {.neId = kDirectNe}), 0);
        for (const McastChannelRecord& c : rows)
            if (c.portIndex == port)
                return c;
        return std::nullopt;
    }

private:
    // A SET handed to a handler since the NE was last started by NeForRow.
    bool NeTookASet() const
    {
        std::ifstream trace(ne.TraceFile(), std::ios::binary);
        if (!trace)
            return true;
        trace.seekg(static_cast<std::streamoff>(traceFrom_));
        std::ostringstream since;
        since << trace.rdbuf();
        return since.str().find("< set\n") != std::string::npos;
    }

    bool traced_ = false;
    std::string tracedRows_;
    std::uintmax_t traceFrom_ = 0;
};

// A refusal of OK: the hint line, the tab shown and the first outlined
// control (on that tab or the dialog).
struct OkRefusal {
    std::string hint;
    int page = 0;
    int outlined = 0;
};

// Presses OK; when the dialog stays open, reads its refusal and leaves it.
inline OkRefusal PressOk(ui::Dialog& d, CKTabDialog& dlg)
{
    OkRefusal r;
    if (!ui::test::Click(d, ui::IDOK)) {
        r.hint = "OK could not be pressed";
        return r;
    }
    if (d.IsEnded())
        return r;
    r.hint = dlg.GetHintText();
    r.page = dlg.GetCurrentPageId();
    r.outlined = dlg.GetFrameCtrlId(1) != 0 ? dlg.GetFrameCtrlId(1)
                                            : (dlg.GetCurrentPage() ? dlg.GetCurrentPage()->GetFrameCtrlId(1) : 0);
    d.EndDialog(ui::IDCANCEL);
    return r;
}

} // namespace ovram::test
