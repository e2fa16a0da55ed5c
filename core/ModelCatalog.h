#pragma once
// The entity models read from the definition files, with the settings those
// files carry beside them: the port-count table, the level maxima, the four
// built-in alarm definitions and the alarm-bit settings. The data store owns
// one catalog and makes it the active one; equipment nodes look their models
// up there.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAlarmDef.h"
#include "core/EntityModel.h"
#include "core/SkinFile.h"
#include "core/SkinImage.h"

namespace ovram {

// Codes of the built-in definitions, valid for any entity whatever its model.
constexpr uint8_t kAlarmCodeMissing = 129;
constexpr uint8_t kAlarmCodeWrongType = 130;
constexpr uint8_t kAlarmCodeNewEntity = 131;
constexpr uint8_t kAlarmCodeOffline = 132;

struct MaxPortEntry {
    uint8_t provClass = 0;
    uint8_t a = 0, b = 0, c = 0, d = 0;
};

class CModelCatalog {
public:
    CModelCatalog();
    ~CModelCatalog();
    CModelCatalog(const CModelCatalog&) = delete;
    CModelCatalog& operator=(const CModelCatalog&) = delete;

    // The catalog equipment nodes consult (null: no models known).
    static CModelCatalog* Active();
    static void SetActive(CModelCatalog* catalog);
    // Makes this catalog the active one, remembering the one it replaces;
    // its destructor gives that one back.
    void Activate();

    // Reads the model file, the alarm file and the skin file. Missing or
    // malformed keys take their defaults; nothing is reported.
    // bmpOnly is the configuration's [SYSTEM] BMPONLY for the skin pictures.
    void LoadEntityModels(const std::string& modelFile, const std::string& alarmFile,
                          const std::string& skinFile, bool bmpOnly = false);
    // The same from texts already in memory (tests and fuzzing).
    void LoadEntityModelsFromText(std::string_view modelText, std::string_view alarmText,
                                  std::string_view skinText, bool bmpOnly = false);

    void AllocEntityModels(uint8_t count);
    uint8_t ModelCount() const { return static_cast<uint8_t>(models_.size()); }
    const CEntityModel* ModelAt(size_t i) const { return i < models_.size() ? &models_[i] : nullptr; }
    CEntityModel* FindEntityModel(uint32_t vendorType);
    const CEntityModel* FindEntityModel(uint32_t vendorType) const;

    uint8_t GetMaxEntityLevel(uint8_t level) const;
    void SetMaxEntityLevel(uint8_t level, uint8_t value);
    uint8_t GetMaxPort(uint8_t provClass, uint8_t column) const;

    CEntityAlarmDef* GetAlarmDefinition(uint32_t vendorType, uint8_t code);
    CEntityAlarmDef& BuiltinAlarm(uint8_t code); // 129..132

    // Images, fonts, the selected mark and the rough drawing depth of the skin file.
    CSkinResources skinResources;

    uint32_t filterMask = 0x80000001u;
    uint8_t offlineAlarm = 0;
    uint8_t missingAlarm = 0;
    uint8_t disableAlarm = 31;
    uint8_t standbyAlarm = 4;

private:
    void Load(const CSkinFile& models, const CSkinFile& alarms, const CSkinFile& skins,
              bool bmpOnly);
    void ReadMaxPorts(const CSkinFile& models);
    void ReadAlarmSystem(const CSkinFile& alarms);
    void ReadModelAlarms(const CSkinFile& alarms, CEntityModel& model);
    void ReadModel(const CSkinFile& models, const std::string& section, CEntityModel& model);
    void ReadModelSkins(const CSkinFile& skins, CEntityModel& model);
    void CompactAndSort();

    std::vector<CEntityModel> models_;
    std::vector<MaxPortEntry> maxPorts_;
    uint8_t levelMax_[5] = {1, 1, 24, 48, 1};
    std::array<CEntityAlarmDef, 4> builtin_;
    CModelCatalog* previous_ = nullptr;
};

// Shortcuts over the active catalog for code that has no store at hand.
const CEntityModel* FindActiveModel(uint32_t vendorType);
uint32_t ActiveFilterMask();

} // namespace ovram
