/*
 * Holds the data of one equipment model and decodes the text lists that describe its child
 * positions. SetChildCount has to run before the setters for single positions, since these ignore
 * a position that does not exist yet, while the getters answer with a default there. The setters
 * for names, delegates and redundancy lists rewrite every position and give a default to those the
 * list does not reach. Positions count from 0 in calls, but default names and delegate lists count
 * from 1.
 */
#include "core/EntityModel.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/TextFields.h"

namespace ovram {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Default name of a position, counted from 1: position 0 is called "1".
void NumberName(char* dst, size_t capacity, unsigned pos)
{
    std::snprintf(dst, capacity, "%u", pos + 1);
}

} // namespace

CEntityModel::CEntityModel()
{
    for (int i = 0; i < kAlarmCount; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "ALM%d", i);
        // Written to the field directly and not through CEntityAlarmDef::SetName, which would also
        // mark the definition as defined.
        CopyCut(alarmDefs[i].name, n);
    }
}

// Sets the identity only; child positions, icons, alarm definitions and skins keep what they hold.
void CEntityModel::Init(uint32_t type, const char* n, const char* nt, uint8_t lvl, uint8_t prov,
                        uint8_t menu)
{
    vendorType = type;
    SetName(n);
    SetNote(nt);
    level = lvl;
    provClass = prov;
    menuClass = menu;
}

void CEntityModel::SetName(const char* text)
{
    CopyCut(name, text);
}

void CEntityModel::SetNote(const char* text)
{
    CopyCut(note, text);
}

const char* CEntityModel::GetDisplayName() const
{
    // Room for the longest result: two texts of 40, three characters around the note and the
    // terminator make 84 of 88 bytes. Each thread has its own buffer, so a second call on any
    // model in the same thread overwrites the first result.
    thread_local char buffer[2 * kNameLen + 8];
    if (note[0] != '\0')
        std::snprintf(buffer, sizeof buffer, "%s (%s)", name, note);
    else
        std::snprintf(buffer, sizeof buffer, "%s", name);
    return buffer;
}

int32_t CEntityModel::GetIcon(int state) const
{
    return state >= 0 && state < kIconCount ? icons[state] : 0;
}

void CEntityModel::SetIcon(int index, int32_t value)
{
    if (index >= 0 && index < kIconCount)
        icons[index] = value;
}

// Positions below both the old and the new count keep their settings. Resizing can move the array,
// so pointers from GetChildName and GetChildProvClasses must not be kept across this call.
void CEntityModel::SetChildCount(uint8_t count)
{
    if (count == 0) {
        children_.clear();
        children_.shrink_to_fit();
        return;
    }
    const size_t old = children_.size();
    children_.resize(count);
    // Only added positions get defaults: growing from 2 to 4 names them "3" and "4" and makes each
    // its own delegate (2 and 3).
    for (size_t i = old; i < children_.size(); ++i) {
        ChildPosition& c = children_[i];
        c = ChildPosition{};
        NumberName(c.name, sizeof c.name, static_cast<unsigned>(i));
        c.delegate = static_cast<uint8_t>(i);
    }
}

// A position with an empty class list reads as absent, whatever type is stored. New positions
// start that way, so a value from SetChildFixed shows only once SetChildProvClasses has stored a
// class. CEntityNode takes the types of its children from here.
uint32_t CEntityModel::GetChildFixed(uint8_t pos) const
{
    if (pos >= children_.size() || children_[pos].provClasses[0] == 0xFF)
        return kTypeAbsent;
    return children_[pos].fixed;
}

uint32_t CEntityModel::GetChildEmpty(uint8_t pos) const
{
    return pos < children_.size() ? children_[pos].empty : kTypeEmpty;
}

uint32_t CEntityModel::GetChildVoid(uint8_t pos) const
{
    return pos < children_.size() ? children_[pos].voidModel : kTypeEmpty;
}

void CEntityModel::SetChildFixed(uint8_t pos, uint32_t value)
{
    if (pos < children_.size())
        children_[pos].fixed = value;
}

void CEntityModel::SetChildEmpty(uint8_t pos, uint32_t value)
{
    if (pos < children_.size())
        children_[pos].empty = value;
}

void CEntityModel::SetChildVoid(uint8_t pos, uint32_t value)
{
    if (pos < children_.size())
        children_[pos].voidModel = value;
}

const char* CEntityModel::GetChildName(uint8_t pos) const
{
    return pos < children_.size() ? children_[pos].name : nullptr;
}

void CEntityModel::SetChildName(uint8_t pos, const char* text)
{
    if (pos >= children_.size())
        return;
    // Null brings back the numbered name, while an empty text is stored as it is.
    if (text)
        CopyCut(children_[pos].name, text);
    else
        NumberName(children_[pos].name, sizeof children_[pos].name, pos);
}

// Empty pieces count here: "A,,C" on four positions gives "A", an empty name, "C" and "4".
void CEntityModel::SetChildNames(const char* list)
{
    if (children_.empty())
        return;
    size_t k = 0;
    if (list) {
        char work[256];
        CopyCut(work, list);
        const char* p = work;
        while (k < children_.size()) {
            const char* comma = std::strchr(p, ',');
            const size_t len = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
            char piece[kChildNameLen + 1];
            // Cuts the piece to 19 characters, which leaves room for the terminator.
            const size_t n = len < kChildNameLen ? len : kChildNameLen;
            std::memcpy(piece, p, n);
            piece[n] = '\0';
            SetChildName(static_cast<uint8_t>(k), piece);
            ++k;
            if (!comma)
                break;
            p = comma + 1;
        }
    }
    // Positions the list did not reach, or all of them for a null list, go back to their numbers.
    for (; k < children_.size(); ++k)
        SetChildName(static_cast<uint8_t>(k), nullptr);
}

const uint8_t* CEntityModel::GetChildProvClasses(uint8_t pos) const
{
    return pos < children_.size() ? children_[pos].provClasses : nullptr;
}

// Reads two hex digits per class, at most four classes: "0A1F" is stored as 0A 1F FF FF FF. Null
// leaves the position as it was, an empty text empties its list, and an odd last character is
// ignored.
void CEntityModel::SetChildProvClasses(uint8_t pos, const char* text)
{
    if (!text || pos >= children_.size())
        return;
    uint8_t* classes = children_[pos].provClasses;
    const size_t pairs = std::strlen(text) / 2;
    size_t stored = 0;
    for (size_t i = 0; i < pairs && stored < 4; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        // A pair with a character that is not a hex digit is stored as class 0 and still takes one
        // of the four places.
        const uint8_t value = (hi < 0 || lo < 0) ? 0 : static_cast<uint8_t>(hi * 16 + lo);
        if (value == 0xFF)
            break;
        classes[stored++] = value;
    }
    // The fifth byte is never a class, so a reader of GetChildProvClasses can walk to 0xFF even
    // when four are stored.
    for (size_t i = stored; i < 5; ++i)
        classes[i] = 0xFF;
}

int CEntityModel::AcceptsProvClass(uint8_t pos, uint8_t provClass) const
{
    if (pos >= children_.size())
        return 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = children_[pos].provClasses[i];
        // The end mark is tested first, so class 0xFF, the default of a model, is accepted
        // nowhere.
        if (c == 0xFF)
            break;
        if (c == provClass)
            return 1;
    }
    return 0;
}

// A position beyond the count is its own delegate.
uint8_t CEntityModel::GetChildDelegate(uint8_t pos) const
{
    return pos < children_.size() ? children_[pos].delegate : pos;
}

void CEntityModel::SetChildDelegate(uint8_t pos, uint8_t value)
{
    if (pos < children_.size())
        children_[pos].delegate = value;
}

// Two decimal digits per position, counted from 1: "0201" on three positions swaps the first two
// (1, 0) and leaves the third its own delegate (2).
void CEntityModel::SetChildDelegates(const char* list)
{
    const size_t len = list ? std::strlen(list) : 0;
    for (size_t k = 0; k < children_.size(); ++k) {
        uint8_t d = static_cast<uint8_t>(k);
        if (k < len / 2) {
            const char a = list[2 * k], b = list[2 * k + 1];
            const int v = (std::isdigit(static_cast<unsigned char>(a)) ? a - '0' : 0) * 10 +
                          (std::isdigit(static_cast<unsigned char>(b)) ? b - '0' : 0);
            d = static_cast<uint8_t>(v - 1);
        }
        children_[k].delegate = d;
    }
}

int32_t CEntityModel::IsChildRedundant(uint8_t pos) const
{
    return pos < children_.size() ? children_[pos].redundant : 0;
}

void CEntityModel::SetChildRedundantFlag(uint8_t pos, int32_t value)
{
    if (pos < children_.size())
        children_[pos].redundant = value;
}

// One character per position, where only '1' means redundant: "01" marks the second and clears all
// others.
void CEntityModel::SetChildRedundant(const char* list)
{
    const size_t len = list ? std::strlen(list) : 0;
    for (size_t k = 0; k < children_.size(); ++k)
        children_[k].redundant = (k < len && list[k] == '1') ? 1 : 0;
}

CEntityAlarmDef* CEntityModel::GetAlarmDef(uint8_t number)
{
    return number < kAlarmCount ? &alarmDefs[number] : nullptr;
}

const CEntityAlarmDef* CEntityModel::GetAlarmDef(uint8_t number) const
{
    return number < kAlarmCount ? &alarmDefs[number] : nullptr;
}

void CEntityModel::SetAlarmDefFields(uint8_t number, const char* n, const char* t, int severity,
                                     int serviceEffect)
{
    if (number < kAlarmCount)
        alarmDefs[number].Set(n, t, severity, serviceEffect);
}

void CEntityModel::SetAlarmDef(uint8_t number, const CEntityAlarmDef* source)
{
    if (number >= kAlarmCount)
        return;
    CEntityAlarmDef& d = alarmDefs[number];
    // Without a source the definition is cleared; the null name also resets its defined mark.
    // Neither branch touches reportingEnabled or suppressedBy.
    if (!source) {
        d.SetName(nullptr);
        d.SetText(nullptr);
        d.severity = 0;
        d.serviceEffect = 0;
        return;
    }
    d.SetName(source->name);
    d.SetText(source->text);
    d.severity = source->severity;
    d.serviceEffect = 0;
    d.defined = 1;
}

const std::shared_ptr<CEntitySkin>& CEntityModel::GetSkin(int slot) const
{
    // The result is a reference, so a slot out of range needs a lasting empty pointer to refer to.
    static const std::shared_ptr<CEntitySkin> none;
    return slot >= 0 && slot < kModelSkinCount ? skins[slot] : none;
}

void CEntityModel::SetSkin(int slot, std::shared_ptr<CEntitySkin> skin)
{
    // The old skin loses only this slot's share and lives on while another slot or holder has it.
    if (slot >= 0 && slot < kModelSkinCount)
        skins[slot] = std::move(skin);
}

} // namespace ovram
