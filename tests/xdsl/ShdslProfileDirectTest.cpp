// The SHDSL profile family in direct control of the simulated NE (net-snmp's
// snmpd with the project's handler; its profiles are the SHDSL block of
// ne_direct.dat): the PM threshold dialog's boxes as the NE's "not set"
// values open them, the line profile dialog's rate rules, both written back
// as read, and the profile list reached through the main frame's command.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Profiles.h"
#include "res/ids/ShdslProfile.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/Register.h"
#include "xdsl/ShdslLineProfileDlgs.h"
#include "xdsl/ShdslPmThresholdProfileDlgs.h"

namespace ovram {
namespace {

// Compared as a whole with the recorded message, so spaces, line breaks and the tab count.
// Modifying a PM threshold profile asks a different, shorter question, which its own case spells
// out.
const char kRetrainQuestion[] = "All xDSL lines applying to this profile will be disconnected and re-trained with new "
                                "parameters.\n\n\tAre you sure to continue?";

// The cases share one log-on; they add, modify and delete profiles, so each
// finds the NE started afresh from its data.
class ShdslProfileDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    // The base fixture is set up first, as the router and the client come from it. The router is
    // told to accept messages before the log-on, so that the questions the dialogs ask later are
    // answered without a user. If the ASSERT fails, googletest skips the body of the test, and no
    // case runs with a neId of 0.
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        router.AcceptMessages();
        LogInDirect();
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
    }
    // Reads a table from the NE through the driver, past the dialogs under test. A failed query is
    // recorded as a failure and the rows received so far are returned, so callers may get an empty
    // vector.
    template <class Record>
    std::vector<Record> OnNe(TableCode table)
    {
        std::vector<Record> rows;
        const Record key{};
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), table, key, rows, {.neId = static_cast<std::uint32_t>(neId)}),
                  0);
        return rows;
    }
    // Looks a profile up by its exact name and returns a copy. Without `found`, an absent profile
    // fails the test; with it, absence is an answer the caller judges, as after a delete. In both
    // cases an absent profile gives a zeroed record, so later comparisons run on zeros and not on
    // stray data.
    template <class Record>
    Record Named(TableCode table, const char* name, bool* found = nullptr)
    {
        for (const Record& r : OnNe<Record>(table))
            if (std::strcmp(r.name, name) == 0) {
                if (found != nullptr)
                    *found = true;
                return r;
            }
        if (found != nullptr)
            *found = false;
        else
            ADD_FAILURE() << "no " << name;
        return {};
    }
    // The dialog of a profile given by its name only, as the port dialogs open it.
    template <class Dialog, class Record>
    void ByName(Dialog& dlg, const char* name, std::uint8_t mode)
    {
        dlg.SetNeEntity(neId);
        dlg.SetAccessMode(mode);
        // Apart from the name the record stays zero. The values the cases then find in the dialog
        // must therefore have been read from the NE by the dialog itself. The name has to fit the
        // record's array, terminator included.
        Record key{};
        std::strcpy(key.name, name);
        dlg.SetRecord(key, false);
    }
    // OK pressed: the hint it left, and whether the dialog ended.
    static std::string PressOk(ui::Dialog& d, bool& ended)
    {
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        const std::string hint = dynamic_cast<CKDialog&>(d).GetHintText();
        // Noted before the cancel below, so it tells what OK did. A refused OK leaves the dialog
        // open, and without the cancel DoModal would not return.
        ended = d.IsEnded();
        if (!ended)
            d.EndDialog(ui::IDCANCEL);
        return hint;
    }

    // Kept as int, the type the dialogs take; the queries convert it back to the unsigned id.
    int neId = 0;
};

TEST_F(ShdslProfileDirect, PmThresholdBoxesFollowTheNesUnsetValuesAndOkWritesThemBack)
{
    // The vectors run in one order, shared with the `boxes` and `edits` arrays below, and are
    // compared by position. A clear box still has a value in its edit: in the default profile the
    // attenuation is stored as 127, which means not set, and the dialog shows a clear box with
    // 126.
    struct Case {
        const char* name;
        std::vector<int> boxes;             // SNR, attenuation, ES, SES, UAS, LOSWS, CRC
        std::vector<std::string> values;
        bool pressOk;
    };
    const Case cases[] = {
        {"SHDSL-PM-default", {0, 0, 0, 1, 0, 1, 0}, {"1", "126", "1", "12", "1", "5", "1"}, true},
        // An attenuation of 0 is set, and shows as read.
        {"SHDSL-PM-tight", {1, 1, 1, 1, 1, 1, 1}, {"15", "0", "900", "900", "900", "900", "44100"}, false},
    };
    const int boxes[] = {IDC_SHDSL_SNR_ON, IDC_SHDSL_ATTN_ON, IDC_SHDSL_ES_ON,   IDC_SHDSL_SES_ON,
                         IDC_SHDSL_UAS_ON, IDC_SHDSL_LOSWS_ON, IDC_SHDSL_CRC_ON};
    const int edits[] = {IDC_SHDSL_SNR, IDC_SHDSL_ATTN,  IDC_SHDSL_ES, IDC_SHDSL_SES,
                         IDC_SHDSL_UAS, IDC_SHDSL_LOSWS, IDC_SHDSL_CRC};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The router collects messages over the whole test. Clearing them lets the later check
        // demand exactly one question for this profile.
        router.messages.clear();
        // The record is taken before the dialog opens, as the reference for the comparison after
        // OK.
        const auto before = Named<ShdslPmThresholdProfileRecord>(kTableShdslPmThresholdProfiles, c.name);
        CShdslPmThresholdProfileDlg dlg;
        ByName<CShdslPmThresholdProfileDlg, ShdslPmThresholdProfileRecord>(dlg, c.name, kAccessModify);
        std::vector<int> checked;
        std::vector<std::string> shown;
        std::vector<bool> writable;
        std::string hint;
        bool ended = false;
        router.On(IDD_SHDSL_PM_THRESHOLD_PROFILE, [&](ui::Dialog& d) {
            ui::test::SaveWindowPng(d, test::PicturePath(std::string("shdsl-pm-threshold-") + c.name + ".png"));
            for (std::size_t i = 0; i < std::size(boxes); ++i) {
                checked.push_back(d.IsDlgButtonChecked(boxes[i]));
                shown.push_back(d.GetDlgItemText(edits[i]));
                // Gathered before OK is pressed, while the dialog is still as the NE's values
                // opened it.
                writable.push_back(!d.Item<ui::Edit>(edits[i])->IsReadOnly());
            }
            if (c.pressOk) {
                hint = PressOk(d, ended);
            } else {
                d.EndDialog(ui::IDCANCEL);
            }
        });
        dlg.DoModal();
        EXPECT_EQ(checked, c.boxes);
        EXPECT_EQ(shown, c.values);
        for (std::size_t i = 0; i < writable.size(); ++i)
            EXPECT_EQ(writable[i], c.boxes[i] != 0) << "an edit is writable while its box is checked";
        // The second profile is opened for display and cancelled, so there is nothing written to
        // compare.
        if (!c.pressOk)
            continue;
        EXPECT_EQ(hint, "");
        EXPECT_TRUE(ended);
        EXPECT_EQ(router.messages, std::vector<std::string>{"Are you sure to modify the data?"});
        const auto after = Named<ShdslPmThresholdProfileRecord>(kTableShdslPmThresholdProfiles, c.name);
        // These two pin the values for "not set": 127 for the attenuation, where 0 is a real
        // threshold, and 0 for the SNR margin. The edits showed 126 and 1, so writing the edits'
        // contents regardless of the boxes would be caught here.
        EXPECT_EQ(after.loopAttenuation, 127);
        EXPECT_EQ(after.snrMargin, 0);
        // Compares the records byte for byte, so a change in a field that the dialog does not show
        // is caught too, as are leftovers behind the end of the name.
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "written back unchanged";
    }
}

TEST_F(ShdslProfileDirect, ACleanBoxStillNeedsAValueInRangeAndAddWritesOnlyCheckedThresholds)
{
    CShdslPmThresholdProfileDlg dlg;
    dlg.SetNeEntity(neId);
    dlg.SetAccessMode(kAccessAdd);
    std::vector<std::string> hints;
    bool ended = false;
    router.On(IDD_SHDSL_PM_THRESHOLD_PROFILE, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Type(d, IDC_PROFILE_NAME, "pm-new"));
        // The SNR box is clear; its edit holds a value outside 1..15.
        d.SetDlgItemText(IDC_SHDSL_SNR, "0");
        // Clicked directly and not through PressOk, because the refused dialog has to stay open
        // for the second attempt.
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        hints.push_back(dynamic_cast<CKDialog&>(d).GetHintText());
        // 9 is in range, so OK gets past the check, but the box is still clear: the NE must end up
        // with 0 and not with 9.
        d.SetDlgItemText(IDC_SHDSL_SNR, "9");
        // The box comes before the text, as an edit can be typed into while its box is checked.
        // 44100 is then accepted and stored as it stands.
        EXPECT_TRUE(ui::test::Click(d, IDC_SHDSL_CRC_ON));
        EXPECT_TRUE(ui::test::Type(d, IDC_SHDSL_CRC, "44100"));
        hints.push_back(PressOk(d, ended));
    });
    dlg.DoModal();
    EXPECT_EQ(hints, (std::vector<std::string>{"Please enter an integer between 1 and 15.", ""}));
    EXPECT_TRUE(ended);
    const auto added = Named<ShdslPmThresholdProfileRecord>(kTableShdslPmThresholdProfiles, "pm-new");
    EXPECT_EQ(added.snrMargin, 0) << "a clear box's value is not written";
    // The attenuation box was not touched, and "not set" is 127 for this field while the others
    // use 0.
    EXPECT_EQ(added.loopAttenuation, 127);
    EXPECT_EQ(added.crcAnomalies, 44100);
    EXPECT_EQ(added.es, 0);
}

TEST_F(ShdslProfileDirect, LineRatesSettleAndStepInTheSeriesAndAFixedRateMovesBoth)
{
    CShdslLineProfileDlg dlg;
    dlg.SetNeEntity(neId);
    dlg.SetAccessMode(kAccessAdd);
    struct Case {
        const char* typed;
        int steps;  // 0: the edit is left
        const char* shown;
    };
    // Rates that are left settle on one of the series: 100 goes down to 72. Below the lowest rate
    // the result depends on the value: 50 gives 2312 but 3 gives 72. The steps wrap at both ends,
    // so one up from 2312 gives 72 and one down from 72 gives 2312.
    const Case cases[] = {{"100", 0, "72"}, {"50", 0, "2312"}, {"3", 0, "72"}, {"2312", 1, "72"}, {"72", -1, "2312"}};
    std::vector<std::string> shown, maxima;
    std::vector<std::string> hints;
    bool ended = false;
    router.On(IDD_SHDSL_LINE_PROFILE, [&](ui::Dialog& d) {
        auto& rate = dlg.RatePage();
        dlg.SelectPage(&rate);
        // Read before the minimum changes. In adaptive mode the maximum must not follow, so this
        // value and the one read after the loop are both 2312.
        const std::string maxBefore = rate.GetDlgItemText(IDC_SHDSL_MAX_RATE);
        for (const Case& c : cases) {
            EXPECT_TRUE(ui::test::Type(rate, IDC_SHDSL_MIN_RATE, c.typed));
            // A step settles the value by itself. A typed value settles when the edit loses the
            // focus, and that notification is sent by hand here.
            if (c.steps != 0)
                ui::test::Step(*rate.Item<ui::SpinControl>(IDC_SHDSL_MIN_RATE_SPIN), c.steps);
            else
                rate.SendCommand(IDC_SHDSL_MIN_RATE, ui::EN_KILLFOCUS);
            shown.push_back(rate.GetDlgItemText(IDC_SHDSL_MIN_RATE));
        }
        maxima.push_back(maxBefore);
        maxima.push_back(rate.GetDlgItemText(IDC_SHDSL_MAX_RATE));
        // The defaults, adaptive at 2312 both ways, are refused.
        EXPECT_TRUE(ui::test::Type(d, IDC_PROFILE_NAME, "line-new"));
        // Adaptive mode needs a maximum above the minimum, so 2312 against 2312 is refused with a
        // hint and the dialog stays open.
        EXPECT_TRUE(ui::test::Type(rate, IDC_SHDSL_MIN_RATE, "2312"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        hints.push_back(dlg.GetHintText());
        // Fixed: the maximum follows the minimum and is read-only.
        EXPECT_TRUE(ui::test::Click(rate, IDC_RATE_FIXED));
        EXPECT_TRUE(rate.Item<ui::Edit>(IDC_SHDSL_MAX_RATE)->IsReadOnly());
        // One step down from 2312 gives 2248, and the maximum has to show the same value without
        // being edited.
        ui::test::Step(*rate.Item<ui::SpinControl>(IDC_SHDSL_MIN_RATE_SPIN), -1);
        maxima.push_back(rate.GetDlgItemText(IDC_SHDSL_MAX_RATE));
        // No margin in use is refused.
        auto& snr = dlg.SnrPage();
        dlg.SelectPage(&snr);
        // The two current margins are in use when the dialog opens, so these clicks clear them and
        // leave none of the four in use.
        for (int box : {IDC_SHDSL_UP_CURR_ON, IDC_SHDSL_DN_CURR_ON})
            EXPECT_TRUE(ui::test::Click(snr, box));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        hints.push_back(dlg.GetHintText());
        // One margin in use is enough for OK to pass, and it becomes the one flag of
        // usedTargetMargins in the stored profile.
        EXPECT_TRUE(ui::test::Click(snr, IDC_SHDSL_UP_WORST_ON));
        // Its spin wraps past the top of the margins.
        for (int i = 0; i < 16; ++i)
            ui::test::Step(*snr.Item<ui::SpinControl>(IDC_SHDSL_UP_WORST_SPIN), 1);
        // The margin's text goes into the same list as the hints, between the second refusal and
        // the final OK. That is why the expected list has "-10" as its third entry.
        hints.push_back(snr.GetDlgItemText(IDC_SHDSL_UP_WORST));
        hints.push_back(PressOk(d, ended));
    });
    dlg.DoModal();
    EXPECT_EQ(shown, (std::vector<std::string>{"72", "2312", "72", "72", "2312"}));
    EXPECT_EQ(maxima, (std::vector<std::string>{"2312", "2312", "2248"}));
    EXPECT_EQ(hints, (std::vector<std::string>{"Maximum value should be greater than Minimum value",
                                               "At least one item of SNR margins sould be selected", "-10", ""}));
    EXPECT_TRUE(ended);
    // Adding a profile asks nothing, unlike modifying one.
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    const auto added = Named<ShdslLineProfileRecord>(kTableShdslLineProfiles, "line-new");
    // The dialog works in thousands of the stored unit: 2248 on the page becomes 2248000 on the
    // NE, for both rates since the mode is fixed.
    EXPECT_EQ(added.minLineRate, 2248000u);
    EXPECT_EQ(added.maxLineRate, 2248000u);
    EXPECT_EQ(added.usedTargetMargins, kShdslUpWorstMargin);
    EXPECT_EQ(added.upWorstTargetMargin, -10);
    // The test leaves the Annex and wire settings alone, so these are the values a new profile
    // starts with.
    EXPECT_EQ(added.transmissionMode, kShdslAnnexAB);
    EXPECT_EQ(added.wireInterface, kShdslTwoWire);
}

TEST_F(ShdslProfileDirect, ALineProfileReadByNameShowsItsModeAndMarginsAndGoesBackAsRead)
{
    struct Case {
        const char* name;
        bool fixed;
        std::vector<std::string> margins;  // up current, up worst, down current, down worst
        int annexRadio;
    };
    // The two profiles cover both rate modes. The adaptive one has four different margins, so a
    // mix-up between directions or between current and worst shows in the comparison; the four
    // equal ones of the fixed profile could not reveal it.
    const Case cases[] = {
        {"SHDSL-2M", true, {"6", "6", "6", "6"}, IDC_SHDSL_ANNEX_AB},
        {"SHDSL-adaptive", false, {"5", "6", "3", "4"}, IDC_SHDSL_ANNEX_B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        router.messages.clear();
        const auto before = Named<ShdslLineProfileRecord>(kTableShdslLineProfiles, c.name);
        CShdslLineProfileDlg dlg;
        ByName<CShdslLineProfileDlg, ShdslLineProfileRecord>(dlg, c.name, kAccessModify);
        bool fixedChecked = false, maxReadOnly = false, ended = false, annexChecked = false;
        std::vector<std::string> margins;
        std::string hint;
        router.On(IDD_SHDSL_LINE_PROFILE, [&](ui::Dialog& d) {
            // The pages are read through the dialog before any of them is selected, so their
            // contents must be in place as soon as it opens.
            fixedChecked = dlg.RatePage().IsDlgButtonChecked(IDC_RATE_FIXED) != 0;
            maxReadOnly = dlg.RatePage().Item<ui::Edit>(IDC_SHDSL_MAX_RATE)->IsReadOnly();
            for (int id : {IDC_SHDSL_UP_CURR, IDC_SHDSL_UP_WORST, IDC_SHDSL_DN_CURR, IDC_SHDSL_DN_WORST})
                margins.push_back(dlg.SnrPage().GetDlgItemText(id));
            annexChecked = dlg.MiscPage().IsDlgButtonChecked(c.annexRadio) != 0;
            const std::string stem = std::string("shdsl-line-") + c.name;
            // The pages are of different classes, so the list's element type is given outright. A
            // page is selected before its picture is taken, and its title goes into the file name
            // to keep the three pictures apart.
            for (CKDialog* page : std::initializer_list<CKDialog*>{&dlg.RatePage(), &dlg.SnrPage(), &dlg.MiscPage()}) {
                dlg.SelectPage(page);
                ui::test::SaveWindowPng(d, test::PicturePath(stem + "-" + dlg.GetPageTitle(page) + ".png"));
            }
            hint = PressOk(d, ended);
        });
        dlg.DoModal();
        EXPECT_EQ(fixedChecked, c.fixed);
        // The maximum is read-only exactly when the rate is fixed, also for a profile read from
        // the NE and not just after a click on the button.
        EXPECT_EQ(maxReadOnly, c.fixed);
        EXPECT_EQ(margins, c.margins);
        EXPECT_TRUE(annexChecked);
        EXPECT_EQ(hint, "");
        EXPECT_TRUE(ended);
        // Exactly one question is expected, and it has to be the one that warns about re-training.
        EXPECT_EQ(router.messages, std::vector<std::string>{kRetrainQuestion});
        const auto after = Named<ShdslLineProfileRecord>(kTableShdslLineProfiles, c.name);
        // The whole record must survive the way through the dialog, including the scaling of the
        // rates and the fields the test does not look at.
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "written back unchanged";
    }
}

TEST_F(ShdslProfileDirect, TheFramesCommandListsBothKindsAndAPageDeletesOnTheNe)
{
    RegisterXdslCommands();
    // The null address selects the NE as a whole, with no card.
    frame->SetSelectedNe(kDirectNe, nullptr);
    std::vector<std::vector<std::string>> lines, thresholds;
    std::vector<std::string> titles, left;
    std::string caption;
    // Starts as true, which the test rejects. It becomes false when both template buttons are
    // hidden; one visible button is enough to keep it true.
    bool templateButtons = true;
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        auto& dlg = dynamic_cast<CProfileListDlg&>(d);
        caption = d.GetText();
        templateButtons = d.GetDlgItem(IDC_SAVE_AS_TEMPLATES)->IsVisible() ||
                          d.GetDlgItem(IDC_DOWNLOAD_TO_NES)->IsVisible();
        for (int slot = 0; slot < 2; ++slot)
            if (dlg.Page(slot) != nullptr)
                titles.push_back(dlg.GetPageTitle(dlg.Page(slot)));
        // The cells are copied before the delete, so these are the full lists; the names that
        // remain go into `left` afterwards.
        lines = ui::test::ListCells(*dlg.Page(0), IDC_LIST);
        thresholds = ui::test::ListCells(*dlg.Page(1), IDC_LIST);
        ui::test::SaveWindowPng(d, test::PicturePath("shdsl-profile-list.png"));
        // Delete belongs to the dialog and works on the page in front, so the threshold page is
        // selected before its row is clicked.
        dlg.SelectPage(dlg.Page(1));
        auto* list = dlg.Page(1)->Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == "SHDSL-PM-tight")
                ui::test::ClickCell(*list, row, 0);
        // The button need not be enabled at once after the click. Events are processed inside the
        // wait, because the dialog cannot react while this handler holds the thread.
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return d.GetDlgItem(IDC_DELETE)->IsEnabled();
        }));
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        // The page starts with four profiles, so a count of three tells that the delete has come
        // through to the list.
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return list->GetItemCount() == 3;
        }));
        for (const auto& row : ui::test::ListCells(*dlg.Page(1), IDC_LIST))
            left.push_back(row[0]);
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_TRUE(frame->SendCommand(ID_SHDSL_PROFILE, ui::CMD_MENU));
    // The command returns when the dialog has closed. No handler left over means that the profile
    // list did open and the checks above ran.
    EXPECT_EQ(router.Pending(IDD_PROFILE_LIST), 0u);
    EXPECT_NE(caption.find("SHDSL  Profile List"), std::string::npos) << caption;
    EXPECT_FALSE(templateButtons) << "direct control has no template store";
    EXPECT_EQ(titles, (std::vector<std::string>{"Line", "PM Threshold"}));
    // The NE's data holds the SHDSL port list's profiles too (shd1, shd9,
    // spm1, spm9), in the order the list shows them.
    EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{{"shd1", "2-wire", "2312 /  192", "Annex B"},
                                                            {"shd9", "2-wire", "2312 /  192", "Annex B"},
                                                            {"SHDSL-2M", "4-wire", "2312 / 2312", "Annex A + B"},
                                                            {"SHDSL-adaptive", "2-wire", "2312 /  200", "Annex B"}}));
    // A threshold that is not set appears as dashes as wide as its number: two for the SNR margin,
    // three for the attenuation, five for the CRC. An attenuation of 0 is set and appears as a
    // padded 0. The last column keeps the order ES, SES, UAS, LOSWS, CRC.
    EXPECT_EQ(thresholds,
              (std::vector<std::vector<std::string>>{
                  {"SHDSL-PM-default", "--", "---", "--- /  12 / --- /   5 / -----"},
                  {"SHDSL-PM-tight", "15", "  0", "900 / 900 / 900 / 900 / 44100"},
                  {"spm1", " 4", " 10", " 30 /  40 /  80 /  70 /    60"},
                  {"spm9", " 4", " 10", " 30 /  40 /  80 /  70 /    60"}}));
    EXPECT_EQ(left, (std::vector<std::string>{"SHDSL-PM-default", "spm1", "spm9"}));
    // Starts as true so that the lookup itself has to clear it. The list has already dropped the
    // row; this asks the NE whether the profile is gone there too.
    bool found = true;
    (void)Named<ShdslPmThresholdProfileRecord>(kTableShdslPmThresholdProfiles, "SHDSL-PM-tight", &found);
    EXPECT_FALSE(found) << "deleted on the NE";
}

} // namespace
} // namespace ovram
