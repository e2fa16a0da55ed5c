// The NE's position page: the marker follows a drag inside the map frame,
// a value left outside the map is pulled back to its bound, OK refuses a
// value outside the earth, and a map without width or height still places
// the marker (at the frame's edge).

#include <gtest/gtest.h>

#include <string>

#include "ne/NePositionPage.h"
#include "res/ids/NeDialogs.h"
#include "tests/ne/NeDlgFixture.h"

namespace ovram {
namespace {

using test::ModalRouter;

// DoModal does not return until the dialog ends, so each test passes its checks in as a function
// that runs while the dialog is open. What must hold after closing is checked once OnPositionPage
// has returned.
class NePosition : public test::NeDialogFixture {
protected:
    // Runs the add dialog for location 1 (the Europe map) with the action
    // on its position page.
    void OnPositionPage(const std::function<void(CNeDlg&, CNePositionPage&)>& action)
    {
        ModalRouter router;
        // The handler has to be registered before DoModal below, because it is what drives the
        // dialog and finally ends it.
        router.On(IDD_NE, [&](ui::Dialog& d) {
            auto& dlg = static_cast<CNeDlg&>(d);
            test::Pump();
            dlg.SelectPage(&dlg.PositionPage());
            test::Pump();
            action(dlg, dlg.PositionPage());
            // An action may have ended the dialog itself, and a second EndDialog could replace its
            // result. Otherwise the cancel here is what lets DoModal return, even after a failed
            // ASSERT, which leaves only the action's lambda.
            if (!dlg.IsEnded())
                dlg.EndDialog(ui::IDCANCEL);
        });
        CNeDlg dlg;
        dlg.SetAccessMode(kAccessAdd);
        dlg.SetLocationId(1);
        (void)dlg.DoModal();
    }
    static ui::Rect Frame(CNePositionPage& page) { return page.GetDlgItem(IDC_NE_MAP_FRAME)->GetRectInParent(); }
    static ui::Point MarkerCentre(CNePositionPage& page)
    {
        // Integer halving can put the centre a pixel off, hence the tolerance of 1 wherever it is
        // compared.
        const ui::Rect r = page.GetDlgItem(IDC_NE_MARKER)->GetRectInParent();
        return {r.left + r.Width() / 2, r.top + r.Height() / 2};
    }
};

TEST_F(NePosition, DraggingInsideTheFrameWritesBothEditsAndMovesTheMarker)
{
    OnPositionPage([](CNeDlg&, CNePositionPage& page) {
        const ui::Rect f = Frame(page);
        // These bounds give the spans used below: 30 - (-10) = 40 degrees across and 60 - 35 = 25
        // degrees down.
        EXPECT_EQ(page.GetDlgItemText(IDC_NE_MAX_LONGITUDE), "30.0000");
        EXPECT_EQ(page.GetDlgItemText(IDC_NE_MIN_LONGITUDE), "-10.0000");
        EXPECT_EQ(page.GetDlgItemText(IDC_NE_MAX_LATITUDE), "60.0000");
        EXPECT_EQ(page.GetDlgItemText(IDC_NE_MIN_LATITUDE), "35.0000");
        const ui::Point centre = MarkerCentre(page);
        EXPECT_NEAR(centre.x, f.left + f.Width() / 2, 1) << "a new NE starts in the middle of its map";
        EXPECT_NEAR(centre.y, f.top + f.Height() / 2, 1);

        // Moving without the button pressed changes nothing.
        ui::test::MouseAt(page, ui::MouseEvent::Kind::Move, {f.left + 2, f.top + 2});
        // The untouched start value is the middle, (-10 + 30) / 2, without decimals. A drag writes
        // four decimals, so the bare "10" also shows that the edit was not rewritten.
        EXPECT_EQ(page.GetDlgItemText(IDC_NE_LONGITUDE), "10");

        // The press alone already sets the position. The top left corner is west and north: x
        // grows eastwards, but y grows downwards while latitude falls.
        ui::test::MouseAt(page, ui::MouseEvent::Kind::LeftDown, {f.left, f.top});
        EXPECT_EQ(page.GetDlgItemText(IDC_NE_LONGITUDE), "-10.0000");
        EXPECT_EQ(page.GetDlgItemText(IDC_NE_LATITUDE), "60.0000");
        // A quarter across and three quarters down is about longitude -10 + 10 = 0 and latitude 60
        // - 18.75 = 41.25. Integer division may cut the pixel short, so the expected values are
        // computed from the pixel itself.
        const ui::Point quarter{f.left + f.Width() / 4, f.top + f.Height() * 3 / 4};
        ui::test::MouseAt(page, ui::MouseEvent::Kind::Move, quarter);
        const double lon = -10 + double(quarter.x - f.left) / f.Width() * 40;
        const double lat = 60 - double(quarter.y - f.top) / f.Height() * 25;
        // The edits hold four decimals, so rounding stays within 1e-4.
        EXPECT_NEAR(std::stod(page.GetDlgItemText(IDC_NE_LONGITUDE)), lon, 1e-4);
        EXPECT_NEAR(std::stod(page.GetDlgItemText(IDC_NE_LATITUDE)), lat, 1e-4);
        EXPECT_NEAR(MarkerCentre(page).x, quarter.x, 1);
        EXPECT_NEAR(MarkerCentre(page).y, quarter.y, 1);
        test::Pump();
        ui::test::SaveWindowPng(page, test::PicturePath("ne-position-page-dragged.png"));

        // After the button is up, moves are only moves again.
        ui::test::MouseAt(page, ui::MouseEvent::Kind::LeftUp, quarter);
        // A drag still active here would pull the longitude from about 0 to nearly -10.
        ui::test::MouseAt(page, ui::MouseEvent::Kind::Move, {f.left + 1, f.top + 1});
        EXPECT_NEAR(std::stod(page.GetDlgItemText(IDC_NE_LONGITUDE)), lon, 1e-4);
        // A press outside the frame starts no drag.
        ui::test::MouseAt(page, ui::MouseEvent::Kind::LeftDown, {f.right + 5, f.top});
        ui::test::MouseAt(page, ui::MouseEvent::Kind::Move, {f.left + 1, f.top + 1});
        EXPECT_NEAR(std::stod(page.GetDlgItemText(IDC_NE_LONGITUDE)), lon, 1e-4);
    });
}

TEST_F(NePosition, LeavingAFieldPullsTheValueIntoTheMapAndOkRefusesOutsideTheEarth)
{
    OnPositionPage([](CNeDlg& dlg, CNePositionPage& page) {
        // The rows run in order on one page. "abc" does not count as 0, which lies inside the map
        // and would stay; the result equals both the west bound and the value the row before left.
        // 59.5 is inside and only gains its decimals.
        const struct {
            int id;
            const char* typed;
            const char* kept;
        } cases[] = {
            {IDC_NE_LONGITUDE, "200", "30.0000"},  {IDC_NE_LONGITUDE, "-11", "-10.0000"},
            {IDC_NE_LONGITUDE, "abc", "-10.0000"}, {IDC_NE_LATITUDE, "59.5", "59.5000"},
            {IDC_NE_LATITUDE, "-90", "35.0000"},
        };
        for (const auto& c : cases) {
            ASSERT_TRUE(ui::test::Type(page, c.id, c.typed));
            // The notification is sent by hand, as it is what triggers the pull to the bound.
            page.SendCommand(c.id, ui::EN_KILLFOCUS);
            EXPECT_EQ(page.GetDlgItemText(c.id), c.kept) << c.typed;
        }
        // Typed and not left (Enter takes the default button): OK reports
        // the range first.
        ui::test::Type(dlg, IDC_NE_NAME, "NE-new");
        dlg.Item<ui::IpAddressControl>(IDC_NE_ADDRESS)->SetAddress(0xC0A80514);
        // No focus loss follows, so 200 is still in the edit when OK reads it instead of having
        // become 30.0000. Name and address are filled in, leaving the longitude to be refused.
        ASSERT_TRUE(ui::test::Type(page, IDC_NE_LONGITUDE, "200"));
        dlg.SendCommand(ui::IDOK);
        EXPECT_FALSE(dlg.IsEnded());
        // The range named is the earth's, not the map's -10 to 30, and the hint appears on the
        // dialog rather than being read from the page.
        EXPECT_EQ(dlg.GetHintText(), "Please enter a number between -180 and 180.") << page.GetHintText() << "/" << page.GetDlgItemText(IDC_NE_LONGITUDE) << "/" << dlg.IsEnded();
        EXPECT_EQ(dlg.GetCurrentPage(), &page);
    });
    // The refused OK and the cancel after it must have sent no create request.
    EXPECT_TRUE(drv.Requests(kTableNeCreate, kEmsModify).empty());
}

TEST_F(NePosition, AMapWithoutWidthOrHeightPutsTheMarkerAtTheFrameEdge)
{
    OnPositionPage([](CNeDlg&, CNePositionPage& page) {
        const ui::Rect f = Frame(page);
        // A flat longitude puts the marker at the left edge, a flat latitude at the bottom. The
        // other axis still scales: 47.5 is halfway between 35 and 60, and 10 halfway between -10
        // and 30.
        const struct {
            float west, east, north, south;
            int x, y; // expected marker centre
            const char* lon;
            const char* lat;
        } cases[] = {
            {5, 5, 60, 35, f.left, f.top + f.Height() / 2, "5.0000", "47.5000"},
            {-10, 30, 40, 40, f.left + f.Width() / 2, f.top + f.Height(), "10.0000", "40.0000"},
            {7, 7, 1, 1, f.left, f.top + f.Height(), "7.0000", "1.0000"},
        };
        for (const auto& c : cases) {
            page.SetBounds(c.west, c.east, c.north, c.south);
            // Every row starts from the same values, so nothing carries over from the row before.
            // In the last row the focus losses pull 10 to 7 and 47.5 to 1.
            page.SetDlgItemText(IDC_NE_LONGITUDE, "10.0000");
            page.SetDlgItemText(IDC_NE_LATITUDE, "47.5000");
            page.ShowBounds();
            page.SendCommand(IDC_NE_LONGITUDE, ui::EN_KILLFOCUS);
            page.SendCommand(IDC_NE_LATITUDE, ui::EN_KILLFOCUS);
            EXPECT_EQ(page.GetDlgItemText(IDC_NE_LONGITUDE), c.lon);
            EXPECT_EQ(page.GetDlgItemText(IDC_NE_LATITUDE), c.lat);
            EXPECT_NEAR(MarkerCentre(page).x, c.x, 1) << c.west << ".." << c.east;
            EXPECT_NEAR(MarkerCentre(page).y, c.y, 1) << c.south << ".." << c.north;
            // A drag over a flat map gives its one value, never a division by zero.
            ui::test::MouseAt(page, ui::MouseEvent::Kind::LeftDown, {f.left + f.Width() / 3, f.top + f.Height() / 3});
            // The release ends the drag, so the next row starts with the button up.
            ui::test::MouseAt(page, ui::MouseEvent::Kind::LeftUp, {f.left + f.Width() / 3, f.top + f.Height() / 3});
            // Only a flat axis keeps its value. In the first row the latitude follows the pointer
            // to about 60 - 25 / 3 = 51.67.
            if (c.west == c.east) {
                EXPECT_EQ(page.GetDlgItemText(IDC_NE_LONGITUDE), c.lon);
            }
            if (c.north == c.south) {
                EXPECT_EQ(page.GetDlgItemText(IDC_NE_LATITUDE), c.lat);
            }
        }
    });
}

} // namespace
} // namespace ovram
