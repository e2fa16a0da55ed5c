// The model file is read as far as it can be: any text must load without a
// crash, and the models it gives must build equipment trees.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/DataStore.h"

using namespace ovram;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CDataStore store;
    store.Models().LoadEntityModelsFromText(text, "", "");
    // Trees are sized by the level maxima; keep the ones a fuzzer builds small.
    const size_t nodes = size_t{GetEntityLevelMax(2)} * GetEntityLevelMax(3) * (GetEntityLevelMax(4) + 1);
    if (nodes <= 4096) {
        for (size_t i = 0; i < store.Models().ModelCount() && i < 4; ++i) {
            const uint32_t type = store.Models().ModelAt(i)->vendorType;
            CNeRecord ne(type, type);
            (void)store.FormatEntityNameByIndex(&ne, 10101, 1, 1);
            (void)ne.GetWorstSeverity(1);
        }
    }
    ResetEntityLevelMax();
    return 0;
}
