// Every dialog template of the program, and every page template, made by the
// window layer as a person would see it: no control outside its dialog, no
// two controls on top of each other (frames hold theirs whole), and the
// check itself tells each of those faults from a sound layout.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "tests/support/LayoutCheck.h"

namespace ovram {
namespace {

using namespace ui;

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += "  " + line + "\n";
    return all;
}

TEST(DialogLayout, EveryTemplateKeepsItsControlsApartAndInside)
{
    std::vector<std::string> faults;
    int made = 0;
    for (const IdName& name : Resources().DeclaredNames()) {
        if (name.kind != IdKind::Dialog)
            continue;
        Dialog d(name.value);
        if (!d.Create()) {
            faults.push_back(name.name + ": the window layer could not make it");
            continue;
        }
        ++made;
        const std::vector<std::string> found = test::LayoutFaults(d);
        faults.insert(faults.end(), found.begin(), found.end());
        d.DestroyWindow();
    }
    EXPECT_GT(made, 0) << "no template was made";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << Joined(faults);
}

// Small templates of our own, one fault each; the sound ones hold what the
// program's templates hold (a group box round its controls, a spin on its edit,
// a page in a frame).
TEST(DialogLayout, TheCheckTellsEachFaultFromASoundLayout)
{
    const char* kTexts = R"(
DIALOG 9901 100 60 "sound"
  GROUPBOX IDC_STATIC "Group" 4 4 80 40
  EDIT 9911 "" 10 16 30 12
  SPIN 9912 "" 40 16 10 12 AUTOBUDDY
  STATIC IDC_STATIC "" 0 0 100 60 BORDER
END
DIALOG 9902 100 60 "outside"
  BUTTON 9913 "Go" 80 50 40 14
END
DIALOG 9903 100 60 "overlap"
  EDIT 9914 "" 10 10 40 12
  BUTTON 9915 "Go" 40 12 40 14
END
DIALOG 9904 100 60 "group cut"
  GROUPBOX IDC_STATIC "Group" 4 4 40 30
  EDIT 9916 "" 30 10 40 12
END
DIALOG 9905 100 80 "frame"
  STATIC 9917 "" 4 4 60 40 BORDER
  BUTTON IDCANCEL "Close" 60 60 36 14
END
DIALOG 9906 50 30 "page" CHILD NOHINT
  LIST 9918 "" 0 0 50 30
END
)";
    struct Case {
        int templateId;
        // Where the page of 9906 goes, in dialog units of its dialog; none when empty.
        Rect page;
        std::vector<std::string> expected; // a piece of each fault, in order
    };
    const std::vector<Case> cases = {
        {9901, {}, {}},
        {9902, {}, {"lies outside the dialog"}},
        {9903, {}, {"overlap"}},
        {9904, {}, {"overlap"}},
        {9905, {6, 6, 58, 38}, {}},
        // The page in the dialog's far corner, over Close and out of its frame.
        {9905, {56, 56, 106, 86}, {"lies outside the dialog", "covers", "lies in no frame"}},
    };
    ResourceSet saved = Resources();
    std::string error;
    ASSERT_TRUE(Resources().Parse(kTexts, &error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateId << " page " << c.page.left << "," << c.page.top);
        Dialog d(c.templateId);
        ASSERT_TRUE(d.Create());
        auto page = std::make_unique<Dialog>(9906);
        test::LayoutExtras extras;
        if (!c.page.IsEmpty()) {
            ASSERT_TRUE(page->Create(&d, true));
            page->Move(d.MapDialogRect(c.page), false);
            page->Show(true);
            extras.pages.push_back(page.get());
        }
        const std::vector<std::string> faults = test::LayoutFaults(d, extras);
        ASSERT_EQ(faults.size(), c.expected.size()) << Joined(faults);
        for (std::size_t i = 0; i < faults.size(); ++i)
            EXPECT_NE(faults[i].find(c.expected[i]), std::string::npos) << faults[i];
        page.reset();
        d.DestroyWindow();
    }
    Resources() = saved;
}

} // namespace
} // namespace ovram
