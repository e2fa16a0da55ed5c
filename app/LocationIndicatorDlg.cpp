/*
 * Shows either the selected NE's shelf, slot and port or the map position, in two sets of controls
 * that occupy the same places. ShowEntity and ShowMapPosition each switch on their own set and
 * switch off the other before looking at their arguments. ShowNe sets the NE that both later look
 * up by GetNeId, so it comes first when the NE changes. The values last shown are kept, both for
 * the getters and to skip rewriting controls whose content has not changed.
 */
#include "app/LocationIndicatorDlg.h"

#include <cmath>
#include <cstdio>

#include "app/ManagerApp.h"
#include "res/ids/Views.h"

namespace ovram {

namespace {

// The rows of the selected entity and of the map position; they share their places.
constexpr std::uint16_t kEntityRows[] = {IDC_INDICATOR_SHELF_LABEL, IDC_INDICATOR_SLOT_LABEL,
                                         IDC_INDICATOR_PORT_LABEL,  IDC_INDICATOR_SHELF,
                                         IDC_INDICATOR_SLOT,        IDC_INDICATOR_PORT,
                                         0};
// The closing 0 is an end mark, not a control; new rows go before it.
constexpr std::uint16_t kMapRows[] = {IDC_INDICATOR_LONGITUDE_LABEL, IDC_INDICATOR_LATITUDE_LABEL,
                                      IDC_INDICATOR_RATIO_LABEL,     IDC_INDICATOR_LONGITUDE,
                                      IDC_INDICATOR_LATITUDE,        IDC_INDICATOR_RATIO,
                                      0};

// The model's name, empty without one.
std::string ModelName(std::uint32_t type)
{
    const CEntityModel* model = App().FindEntityModel(type);
    return model != nullptr ? model->GetDisplayName() : std::string();
}

// The name of one level of an address, the address cut after that level.
std::string LevelName(CNeRecord* ne, EntityAddress address, int level)
{
    // The address is a copy, so cutting it leaves the caller's intact. At slot level, for
    // instance, shelf and slot remain while port and sub-port become 0.
    address.count = level;
    if (level < kLevelPort)
        address.port = 0;
    if (level < kLevelSlot)
        address.slot = 0;
    address.subPort = 0;
    return std::string(App().FormatEntityLevel(ne, address)).substr(0, CLocationIndicatorDlg::kMaxLevelName);
}

} // namespace

CLocationIndicatorDlg::CLocationIndicatorDlg() : CKDialog(IDD_LOCATION_INDICATOR) {}

bool CLocationIndicatorDlg::CreateHidden(ui::Window* parent)
{
    if (!Create(parent))
        return false;
    Show(false);
    return true;
}

void CLocationIndicatorDlg::SetModelText(const std::string& text)
{
    // Leaves the control alone when the text is already there, as happens while the map position
    // changes under one NE.
    if (GetDlgItemText(IDC_INDICATOR_MODEL) != text)
        SetDlgItemText(IDC_INDICATOR_MODEL, text);
}

void CLocationIndicatorDlg::ShowNe(int neId)
{
    SetNeId(neId);
    if (const CNeRecord* ne = App().FindNe(static_cast<std::uint32_t>(neId))) {
        const std::string name = std::string(ne->name).substr(0, kMaxNeName);
        if (GetDlgItemText(IDC_INDICATOR_NE) != name)
            SetDlgItemText(IDC_INDICATOR_NE, name);
        neName_ = name;
    } else {
        SetDlgItemText(IDC_INDICATOR_NE, "");
        neName_.clear();
    }
    if (GetEntity().Address().count >= kLevelShelf) {
        SetDlgItemText(IDC_INDICATOR_SHELF, "");
        SetDlgItemText(IDC_INDICATOR_SLOT, "");
        SetDlgItemText(IDC_INDICATOR_PORT, "");
        shelfName_.clear();
        slotName_.clear();
        portName_.clear();
    }
    // Resets the entity to an empty reference. Otherwise, selecting the same shelf and slot on the
    // new NE would look unchanged to ShowEntity, and the names just emptied would stay empty.
    const CEntityRef none;
    SetNeEntity(neId, &none);
}

void CLocationIndicatorDlg::ShowEntity(const EntityAddress& address)
{
    ShowControls(kEntityRows, 1);
    ShowControls(kMapRows, 0);
    CNeRecord* ne = App().FindNe(static_cast<std::uint32_t>(GetNeId()));
    if (ne == nullptr)
        return;
    // Entities are compared by index, so repeated calls for the one shown skip the name lookups.
    const EntityIndex index = EntityAddressToIndex(&address);
    if (index == GetEntity().Index())
        return;
    const CEntityRef entity(&address);
    SetNeEntity(GetNeId(), &entity);
    const std::string model = ModelName(GetEntityTypeByAddress(ne, address));

    // The names are built from the address regained from the index. A level whose number is 0 is
    // not part of the selection and gets an empty name.
    const EntityAddress a = EntityIndexToAddress(index);
    portName_ = a.port != 0 ? LevelName(ne, a, kLevelPort) : std::string();
    slotName_ = a.slot != 0 ? LevelName(ne, a, kLevelSlot) : std::string();
    shelfName_ = a.shelf != 0 ? LevelName(ne, a, kLevelShelf) : std::string();
    SetDlgItemText(IDC_INDICATOR_SHELF, shelfName_);
    SetDlgItemText(IDC_INDICATOR_SLOT, slotName_);
    SetDlgItemText(IDC_INDICATOR_PORT, portName_);
    SetModelText(model);
}

std::string CLocationIndicatorDlg::FormatCoordinate(float value, bool decimal)
{
    // The sign is kept apart from the digits because whole degrees lose it: -0.125 has degrees 0
    // but must still show a minus.
    const char sign = value >= 0 ? '+' : '-';
    const double magnitude = std::fabs(static_cast<double>(value));
    const int degrees = static_cast<int>(magnitude);
    const double fraction = magnitude - degrees;
    char text[32];
    if (decimal) {
        std::snprintf(text, sizeof text, "%c%3d.%04d", sign, degrees, static_cast<int>(fraction * 10000));
    } else {
        const int minutes = static_cast<int>(fraction * 60);
        // Seconds are counted over the whole fraction and reduced to the current minute. For
        // -0.125 the fraction gives 7 minutes and 450 seconds, 450 % 60 is 30, and the text is "-
        // 0.07'30"". The decimal form of the same value is "-  0.1250".
        const int seconds = static_cast<int>(fraction * 3600) % 60;
        std::snprintf(text, sizeof text, "%c%3d.%02d'%02d\"", sign, degrees, minutes, seconds);
    }
    return text;
}

void CLocationIndicatorDlg::ShowMapPosition(float longitude, float latitude, int zoomRatio)
{
    ShowControls(kEntityRows, 0);
    ShowControls(kMapRows, 1);
    // Written as negated range tests so that NaN, which fails every comparison, is turned away
    // too.
    if (!(longitude >= -180.0f && longitude <= 180.0f) || !(latitude >= -90.0f && latitude <= 90.0f))
        return;
    CManagerApp& app = App();
    CNeRecord* ne = app.FindNe(static_cast<std::uint32_t>(GetNeId()));
    const std::string model = ne != nullptr ? ModelName(ne->root.GetDetectedType()) : std::string();
    const bool decimal = app.GetSettings().gradCoorSys != 0;
    // An empty optional differs from any number, so the first position is written even when it is
    // 0. After that, a move along one axis rewrites only that axis.
    if (longitude_ != longitude) {
        SetDlgItemText(IDC_INDICATOR_LONGITUDE, FormatCoordinate(longitude, decimal));
        longitude_ = longitude;
    }
    if (latitude_ != latitude) {
        SetDlgItemText(IDC_INDICATOR_LATITUDE, FormatCoordinate(latitude, decimal));
        latitude_ = latitude;
    }
    if (zoomRatio_ != zoomRatio) {
        SetDlgItemText(IDC_INDICATOR_RATIO, std::to_string(zoomRatio) + "%");
        zoomRatio_ = zoomRatio;
    }
    SetModelText(model);
}

void CLocationIndicatorDlg::OnFirstShowHook()
{
    // ShowNe runs first because it sets the NE the next call looks up. Before any map position the
    // getters give 0, so the rows start with zero coordinates and "0%".
    ShowNe(GetNeId());
    if (App().IsDirectControl())
        ShowEntity(GetEntity().Address());
    else
        ShowMapPosition(GetLongitude(), GetLatitude(), GetZoomRatio());
}

} // namespace ovram
