/*
 * Fills alarm definitions, either value by value or from one comma-separated statement.
 * ParseAlarmDef copies the statement to a local buffer, lets NextField cut trimmed fields off its
 * front and stores each in the target before asking for the next. The two word parsers turn
 * unknown words into 0, so a strange severity or effect does not fail the parse; a missing field
 * does.
 */
#include "core/EntityAlarmDef.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/TextFields.h"

namespace ovram {

namespace {

std::string_view Trim(std::string_view s)
{
    const char* ws = " \t\r\n\f\v";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Splits off the next field; consecutive separators count as one, so a field
// is never empty. False when no field is left.
bool NextField(std::string_view& rest, std::string_view& field)
{
    size_t b = rest.find_first_not_of(',');
    if (b == std::string_view::npos) {
        rest = {};
        return false;
    }
    rest.remove_prefix(b);
    const size_t e = rest.find(',');
    field = Trim(rest.substr(0, e));
    // The separator stays at the front of the rest and is skipped by the next call: "A,,B" yields
    // A, leaves ",,B", then yields B.
    rest = e == std::string_view::npos ? std::string_view{} : rest.substr(e);
    return true;
}

} // namespace

void CEntityAlarmDef::Set(const char* n, const char* t, int sev, int effect)
{
    SetName(n);
    SetText(t);
    severity = sev;
    serviceEffect = effect;
}

void CEntityAlarmDef::SetName(const char* n)
{
    CopyCut(name, n);
    // The pointer decides, not the text: an empty name still marks the definition as defined, and
    // null clears the mark.
    defined = n ? 1 : 0;
}

void CEntityAlarmDef::SetText(const char* t)
{
    CopyCut(text, t);
}

int ParseAlarmSeverityWord(const char* word)
{
    static const char* const kWords[] = {"CR", "MJ", "MN", "WN", "IF"};
    if (!word)
        return 0;
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(word, kWords[i]) == 0)
            return i + 1;
    return 0;
}

int ParseServiceEffectWord(const char* word)
{
    if (!word)
        return 0;
    if (std::strcmp(word, "SA") == 0)
        return 1;
    if (std::strcmp(word, "NSA") == 0)
        return 2;
    return 0;
}

int ParseAlarmDef(const char* statement, CEntityAlarmDef* target)
{
    if (!statement || !target)
        return -1;
    char work[128];
    CopyCut(work, statement);
    std::string_view rest(work);
    std::string_view field;

    if (!NextField(rest, field))
        return -1;
    // A view has no terminator of its own, so each field goes through a temporary string.
    target->SetName(std::string(field).c_str());
    if (!NextField(rest, field))
        return -1;
    target->severity = ParseAlarmSeverityWord(std::string(field).c_str());
    if (!NextField(rest, field))
        return -1;
    target->serviceEffect = ParseServiceEffectWord(std::string(field).c_str());
    if (!NextField(rest, field))
        return -1;
    target->SetText(std::string(field).c_str());
    return 0;
}

} // namespace ovram
