// The ADSL line profile dialog in the running client, logged on to the
// server simulator: OK's checks in their order, each on its page with its
// controls outlined; a profile opened by name that cannot be read keeps OK
// disabled; modifying asks the question of its mode.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Profiles.h"
#include "tests/app/BaseFixture.h"
#include "tests/server/ProfileClient.h"
#include "xdsl/AdslLineProfileDlg.h"
#include "xdsl/AdslLineProfilePages.h"

namespace ovram {
namespace {

// Runs the ADSL line profile dialog modally against the simulated server and checks what it shows,
// refuses and sends. Each test sets up the dialog, registers a handler with router.On and then
// calls DoModal; the handler types, clicks and reads while the dialog is open, so it has to be
// registered first. Results leave the handler through variables captured by reference and are
// compared after the run, together with the requests the server recorded. Input, PageOf and Do
// turn tables of typed values and clicks into actions on the right page, so that most scenarios
// are data rather than code.
constexpr std::uint16_t kCidNeAdslProfiles = 1;

// One step of the person: typing into a control of a page (0: the dialog
// itself), or clicking it when no text is given.
struct Input {
    int page;
    int control;
    // Only a null pointer means a click; an empty string would still be typed into the control.
    const char* text = nullptr;
};

// The cases share a log-on where they log on as the same user, the server's
// data loaded again for each.
class AdslLineProfileDlgTest : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::ProfileClient> {
protected:
    // The dialog for a profile of NE A1 given by its name only, as the
    // profile list and the port dialogs open it.
    static void ByName(CAdslLineProfileDlg& dlg, const char* name, std::uint8_t mode)
    {
        dlg.SetNeEntity(test::kNeA1);
        dlg.SetAccessMode(mode);
        // Everything but the name stays zero, so any rate or margin seen in the dialog later has
        // to come from its own read or its defaults.
        AdslLineProfileRecord key{};
        std::strcpy(key.name, name);
        // The false marks the record as a bare key; the tests that fill in a record themselves
        // pass true.
        dlg.SetRecord(key, false);
    }
    // Maps a page's template id to the page object inside the dialog. Any id not listed, 0
    // included, yields the dialog itself, so a page added to the dialog needs a case here, or
    // inputs meant for it would be looked up among the dialog's own controls.
    CKDialog* PageOf(CAdslLineProfileDlg& dlg, int templateId)
    {
        switch (templateId) {
        case IDD_ADSL_RATE_PAGE:
            return &dlg.RatePage();
        case IDD_ADSL_SNR_PAGE:
            return &dlg.SnrPage();
        case IDD_ADSL_PSD_PAGE:
            return &dlg.PsdPage();
        case IDD_ADSL_POWER_PAGE:
            return &dlg.PowerPage();
        case IDD_ADSL_INP_PAGE:
            return &dlg.InpPage();
        default:
            return &dlg;
        }
    }
    // Performs one Input: finds the window that owns the control, brings its page to the front as
    // a person would, then clicks or types. A failure is reported with the control's id and the
    // remaining inputs still run.
    void Do(CAdslLineProfileDlg& dlg, const Input& in)
    {
        CKDialog* target = PageOf(dlg, in.page);
        // The dialog's own controls belong to no page, so for them the page in front is left as it
        // is.
        if (in.page != 0)
            dlg.SelectPage(target);
        if (in.text == nullptr) {
            EXPECT_TRUE(ui::test::Click(*target, in.control)) << "control " << in.control;
        } else {
            EXPECT_TRUE(ui::test::Type(*target, in.control, in.text)) << "control " << in.control;
        }
    }
};

// Values that pass every check, typed before each case.
const Input kValid[] = {
    {0, IDC_PROFILE_NAME, "office"},
    {IDD_ADSL_RATE_PAGE, IDC_RATE_ADAPTIVE_RUNTIME},
    {IDD_ADSL_RATE_PAGE, IDC_DN_MIN_RATE, "64"},
    {IDD_ADSL_RATE_PAGE, IDC_DN_MAX_RATE, "29984"},
    {IDD_ADSL_RATE_PAGE, IDC_UP_MIN_RATE, "64"},
    {IDD_ADSL_RATE_PAGE, IDC_UP_MAX_RATE, "2976"},
    {IDD_ADSL_RATE_PAGE, IDC_DN_MAX_DELAY, "6"},
    {IDD_ADSL_SNR_PAGE, IDC_UP_MAX_MARGIN, "310"},
    {IDD_ADSL_SNR_PAGE, IDC_UP_UPSHIFT, "200"},
    {IDD_ADSL_SNR_PAGE, IDC_UP_TARGET, "60"},
    {IDD_ADSL_SNR_PAGE, IDC_UP_DOWNSHIFT, "30"},
    {IDD_ADSL_SNR_PAGE, IDC_UP_MIN_MARGIN, "0"},
    {IDD_ADSL_SNR_PAGE, IDC_DN_MAX_MARGIN, "310"},
    {IDD_ADSL_SNR_PAGE, IDC_DN_UPSHIFT, "200"},
    {IDD_ADSL_SNR_PAGE, IDC_DN_TARGET, "60"},
    {IDD_ADSL_SNR_PAGE, IDC_DN_DOWNSHIFT, "30"},
    {IDD_ADSL_SNR_PAGE, IDC_DN_MIN_MARGIN, "0"},
    {IDD_ADSL_POWER_PAGE, IDC_L2_MIN_RATE, "32"},
    {IDD_ADSL_POWER_PAGE, IDC_L2_MAX_RATE, "29984"},
};

// Runs every refusal inside one modal run, which works because a refused OK leaves the dialog
// open. Each case types the valid set, breaks it with its own inputs and presses OK; after the
// last one the valid set alone must be accepted and sent once.
TEST_F(AdslLineProfileDlgTest, OkRefusesInTheOrderOfItsChecksOnThePageConcerned)
{
    LogIn("admin", "admin");
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        const char* hint;
        // The page that must be in front after the refusal; it also says whose outlines are
        // compared.
        int page;                      // 0: the dialog's own controls
        // The order matters: the first entry is expected in outline slot 1, the next in slot 2. At
        // most four entries are compared.
        std::vector<int> outlined;
    };
    // With run-time adaptation the margins must fall strictly: the valid set has 310 > 200 > 60 >
    // 30 > 0, and an equal neighbour, such as an up-shift of 310 against a maximum of 310, is
    // refused. With start-up adaptation only maximum, target and minimum count. The L2 rates may
    // equal their limit: 29984 passes against a downstream maximum of 29984 but not against 8000.
    // Cases that break two rules pin which check comes first.
    const std::vector<Case> cases = {
        {"blank name", {{0, IDC_PROFILE_NAME, "   "}}, "Data is blank", 0, {IDC_PROFILE_NAME}},
        {"blank inside the name",
         {{0, IDC_PROFILE_NAME, " of fice"}},
         "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'",
         0,
         {IDC_PROFILE_NAME}},
        {"delay out of range",
         {{IDD_ADSL_RATE_PAGE, IDC_DN_MAX_DELAY, "0"}},
         "Please enter an integer between 1 and 255.",
         IDD_ADSL_RATE_PAGE,
         {IDC_DN_MAX_DELAY}},
        {"downstream max below min",
         {{IDD_ADSL_RATE_PAGE, IDC_RATE_ADAPTIVE_STARTUP}, {IDD_ADSL_RATE_PAGE, IDC_DN_MIN_RATE, "2048"},
          {IDD_ADSL_RATE_PAGE, IDC_DN_MAX_RATE, "1024"}},
         "Maximum value should be greater than Minimum value",
         IDD_ADSL_RATE_PAGE,
         {IDC_DN_MAX_RATE, IDC_DN_MIN_RATE, IDC_RATE_ADAPTIVE_STARTUP}},
        {"downstream max equal to min",
         {{IDD_ADSL_RATE_PAGE, IDC_DN_MIN_RATE, "2048"}, {IDD_ADSL_RATE_PAGE, IDC_DN_MAX_RATE, "2048"}},
         "Maximum value should be greater than Minimum value",
         IDD_ADSL_RATE_PAGE,
         {IDC_DN_MAX_RATE, IDC_DN_MIN_RATE, IDC_RATE_ADAPTIVE_RUNTIME}},
        {"upstream max below min",
         {{IDD_ADSL_RATE_PAGE, IDC_UP_MIN_RATE, "512"}, {IDD_ADSL_RATE_PAGE, IDC_UP_MAX_RATE, "256"}},
         "Maximum value should be greater than Minimum value",
         IDD_ADSL_RATE_PAGE,
         {IDC_UP_MAX_RATE, IDC_UP_MIN_RATE, IDC_RATE_ADAPTIVE_RUNTIME}},
        {"upstream upshift at max",
         {{IDD_ADSL_SNR_PAGE, IDC_UP_UPSHIFT, "310"}},
         "Maximum value should be greater than Up-shift value",
         IDD_ADSL_SNR_PAGE,
         {IDC_UP_UPSHIFT, IDC_UP_MAX_MARGIN}},
        {"upstream target above upshift",
         {{IDD_ADSL_SNR_PAGE, IDC_UP_TARGET, "250"}},
         "Up-shift value should be greater than Target value",
         IDD_ADSL_SNR_PAGE,
         {IDC_UP_TARGET, IDC_UP_UPSHIFT}},
        {"upstream downshift at target",
         {{IDD_ADSL_SNR_PAGE, IDC_UP_DOWNSHIFT, "60"}},
         "Target value should be greater than Down-shift value",
         IDD_ADSL_SNR_PAGE,
         {IDC_UP_DOWNSHIFT, IDC_UP_TARGET}},
        {"upstream min at downshift",
         {{IDD_ADSL_SNR_PAGE, IDC_UP_MIN_MARGIN, "30"}},
         "Down-shift value should be greater than Minimum value",
         IDD_ADSL_SNR_PAGE,
         {IDC_UP_MIN_MARGIN, IDC_UP_DOWNSHIFT}},
        {"downstream upshift at max, upstream first",
         {{IDD_ADSL_SNR_PAGE, IDC_DN_UPSHIFT, "310"}, {IDD_ADSL_SNR_PAGE, IDC_UP_MIN_MARGIN, "30"}},
         "Down-shift value should be greater than Minimum value",
         IDD_ADSL_SNR_PAGE,
         {IDC_UP_MIN_MARGIN, IDC_UP_DOWNSHIFT}},
        {"downstream upshift at max",
         {{IDD_ADSL_SNR_PAGE, IDC_DN_UPSHIFT, "310"}},
         "Maximum value should be greater than Up-shift value",
         IDD_ADSL_SNR_PAGE,
         {IDC_DN_UPSHIFT, IDC_DN_MAX_MARGIN}},
        {"start-up adaptation: target at max, shifts ignored",
         {{IDD_ADSL_SNR_PAGE, IDC_UP_UPSHIFT, "400"}, {IDD_ADSL_RATE_PAGE, IDC_RATE_ADAPTIVE_STARTUP},
          {IDD_ADSL_SNR_PAGE, IDC_UP_TARGET, "310"}},
         "Maximum value should be greater than Target value",
         IDD_ADSL_SNR_PAGE,
         {IDC_UP_TARGET, IDC_UP_MAX_MARGIN}},
        {"start-up adaptation: min at target",
         {{IDD_ADSL_RATE_PAGE, IDC_RATE_ADAPTIVE_STARTUP}, {IDD_ADSL_SNR_PAGE, IDC_DN_MIN_MARGIN, "60"}},
         "Target value should be greater than Minimum value",
         IDD_ADSL_SNR_PAGE,
         {IDC_DN_MIN_MARGIN, IDC_DN_TARGET}},
        {"L2 min above downstream max",
         {{IDD_ADSL_RATE_PAGE, IDC_DN_MAX_RATE, "8000"}, {IDD_ADSL_POWER_PAGE, IDC_L2_MIN_RATE, "29984"}},
         "Value shouldn't be greater than downstream maximum rate",
         IDD_ADSL_POWER_PAGE,
         {IDC_L2_MIN_RATE}},
        {"L2 min above L2 max",
         {{IDD_ADSL_POWER_PAGE, IDC_L2_MIN_RATE, "8000"}, {IDD_ADSL_POWER_PAGE, IDC_L2_MAX_RATE, "4000"}},
         "Maximum value shouldn't be less than Minimum value",
         IDD_ADSL_POWER_PAGE,
         {IDC_L2_MIN_RATE, IDC_L2_MAX_RATE}},
        {"L2 max above downstream max",
         {{IDD_ADSL_RATE_PAGE, IDC_DN_MAX_RATE, "8000"}},
         "Value shouldn't be greater than downstream maximum rate",
         IDD_ADSL_POWER_PAGE,
         {IDC_L2_MAX_RATE}},
    };
    CAdslLineProfileDlg dlg;
    dlg.SetNeEntity(test::kNeA1);
    dlg.SetAccessMode(kAccessAdd);
    // The handler works on the typed dialog through dlg and on the same window through d; both are
    // needed, as the pages and hint belong to the former.
    router.On(IDD_ADSL_LINE_PROFILE, [&](ui::Dialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Undoes the case before. This holds only for controls listed in kValid, so a case
            // that changes another control has to have that control added there. The run-time
            // radio comes ahead of the shift margins in the list, so the mode is back before they
            // are typed.
            for (const Input& in : kValid)
                Do(dlg, in);
            for (const Input& in : c.inputs)
                Do(dlg, in);
            // The click itself must succeed even where OK refuses; the refusal shows in the dialog
            // not having ended.
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(dlg.GetHintText(), c.hint);
            CKDialog* page = PageOf(dlg, c.page);
            // A refusal on the dialog's own controls belongs to no page, so the page in front is
            // not compared then.
            if (c.page != 0) {
                EXPECT_EQ(dlg.GetCurrentPageId(), c.page);
            }
            // Outline slots count from 1. Slots beyond the case's list must read 0, which catches
            // outlines left over from the previous case: for the blank name, slot 1 holds the
            // name's control and slots 2 to 4 hold 0.
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_EQ(page->GetFrameCtrlId(static_cast<int>(i) + 1), i < c.outlined.size() ? c.outlined[i] : 0)
                    << "outlined control " << i + 1;
        }
        // The picture has to be taken before the accepted OK, which ends the dialog; the pump
        // gives the newly selected page time to be drawn.
        dlg.SelectPage(&dlg.RatePage());
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("adsl-line-profile.png"));
        // The last case leaves the downstream maximum at 8000 under an L2 maximum of 29984, so OK
        // would refuse again without this.
        for (const Input& in : kValid)
            Do(dlg, in);
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    // The handler above runs inside this call, so the record and the recorded requests are
    // complete once it returns.
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_STREQ(dlg.GetRecord().name, "office");
    EXPECT_EQ(dlg.GetRecord().rateMode, kRateAdaptiveRuntime);
    EXPECT_EQ(dlg.GetRecord().rtUpshiftSnrMargin, 200);
    const auto sent = RequestsOf(kCidNeAdslProfiles);
    // One request in total also means that adding reads no profile beforehand, since a query would
    // be counted here too. It is an ASSERT because sent[0] is used next.
    ASSERT_EQ(sent.size(), 1u) << "only the good profile reaches the NE";
    EXPECT_EQ(sent[0].fid, comm::kFidCreate);
    EXPECT_EQ(sent[0].neId, test::kNeA1);
    EXPECT_TRUE(router.messages.empty()) << "adding asks nothing";
}

// Opens a profile of which only the name is known, in three situations: the read succeeds, the
// read fails, and the name does not exist. OK may be enabled only in the first, as otherwise
// defaults could overwrite a profile nobody has seen.
TEST_F(AdslLineProfileDlgTest, AProfileOpenedByNameIsWrittenOnlyAfterItWasRead)
{
    LogIn("admin", "admin");
    struct Case {
        const char* what;
        const char* name;
        bool failRead;
        int result;        // of the modal run when the person cancels
        bool okEnabled;
        // Null means that the dialog need not open at all. After the failed read 29984 is
        // expected, not the profile's 2048, so the page shows its default.
        const char* downMax; // what the rate page shows
    };
    const Case cases[] = {
        // The sample profile has a fixed rate of 2048 kbps downstream.
        {"read", "ADSL-2M-fast", false, ui::IDCANCEL, true, "2048"},
        {"read failed", "ADSL-2M-fast", true, ui::IDCANCEL, false, "29984"},
        {"no such profile", "nosuch", false, ui::IDCANCEL, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault is set before the dialog exists, so that its read of the profile meets it.
        if (c.failRead) {
            ASSERT_EQ(server->Control("fault-ne 1 the NE is busy"), "ok");
        }
        CAdslLineProfileDlg dlg;
        ByName(dlg, c.name, kAccessModify);
        // Both start false, so a dialog that never opens is told apart from one that opened.
        bool opened = false, okEnabled = false;
        std::string downMax;
        router.On(IDD_ADSL_LINE_PROFILE, [&](ui::Dialog& d) {
            opened = true;
            okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
            downMax = dlg.RatePage().GetDlgItemText(IDC_DN_MAX_RATE);
            d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        if (c.downMax == nullptr) {
            // Either outcome is accepted for an unknown name: no dialog, or a dialog whose OK is
            // disabled.
            EXPECT_FALSE(opened && okEnabled);
            // The text comparison below must be skipped, because a std::string may not be compared
            // with a null pointer.
            continue;
        }
        EXPECT_TRUE(opened);
        EXPECT_EQ(okEnabled, c.okEnabled);
        EXPECT_EQ(downMax, c.downMax);
    }
    // The requests are not cleared between the cases, so this one loop covers all three.
    for (const sim::SimRequest& r : RequestsOf(kCidNeAdslProfiles))
        EXPECT_EQ(r.fid, comm::kFidQuery) << "nothing is written";
}

// Opens each profile by name in Show and then in Modify, compares the four rates with the table,
// and presses OK in Modify without touching anything. The 2M profile has its minimum equal to its
// maximum, 2048 and 2048, which OK refuses for an adaptive rate but must take here.
TEST_F(AdslLineProfileDlgTest, ShowAndModifyShowTheSameProfileAndOkTakesItUnchanged)
{
    LogIn("admin", "admin");
    struct Case {
        const char* name;
        std::vector<std::string> rates;  // down min, down max, up min, up max as the rate page shows them
    };
    const Case cases[] = {
        {"ADSL-2M-fast", {"2048", "2048", "512", "512"}},
        {"ADSL-8M", {"32", "8128", "32", "800"}},
    };
    // The order has to match that of Case::rates, since the texts are compared position by
    // position.
    const int kRates[] = {IDC_DN_MIN_RATE, IDC_DN_MAX_RATE, IDC_UP_MIN_RATE, IDC_UP_MAX_RATE};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled once per mode and declared outside the mode loop, so that entry 0 is Show and
        // entry 1 is Modify.
        std::vector<std::vector<std::string>> shown;
        for (const std::uint8_t mode : {kAccessShow, kAccessModify}) {
            (void)server->Control("requests-clear");
            CAdslLineProfileDlg dlg;
            ByName(dlg, c.name, mode);
            // Modify's question is answered Yes.
            router.On(IDD_ADSL_LINE_PROFILE, [&](ui::Dialog& d) {
                std::vector<std::string> texts;
                // The texts are collected before OK is pressed, so they are what the read
                // produced.
                for (const int id : kRates)
                    texts.push_back(dlg.RatePage().GetDlgItemText(id));
                shown.push_back(texts);
                if (mode == kAccessModify) {
                    EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
                }
                // Checked in both modes; in Modify it names the cause when OK left the dialog
                // open. The cast throws if the window is not a CKDialog.
                EXPECT_EQ(dynamic_cast<CKDialog&>(d).GetHintText(), "") << "OK refused what was read";
                // Show never presses OK, and a refused OK leaves the dialog open too; without the
                // cancel the modal run would not end.
                if (!d.IsEnded())
                    d.EndDialog(ui::IDCANCEL);
            });
            const int result = dlg.DoModal();
            if (mode == kAccessModify) {
                EXPECT_EQ(result, ui::IDOK) << "OK takes the profile as it was read";
                std::size_t modifies = 0;
                // Only modify requests are counted, because opening by name sends queries under
                // the same command id.
                for (const sim::SimRequest& r : RequestsOf(kCidNeAdslProfiles))
                    modifies += r.fid == comm::kFidModify ? 1 : 0;
                EXPECT_EQ(modifies, 1u);
            }
        }
        // Has to stop the test when a run never opened the dialog, as both entries are indexed
        // below.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], c.rates) << "Show";
        EXPECT_EQ(shown[1], c.rates) << "Modify";
    }
}

// Opens the dialog with a ready record in Modify and in Show, and collects the range of selected
// spins and every enabled input on the five pages. The ranges must be the same in both modes,
// while Show must leave no input enabled.
TEST_F(AdslLineProfileDlgTest, ThePagesFieldRowsSetTheirSpinsAndGreyEveryInputInShowMode)
{
    LogIn("admin", "admin");
    struct Spin {
        int page;
        int spin;
        // An upper limit of 937 stands for 937 * 32 = 29984 kbps downstream, and 93 for 93 * 32 =
        // 2976 kbps upstream.
        int lower, upper; // rate spins count steps of 32 kbps
    };
    const Spin spins[] = {
        {IDD_ADSL_RATE_PAGE, IDC_SPIN_DN_MAX_RATE, 1, 937}, {IDD_ADSL_RATE_PAGE, IDC_SPIN_UP_MIN_RATE, 1, 93},
        {IDD_ADSL_RATE_PAGE, IDC_SPIN_UP_MAX_DELAY, 1, 255}, {IDD_ADSL_SNR_PAGE, IDC_SPIN_DN_TARGET, 0, 310},
        {IDD_ADSL_SNR_PAGE, IDC_SPIN_UP_UPSHIFT_TIME, 0, 16383}, {IDD_ADSL_PSD_PAGE, IDC_SPIN_UP_PSD, -400, 40},
        {IDD_ADSL_POWER_PAGE, IDC_SPIN_L2_MIN_RATE, 1, 937}, {IDD_ADSL_POWER_PAGE, IDC_SPIN_L0_MIN_TIME, 0, 65535},
    };
    const int pages[] = {IDD_ADSL_RATE_PAGE, IDD_ADSL_SNR_PAGE, IDD_ADSL_PSD_PAGE, IDD_ADSL_POWER_PAGE,
                         IDD_ADSL_INP_PAGE};
    for (std::uint8_t mode : {kAccessModify, kAccessShow}) {
        SCOPED_TRACE(mode == kAccessShow ? "show" : "modify");
        CAdslLineProfileDlg dlg;
        dlg.SetNeEntity(test::kNeA1);
        dlg.SetAccessMode(mode);
        AdslLineProfileRecord record{};
        std::strcpy(record.name, "office");
        // Passed as a complete record, so OK's state depends on the access mode and not on a read
        // by name.
        dlg.SetRecord(record, true);
        std::vector<std::string> ranges, enabledInputs;
        bool okEnabled = true;
        router.On(IDD_ADSL_LINE_PROFILE, [&](ui::Dialog& d) {
            okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
            for (const Spin& s : spins) {
                int lower = 0, upper = 0;
                PageOf(dlg, s.page)->Item<ui::SpinControl>(s.spin)->GetRange(lower, upper);
                ranges.push_back(std::to_string(lower) + ".." + std::to_string(upper));
            }
            // Labels and group boxes are skipped, as they take no input. Buttons and spins do
            // count, so a page's button left enabled in Show fails the test. The dialog's own
            // controls are not looked at.
            for (int page : pages)
                for (ui::Window* w : PageOf(dlg, page)->GetControls())
                    if (w->Kind() != ui::ControlKind::Static && w->Kind() != ui::ControlKind::GroupBox &&
                        w->IsEnabled())
                        enabledInputs.push_back(std::to_string(page) + ":" + std::to_string(w->Id()));
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        // The bounds-checked at() throws if the handler did not run, instead of reading past an
        // empty vector.
        for (std::size_t i = 0; i < std::size(spins); ++i)
            EXPECT_EQ(ranges.at(i), std::to_string(spins[i].lower) + ".." + std::to_string(spins[i].upper))
                << "spin " << spins[i].spin;
        EXPECT_EQ(okEnabled, mode != kAccessShow);
        if (mode == kAccessShow) {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(enabledInputs.empty()) << enabledInputs.front();
        } else {
            // Shows that the collection finds inputs at all; without it an empty list in Show
            // would prove little.
            EXPECT_FALSE(enabledInputs.empty());
        }
    }
}

// Presses OK on an unchanged, complete record for each template mode, answering once No and once
// Yes. The question's text and the command id of the write both depend on the mode; No must send
// no modify request and Yes exactly one.
TEST_F(AdslLineProfileDlgTest, ModifyingAsksTheQuestionOfItsModeAndNoLeavesTheProfileAlone)
{
    LogIn("admin", "admin");
    struct Case {
        int templateMode;
        const char* question;
        // The command id whose requests are counted: template mode 1 writes under 11 instead of
        // the line profiles' own id.
        std::uint16_t cid;
    };
    const Case cases[] = {
        {0,
         "All xDSL lines applying to this profile will be disconnected and re-trained with new parameters.\n\n\tAre you "
         "sure to continue?",
         kCidNeAdslProfiles},
        {1, "Are you sure to modify the data?", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateMode);
        // Button 2 is No and button 1 is Yes. Each answer gets a new dialog and a cleared request
        // list, so the counts do not add up across runs.
        for (int answer : {IDC_MESSAGE_BUTTON2, IDC_MESSAGE_BUTTON1}) {
            (void)server->Control("requests-clear");
            router.messages.clear();
            CAdslLineProfileDlg dlg;
            dlg.SetNeEntity(test::kNeA1);
            dlg.SetAccessMode(kAccessModify);
            dlg.SetTemplateMode(c.templateMode);
            // The record must pass OK's checks, or the question would never be reached. Rates are
            // in bit/s: the L2 range of 32 to 8000 kbps fits under the 8128 kbps maximum, and the
            // margins satisfy 160 > 60 > 0 as start-up adaptation requires.
            AdslLineProfileRecord r{};
            std::strcpy(r.name, "ADSL-8M");
            r.lineType = kChannelInterleave;
            r.rateMode = kRateAdaptiveStartup;
            r.downInterleaveMaxRate = 8128000;
            r.coMaxSnrMargin = r.rtMaxSnrMargin = 160;
            r.coTargetSnrMargin = r.rtTargetSnrMargin = 60;
            r.l2MinRate = 32000;
            r.l2MaxRate = 8000000;
            // Active, as the list reads its profiles: the dialog writes the
            // state back as read.
            r.state = kRowActive;
            dlg.SetRecord(r, true);
            // The record is the row the list read, and the list hands that
            // read over.
            dlg.CarryOpenerRead(true);
            // Queued before the run, because the question comes up while the click on OK is still
            // being handled.
            router.Answer(answer);
            router.On(IDD_ADSL_LINE_PROFILE, [&](ui::Dialog& d) {
                EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
                // After No the dialog is still open and has to be cancelled here, which is why No
                // is expected to return IDCANCEL.
                if (!d.IsEnded())
                    d.EndDialog(ui::IDCANCEL);
            });
            const int result = dlg.DoModal();
            // Exactly one question per OK; an ASSERT, since the entry is read on the next line.
            ASSERT_EQ(router.messages.size(), 1u);
            EXPECT_EQ(router.messages[0], c.question);
            EXPECT_EQ(result, answer == IDC_MESSAGE_BUTTON1 ? ui::IDOK : ui::IDCANCEL);
            std::size_t modifies = 0;
            for (const sim::SimRequest& req : RequestsOf(c.cid))
                modifies += req.fid == comm::kFidModify ? 1 : 0;
            EXPECT_EQ(modifies, answer == IDC_MESSAGE_BUTTON1 ? 1u : 0u);
        }
    }
}

} // namespace
} // namespace ovram
