// The program's own resources as the test main installed them at start-up,
// addressed by the names the build generated from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/ImageList.h"
#include "platform/Resources.h"
#include "res/ResourceImage.h"
#include "res/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Pictures.h"
#include "res/ids/Strings.h"

namespace ovram {
namespace {

using namespace ui;

// The test main has already installed the resources, so the call here is a second installation
// over the first. It must succeed too, and the lookups after it must still answer.
TEST(ProgramResources, AreInstalledAtStartUpAndHoldTheFrameworkTexts)
{
    std::string error;
    ASSERT_TRUE(res::InstallResources(&error)) << error;
    // The framework texts are asked for by bare number, the program's own by their generated
    // names.
    EXPECT_EQ(LoadString(61712), "Please enter an integer.");
    EXPECT_EQ(LoadString(61714), "Please enter an integer between %1 and %2.");
    EXPECT_EQ(LoadString(IDS_APP_TITLE), "Ovram");
    EXPECT_EQ(LoadString(IDS_ERR_NO_PRIVILEGE), "No privilege");
    // The string starts non-empty so that the check after the call proves a failed lookup empties
    // it, rather than leaving the old text.
    std::string missing = "x";
    EXPECT_FALSE(LoadString(4242, missing));
    EXPECT_EQ(missing, "");
    EXPECT_NE(Resources().FindDialog(IDD_MESSAGE_BOX), nullptr);
    EXPECT_NE(Resources().FindDialog(IDD_SKIN), nullptr);
    EXPECT_EQ(LoadPicture(IDB_NOTE).Width(), 32);
}

// Goes from the template's controls back to names. The expected list follows the order of the
// controls in the template, so moving a control there means moving its name here.
TEST(ProgramResources, TheGeneratedNamesAreTheOnesTheTemplatesUse)
{
    const DialogTemplate* box = Resources().FindDialog(IDD_MESSAGE_BOX);
    ASSERT_NE(box, nullptr);
    // Templates of other windows may give their own controls the same
    // numbers: the name looked up names each of them, this one among them.
    const std::vector<std::string> expected = {"IDC_MESSAGE_ICON",    "IDC_INFO_TEXT",       "IDC_STATIC",
                                               "IDC_MESSAGE_BUTTON1", "IDC_MESSAGE_BUTTON2", "IDC_MESSAGE_BUTTON3"};
    // This has to stop the test on a mismatch, because the loop indexes the controls by the length
    // of the expected list.
    ASSERT_EQ(box->controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // NameOf joins the names of a shared number with " or ". Putting the same separator round
        // both sides makes the search match whole names: without it IDC_MESSAGE_BUTTON1 would also
        // be found inside IDC_MESSAGE_BUTTON10.
        const std::string names = " or " + Resources().NameOf(IdKind::Control, box->controls[i].id) + " or ";
        EXPECT_NE(names.find(" or " + expected[i] + " or "), std::string::npos) << names;
    }
    // These compare the whole answer, so they also fail once a second name in the same kind takes
    // one of these numbers.
    EXPECT_EQ(Resources().NameOf(IdKind::Control, IDC_MESSAGE_BUTTON2), "IDC_MESSAGE_BUTTON2");
    EXPECT_EQ(Resources().NameOf(IdKind::String, IDS_ASK_EXIT), "IDS_ASK_EXIT");
    EXPECT_EQ(Resources().NameOf(IdKind::Picture, IDB_QUESTION), "IDB_QUESTION");
}

// A reader that ended a text at its first inner quotation mark would return only "conflict with "
// for IDS_ERR_SUBTEND_CONFLICT. The comparison is exact, down to the two spaces after "Subtending
// function" in two of the texts.
TEST(ProgramResources, TextsWithQuotationMarksAreWhole)
{
    struct Case {
        int id;
        const char* text;
    };
    const std::vector<Case> cases = {
        {IDS_DONE_UPDATE_TIME,
         "Complete updating time. Please press \"Refresh\" button to refresh status after a few seconds."},
        {IDS_PROFILE_CANNOT_DROP, "Some PVCs using this profile is DHCP/PPPoE. Can't \"drop\"."},
        {IDS_ERR_FORWARD_DELAY_RULE, "Please follow the rule: 2 * ( \"Forward Delay\" - 1 ) >= \"Max Age\""},
        {IDS_ERR_MAX_AGE_RULE, "Please follow the rule: \"Max Age\" >= 2 * ( \"Hello Time\" + 1 )"},
        {IDS_ERR_DSCP_USELESS_PPPOE, "\"change DSCP\" is useless for PPPoE VC-to-VLAN channels"},
        {IDS_ERR_SUBTEND_CONFLICT, "conflict with \"Link Aggregation\" or \"RSTP\""},
        {IDS_ERR_SUBTEND_RSTP, "\"Subtending function\"  and \"RSTP\" are exclusive"},
        {IDS_ERR_SUBTEND_LINK_AGGREGATION, "\"Subtending function\"  and \"Link Aggregation\" are exclusive"},
        {IDS_ERR_STATIC_IP_CONFLICT, "IP addresses of enabled \"Static-IP\" PVCs are conflicted"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadString(c.id), c.text) << Resources().NameOf(IdKind::String, c.id);
}

// Builds two sets, one parsed from the source texts and one attached to the compiled image, and
// compares them resource by resource and then whole. The loop walks the parsed names only, so
// something left in the image after its text was removed can show only in the last comparison.
TEST(ProgramResources, TheCompiledImageAnswersWhatTheTextsSay)
{
    // The texts as they are now, parsed here as the build parses them.
    std::vector<std::string> names, texts;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(OVRAM_SOURCE_DIR) + "/res"))
        if (entry.path().extension() == ".rsc")
            names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so sorting gives the parser the same sequence on
    // each run.
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // Binary mode hands the parser the bytes as they are on disk, line endings included.
        std::ifstream in(std::string(OVRAM_SOURCE_DIR) + "/res/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    // Filled only after both vectors are complete, so no later push_back can move the strings the
    // entries are made from.
    std::vector<ResourceText> inputs;
    for (std::size_t i = 0; i < names.size(); ++i)
        inputs.push_back({names[i], texts[i]});
    ResourceSet parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(inputs, &error, ParseOptions{true})) << error;

    ResourceSet program;
    // The image goes into a set of its own, so the process-wide Resources() plays no part in the
    // comparison.
    ASSERT_TRUE(program.AttachImage(res::detail::kResourceImage, &error)) << error;
    // Each declared resource alike, named, so that a failure says which.
    for (const IdName& n : parsed.DeclaredNames()) {
        switch (n.kind) {
        case IdKind::Dialog:
            // Stops the test when the dialog is absent, because the next line dereferences the
            // pointer. Strings and pictures do the same.
            ASSERT_NE(program.FindDialog(n.value), nullptr) << n.name;
            EXPECT_TRUE(*program.FindDialog(n.value) == *parsed.FindDialog(n.value)) << n.name;
            break;
        case IdKind::String:
            ASSERT_NE(program.FindString(n.value), nullptr) << n.name;
            EXPECT_EQ(*program.FindString(n.value), *parsed.FindString(n.value)) << n.name;
            break;
        // Menus and accelerator tables share this kind, and a name may stand for either or both.
        // Presence is therefore compared first, and the contents only where both sets have them; a
        // failed EXPECT does not stop the test, so the guard also keeps null pointers from being
        // dereferenced.
        case IdKind::Menu:
            EXPECT_EQ(program.FindMenu(n.value) != nullptr, parsed.FindMenu(n.value) != nullptr) << n.name;
            if (parsed.FindMenu(n.value) != nullptr && program.FindMenu(n.value) != nullptr) {
                EXPECT_TRUE(*program.FindMenu(n.value) == *parsed.FindMenu(n.value)) << n.name;
            }
            EXPECT_EQ(program.FindAccelerators(n.value) != nullptr, parsed.FindAccelerators(n.value) != nullptr)
                << n.name;
            if (parsed.FindAccelerators(n.value) != nullptr && program.FindAccelerators(n.value) != nullptr) {
                EXPECT_TRUE(*program.FindAccelerators(n.value) == *parsed.FindAccelerators(n.value)) << n.name;
            }
            break;
        case IdKind::Picture:
            ASSERT_NE(program.FindPicture(n.value), nullptr) << n.name;
            EXPECT_TRUE(*program.FindPicture(n.value) == *parsed.FindPicture(n.value)) << n.name;
            break;
        // These have no lookup of their own here; only their names are compared, below the switch.
        case IdKind::Control:
        case IdKind::Command: break;
        }
        EXPECT_NE((" or " + program.NameOf(n.kind, n.value) + " or ").find(" or " + n.name + " or "), std::string::npos)
            << n.name;
    }
    // And the whole, the texts under the window layer's own names too.
    EXPECT_TRUE(program.CompiledImage() == parsed.CompiledImage())
        << "the program's compiled resources are not those of res/*.rsc: rebuild";
}

TEST(ProgramResources, AnItemOfAnotherTemplateStopsTheProgramWithBothNames)
{
#ifdef NDEBUG
    GTEST_SKIP() << "only debug and test builds stop";
#endif
    // This style runs the test binary again for the child process instead of only forking, which
    // matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dialog is constructed but never created: the check needs only its template number.
    const Dialog box(IDD_MESSAGE_BOX);
    // IDC_SKIN is a real name, but not a control of this template. The pattern is a regular
    // expression matched against the child's error output, hence the escaped parentheses. It
    // spells out both numbers, so renumbering either id means changing it here.
    EXPECT_DEATH((void)box.Item<Button>(IDC_SKIN),
                 "Item\\(IDC_SKIN \\(1256\\)\\): dialog template IDD_MESSAGE_BOX \\(139\\) holds no such control");
}

} // namespace
} // namespace ovram
