// The map file of the data store: the root map and up to 100 further maps,
// read at start-up and written back by the client options.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/DataStore.h"
#include "core/DefinitionFile.h"
#include "core/PathUtil.h"
#include "core/Profile.h"

namespace ovram {

namespace {

constexpr uint8_t kMaxMaps = 100;
constexpr float kMinExtent = 0.1f;

// NaN passes through std::clamp unchanged, so it is turned into the lower limit first.
float ClampCoordinate(float v, float limit)
{
    if (std::isnan(v))
        return -limit;
    return std::clamp(v, -limit, limit);
}

// Splits off the next field at ","; separators before it count as one.
bool SplitOff(std::string_view& rest, std::string& field)
{
    // Skipping leading commas means an empty field is never returned: "5,,Hall" gives "5" and then
    // "Hall".
    const size_t b = rest.find_first_not_of(',');
    if (b == std::string_view::npos)
        return false;
    rest.remove_prefix(b);
    const size_t e = rest.find(',');
    field.assign(rest.substr(0, e));
    rest = e == std::string_view::npos ? std::string_view{} : rest.substr(e + 1);
    return true;
}

// Parses "id,name,W,E,N,S,file" into the record; false (and the record
// unchanged) when the value is not acceptable.
bool ParseMapValue(std::string_view value, CMapRecord& record, bool root, const std::vector<uint32_t>& usedIds)
{
    value = value.substr(0, 511);
    std::string idText, name;
    if (!SplitOff(value, idText) || !SplitOff(value, name))
        return false;
    char* end = nullptr;
    // A number too large for long long comes back as the largest one, so the range test below
    // refuses it too.
    const long long idValue = std::strtoll(idText.c_str(), &end, 10);
    if (end == idText.c_str())
        return false;
    // Id 0 belongs to the root map, so further maps start at 1. Of two entries with the same id
    // the first one read is kept.
    if (!root) {
        if (idValue < 1 || idValue > 0xFFFFFFFFll)
            return false;
        if (std::find(usedIds.begin(), usedIds.end(), static_cast<uint32_t>(idValue)) != usedIds.end())
            return false;
    }
    // The four bounds, then the file, which may itself contain ",".
    size_t commas[4];
    // Commas are searched one by one here, not with SplitOff, so empty bounds keep their place.
    // For "10,20,50,40,a,b.bmp" they are found at 2, 5, 8 and 11, and the file is "a,b.bmp".
    size_t pos = 0;
    for (size_t& c : commas) {
        c = value.find(',', pos);
        if (c == std::string_view::npos)
            return false;
        pos = c + 1;
    }
    const std::string file(value.substr(commas[3] + 1));
    if (file.empty())
        return false;

    float b[4] = {0, 0, 0, 0};
    bool numbers = true;
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string part(value.substr(start, commas[i] - start));
        char* stop = nullptr;
        b[i] = std::strtof(part.c_str(), &stop);
        if (stop == part.c_str())
            numbers = false;
        start = commas[i] + 1;
    }
    // One bound that is no number sets all four to 0. The entry is still accepted, and the fitting
    // done by the caller then gives it the smallest extent.
    if (!numbers)
        b[0] = b[1] = b[2] = b[3] = 0;

    // Everything that can refuse the value lies above this line; that is what keeps the record
    // unchanged on false.
    record.SetId(root ? 0 : static_cast<uint32_t>(idValue));
    (void)record.SetName(name.c_str());
    (void)record.SetImageFile(file.c_str());
    record.SetExtent(ClampCoordinate(b[0], 180), ClampCoordinate(b[1], 180),
                     ClampCoordinate(b[2], 90), ClampCoordinate(b[3], 90));
    record.OrderExtent();
    return true;
}

// Widens a root map that is too small, to the east and north unless that would pass the edge of
// the world. With west and east both 180, east cannot grow, so west becomes 179.9.
void FitRoot(CMapRecord& r)
{
    if (r.east - r.west < kMinExtent) {
        if (r.east + kMinExtent > 180.0f)
            r.west = r.east - kMinExtent;
        else
            r.east = r.west + kMinExtent;
    }
    if (r.north - r.south < kMinExtent) {
        if (r.north + kMinExtent > 90.0f)
            r.south = r.north - kMinExtent;
        else
            r.north = r.south + kMinExtent;
    }
}

// Writes the fields in the order ParseMapValue reads them, without the id. SaveMaps puts the id in
// front for further maps; the root is stored without one.
std::string MapText(const CMapRecord& m)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%s,%.4f,%.4f,%.4f,%.4f,%s", m.name, m.west, m.east, m.north,
                  m.south, m.imageFile);
    return buf;
}

} // namespace

// The root's bounds must be in order, as std::clamp requires. With a root from 0 to 10, a map from
// 20 to 30 is first clamped to 10 and 10, then west moves to 9.9. A map clamped to 0 and 0 cannot
// grow west, so its east becomes 0.1.
void FitMapInside(CMapRecord& r, const CMapRecord& root)
{
    r.west = std::clamp(r.west, root.west, root.east);
    r.east = std::clamp(r.east, root.west, root.east);
    r.north = std::clamp(r.north, root.south, root.north);
    r.south = std::clamp(r.south, root.south, root.north);
    if (r.east - r.west < kMinExtent) {
        r.west = std::max(r.east - kMinExtent, root.west);
        if (r.east - r.west < kMinExtent)
            r.east = std::min(r.west + kMinExtent, root.east);
    }
    if (r.north - r.south < kMinExtent) {
        r.north = std::min(r.south + kMinExtent, root.north);
        if (r.north - r.south < kMinExtent)
            r.south = std::max(r.north - kMinExtent, root.south);
    }
}

// Fills the table with empty records ready to be written to; mapCount_ counts the accepted ones
// and so starts at 0.
void CDataStore::AllocMapTable(uint8_t capacity)
{
    maps_.clear();
    for (uint8_t i = 0; i < capacity; ++i)
        maps_.push_back(std::make_unique<CMapRecord>());
    mapCount_ = 0;
}

int CDataStore::LoadMaps(const std::string& mapFile, bool preload)
{
    CDefinitionFile file;
    // A file that cannot be read reads as empty: the root keeps its defaults.
    (void)file.Open(NativePath(mapFile));
    return LoadMapsFrom(file, preload);
}

int CDataStore::LoadMapsFromText(std::string_view text, bool preload)
{
    CDefinitionFile file;
    file.SetText(text);
    return LoadMapsFrom(file, preload);
}

// Reads the root map first, because each further map is fitted into its extent. Entries that
// cannot be used are passed over, and the result is 0 in every case.
int CDataStore::LoadMapsFrom(const CDefinitionFile& file, bool preload)
{
    AllocMapTable(0);
    rootMap_.ReleaseImage();
    // A count of -3 becomes 0 and 250 becomes 100, which also keeps the cast to uint8_t exact.
    const int32_t count = std::clamp<int32_t>(ReadDefInt(file, "MAP", "MAPCNT", 0), 0, kMaxMaps);
    AllocMapTable(static_cast<uint8_t>(count));

    // The whole world stands as the root's extent when MAPDEF is missing or refused.
    rootMap_.SetExtent(-180.0f, 180.0f, 90.0f, -90.0f);
    if (const auto def = file.Read("SYSTEM", "MAPDEF")) {
        // MAPDEF holds no id, so "0," is put in front to give the parser the form it expects.
        if (ParseMapValue("0," + *def, rootMap_, true, {})) {
            FitRoot(rootMap_);
            if (preload)
                rootMap_.LoadImage();
        }
    }

    std::vector<uint32_t> used;
    for (int c = 1; c <= count; ++c) {
        // The slot advances only when an entry is accepted. If MAP2 of three is refused, MAP3
        // takes the slot MAP2 would have had, and mapCount_ ends at 2.
        CMapRecord& slot = *maps_[mapCount_];
        slot.SetExtent(rootMap_.west, rootMap_.east, rootMap_.north, rootMap_.south);
        const auto value = file.Read("MAP", "MAP" + std::to_string(c));
        if (!value || !ParseMapValue(*value, slot, false, used))
            continue;
        FitMapInside(slot, rootMap_);
        if (preload)
            slot.LoadImage();
        used.push_back(slot.id);
        ++mapCount_;
    }
    // Drops the slots left over from refused entries; SaveMaps writes every record in the table.
    maps_.resize(mapCount_);
    // FindMap searches by halves and needs the maps in ascending order of id.
    std::stable_sort(maps_.begin(), maps_.end(),
                     [](const auto& a, const auto& b) { return a->id < b->id; });
    return 0;
}

void CDataStore::SaveMaps(const std::string& mapFile)
{
    const std::string path = NativePath(mapFile);
    const char* f = path.c_str();
    (void)ini::WriteProfileString("MAP", "MAPCNT", std::to_string(maps_.size()).c_str(), f);
    (void)ini::WriteProfileString("SYSTEM", "MAPDEF", MapText(rootMap_).c_str(), f);
    // Entries are renumbered from MAP1 in table order, so gaps left by refused entries close.
    // Loading reads no entry past MAPCNT.
    for (size_t i = 0; i < maps_.size(); ++i) {
        const std::string value = std::to_string(maps_[i]->id) + "," + MapText(*maps_[i]);
        (void)ini::WriteProfileString("MAP", ("MAP" + std::to_string(i + 1)).c_str(),
                                           value.c_str(), f);
    }
}

// Never returns null: id 0 and an unknown id both lead to the root map.
CMapRecord* CDataStore::FindMap(uint32_t id)
{
    if (id == 0 || mapCount_ == 0)
        return &rootMap_;
    auto end = maps_.begin() + mapCount_;
    auto it = std::lower_bound(maps_.begin(), end, id,
                               [](const auto& m, uint32_t key) { return m->id < key; });
    return it != end && (*it)->id == id ? it->get() : &rootMap_;
}

CMapRecord* CDataStore::GetMapForLocation(const CLocationRecord* location)
{
    return location ? FindMap(location->mapId) : &rootMap_;
}

CMapRecord* CDataStore::GetMapForLocationId(uint32_t locationId)
{
    return GetMapForLocation(FindLocation(locationId));
}

} // namespace ovram
