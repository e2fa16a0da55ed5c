#pragma once
// What the tests of the VLAN profile list's pages share: records as hex,
// the multicast rows of the simulated NE, and the client of the profile
// network (tests/server/ProfileClient.h) that opens the list on one of its
// pages, presses the list's buttons with the profile dialog they open
// answered, and tells which changes the server simulator took.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Profiles.h"
#include "res/ids/Templates.h"
#include "tests/app/BaseFixture.h"
#include "tests/server/ProfileClient.h"
#include "xdsl/ProfileListDlg.h"

namespace ovram::test {

inline std::string Hex(const void* data, std::size_t size)
{
    std::string out;
    const auto* b = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        char two[4];
        std::snprintf(two, sizeof two, "%02x", b[i]);
        out += two;
    }
    return out;
}
template <class Record>
std::string Hex(const Record& r)
{
    return Hex(&r, sizeof r);
}

// The multicast section of the simulated NE's family data: channel and
// service profiles and the channels of a port.
inline std::string MulticastNeRows()
{
    const std::string all = ReadFile(nesim::SourceFile("tools/ne_sim/ne_families.dat"));
    const auto from = all.find("# ---- multicast channel profiles");
    const auto to = all.find("# ----", from + 1);
    return from == std::string::npos ? std::string() : all.substr(from, to - from);
}

// What a table of an NE (or, with NE 0, of the server) holds now.
template <class Record>
std::vector<Record> StoredRows(CManagerApp& client, TableCode table, std::uint32_t ne)
{
    std::vector<Record> rows;
    EXPECT_EQ(comm::Query(*client.GetCommDriver(), table, Record{}, rows, {.neId = ne}), 0);
    return rows;
}

// Deletes the selected row of a profile page (the question answered by the
// router); the first column of the rows left.
inline std::vector<std::string> DeleteSelected(ui::Dialog& list, const CKDialog& page)
{
    EXPECT_TRUE(ui::test::Click(list, IDC_DELETE));
    Pump(300);
    std::vector<std::string> left;
    for (const auto& row : ui::test::ListCells(page, IDC_LIST))
        left.push_back(row[0]);
    return left;
}

class VlanProfileClient : public ProfileClient {
protected:
    // The VLAN profile list opened on `page`; `act` runs while it is shown.
    void OnVlanPage(int page, int templateMode, std::uint32_t ne,
                    const std::function<void(ui::Dialog&, CKDialog&)>& act)
    {
        CProfileListDlg dlg;
        dlg.SetFamily(kFamilyVlan);
        dlg.SetTemplateMode(templateMode);
        dlg.SetInitialPage(static_cast<std::uint8_t>(page));
        dlg.SetNeEntity(static_cast<int>(ne));
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            CKDialog* shown = dlg.Page(page);
            ASSERT_NE(shown, nullptr);
            act(d, *shown);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    // Presses a button of the list; the profile dialog (template
    // `dialogId`) it opens is answered by `inDialog`.
    void Press(ui::Dialog& list, int button, int dialogId, const std::function<void(ui::Dialog&)>& inDialog)
    {
        router.On(dialogId, inDialog);
        EXPECT_TRUE(ui::test::Click(list, button));
        EXPECT_TRUE(WaitFor([&] {
            ui::ProcessEvents(5);
            return router.Pending(dialogId) == 0;
        }));
        Pump(50);
    }
    // The description the template download shows for the selected row
    // (the download itself not run).
    std::string DownloadDescription(ui::Dialog& list)
    {
        std::string description;
        router.On(IDD_TEMPLATE_DOWNLOAD, [&](ui::Dialog& download) {
            description = download.GetDlgItemText(IDC_TEMPLATE_DESCRIPTION);
            download.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(list, IDC_DOWNLOAD_TO_NES));
        Pump(300);
        return description;
    }
    // The changes (not the queries) the simulator took for server class `cid`.
    std::vector<std::uint16_t> Changes(std::uint16_t cid)
    {
        std::vector<std::uint16_t> fids;
        for (const sim::SimRequest& r : RequestsOf(cid))
            if (r.fid != comm::kFidQuery)
                fids.push_back(r.fid);
        return fids;
    }
};

// The client in direct control of the simulated NE with its multicast rows.
class VlanProfileDirect : public ClientFixture {
protected:
    // Logged on, every box answered, and `dlg` set to open the NE's VLAN
    // profiles on `page`.
    void LogOnFor(CProfileListDlg& dlg, int page)
    {
        router.AcceptMessages();
        LogInDirect(MulticastNeRows());
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
        dlg.SetFamily(kFamilyVlan);
        dlg.SetInitialPage(static_cast<std::uint8_t>(page));
        dlg.SetNeEntity(neId);
    }
    template <class Record>
    std::vector<Record> OnNe(TableCode table)
    {
        return StoredRows<Record>(Client(), table, static_cast<std::uint32_t>(neId));
    }

    int neId = 0;
};

} // namespace ovram::test
