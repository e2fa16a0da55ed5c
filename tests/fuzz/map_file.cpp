// The map file from any text: the bounds that come out are always ordered and
// inside the root map.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/DataStore.h"

using namespace ovram;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CDataStore store;
    (void)store.LoadMapsFromText(text, false);
    const CMapRecord& root = store.RootMap();
    if (!(root.west <= root.east && root.south <= root.north))
        std::abort();
    for (size_t i = 0; i < store.MapCount(); ++i) {
        const CMapRecord* m = store.MapAt(i);
        if (!(m->west >= root.west && m->east <= root.east && m->west <= m->east &&
              m->south >= root.south && m->north <= root.north && m->south <= m->north))
            std::abort();
        if (store.FindMap(m->id) != m)
            std::abort();
    }
    return 0;
}
