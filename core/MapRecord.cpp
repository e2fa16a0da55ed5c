/*
 * Holds a map's texts, bounds and picture, and loads the picture through a function installed by
 * the window layer. That loader is shared by all maps and guarded by a mutex, so it can be
 * replaced while maps are in use.
 */
#include "core/MapRecord.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "core/PathUtil.h"
#include "core/TextFields.h"

namespace ovram {

namespace {

std::mutex g_loaderMutex;
MapImageLoader g_loader;

} // namespace

void SetMapImageLoader(MapImageLoader loader)
{
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    g_loader = std::move(loader);
}

CMapRecord::CMapRecord(uint32_t i, const char* n, float w, float e, float nn, float s)
    : id(i)
{
    (void)CopyTextField(name, n ? n : "");
    SetExtent(w, e, nn, s);
    OrderExtent();
}

int CMapRecord::SetName(const char* text)
{
    return CopyTextField(name, text);
}

int CMapRecord::SetImageFile(const char* text)
{
    return CopyTextField(imageFile, text);
}

void CMapRecord::SetExtent(float w, float e, float n, float s)
{
    west = w;
    east = e;
    north = n;
    south = s;
}

// Swaps bounds given the wrong way round, so that west <= east and south <= north hold for the
// fitting and clamping of maps.
void CMapRecord::OrderExtent()
{
    if (west > east)
        std::swap(west, east);
    if (south > north)
        std::swap(north, south);
}

void CMapRecord::ReleaseImage()
{
    image.reset();
    imageWidth = kDefaultImageWidth;
    imageHeight = kDefaultImageHeight;
}

void CMapRecord::LoadImage()
{
    // The old picture goes first, so a failed load leaves no picture and the default size.
    ReleaseImage();
    MapImageLoader loader;
    {
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        // The loader is copied and called outside the lock, so a slow load does not hold up
        // SetMapImageLoader.
        loader = g_loader;
    }
    if (!loader || imageFile[0] == '\0')
        return;
    std::shared_ptr<void> picture;
    int w = 0, h = 0;
    if (!loader(NativePath(imageFile), picture, w, h) || !picture)
        return;
    image = std::move(picture);
    imageWidth = w;
    imageHeight = h;
}

} // namespace ovram
