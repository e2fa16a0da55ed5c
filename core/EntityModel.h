#pragma once
// An equipment model from the model file: what an entity is called, where it
// sits in the equipment tree, which child positions it has and what may be
// plugged into each, its 32 alarm definitions and its skins.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EntityAlarmDef.h"

namespace ovram {

class CEntitySkin; // core/EntitySkin.h

// Type numbers with a fixed meaning in models and equipment nodes.
constexpr uint32_t kTypeEmpty = 1;
constexpr uint32_t kTypeAbsent = 2000000000u;
constexpr uint32_t kTypeUnknown = 0x7FFFFFFFu;
constexpr uint32_t kTypeSameAsDetected = 0x7FFFFFFEu; // argument only

// Skin slots of a model: base, severity 1..5 for each service-effect kind
// (service-affecting, not service-affecting), and the disabled skin.
constexpr int kModelSkinCount = 12;

class CEntityModel {
public:
    static constexpr int kNameLen = 40;
    static constexpr int kChildNameLen = 19;
    static constexpr int kIconCount = 11;
    static constexpr int kAlarmCount = 32;

    struct ChildPosition {
        uint32_t fixed = kTypeEmpty;
        uint32_t empty = kTypeEmpty;
        uint32_t voidModel = kTypeEmpty;
        char name[kChildNameLen + 1] = {};
        uint8_t provClasses[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        uint8_t delegate = 0;
        int32_t redundant = 0;
    };

    CEntityModel();

    void Init(uint32_t vendorType, const char* name, const char* note, uint8_t level,
              uint8_t provClass, uint8_t menuClass);
    void SetName(const char* text);
    void SetNote(const char* text);
    const char* GetDisplayName() const; // shared buffer, valid until the next call

    int32_t GetIcon(int state) const;
    void SetIcon(int index, int32_t value);

    uint8_t ChildCount() const { return static_cast<uint8_t>(children_.size()); }
    void SetChildCount(uint8_t count);
    uint32_t GetChildFixed(uint8_t pos) const;
    uint32_t GetChildEmpty(uint8_t pos) const;
    uint32_t GetChildVoid(uint8_t pos) const;
    void SetChildFixed(uint8_t pos, uint32_t value);
    void SetChildEmpty(uint8_t pos, uint32_t value);
    void SetChildVoid(uint8_t pos, uint32_t value);
    const char* GetChildName(uint8_t pos) const;
    void SetChildName(uint8_t pos, const char* text);
    void SetChildNames(const char* list);
    const uint8_t* GetChildProvClasses(uint8_t pos) const;
    void SetChildProvClasses(uint8_t pos, const char* text);
    int AcceptsProvClass(uint8_t pos, uint8_t provClass) const;
    uint8_t GetChildDelegate(uint8_t pos) const;
    void SetChildDelegate(uint8_t pos, uint8_t value);
    void SetChildDelegates(const char* list);
    int32_t IsChildRedundant(uint8_t pos) const;
    void SetChildRedundantFlag(uint8_t pos, int32_t value);
    void SetChildRedundant(const char* list);

    CEntityAlarmDef* GetAlarmDef(uint8_t number);
    const CEntityAlarmDef* GetAlarmDef(uint8_t number) const;
    void SetAlarmDefFields(uint8_t number, const char* name, const char* text, int severity,
                           int serviceEffect);
    void SetAlarmDef(uint8_t number, const CEntityAlarmDef* source);

    const std::shared_ptr<CEntitySkin>& GetSkin(int slot) const;
    void SetSkin(int slot, std::shared_ptr<CEntitySkin> skin);

    uint32_t vendorType = kTypeEmpty;
    uint32_t neVendorType = 1;
    char name[kNameLen + 1] = {};
    char note[kNameLen + 1] = {};
    uint8_t level = 0;
    uint8_t menuClass = 0;
    uint8_t provClass = 0xFF;
    std::array<int32_t, kIconCount> icons{};
    std::array<CEntityAlarmDef, kAlarmCount> alarmDefs;
    // Several slots may share one skin; the shared pointer releases it once.
    std::array<std::shared_ptr<CEntitySkin>, kModelSkinCount> skins;

private:
    std::vector<ChildPosition> children_;
};

} // namespace ovram
