#include "ne/NePositionPage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/BaseHost.h"
#include "app/StoreLock.h"
#include "core/DataStore.h"
#include "res/ResourceIds.h"

namespace ovram {

namespace {

constexpr double kLongitudeLimit = 180.0;
constexpr double kLatitudeLimit = 90.0;
// What a typed number is read from: the edits hold at most this much.
constexpr std::size_t kNumberChars = 19;
// The frame that stands for the map shares its control number with the PM
// dialogs' Graph button, which named it first.
constexpr int kMapFrame = IDC_GRAPH;

std::string Degrees(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(value));
    return text;
}

// Into lower..upper; NaN and anything below becomes the lower bound. A map
// whose bounds are swapped still gives a value, never undefined behaviour.
float Clamp(float value, float lower, float upper)
{
    if (!(value >= lower))
        return lower;
    if (value > upper)
        return upper > lower ? upper : lower;
    return value;
}

float ReadNumber(const std::string& text)
{
    return static_cast<float>(std::atof(text.substr(0, kNumberChars).c_str()));
}

// The part of span that offset covers, 0 for an empty span: a map without
// width or height puts the marker at the frame's edge instead of dividing
// by zero.
double Fraction(double offset, double span)
{
    return span != 0 ? offset / span : 0.0;
}

} // namespace

CNePositionPage::CNePositionPage() : CKDialog(IDD_NE_POSITION_PAGE)
{
    if (CDataStore* store = BaseHost().DataStore(); store != nullptr) {
        CStoreLock lock(store);
        const CMapRecord& root = store->RootMap();
        SetBounds(root.west, root.east, root.north, root.south);
    }
    CenterPosition();
    OnCommandCode(IDC_NE_LONGITUDE, ui::EN_KILLFOCUS, [this] { OnLongitudeKillFocus(); });
    OnCommandCode(IDC_NE_LATITUDE, ui::EN_KILLFOCUS, [this] { OnLatitudeKillFocus(); });
}

void CNePositionPage::SetBounds(float westBound, float eastBound, float northBound, float southBound)
{
    west_ = westBound;
    east_ = eastBound;
    north_ = northBound;
    south_ = southBound;
    width_ = east_ - west_;
    height_ = north_ - south_;
}

void CNePositionPage::CenterPosition()
{
    longitude = (west_ + east_) / 2;
    latitude = (north_ + south_) / 2;
}

bool CNePositionPage::OnInitDialog()
{
    CKDialog::OnInitDialog();
    return true;
}

void CNePositionPage::OnFirstShowHook()
{
    dragging_ = false;
}

void CNePositionPage::DoDataExchange(ui::DataExchange& dx)
{
    CKDialog::DoDataExchange(dx);
    dx.Text(IDC_NE_LONGITUDE, longitude);
    if (GetAccessMode() != kAccessShow)
        dx.MinMax(IDC_NE_LONGITUDE, double(longitude), -kLongitudeLimit, kLongitudeLimit);
    dx.Text(IDC_NE_LATITUDE, latitude);
    if (GetAccessMode() != kAccessShow)
        dx.MinMax(IDC_NE_LATITUDE, double(latitude), -kLatitudeLimit, kLatitudeLimit);
}

void CNePositionPage::ShowBounds()
{
    SetDlgItemText(IDC_NE_MAX_LONGITUDE, Degrees(east_));
    SetDlgItemText(IDC_NE_MIN_LONGITUDE, Degrees(west_));
    SetDlgItemText(IDC_NE_MAX_LATITUDE, Degrees(north_));
    SetDlgItemText(IDC_NE_MIN_LATITUDE, Degrees(south_));
    ClampPosition();
    MoveMarker();
}

void CNePositionPage::ClampPosition()
{
    if (!UpdateData(true))
        return;
    longitude = Clamp(longitude, west_, east_);
    latitude = Clamp(latitude, south_, north_);
    UpdateData(false);
}

void CNePositionPage::MoveMarker()
{
    ui::Window* marker = GetDlgItem(IDC_NE_MARKER);
    ui::Window* frame = GetDlgItem(kMapFrame);
    if (marker == nullptr || frame == nullptr)
        return;
    const double x = ReadNumber(GetDlgItemText(IDC_NE_LONGITUDE));
    const double y = ReadNumber(GetDlgItemText(IDC_NE_LATITUDE));
    const ui::Rect area = frame->GetRectInParent();
    const ui::Rect mark = marker->GetRectInParent();
    const int w = mark.Width();
    const int h = mark.Height();
    const int frameW = area.Width();
    const int frameH = area.Height();
    const int left = area.left + static_cast<int>(std::lround(Fraction(x - west_, width_) * frameW)) - w / 2;
    const int top =
        area.top + frameH - static_cast<int>(std::lround(frameH * Fraction(y - south_, height_))) - h / 2;
    marker->Move(ui::Rect{left, top, left + w, top + h});
    marker->Invalidate();
    UpdateWindow();
}

bool CNePositionPage::OnMouse(const ui::MouseEvent& event)
{
    if (event.kind != ui::MouseEvent::Kind::Move || !event.leftButton)
        return false;
    ui::Window* frame = GetDlgItem(kMapFrame);
    if (frame == nullptr)
        return false;
    const ui::Rect area = frame->GetRectInParent();
    if (event.point.x < area.left || event.point.x >= area.right || event.point.y < area.top ||
        event.point.y >= area.bottom)
        return false;
    dragging_ = true;
    const float lon = west_ + static_cast<float>(Fraction(event.point.x - area.left, area.Width()) * width_);
    const float lat = north_ - static_cast<float>(Fraction(event.point.y - area.top, area.Height()) * height_);
    SetDlgItemText(IDC_NE_LONGITUDE, Degrees(lon));
    SetDlgItemText(IDC_NE_LATITUDE, Degrees(lat));
    MoveMarker();
    dragging_ = false;
    return true;
}

void CNePositionPage::OnLongitudeKillFocus()
{
    const float value = Clamp(ReadNumber(GetDlgItemText(IDC_NE_LONGITUDE)), west_, east_);
    SetDlgItemText(IDC_NE_LONGITUDE, Degrees(value));
    MoveMarker();
}

void CNePositionPage::OnLatitudeKillFocus()
{
    const float value = Clamp(ReadNumber(GetDlgItemText(IDC_NE_LATITUDE)), south_, north_);
    SetDlgItemText(IDC_NE_LATITUDE, Degrees(value));
    MoveMarker();
}

} // namespace ovram
