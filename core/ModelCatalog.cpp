/*
 * Builds a table of entity models from three definition texts and answers lookups by vendor type.
 * Both public load methods fill three CDefinitionFile objects and hand them to Load, which reads
 * the shared settings first, then each named model, and ends by sorting, because the lookup is a
 * binary search. A single global pointer names the catalog that the free functions at the top
 * consult, with fixed answers when there is none. Pointers to models stay good only until the next
 * load or allocation replaces the table.
 */
#include "core/ModelCatalog.h"

#include <algorithm>
#include <utility>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <set>
#include <vector>

#include "core/DefinitionFile.h"
#include "core/EntityAddress.h"
#include "core/TextParse.h"

namespace ovram {

namespace {

// Does not own the catalog it names. Being atomic covers the pointer alone, not changes made later
// to the catalog behind it.
std::atomic<CModelCatalog*> g_active{nullptr};

constexpr size_t kMaxPortEntries = 32;
// Names are cut before use as section names, so a section with a longer name is looked up by its
// first 39 characters.
constexpr size_t kMaxModelName = 39;
constexpr size_t kMaxTemplateName = 59;

// Defaults of the four built-in definitions, in code order 129..132.
constexpr const char* kBuiltinKeys[4] = {"ALARMMISS", "ALARMWRONG", "ALARMNEW", "ALARMOFFLINE"};
constexpr const char* kBuiltinDefaults[4] = {
    "MISS,MJ,SA,Entity missing or failed,OFF",
    "MISMATCH,MN,SA,Entity type inconsistent,OFF",
    "MISMATCH,MJ,SA,Unexpected entity is inserted,OFF",
    "OFFLINE,IF,NSA,Entity off-line,OFF",
};

// The format must take exactly one unsigned value: Key("MODEL%u", 7) gives "MODEL7". The result is
// cut at 31 characters.
std::string Key(const char* format, unsigned n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// An out-of-range value is replaced, not wrapped: 300 gives the fallback, where a bare cast would
// give 44.
uint8_t ByteInRange(int64_t v, uint8_t fallback)
{
    return v >= 0 && v <= 255 ? static_cast<uint8_t>(v) : fallback;
}

} // namespace

CModelCatalog::CModelCatalog() = default;

// previous_ is a bare pointer, so catalogs activated one over another have to be destroyed in
// reverse order.
CModelCatalog::~CModelCatalog()
{
    // The exchange takes effect only while this catalog is still the active one; one activated
    // later stays in place. A failed exchange writes the value it found into its first argument,
    // hence the local copy of this.
    CModelCatalog* self = this;
    g_active.compare_exchange_strong(self, previous_);
}

void CModelCatalog::Activate()
{
    previous_ = g_active.exchange(this);
    // A catalog activated while already active would become its own predecessor, and the
    // destructor would then put back a pointer to the object being destroyed.
    if (previous_ == this)
        previous_ = nullptr;
}

CModelCatalog* CModelCatalog::Active()
{
    return g_active.load(std::memory_order_acquire);
}

void CModelCatalog::SetActive(CModelCatalog* catalog)
{
    // Release here pairs with acquire in Active(): a thread that sees the new pointer also sees
    // what was loaded into the catalog before this call.
    g_active.store(catalog, std::memory_order_release);
}

const CEntityModel* FindActiveModel(uint32_t vendorType)
{
    const CModelCatalog* c = CModelCatalog::Active();
    return c ? c->FindEntityModel(vendorType) : nullptr;
}

uint32_t ActiveFilterMask()
{
    const CModelCatalog* c = CModelCatalog::Active();
    // The fallback is the same value filterMask starts with in a new catalog.
    return c ? c->filterMask : 0x80000001u;
}

// Discards the present models and leaves count default-made ones; pointers from FindEntityModel or
// ModelAt are invalid afterwards.
void CModelCatalog::AllocEntityModels(uint8_t count)
{
    models_.clear();
    models_.shrink_to_fit();
    models_.resize(count);
}

CEntityModel* CModelCatalog::FindEntityModel(uint32_t vendorType)
{
    // Casting const away is sound because this overload runs only on a non-const catalog.
    return const_cast<CEntityModel*>(std::as_const(*this).FindEntityModel(vendorType));
}

const CEntityModel* CModelCatalog::FindEntityModel(uint32_t vendorType) const
{
    if (vendorType == 0 || models_.empty())
        return nullptr;
    // Needs models_ in ascending vendorType order, which CompactAndSort sets up. With types 5, 9
    // and 12, a search for 10 stops at 12, and the equality test below turns that into null.
    auto it = std::lower_bound(models_.begin(), models_.end(), vendorType,
                               [](const CEntityModel& m, uint32_t t) { return m.vendorType < t; });
    return it != models_.end() && it->vendorType == vendorType ? &*it : nullptr;
}

uint8_t CModelCatalog::GetMaxEntityLevel(uint8_t level) const
{
    return level >= 1 && level <= 5 ? levelMax_[level - 1] : 0;
}

void CModelCatalog::SetMaxEntityLevel(uint8_t level, uint8_t value)
{
    if (level < 1 || level > 5)
        return;
    levelMax_[level - 1] = value;
    // The value is also handed on outside the catalog; a level outside 1..5 reaches neither place.
    SetEntityLevelMax(level, value);
}

uint8_t CModelCatalog::GetMaxPort(uint8_t provClass, uint8_t column) const
{
    if (column > 3)
        return 0;
    for (const MaxPortEntry& e : maxPorts_) {
        // Class 0 marks the end of the table. ReadMaxPorts stores no such row, so asking for class
        // 0 gives 0.
        if (e.provClass == 0)
            break;
        if (e.provClass == provClass) {
            const uint8_t v[4] = {e.a, e.b, e.c, e.d};
            return v[column];
        }
    }
    return 0;
}

CEntityAlarmDef& CModelCatalog::BuiltinAlarm(uint8_t code)
{
    // Code 130 gives index 1. A code outside 129..132 falls back to the first definition, so the
    // reference is valid for any argument.
    const int i = code >= kAlarmCodeMissing && code <= kAlarmCodeOffline ? code - kAlarmCodeMissing : 0;
    return builtin_[i];
}

CEntityAlarmDef* CModelCatalog::GetAlarmDefinition(uint32_t vendorType, uint8_t code)
{
    // The top bit separates built-in codes from model codes: 5 is looked up in the model, 130 is
    // built in whatever the vendor type, and 133 gives null.
    if (code & 0x80) {
        if (code >= kAlarmCodeMissing && code <= kAlarmCodeOffline)
            return &builtin_[code - kAlarmCodeMissing];
        return nullptr;
    }
    CEntityModel* m = FindEntityModel(vendorType);
    return m ? m->GetAlarmDef(code) : nullptr;
}

void CModelCatalog::LoadEntityModels(const std::string& modelFile, const std::string& alarmFile,
                                     const std::string& skinFile, bool bmpOnly)
{
    CDefinitionFile models, alarms, skins;
    // A file that cannot be read reads as empty: its keys take their defaults.
    (void)models.Open(modelFile);
    (void)alarms.Open(alarmFile);
    (void)skins.Open(skinFile);
    Load(models, alarms, skins, bmpOnly);
}

void CModelCatalog::LoadEntityModelsFromText(std::string_view modelText, std::string_view alarmText,
                                             std::string_view skinText, bool bmpOnly)
{
    CDefinitionFile models, alarms, skins;
    models.SetText(modelText);
    alarms.SetText(alarmText);
    skins.SetText(skinText);
    Load(models, alarms, skins, bmpOnly);
}

void CModelCatalog::Load(const CDefinitionFile& modelFile, const CDefinitionFile& alarmFile,
                         const CDefinitionFile& skinFile, bool bmpOnly)
{
    // The old models go first, so the early return below leaves an empty table. The port table is
    // read before that return and is refreshed even then, while level maxima, alarm settings and
    // skins keep their earlier values.
    AllocEntityModels(0);
    ReadMaxPorts(modelFile);

    int32_t count = ReadDefInt(modelFile, "ENTITYMODELLIST", "MODELCNT", 0);
    if (count <= 0)
        return;
    // The table's count is one byte: models named beyond the 255th are not read.
    count = std::min<int32_t>(count, 255);

    for (unsigned level = 1; level <= 5; ++level) {
        const int32_t v = ReadDefInt(modelFile, "SYSTEM", Key("MAXENTITYLEVEL%u", level), 0);
        // Clamped, unlike the alarm bytes: 300 becomes 255 and -1 becomes 0. A missing key stores
        // 0 over the initial maximum.
        SetMaxEntityLevel(static_cast<uint8_t>(level),
                          static_cast<uint8_t>(std::clamp<int32_t>(v, 0, 255)));
    }

    ReadAlarmSystem(alarmFile);
    skinResources.LoadImages(skinFile, bmpOnly);
    skinResources.LoadFonts(skinFile);
    skinResources.LoadSystem(skinFile);

    // Only the models the list really names are made: a count far above
    // them (the list allows 255) costs nothing.
    std::vector<std::pair<std::string, uint32_t>> named;
    std::set<uint32_t> types;
    for (int32_t n = 1; n <= count; ++n) {
        // A gap in the numbering is skipped and does not end the list: with MODEL2 missing, MODEL3
        // is still read.
        const auto section = modelFile.Read("ENTITYMODELLIST", Key("MODEL%u", static_cast<unsigned>(n)));
        if (!section)
            continue;
        std::string name = section->substr(0, kMaxModelName);
        const uint32_t type = ReadDefULong(modelFile, name, "VENDORTYPE", kTypeEmpty);
        // The default passed above is kTypeEmpty, so a section without a VENDORTYPE is dropped
        // here.
        if (type == kTypeEmpty || type == kTypeUnknown)
            continue;
        // The first model of a type is the one kept.
        if (types.insert(type).second)
            named.emplace_back(std::move(name), type);
    }
    std::vector<CEntityModel> loaded(named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        const auto& [name, type] = named[i];
        CEntityModel& model = loaded[i];
        model.vendorType = type;
        model.SetName(name.c_str());
        ReadModel(modelFile, name, model);
        ReadModelAlarms(alarmFile, model);
        ReadModelSkins(skinFile, model);
    }
    // Until this move the table is empty, so a lookup made during a load finds no model.
    models_ = std::move(loaded);
    CompactAndSort();
}

void CModelCatalog::ReadMaxPorts(const CDefinitionFile& f)
{
    maxPorts_.clear();
    // MAXPORT01 .. MAXPORTFE in class order: upper-case hexadecimal sorts as its value.
    for (const auto& [key, value] : f.KeysStartingWith("SYSTEM", "MAXPORT")) {
        if (maxPorts_.size() >= kMaxPortEntries)
            break;
        // Skips the 7 letters of MAXPORT: "MAXPORT0A" leaves "0A", class 10. The two-digit check
        // below also keeps stoul from throwing.
        const std::string_view digits = std::string_view(key).substr(7);
        if (digits.size() != 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
            !std::isxdigit(static_cast<unsigned char>(digits[1])))
            continue;
        const unsigned cls = static_cast<unsigned>(std::stoul(std::string(digits), nullptr, 16));
        if (cls < 0x01 || cls > 0xFE)
            continue;
        const auto parts = SplitFields(value);
        if (parts.size() < 4)
            continue;
        uint8_t n[4];
        for (int i = 0; i < 4; ++i)
            n[i] = static_cast<uint8_t>(ParseDecimalPrefix(parts[i]).value_or(0));
        // The first number must be at least as large as each of the others: 8,4,4,0 is kept,
        // 4,8,0,0 is dropped. A field without a number counts as 0.
        if (n[0] < n[1] || n[0] < n[2] || n[0] < n[3])
            continue;
        maxPorts_.push_back({static_cast<uint8_t>(cls), n[0], n[1], n[2], n[3]});
    }
}

void CModelCatalog::ReadAlarmSystem(const CDefinitionFile& f)
{
    for (int i = 0; i < 4; ++i) {
        const auto v = f.Read("SYSTEM", kBuiltinKeys[i]);
        // A malformed statement leaves the definition partly updated.
        (void)ParseAlarmDef(v ? v->c_str() : kBuiltinDefaults[i], &builtin_[i]);
    }
    // The current value is the default, so a missing key keeps what an earlier load had set. The
    // four bytes below behave alike, and keep their value for numbers outside 0..255 too.
    filterMask = ReadDefHex(f, "SYSTEM", "FILTERMASK", filterMask);
    auto readByte = [&](const char* key, uint8_t& target) {
        const int32_t v = ReadDefInt(f, "SYSTEM", key, target);
        target = ByteInRange(v, target);
    };
    readByte("OFFLINEALARM", offlineAlarm);
    readByte("MISSINGALARM", missingAlarm);
    readByte("DISABLEALARM", disableAlarm);
    readByte("STANDBYALARM", standbyAlarm);
}

void CModelCatalog::ReadModel(const CDefinitionFile& f, const std::string& s, CEntityModel& m)
{
    const uint32_t neType = ReadDefULong(f, s, "NEVENDORTYPE", 1);
    // Types 0 to 99 are kept; 150 becomes 1.
    m.neVendorType = neType <= 99 ? neType : 1;
    if (const auto note = f.Read(s, "NOTE"))
        m.SetNote(note->substr(0, kMaxModelName).c_str());
    m.level = static_cast<uint8_t>(ReadDefInt(f, s, "LEVEL", 0));
    const uint32_t prov = ReadDefHex(f, s, "PROVCLASS", 0);
    m.provClass = prov <= 255 ? static_cast<uint8_t>(prov) : 0;
    const uint32_t menu = ReadDefHex(f, s, "MENUCLASS", 0);
    m.menuClass = menu <= 255 ? static_cast<uint8_t>(menu) : 0;
    if (const auto icons = f.Read(s, "ICONSET")) {
        const auto parts = SplitFields(*icons);
        for (size_t i = 0; i < parts.size() && i < CEntityModel::kIconCount; ++i)
            m.SetIcon(static_cast<int>(i), static_cast<int32_t>(ParseDecimalPrefix(parts[i]).value_or(0)));
    }

    const int32_t childCount = ReadDefInt(f, s, "CHILDCNT", 0);
    // Set before the loop, which takes its bound from ChildCount(). A count outside 0..255 gives
    // no children.
    m.SetChildCount(childCount >= 0 && childCount <= 255 ? static_cast<uint8_t>(childCount) : 0);
    const uint32_t fixedDef = ReadDefULong(f, s, "CHILDFIXEDDEF", kTypeEmpty);
    const uint32_t emptyDef = ReadDefULong(f, s, "CHILDEMPTYDEF", kTypeEmpty);
    const uint32_t voidDef = ReadDefULong(f, s, "CHILDVOIDDEF", kTypeEmpty);
    const std::string provDef = f.Read(s, "SUBPROVCLASSDEF").value_or("");
    // Keys count from 1 and positions from 0: CHILDFIXED1 fills position 0. A position without its
    // own key takes the section-wide default read above.
    for (unsigned pos = 0; pos < m.ChildCount(); ++pos) {
        const uint8_t p = static_cast<uint8_t>(pos);
        const auto prov = f.Read(s, Key("SUBPROVCLASS%u", pos + 1));
        m.SetChildProvClasses(p, prov ? prov->c_str() : provDef.c_str());
        m.SetChildFixed(p, ReadDefULong(f, s, Key("CHILDFIXED%u", pos + 1), fixedDef));
        m.SetChildEmpty(p, ReadDefULong(f, s, Key("CHILDEMPTY%u", pos + 1), emptyDef));
        m.SetChildVoid(p, ReadDefULong(f, s, Key("CHILDVOID%u", pos + 1), voidDef));
    }
    if (const auto v = f.Read(s, "CHILDDELEGATELIST"))
        m.SetChildDelegates(v->c_str());
    if (const auto v = f.Read(s, "CHILDNAMELIST"))
        m.SetChildNames(v->c_str());
    if (const auto v = f.Read(s, "CHILDREDUNDANT"))
        m.SetChildRedundant(v->c_str());
}

void CModelCatalog::ReadModelAlarms(const CDefinitionFile& f, CEntityModel& m)
{
    // Alarm keys count from 0, unlike the child keys. Each statement is parsed into a fresh
    // scratch definition, so a malformed one leaves the model's present definition whole.
    auto apply = [&](const std::string& section) {
        for (unsigned i = 0; i < CEntityModel::kAlarmCount; ++i) {
            const auto v = f.Read(section, Key("ALARM%u", i));
            if (!v)
                continue;
            CEntityAlarmDef scratch;
            if (ParseAlarmDef(v->c_str(), &scratch) == 0)
                m.SetAlarmDef(static_cast<uint8_t>(i), &scratch);
        }
    };
    // The template goes first so that the model's own section can override it alarm by alarm: with
    // ALARM3 in both, the model's own statement wins.
    if (const auto tmpl = f.Read(m.name, "TEMPLATE"))
        apply(tmpl->substr(0, kMaxTemplateName));
    apply(m.name);
}

void CModelCatalog::ReadModelSkins(const CDefinitionFile& f, CEntityModel& m)
{
    // Uses the child count, so ReadModel must already have run on this model.
    const CModelSkins skins = skinResources.LoadModelSkins(f, m.name, m.ChildCount());
    for (int i = 0; i < kModelSkinCount; ++i)
        m.SetSkin(i, skins.Entry(i));
}

void CModelCatalog::CompactAndSort()
{
    std::vector<CEntityModel> loaded;
    loaded.reserve(models_.size());
    for (CEntityModel& m : models_)
        if (m.vendorType != kTypeEmpty)
            loaded.push_back(std::move(m));
    // Equal types would land in no fixed order, but Load has already let only one model of each
    // type through.
    std::sort(loaded.begin(), loaded.end(),
              [](const CEntityModel& a, const CEntityModel& b) { return a.vendorType < b.vendorType; });
    models_ = std::move(loaded);
}

} // namespace ovram
