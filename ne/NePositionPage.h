#pragma once
// The NE's place on its location's map. The frame on the page stands for
// the map's bounds and the marker inside it for the NE: dragging the marker
// with the left button writes longitude and latitude, typing them moves the
// marker. Values outside the bounds are pulled back to the nearest bound
// when a field is left.

#include <string>

#include "core/wire/layouts/LocationRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CNePositionPage : public CKDialog {
public:
    // The position is the host's NE record's map position (mapX the
    // longitude, mapY the latitude).
    explicit CNePositionPage(NeWireRecord& record);

    // The map's bounds (degrees); the host sets them and then calls
    // ShowBounds, which also clamps the position and moves the marker.
    void SetBounds(float westBound, float eastBound, float northBound, float southBound);
    void ShowBounds();
    // The position into the bounds (a value below a lower bound, or one
    // that is not a number, becomes that bound), then back to the edits.
    void ClampPosition();
    // The marker to the position the two edits show.
    void MoveMarker();
    // The middle of the bounds.
    void CenterPosition();

    float West() const { return west_; }
    float East() const { return east_; }
    float North() const { return north_; }
    float South() const { return south_; }

    void OnFirstShowHook() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnMouse(const ui::MouseEvent& event) override;
    void OnDataExchangeFailed(const std::string& message, int controlId) override;

private:
    void OnLongitudeKillFocus();
    void OnLatitudeKillFocus();
    bool KeepsRefusal(int controlId) const;

    NeWireRecord& record_;
    // The field OK refused last and the text it held then.
    int refusedId_ = 0;
    std::string refusedText_;
    float west_ = 0, east_ = 0, north_ = 0, south_ = 0;
    float width_ = 0, height_ = 0;
    // The left button went down inside the frame and is not up yet.
    bool buttonDown_ = false;
    // Set while a drag writes the edits.
    bool dragging_ = false;
};

} // namespace ovram
