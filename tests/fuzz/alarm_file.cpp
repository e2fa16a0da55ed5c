// Alarm statements and the alarm file's settings from any text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/EntityAddress.h"
#include "core/ModelCatalog.h"

using namespace ovram;

// Uses each input twice, as the catalog's alarm text and as a single statement for ParseAlarmDef,
// then looks up four codes for vendor type 5, which is model A.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* kModels =
        "[ENTITYMODELLIST]\nMODELCNT=2\nMODEL1=A\nMODEL2=B\n[A]\nVENDORTYPE=5\n[B]\nVENDORTYPE=6\n";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CModelCatalog catalog;
    catalog.LoadEntityModelsFromText(kModels, text, "");
    CEntityAlarmDef def;
    (void)ParseAlarmDef(std::string(text).c_str(), &def);
    for (uint8_t code : {uint8_t{0}, uint8_t{31}, uint8_t{129}, uint8_t{132}})
        (void)catalog.GetAlarmDefinition(5, code);
    // Level maxima outlive the local catalog, so they are reset before the next input.
    ResetEntityLevelMax();
    return 0;
}
