/*
 * Edits one map definition in a modal dialog. The caller sets the access mode, the map and the ids
 * already taken, runs the dialog and fetches the map after OK. OnInitDialog copies map_ into
 * fields_ and on to the controls; OnOK runs its checks first and writes map_ last, so a refused or
 * cancelled dialog leaves map_ as it was. The root map's bounds are read under the store lock,
 * first as starting values for a new map and later for a warning. The picture's preview is redrawn
 * on opening, after browsing and when the file field loses the focus.
 */
#include "app/MapSettingDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/IEPicture.h"
#include "core/DataStore.h"
#include "core/PathUtil.h"
#include "core/TextFields.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The least extent of a map in degrees; the map file's reading keeps every
// map at least this wide and high (single precision, as the bounds).
constexpr float kMinExtent = 0.1f;
constexpr double kMaxLongitude = 180;
constexpr double kMaxLatitude = 90;

constexpr char kPictureFilter[] =
    "Bitmap Files (*.bmp)|*.bmp|Jpeg Files (*.jpg)|*.jpg|GIF Files (*.gif)|*.gif|WMF Files (*.wmf)|*.wmf|"
    "DIB Files (*.dib)|*.dib|EMF Files (*.emf)|*.emf|All Files (*.*)|*.*||";

// Characters a map name may hold besides digits and ASCII letters.
constexpr char kNamePunctuation[] = "-_.@";

bool IsNameChar(char c)
{
    // std::strchr also finds the terminating null, so '\0' has to be ruled out first or it would
    // count as allowed.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c != '\0' && std::strchr(kNamePunctuation, c) != nullptr);
}

// Where the text without its surrounding blanks starts, and its length.
std::pair<std::size_t, std::size_t> TrimmedSpan(const std::string& s)
{
    // "  ab c " gives {2, 4}: blanks inside the text stay. A text of blanks alone gives {0, 0}.
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {0, 0};
    return {b, s.find_last_not_of(" \t") - b + 1};
}

std::string Trimmed(const std::string& s)
{
    const auto [at, length] = TrimmedSpan(s);
    return s.substr(at, length);
}

std::string FormatExtentError(int stringId)
{
    char text[256];
    // The string resource serves as the format, so it must take one floating-point argument. A
    // text over 255 characters is cut.
    std::snprintf(text, sizeof text, ui::LoadString(stringId).c_str(), static_cast<double>(kMinExtent));
    return text;
}

} // namespace

CMapSettingDlg::CMapSettingDlg(ui::Window* parent) : CKDialog(IDD_MAP_SETTING, parent)
{
    // The id is chosen only when a map is added; otherwise its edit is
    // read-only and the id the map has stays.
    static const Field<Fields> kFields[] = {
        {IDC_MAP_ID, &Fields::id, field::Range{1, kMaxMapId, true, IDC_MAP_ID_SPIN}},
        {IDC_MAP_NAME, &Fields::name, field::Text{kMaxName}},
        {IDC_MAP_FILE, &Fields::file, field::Text{kMaxFile}},
    };
    BindFields(fields_, kFields);
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        const CMapRecord& root = store.RootMap();
        // Starting bounds for a new map, which therefore begins as large as the root. SetMap
        // replaces them for the other modes.
        map_.west = root.west;
        map_.east = root.east;
        map_.north = root.north;
        map_.south = root.south;
    }
    OnCommandId(IDC_BROWSE, [this] { OnBrowse(); });
    OnCommandCode(IDC_MAP_FILE, ui::EN_KILLFOCUS, [this] { UpdatePreview(); });
    // Opened to look, the dialog hands nothing back.
    DialogContract contract = Contract();
    contract.showModeWritesNothing = true;
    SetContract(contract);
}

// Has to be called before DoModal, since OnInitDialog takes the values from map_.
void CMapSettingDlg::SetMap(const MapDefinition& map) { map_ = map; }

void CMapSettingDlg::SetIdsInUse(std::span<const std::uint32_t> ids)
{
    // A 0 marks the end of the ids, so the old ones are wiped first. An id 0 in `ids` would end
    // the search early and must be left out, as CMapOptionsPage::IdsInUse does. Ids beyond
    // kMaxIdsInUse are dropped.
    idsInUse_.fill(0);
    std::copy_n(ids.begin(), std::min(ids.size(), kMaxIdsInUse), idsInUse_.begin());
}

bool CMapSettingDlg::IdInUse(std::uint32_t id) const
{
    for (std::uint32_t used : idsInUse_) {
        if (used == 0)
            break;
        if (used == id)
            return true;
    }
    return false;
}

bool CMapSettingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    const bool adding = GetAccessMode() == kAccessAdd;
    SetControlReadOnly(IDC_MAP_ID, adding ? 0 : 1);
    EnableControl(IDC_MAP_ID_SPIN, adding ? 1 : 0);
    fields_.id = map_.id;
    PutFieldText(fields_.name, map_.name);
    PutFieldText(fields_.file, map_.file);
    fields_.west = map_.west;
    fields_.east = map_.east;
    fields_.north = map_.north;
    fields_.south = map_.south;
    // Carries fields_ to the controls. The preview reads the file name from its control and so has
    // to come after.
    UpdateData(false);
    UpdatePreview();
    return true;
}

void CMapSettingDlg::DoDataExchange(ui::DataExchange& dx)
{
    // The bounds are exchanged in every mode but checked only when they can be handed back, so a
    // map with a bound out of range can still be shown.
    const bool checked = GetAccessMode() != kAccessShow;
    CKDialog::DoDataExchange(dx);
    const struct {
        int control;
        float Fields::*member;
        double limit;
    } kBounds[] = {
        {IDC_MAP_WEST, &Fields::west, kMaxLongitude},
        {IDC_MAP_EAST, &Fields::east, kMaxLongitude},
        {IDC_MAP_NORTH, &Fields::north, kMaxLatitude},
        {IDC_MAP_SOUTH, &Fields::south, kMaxLatitude},
    };
    for (const auto& b : kBounds) {
        dx.Text(b.control, fields_.*b.member);
        if (checked)
            dx.MinMax(b.control, static_cast<double>(fields_.*b.member), -b.limit, b.limit);
    }
}

// The first check that fails shows its error at the control concerned and keeps the dialog open.
void CMapSettingDlg::OnOK()
{
    if (!AllowsOk())
        return;
    if (!UpdateData(true))
        return;
    // An id of 0 is not looked up: it belongs to the root map, and 0 is the end mark in idsInUse_.
    if (fields_.id != 0 && IdInUse(fields_.id)) {
        ShowErrorById(IDS_ERR_MAP_ID_USED, IDC_MAP_ID);
        return;
    }
    // Read from the control untrimmed, so that positions in it match the edit field. In " a b" the
    // inner blank at index 2 is refused and SetSel marks exactly that character.
    const std::string typedName = GetDlgItemText(IDC_MAP_NAME);
    const auto [nameAt, nameLength] = TrimmedSpan(typedName);
    if (nameLength == 0) {
        ShowErrorById(IDS_ERR_DATA_BLANK, IDC_MAP_NAME);
        return;
    }
    for (std::size_t i = nameAt; i < nameAt + nameLength; ++i) {
        if (!IsNameChar(typedName[i])) {
            ShowErrorById(IDS_ERR_INVALID_CHARACTERS, IDC_MAP_NAME);
            Item<ui::Edit>(IDC_MAP_NAME)->SetSel(static_cast<int>(i), static_cast<int>(i) + 1);
            return;
        }
    }
    const std::string file = Trimmed(GetDlgItemText(IDC_MAP_FILE));
    if (file.empty()) {
        ShowErrorById(IDS_ERR_DATA_BLANK, IDC_BROWSE);
        return;
    }
    // This also refuses an east bound at or below the west one. West 10 and east 10.05 fail with
    // 0.05. A map cannot span the 180 degree line: west 170 and east -170 give -340.
    if (fields_.east - fields_.west < kMinExtent) {
        ShowErrorText(FormatExtentError(IDS_ERR_EAST_NOT_ABOVE_WEST).c_str(), IDC_MAP_EAST);
        return;
    }
    if (fields_.north - fields_.south < kMinExtent) {
        ShowErrorText(FormatExtentError(IDS_ERR_NORTH_NOT_ABOVE_SOUTH).c_str(), IDC_MAP_NORTH);
        return;
    }
    // Worked out under the lock but reported after its release, so the store is not locked while
    // the message box waits for the user.
    bool outside = false;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        const CMapRecord& root = store.RootMap();
        outside = fields_.west < root.west || fields_.east > root.east || fields_.north > root.north ||
                  fields_.south < root.south;
    }
    // Only a warning: the values stay as typed and the map file's reading
    // keeps the map inside the root map. It goes to a message box, since the
    // dialog whose hint line would carry it closes at once.
    if (outside)
        (void)ShowMessageDialog(ui::LoadString(IDS_ERR_BOUNDARY_OVER_RANGE).c_str(), ui::MB_OK | ui::MB_ICONWARNING);
    map_.id = fields_.id;
    map_.name = typedName.substr(nameAt, nameLength);
    map_.file = file;
    map_.west = fields_.west;
    map_.east = fields_.east;
    map_.north = fields_.north;
    map_.south = fields_.south;
    EndDialog(ui::IDOK);
}

void CMapSettingDlg::OnBrowse()
{
    // Brings the typed name into fields_.file for the file dialog. It checks the other fields too,
    // so browsing goes no further while one of them is refused.
    if (!UpdateData(true))
        return;
    ui::FileDialogRequest request;
    request.open = true;
    request.defaultExtension = "jpg";
    request.fileName = fields_.file;
    request.filter = kPictureFilter;
    const std::optional<std::string> chosen = ui::RunFileDialog(request, this);
    if (!chosen)
        return;
    PutFieldText(fields_.file, *chosen);
    // Shows what the field now holds rather than the chosen path itself.
    SetDlgItemText(IDC_MAP_FILE, fields_.file);
    UpdatePreview();
}

void CMapSettingDlg::UpdatePreview()
{
    // Only the file is read: leaving the file field must not move the focus
    // to another field that is being typed.
    auto* preview = Item<ui::PictureControl>(IDC_MAP_PREVIEW);
    if (preview == nullptr)
        return;
    // Cleared first, so that an empty name or a file that cannot be loaded leaves the preview
    // blank and not showing the former picture.
    preview->SetImage(ui::Image());
    const std::string file = Trimmed(GetDlgItemText(IDC_MAP_FILE));
    CIEPicture picture;
    if (file.empty() || !picture.LoadFile(NativePath(file)))
        return;
    const ui::Rect area = preview->GetClientRect();
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    // The picture is rendered off screen at the control's size and handed over only if that
    // succeeds.
    ui::MemoryDC dc(area.Width(), area.Height());
    (void)picture.UpdateSize(&dc);
    if (picture.Render(&dc, 0, 0, area.Width(), area.Height()))
        preview->SetImage(dc.Bitmap());
}

// Takes the preview's bitmap out of the control; without the control there is nothing to do.
void CMapSettingDlg::OnDestroyHook()
{
    if (auto* preview = Item<ui::PictureControl>(IDC_MAP_PREVIEW))
        preview->SetImage(ui::Image());
}

} // namespace ovram
