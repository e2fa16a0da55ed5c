// The diagram control: nodes keep their order and fields, the mouse selects
// and drags as a person expects and is reported before the control acts,
// hit tests follow scrolling and zoom, and the rendered picture shows the
// background, the links and the nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Diagram.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"

namespace ovram::ui {
namespace {

// Must equal the number in the DIALOG text that SetUp parses, since the host dialog is created
// from that template.
constexpr int kHostTemplate = 9380;
constexpr int kDiagramId = 9381;

// The two colours differ clearly, so a pixel tells background from picture, and both read the same
// with red and blue swapped.
constexpr Color kBack = 0xC0C0C0;
constexpr Color kPictureColor = 0x40A040;

// Gives each test a shown 400x300 diagram inside a host dialog and records the mouse events it
// reports. The order in SetUp matters: the template is parsed before the host is created from it,
// and the host exists before the diagram is placed in it. The host member is declared before the
// diagram, so the diagram object is destroyed first.
class DiagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(Resources().Parse("DIALOG 9380 300 200 \"Diagram host\"\nEND\n", &error)) << error;
        ASSERT_TRUE(host.Create());
        host.Move({0, 0, 420, 320});
        ASSERT_TRUE(diagram.Create(host, kDiagramId, {0, 0, 400, 300}));
        diagram.SetBackgroundColor(kBack);
        host.Show(true);
        diagram.Show(true);
        ProcessEvents(20);
        // The handler is set after the first events have run, so the record holds what the test
        // itself causes. Selection is sampled inside the handler because afterwards the control
        // has already acted. Node 0 stands for empty space and counts as not selected.
        diagram.SetMouseHandler([this](const DiagramMouse& m) {
            seen.push_back(m);
            selectedWhenSeen.push_back(m.node != 0 && diagram.IsNodeSelected(m.node));
        });
    }
    void TearDown() override { host.DestroyWindow(); }

    // Uses one string as both lookup key and visible text, and returns the handle that the other
    // node calls take.
    DiagramNode Node(const char* key, RectF rect)
    {
        const DiagramNode n = diagram.AddNode(rect);
        diagram.SetNodeKey(n, key);
        diagram.SetNodeText(n, key);
        return n;
    }

    static Point Centre(const RectF& r)
    {
        // The cast drops fractions. The result works as a mouse position while zoom is 100 and
        // nothing is scrolled; {20,20,40,30} gives (40,35).
        return {static_cast<int>(r.left + r.width / 2), static_cast<int>(r.top + r.height / 2)};
    }

    Dialog host{kHostTemplate};
    Diagram diagram;
    std::vector<DiagramMouse> seen;
    // Runs parallel to seen, one entry per event. A test that reads it must clear both lists
    // together or the indices no longer match.
    std::vector<bool> selectedWhenSeen;
};

TEST_F(DiagramTest, NodesKeepTheirOrderKeysAndFields)
{
    const DiagramNode a = Node("A", {10, 10, 40, 30});
    const DiagramNode b = Node("B", {100, 10, 40, 30});
    const DiagramNode c = Node("C", {200, 10, 40, 30});
    EXPECT_EQ(diagram.NodeCount(), 3);
    EXPECT_EQ(diagram.NodeAt(0), a);
    EXPECT_EQ(diagram.NodeAt(2), c);
    EXPECT_EQ(diagram.NodeAt(3), 0u);
    EXPECT_EQ(diagram.FindNode("B"), b);
    EXPECT_EQ(diagram.FindNode("Z"), 0u);

    diagram.SetNodeTip(b, "10.0.0.2");
    diagram.SetNodePicture(b, 3);
    diagram.SetNodeColors(b, 0x0000FF, 0x00FFFF);
    diagram.SetNodeData(b, 42);
    diagram.SetNodeRect(b, {110, 20, 50, 32});
    EXPECT_EQ(diagram.NodeTip(b), "10.0.0.2");
    EXPECT_EQ(diagram.NodePicture(b), 3);
    EXPECT_EQ(diagram.NodeTextColor(b), Color{0x0000FF});
    EXPECT_EQ(diagram.NodeFillColor(b), Color{0x00FFFF});
    EXPECT_EQ(diagram.NodeData(b), 42);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(diagram.NodeRect(b), (RectF{110, 20, 50, 32}));

    // Removing the middle node keeps the others in order; its handle is gone
    // for good, and calls with it change nothing.
    diagram.SelectNode(b, true);
    ASSERT_TRUE(diagram.RemoveNode(b));
    EXPECT_FALSE(diagram.RemoveNode(b));
    EXPECT_EQ(diagram.NodeCount(), 2);
    EXPECT_EQ(diagram.NodeAt(1), c);
    EXPECT_TRUE(diagram.SelectedNodes().empty());
    diagram.SetNodeText(b, "gone");
    EXPECT_EQ(diagram.NodeText(b), "");
    EXPECT_EQ(diagram.NodeData(b), 0);
}

TEST_F(DiagramTest, ClicksSelectInOrderAndEachEventIsReportedBeforeTheControlActs)
{
    const RectF ra{20, 20, 40, 30}, rb{120, 20, 40, 30}, rc{220, 20, 40, 30};
    const DiagramNode a = Node("A", ra), b = Node("B", rb), c = Node("C", rc);
    struct Step {
        const char* what;
        Point at;
        bool control;
        // Order counts here. The steps share one diagram, so each expected list follows from the
        // one before, and moving a step changes the results after it.
        std::vector<DiagramNode> selection;
    } steps[] = {
        {"a click selects the node alone", Centre(ra), false, {a}},
        {"Ctrl adds a node", Centre(rc), true, {a, c}},
        {"Ctrl adds another, last in the order", Centre(rb), true, {a, c, b}},
        {"Ctrl on a selected node takes it out", Centre(rc), true, {a, b}},
        {"a plain click on a selected node keeps the selection", Centre(ra), false, {a, b}},
        {"a click on empty space clears it", {350, 250}, false, {}},
    };
    for (const Step& s : steps) {
        seen.clear();
        selectedWhenSeen.clear();
        // Copied before the click, because the handler's view is compared with this older state.
        const std::vector<DiagramNode> before = diagram.SelectedNodes();
        test::ClickDiagram(diagram, s.at, 1, false, false, s.control);
        EXPECT_EQ(diagram.SelectedNodes(), s.selection) << s.what;
        // A press and a release are the least that must arrive; other events may lie between them,
        // so the release is looked up at the back.
        ASSERT_GE(seen.size(), 2u) << s.what;
        EXPECT_EQ(seen[0].kind, DiagramMouse::Kind::Down) << s.what;
        EXPECT_EQ(seen[0].button, 1) << s.what;
        EXPECT_EQ(seen[0].control, s.control) << s.what;
        EXPECT_EQ(seen.back().kind, DiagramMouse::Kind::Up) << s.what;
        // The owner sees the selection as it was before the click.
        const DiagramNode hit = seen[0].node;
        const bool wasSelected = std::find(before.begin(), before.end(), hit) != before.end();
        // The second step clicks C while just A is selected, so the handler must see false
        // although C is selected afterwards. The fourth step is the reverse: it sees true, and
        // then C drops out.
        EXPECT_EQ(selectedWhenSeen[0], hit != 0 && wasSelected) << s.what;
        EXPECT_EQ(diagram.NodeUnderMouse(), hit) << s.what;
    }

    // The right button reports the node under it and leaves the selection alone.
    diagram.SelectNode(a, true);
    seen.clear();
    test::ClickDiagram(diagram, Centre(rb), 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].button, 2);
    EXPECT_EQ(seen[0].node, b);
    EXPECT_EQ(diagram.SelectedNodes(), std::vector<DiagramNode>{a});

    // A double click is reported as one, with the left button.
    seen.clear();
    test::ClickDiagram(diagram, Centre(ra), 1, true);
    // Searched for anywhere in the record, since a double click comes along with ordinary press
    // and release events.
    const bool doubled = std::any_of(seen.begin(), seen.end(), [&](const DiagramMouse& m) {
        return m.kind == DiagramMouse::Kind::DoubleClick && m.button == 1 && m.node == a;
    });
    EXPECT_TRUE(doubled);
}

TEST_F(DiagramTest, DraggingMovesEverySelectedNodeAndTheLinksFollow)
{
    const RectF ra{20, 20, 40, 30}, rb{120, 60, 40, 30}, rc{220, 100, 40, 30};
    const DiagramNode a = Node("A", ra), b = Node("B", rb), c = Node("C", rc);
    const DiagramLink link = diagram.AddLink(a, c);
    ASSERT_NE(link, 0u);
    EXPECT_EQ(diagram.AddLink(a, 999), 0u) << "a link needs two known nodes";
    diagram.SelectNode(a, true);
    diagram.SelectNode(b, true);

    seen.clear();
    // The drag starts on B, which is already selected, so the press keeps both nodes selected.
    // Both then move by (30,40): A from (20,20) to (50,60), and B from (120,60) to (150,100).
    test::DragDiagram(diagram, Centre(rb), {Centre(rb).x + 30, Centre(rb).y + 40});
    EXPECT_EQ(diagram.NodeRect(a), (RectF{50, 60, 40, 30}));
    EXPECT_EQ(diagram.NodeRect(b), (RectF{150, 100, 40, 30}));
    EXPECT_EQ(diagram.NodeRect(c), rc) << "a node not selected stays";
    // A press, at least one movement and a release.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().kind, DiagramMouse::Kind::Down);
    EXPECT_EQ(seen.back().kind, DiagramMouse::Kind::Up);
    EXPECT_EQ(seen.back().node, b) << "the node travelled with the mouse";

    // A drag starting on empty space moves nothing.
    test::DragDiagram(diagram, {380, 280}, {300, 200});
    EXPECT_EQ(diagram.NodeRect(c), rc);

    // Removing an end removes the link.
    ASSERT_TRUE(diagram.RemoveNode(c));
    EXPECT_EQ(diagram.LinkCount(), 0);
}

TEST_F(DiagramTest, HitTestsFindTheTopmostShownNodeThroughScrollAndZoom)
{
    const DiagramNode low = Node("low", {50, 50, 60, 40});
    const DiagramNode high = Node("high", {80, 60, 60, 40});
    // Added last and covering the whole view, this node would win every hit test below if hidden
    // nodes were not passed over.
    const DiagramNode hidden = Node("hidden", {0, 0, 400, 400});
    diagram.SetNodeHidden(hidden, true);
    EXPECT_EQ(diagram.NodeAtPoint({60, 55}), low);
    EXPECT_EQ(diagram.NodeAtPoint({90, 70}), high) << "the later node lies on top";
    EXPECT_EQ(diagram.NodeAtPoint({10, 10}), 0u) << "a hidden node is never hit";
    EXPECT_EQ(diagram.NodeAtPoint({110, 50}), 0u) << "the right edge lies outside";

    diagram.SetZoom(200);
    // At 200 percent a client point is halved first: (120,110) becomes (60,55), inside the low
    // node, while (60,55) becomes (30,27.5), where no node lies.
    EXPECT_EQ(diagram.NodeAtPoint({120, 110}), low);
    EXPECT_EQ(diagram.NodeAtPoint({60, 55}), 0u);
    // Back to 100 so that the scroll arithmetic below is a plain addition.
    diagram.SetZoom(100);

    // A large diagram scrolls; the offset maps client points into it.
    diagram.SetBackgroundPicture(Image(1200, 900, kPictureColor));
    ProcessEvents(20);
    diagram.ScrollTo({300, 200});
    ProcessEvents(20);
    const PointF offset = diagram.ScrollOffset();
    EXPECT_NEAR(offset.x, 300, 1);
    EXPECT_NEAR(offset.y, 200, 1);
    const DiagramNode far = Node("far", {320, 230, 30, 20});
    // The client point plus the offset gives (325,235), inside the node. It lies far enough from
    // the edges that the tolerated pixel of offset error does not matter.
    EXPECT_EQ(diagram.NodeAtPoint({25, 35}), far);
}

TEST_F(DiagramTest, TheRenderedDiagramShowsBackgroundLinksNodesAndSelection)
{
    diagram.SetBackgroundPicture(Image(300, 200, kPictureColor));
    Image icon(16, 16, 0xFF0000);
    diagram.AddPicture(Image(16, 16, 0x00FF00));
    // Picture numbers start at 1, so the second one added is 2, and that number is what
    // SetNodePicture receives.
    EXPECT_EQ(diagram.AddPicture(icon), 2);
    const DiagramNode a = Node("Alpha", {40, 40, 60, 32});
    diagram.SetNodeColors(a, 0x000000, 0xFFFFFF);
    diagram.SetNodePicture(a, 2);
    const DiagramNode b = Node("Beta", {200, 120, 60, 32});
    diagram.SetNodeColors(b, 0x0000FF, 0x00FFFF);
    diagram.SelectNode(b, true);
    diagram.AddLink(a, b);
    // An invisible node beyond the picture stretches the diagram.
    const DiagramNode corner = Node("corner", {380, 260, 40, 40});
    diagram.SetNodeHidden(corner, true);

    // The hidden node sets the size: 380 + 40 = 420 and 260 + 40 = 300, both larger than the
    // 300x200 picture. Hidden nodes are thus skipped in drawing and hit tests but still count for
    // the extent.
    EXPECT_EQ(diagram.Extent(), (Size{420, 300}));
    const Image shot = diagram.Render();
    ASSERT_EQ(shot.Width(), 420);
    ASSERT_EQ(shot.Height(), 300);
    // Leaves the picture in the build directory for viewing; a failed write fails the test.
    EXPECT_TRUE(shot.SavePng(std::string(OVRAM_BINARY_DIR) + "/tests/diagram-render.png"));
    EXPECT_EQ(shot.Pixel(10, 10), kPictureColor);
    EXPECT_EQ(shot.Pixel(350, 250), kBack) << "beyond the picture, the background colour";
    EXPECT_EQ(shot.Pixel(70, 48), Color{0xFF0000}) << "the node's picture above its text";
    // Near the lower left corner of the node, away from the centred picture and text. The check on
    // the other node uses the same offset of (5,28).
    EXPECT_EQ(shot.Pixel(45, 68), Color{0xFFFFFF}) << "the node's fill";
    EXPECT_EQ(shot.Pixel(205, 148), Color{0x00FFFF});
    EXPECT_EQ(shot.Pixel(200, 130), Color{0x000000}) << "the selected node's outline";
    EXPECT_EQ(shot.Pixel(40, 60), Color{0xFFFFFF}) << "no outline without the selection";
    // The link runs from centre to centre, under the nodes.
    EXPECT_EQ(shot.Pixel(150, 96), Color{0x000000});
    EXPECT_EQ(shot.Pixel(390, 280), kBack) << "a hidden node draws nothing";
}

TEST_F(DiagramTest, NodesOutliveTheWindowAndComeBackWithANewOne)
{
    const DiagramNode a = Node("A", {40, 40, 60, 32});
    const DiagramNode b = Node("B", {140, 40, 60, 32});
    diagram.AddLink(a, b);
    diagram.DestroyWindow();
    EXPECT_FALSE(diagram.Exists());
    // The nodes belong to the Diagram object and not to its window, so these edits are kept
    // without one and must show up after Create.
    diagram.SetNodeText(a, "A2");
    diagram.SetNodeRect(b, {200, 100, 60, 32});
    diagram.SelectNode(a, true);
    EXPECT_TRUE(diagram.Render().IsNull());
    // Gives events left over from the old window a chance to run before a new one exists.
    ProcessEvents(20);

    ASSERT_TRUE(diagram.Create(host, kDiagramId, {0, 0, 400, 300}));
    diagram.Show(true);
    EXPECT_EQ(diagram.NodeCount(), 2);
    EXPECT_EQ(diagram.LinkCount(), 1);
    EXPECT_EQ(diagram.NodeText(a), "A2");
    EXPECT_EQ(diagram.SelectedNodes(), std::vector<DiagramNode>{a});
    // The point lies in the rectangle set while there was no window and outside the one B was
    // created with.
    EXPECT_EQ(diagram.NodeAtPoint({210, 110}), b);
    const Image shot = diagram.Render();
    // No colours were set in this test, so white is the default fill.
    EXPECT_EQ(shot.Pixel(45, 68), Color{0xFFFFFF});
    EXPECT_EQ(shot.Pixel(40, 60), Color{0x000000}) << "the selection is drawn again";
}

TEST_F(DiagramTest, AnEditBoxOverANodeLeavesTheTextWhenDropped)
{
    const DiagramNode a = Node("Alpha", {40, 40, 60, 32});
    diagram.BeginTextEdit(a);
    EXPECT_TRUE(diagram.IsEditingText());
    // Nothing was typed in between, so closing the box must leave the node's text as it was.
    diagram.EndTextEdit();
    EXPECT_FALSE(diagram.IsEditingText());
    EXPECT_EQ(diagram.NodeText(a), "Alpha");
    // The earlier box has to be closed by now; otherwise the check could not tell a refused edit
    // from one still open.
    diagram.BeginTextEdit(12345);
    EXPECT_FALSE(diagram.IsEditingText()) << "no box for an unknown node";
}

} // namespace
} // namespace ovram::ui
