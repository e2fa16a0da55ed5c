#pragma once
// CLocationIndicatorDlg: the modeless tool window that says where the
// operator is: the selected NE with the names of its selected shelf, slot
// and port and the entity's model, or, while the map moves, the longitude,
// latitude and zoom under the cursor. Whichever of ShowEntity and
// ShowMapPosition ran last decides which rows are shown.

#include <optional>
#include <string>

#include "core/EntityAddress.h"
#include "kit/KDialog.h"

namespace ovram {

class CLocationIndicatorDlg : public CKDialog {
public:
    static constexpr std::size_t kMaxNeName = 20;
    static constexpr std::size_t kMaxLevelName = 19;

    CLocationIndicatorDlg();

    // Creates the window modeless and hidden; false when it cannot be made.
    [[nodiscard]] bool CreateHidden(ui::Window* parent);

    // The NE shown (0: none); the entity names are emptied.
    void ShowNe(int neId);
    // The entity of the NE shown; nothing changes when it is the one shown.
    void ShowEntity(const EntityAddress& address);
    // The map position under the cursor; a longitude outside -180..180 or a
    // latitude outside -90..90 changes nothing.
    void ShowMapPosition(float longitude, float latitude, int zoomRatio);

    // What the frame reads back for its selection text.
    const std::string& GetNeName() const { return neName_; }
    const std::string& GetShelfName() const { return shelfName_; }
    const std::string& GetSlotName() const { return slotName_; }
    const std::string& GetPortName() const { return portName_; }
    float GetLongitude() const { return longitude_.value_or(0.0f); }
    float GetLatitude() const { return latitude_.value_or(0.0f); }
    int GetZoomRatio() const { return zoomRatio_.value_or(0); }

    // "+121.5000" (decimal degrees, truncated) or "+121.30'00"" (degrees,
    // minutes and seconds), the degrees right-aligned in three places.
    static std::string FormatCoordinate(float value, bool decimal);

protected:
    void OnFirstShowHook() override;

private:
    void SetModelText(const std::string& text);

    std::string neName_;
    std::string shelfName_;
    std::string slotName_;
    std::string portName_;
    // The values shown; none before the first position.
    std::optional<float> longitude_;
    std::optional<float> latitude_;
    std::optional<int> zoomRatio_;
};

} // namespace ovram
