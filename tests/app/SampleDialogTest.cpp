// The sample dialog: what a dialog written on the window bases looks like,
// and the pattern the dialogs of the program copy (README, "Writing a
// dialog"). A tabbed "Line Profile" dialog with two pages:
//  - General: the profile's fields, each declared once (control, record
//    member, limits, hint), plus one check of the dialog's own;
//  - Ports: a profile-list page whose list shows records, its columns from
//    the string table, with Export, a double click and the Close command.
// OK checks both pages and opens the one that refuses. Its templates and
// strings are in SampleDialog.rsc, whose names the build writes into
// SampleDialogIds.h, as res/*.rsc into res/ResourceIds.h.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/DialogFields.h"
#include "app/ExportDlg.h"
#include "app/KProfileListDialog.h"
#include "app/KTabDialog.h"
#include "app/ListRecords.h"
#include "res/ids/Dialogs.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/SampleDialogIds.h"

namespace ovram {
namespace {

// ---- the records, named once below the drivers in the program -----------

struct LineProfileRecord {
    char name[16] = {};
    std::uint32_t maxRateDown = 8000;
    std::uint32_t maxRateUp = 800;
    std::uint8_t server[4] = {10, 0, 0, 1};
    std::int32_t mode = 1; // 1 fast, 2 interleaved
    std::int32_t adaptive = 0;
};

struct PortRecord {
    char port[8] = {};
    std::uint32_t rate = 0;
    std::uint8_t address[4] = {};
    std::int32_t state = 1;
};

struct ThresholdRecord {
    std::uint16_t erroredSeconds = 10;
};

const char* StateText(std::int32_t state) { return state == 1 ? "up" : state == 2 ? "down" : "testing"; }

// ---- page 1: fields declared once ------------------------------------------

class CGeneralPage : public CKDialog {
public:
    CGeneralPage() : CKDialog(IDD_PAGE_GENERAL)
    {
        static const Field<LineProfileRecord> kFields[] = {
            {IDC_NAME, &LineProfileRecord::name, field::Text{15, field::kRequired}, IDS_HINT_NAME},
            {IDC_MAX_RATE_DOWN, &LineProfileRecord::maxRateDown, field::Range{32, 32000}, IDS_HINT_RATE},
            {IDC_MAX_RATE_UP, &LineProfileRecord::maxRateUp, field::Range{32, 1024}, IDS_HINT_RATE},
            {IDC_SERVER, &LineProfileRecord::server, field::Address{}},
            {IDC_MODE, &LineProfileRecord::mode, field::Choice{1}},
            {IDC_ADAPTIVE, &LineProfileRecord::adaptive, field::Check{}},
        };
        BindFields(profile, kFields);
    }
    LineProfileRecord profile;

protected:
    bool OnInitDialog() override
    {
        CKDialog::OnInitDialog();
        auto* mode = Item<ui::ComboBox>(IDC_MODE);
        mode->AddString("Fast");
        mode->AddString("Interleaved");
        UpdateData(false); // the choice needs its items first
        return true;
    }
    // The declared fields first, then the dialog's own check.
    void DoDataExchange(ui::DataExchange& dx) override
    {
        CKDialog::DoDataExchange(dx);
        if (dx.IsSaving() && !dx.Failed() && profile.maxRateUp > profile.maxRateDown)
            FailById(dx, IDS_UP_ABOVE_DOWN, IDC_MAX_RATE_UP);
    }
};

// ---- page 2: a list of records, notifications per control and code -------

class CPortsPage : public CKProfileListDialog {
public:
    CPortsPage() : CKProfileListDialog(IDD_PAGE_PORTS)
    {
        static const Field<ThresholdRecord> kFields[] = {
            {IDC_THRESHOLD, &ThresholdRecord::erroredSeconds, field::Range{1, 900}, IDS_HINT_THRESHOLD},
        };
        BindFields(threshold, kFields);
    }
    std::vector<PortRecord> ports;
    ThresholdRecord threshold;
    int queriedNe = -1;

    // The program queries the table here (with QueryNeId) and fills the list.
    int FillList() override
    {
        queriedNe = QueryNeId();
        FillBoundList(IDC_PORT_LIST);
        return 0;
    }
    int GetSelectedIndex() override
    {
        auto* list = Item<ui::ListView>(IDC_PORT_LIST);
        return list != nullptr ? list->GetNextItem(-1, ui::LVNI_SELECTED) : -1;
    }

protected:
    bool OnInitDialog() override
    {
        CKProfileListDialog::OnInitDialog();
        BindListColumns(IDC_PORT_LIST, IDS_COL_PORTS,
                        RecordColumns(ports, {Column(&PortRecord::port), Column(&PortRecord::rate),
                                              AddressColumn(&PortRecord::address),
                                              Column(&PortRecord::state, StateText)}));
        OnNotifyId(IDC_PORT_LIST, ui::NM_DBLCLK, [this](ui::NotifyInfo& n) { ShowPort(n.item); });
        (void)FillList();
        return true;
    }

private:
    void ShowPort(int row)
    {
        const std::intptr_t index = row >= 0 ? Item<ui::ListView>(IDC_PORT_LIST)->GetItemData(row) : -1;
        if (index >= 0 && static_cast<std::size_t>(index) < ports.size())
            ShowHintText((std::string("Port ") + ports[static_cast<std::size_t>(index)].port).c_str());
    }
};

// ---- the dialog ------------------------------------------------------------

class CLineProfileDlg : public CKTabDialog {
public:
    CLineProfileDlg() : CKTabDialog(IDD_LINE_PROFILE)
    {
        OnCommandId(IDC_PROFILE_EXPORT, [this] { Export(); });
        OnCommandId(ID_CLOSE, [this] { OnMenuClose(); });
    }
    CGeneralPage general;
    CPortsPage ports;

protected:
    bool OnInitDialog() override
    {
        CKTabDialog::OnInitDialog();
        if (CheckPrivilegeForModeOrClose(test::kTestFunction) != 0 || CheckNeExistsOrClose() != 0)
            return true;
        SetTitle(title::kLocation | title::kNe);
        AddPage(IDD_PAGE_GENERAL, &general, "General");
        AddPage(IDD_PAGE_PORTS, &ports, "Ports");
        return true;
    }

private:
    void Export()
    {
        CExportDlg dlg;
        dlg.SetNeEntity(GetNeId(), &GetEntity());
        dlg.SetSource(ports.Item<ui::ListView>(IDC_PORT_LIST), "LineProfilePorts", '\t');
        dlg.DoModal();
    }
};

// ---- driving it -------------------------------------------------------------

PortRecord Port(const char* name, std::uint32_t rate, std::uint8_t last, std::int32_t state)
{
    PortRecord p;
    std::strncpy(p.port, name, sizeof p.port - 1);
    p.rate = rate;
    p.address[0] = 10;
    p.address[3] = last;
    p.state = state;
    return p;
}

class SampleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program installs res/*.rsc at start-up; the sample's own file
        // is added here.
        test::ParseTemplates(test::ReadFile(test::SourcePath("tests/app/SampleDialog.rsc")).c_str());
        host.settings.workingDirectory = dir.Path();
        dlg.SetNeEntity(7);
        dlg.SetAccessMode(kAccessModify);
        std::strcpy(dlg.general.profile.name, "office");
        dlg.ports.ports = {Port("1-3", 2048, 30, 1), Port("1-1", 512, 4, 2), Port("1-10", 8000, 12, 3)};
    }
    test::BaseHostFixture host;
    test::TempDir dir;
    CLineProfileDlg dlg;
};

TEST_F(SampleDialogTest, RefusedFieldsOpenTheirPageAndGoodOnesReachTheRecords)
{
    struct Step {
        int control;
        const char* text;
        int page;         // the page on show after OK
        const char* hint; // what the hint line says
    };
    std::string caption, listed;
    ui::test::OnNextModal([&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        ASSERT_TRUE(test::WaitFirstShow(dlg.ports));
        caption = d.GetText();
        const Step steps[] = {
            {IDC_MAX_RATE_DOWN, "64000", IDD_PAGE_GENERAL, "A rate is 32 to 32000 kbps"},
            {IDC_MAX_RATE_DOWN, "640", IDD_PAGE_GENERAL, "The rate up must not exceed the rate down"},
            {IDC_MAX_RATE_UP, "512", IDD_PAGE_PORTS, "The threshold is 1 to 900 seconds"},
        };
        // The threshold is wrong from the start; the General page is fixed step by step.
        ASSERT_TRUE(ui::test::Type(dlg.ports, IDC_THRESHOLD, "0"));
        for (const Step& s : steps) {
            ASSERT_TRUE(ui::test::Type(dlg.general, s.control, s.text));
            dlg.SelectPage(s.page == IDD_PAGE_GENERAL ? static_cast<CKDialog*>(&dlg.ports) : &dlg.general);
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(dlg.GetHintText(), s.hint);
            EXPECT_EQ(dlg.GetCurrentPageId(), s.page);
        }
        // The list: columns from the string table, sorted by a header click.
        auto* list = dlg.ports.Item<ui::ListView>(IDC_PORT_LIST);
        ui::test::ClickHeader(*list, 1);
        for (const auto& row : ui::test::ListCells(dlg.ports, IDC_PORT_LIST))
            listed += row[0] + "/" + row[1] + "/" + row[2] + "/" + row[3] + " ";
        ui::test::ClickCell(*list, 1, 0, false, true);
        EXPECT_EQ(dlg.GetHintText(), "Port 1-3") << "the double click is the page's handler";
        EXPECT_EQ(dlg.ports.GetSelectedIndex(), 1);
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("sample-dialog-ports.png"));
        dlg.SelectPage(&dlg.ports);
        ASSERT_TRUE(ui::test::Type(dlg.ports, IDC_THRESHOLD, "30"));
        dlg.SelectPage(&dlg.general);
        ASSERT_TRUE(ui::test::Type(dlg.general, IDC_MAX_RATE_UP, "2000"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("sample-dialog.png"));
        ASSERT_TRUE(ui::test::Type(dlg.general, IDC_MAX_RATE_UP, "512"));
        ASSERT_TRUE(ui::test::Choose(dlg.general, IDC_MODE, 1));
        ASSERT_TRUE(ui::test::Click(dlg.general, IDC_ADAPTIVE));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(caption, "[Harbour:NE-7] Line Profile");
    EXPECT_EQ(listed, "1-1/512/10.0.0.4/down 1-3/2048/10.0.0.30/up 1-10/8000/10.0.0.12/testing ");
    EXPECT_STREQ(dlg.general.profile.name, "office");
    EXPECT_EQ(dlg.general.profile.maxRateDown, 640u);
    EXPECT_EQ(dlg.general.profile.maxRateUp, 512u);
    EXPECT_EQ(dlg.general.profile.mode, 2);
    EXPECT_EQ(dlg.general.profile.adaptive, 1);
    EXPECT_EQ(dlg.ports.threshold.erroredSeconds, 30);
    EXPECT_EQ(dlg.ports.queriedNe, 7);
}

TEST_F(SampleDialogTest, ExportAndCloseFromTheListCommands)
{
    ui::test::OnNextModal([&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        ui::test::OnNextModal([&](ui::Dialog& exporter) {
            auto& e = static_cast<CExportDlg&>(exporter);
            ASSERT_TRUE(test::WaitFirstShow(e));
            EXPECT_EQ(e.GetExportTitle(), "Line Profile");
            ASSERT_TRUE(ui::test::Click(exporter, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_PROFILE_EXPORT));
        d.SendCommand(ID_CLOSE, ui::CMD_MENU);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << "Close acts as Cancel";
    const std::string data = test::ReadFile(dir.File("LineProfilePorts.txt"));
    EXPECT_NE(data.find("1\t\"1-1\"\t\"512\"\t\"10.0.0.4\"\t\"down\"\r\n"), std::string::npos) << data;
    EXPECT_NE(test::ReadFile(dir.File("LineProfilePorts.ini")).find("NE=NE-7\n"), std::string::npos);
}

TEST_F(SampleDialogTest, InTemplateModeThePagesQueryTheServersTemplates)
{
    dlg.ports.SetTemplateMode(1);
    ui::test::OnNextModal([&](ui::Dialog& d) { d.EndDialog(ui::IDCANCEL); });
    dlg.DoModal();
    EXPECT_EQ(dlg.ports.queriedNe, 0);
    EXPECT_EQ(dlg.ports.ProfileListMagic(), CKProfileListDialog::kMagic);
}

} // namespace
} // namespace ovram
