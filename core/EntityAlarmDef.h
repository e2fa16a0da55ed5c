#pragma once
// One alarm definition of an entity model: bit n of an entity's alarm bits
// means definition n of its model is raised.

#include <cstdint>

namespace ovram {

// Severity and service-effect codes shared by definitions and nodes.
enum AlarmSeverity : int {
    kSeverityNone = 0,
    kSeverityCritical = 1,
    kSeverityMajor = 2,
    kSeverityMinor = 3,
    kSeverityWarning = 4,
    kSeverityInfo = 5,
};

class CEntityAlarmDef {
public:
    static constexpr int kNameLen = 17;
    static constexpr int kTextLen = 80;

    CEntityAlarmDef() = default;

    void Set(const char* name, const char* text, int severity, int serviceEffect);
    void SetName(const char* name);
    void SetText(const char* text);

    int defined = 0;
    char name[kNameLen + 1] = {};
    char text[kTextLen + 1] = {};
    int severity = 0;
    int serviceEffect = 0;
    int reportingEnabled = 1;
    uint32_t suppressedBy = 0;
};

// Severity word of an alarm statement ("CR", "MJ", "MN", "WN", "IF"); 0 otherwise.
int ParseAlarmSeverityWord(const char* word);
// "SA" 1, "NSA" 2, anything else 0.
int ParseServiceEffectWord(const char* word);

// Parses "name,severity,effect,text[,...]" into target; -1 when the text or
// the target is null or a field is missing (earlier fields stay stored).
[[nodiscard]] int ParseAlarmDef(const char* statement, CEntityAlarmDef* target);

} // namespace ovram
