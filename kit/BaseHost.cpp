/*
 * Keeps one process-wide host pointer for the dialog and view bases, with fallbacks for whatever a
 * host lacks. BaseHost() looks the pointer up at every call, so SetBaseHost takes effect from the
 * next call on, while a reference taken earlier still names the previous host. Only the address is
 * stored, so an installed host must outlive its use or be replaced first.
 */
#include "kit/BaseHost.h"

#include "core/DataStore.h"
#include "res/ids/Pictures.h"

namespace ovram {

namespace {

// Hands out the slot itself, so that SetBaseHost can assign through it.
IBaseHost*& InstalledHost()
{
    static IBaseHost* host = nullptr;
    return host;
}

} // namespace

CDataStore& IBaseHost::Store()
{
    if (CDataStore* store = OwnStore())
        return *store;
    // Shared by all hosts whose OwnStore() is null.
    static CDataStore empty;
    return empty;
}

int CPlainBaseHost::GetTrapLogFilter(std::uint32_t* locationId, std::uint32_t* neId, std::uint32_t* entityIndex,
                                     std::uint32_t* severityMask) const
{
    const TrapLogFilter& f = appSettings.trapLogFilter;
    if (locationId)
        *locationId = f.locationId;
    if (neId)
        *neId = f.neId;
    if (entityIndex)
        *entityIndex = f.entityIndex;
    if (severityMask)
        *severityMask = f.severityMask;
    return 1;
}

void CPlainBaseHost::SetTrapLogFilter(std::uint32_t locationId, std::uint32_t neId, std::uint32_t entityIndex,
                                      std::uint32_t severityMask)
{
    appSettings.trapLogFilter = {locationId, neId, entityIndex, severityMask};
}

const ui::ImageList* CPlainBaseHost::ListImages() { return listImages != nullptr ? listImages : &DefaultListImages(); }

IBaseHost& BaseHost()
{
    // Constructed at the first call even when a host is installed.
    static CPlainBaseHost builtIn;
    IBaseHost* host = InstalledHost();
    return host != nullptr ? *host : builtIn;
}

void SetBaseHost(IBaseHost* host) { InstalledHost() = host; }

const ui::ImageList& DefaultListImages()
{
    static const ui::ImageList images = [] {
        ui::ImageList list;
        // Pictures sit at the numbers the list drawing uses; the places
        // between them stay blank.
        const std::pair<int, int> placed[] = {{31, IDB_SORT_UP},   {32, IDB_SORT_DOWN},
                                              {37, IDB_CHECKED},   {38, IDB_UNCHECKED},
                                              {39, IDB_SORT_MARK}};
        ui::Image blank(16, 16, 0xFF00FF);
        // The order of adding gives each picture its number, so places without a picture, or whose
        // picture came back null, still take a blank: without 0..30 the sort-up arrow would not
        // land at 31.
        for (int i = 0; i <= 39; ++i) {
            ui::Image picture;
            for (const auto& [place, id] : placed)
                if (place == i)
                    picture = ui::LoadPicture(id);
            if (picture.IsNull())
                list.Add(blank, 0xFF00FF);
            else
                list.Add(picture);
        }
        return list;
    }();
    return images;
}

} // namespace ovram
