#include "ne/NePositionPage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/DataStore.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "res/ids/NeDialogs.h"

namespace ovram {

namespace {

constexpr double kLongitudeLimit = 180.0;
constexpr double kLatitudeLimit = 90.0;
// What a typed number is read from: the edits hold at most this much.
constexpr std::size_t kNumberChars = 19;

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

// The number a text starts with; NaN when it starts with none.
float ReadNumber(const std::string& text)
{
    const std::string head = text.substr(0, kNumberChars);
    char* end = nullptr;
    const double v = std::strtod(head.c_str(), &end);
    return end == head.c_str() ? std::nanf("") : static_cast<float>(v);
}

// The part of span that offset covers, 0 for an empty span: a map without
// width or height puts the marker at the frame's edge instead of dividing
// by zero.
double Fraction(double offset, double span)
{
    return span != 0 ? offset / span : 0.0;
}

// Where the marker goes: within the frame, whatever the edits hold (a value
// beyond the map, or no number at all, which counts as the lower bound).
double MarkerFraction(double offset, double span)
{
    const double f = Fraction(offset, span);
    if (!(f >= 0))
        return 0;
    return f > 1 ? 1 : f;
}

} // namespace

CNePositionPage::CNePositionPage(NeWireRecord& record) : CKDialog(IDD_NE_POSITION_PAGE), record_(record)
{
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        const CMapRecord& root = store.RootMap();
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
    record_.mapX = (west_ + east_) / 2;
    record_.mapY = (north_ + south_) / 2;
}

bool CNePositionPage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    return true;
}

void CNePositionPage::OnFirstShowHook()
{
    dragging_ = false;
    buttonDown_ = false;
}

void CNePositionPage::DoDataExchange(ui::DataExchange& dx)
{
    CKDialog::DoDataExchange(dx);
    if (dx.IsSaving())
        refusedId_ = 0;
    // The record is packed: its floats are exchanged through copies.
    float longitude = record_.mapX;
    float latitude = record_.mapY;
    dx.Text(IDC_NE_LONGITUDE, longitude);
    if (GetAccessMode() != kAccessShow)
        dx.MinMax(IDC_NE_LONGITUDE, double(longitude), -kLongitudeLimit, kLongitudeLimit);
    dx.Text(IDC_NE_LATITUDE, latitude);
    if (GetAccessMode() != kAccessShow)
        dx.MinMax(IDC_NE_LATITUDE, double(latitude), -kLatitudeLimit, kLatitudeLimit);
    if (dx.IsSaving()) {
        record_.mapX = longitude;
        record_.mapY = latitude;
    }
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
    record_.mapX = Clamp(static_cast<float>(record_.mapX), west_, east_);
    record_.mapY = Clamp(static_cast<float>(record_.mapY), south_, north_);
    UpdateData(false);
}

void CNePositionPage::MoveMarker()
{
    ui::Window* marker = GetDlgItem(IDC_NE_MARKER);
    ui::Window* frame = GetDlgItem(IDC_NE_MAP_FRAME);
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
    const int left = area.left + static_cast<int>(std::lround(MarkerFraction(x - west_, width_) * frameW)) - w / 2;
    const int top =
        area.top + frameH - static_cast<int>(std::lround(frameH * MarkerFraction(y - south_, height_))) - h / 2;
    marker->Move(ui::Rect{left, top, left + w, top + h});
    marker->Invalidate();
    UpdateWindow();
}

bool CNePositionPage::OnMouse(const ui::MouseEvent& event)
{
    using Kind = ui::MouseEvent::Kind;
    if (event.kind == Kind::LeftUp) {
        buttonDown_ = false;
        return false;
    }
    ui::Window* frame = GetDlgItem(IDC_NE_MAP_FRAME);
    if (frame == nullptr)
        return false;
    const ui::Rect area = frame->GetRectInParent();
    const bool inside = area.Contains(event.point);
    if (event.kind == Kind::LeftDown)
        buttonDown_ = inside;
    else if (event.kind != Kind::Move || !(buttonDown_ || event.leftButton))
        return false;
    // Only a press inside the frame drags, and only within it.
    if (!inside || (!buttonDown_ && !event.leftButton))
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

void CNePositionPage::OnDataExchangeFailed(const std::string& message, int controlId)
{
    refusedId_ = controlId;
    refusedText_ = GetDlgItemText(controlId);
    CKDialog::OnDataExchangeFailed(message, controlId);
}

bool CNePositionPage::KeepsRefusal(int controlId) const
{
    // OK refused the value and put the focus back on it: the person corrects
    // the text that was refused; pulling it into the map now would erase the
    // message about it.
    return controlId == refusedId_ && GetDlgItemText(controlId) == refusedText_;
}

void CNePositionPage::OnLongitudeKillFocus()
{
    if (KeepsRefusal(IDC_NE_LONGITUDE))
        return;
    const float value = Clamp(ReadNumber(GetDlgItemText(IDC_NE_LONGITUDE)), west_, east_);
    SetDlgItemText(IDC_NE_LONGITUDE, Degrees(value));
    MoveMarker();
}

void CNePositionPage::OnLatitudeKillFocus()
{
    if (KeepsRefusal(IDC_NE_LATITUDE))
        return;
    const float value = Clamp(ReadNumber(GetDlgItemText(IDC_NE_LATITUDE)), south_, north_);
    SetDlgItemText(IDC_NE_LATITUDE, Degrees(value));
    MoveMarker();
}

} // namespace ovram
