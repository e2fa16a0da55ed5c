/*
 * Parses skin text into sections of upper-cased keys and builds the images, fonts, system values
 * and skins from them. CSkinFile holds the parsed text; CSkinResources reads from it and fills its
 * own lists. LoadImages and LoadFonts have to run before LoadSkin or LoadModelSkins, because
 * component texts are parsed against those lists. A skin is read from its template section first
 * and its own section second, into the same object. CModelSkins then maps severity and kind to
 * skins, and several entries may share one skin.
 */
#include "core/SkinFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/PathUtil.h"
#include "core/SkinImage.h"
#include "core/TextParse.h"

namespace ovram {

namespace {

// Longest value the profile readers hand back.
constexpr size_t kMaxValue = 511;
// Longest TEMPLATE section name kept.
constexpr size_t kMaxTemplate = 59;

std::string Upper(std::string_view s)
{
    std::string out(s);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char for
    // bytes above 127.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Pieces of a value split at "," and tab, consecutive separators counting as one.
std::vector<std::string> SplitValue(std::string_view v)
{
    return SplitFields(v, ",\t");
}

// Signed decimal with leading digits; text without digits gives 0.
long long ReadDecimal(std::string_view s)
{
    const std::string t(Trim(s));
    // The copy supplies the NUL that strtoll needs. Reading stops at the first non-digit, "12px"
    // giving 12, and a number too large saturates instead of wrapping.
    return std::strtoll(t.c_str(), nullptr, 10);
}

// A decimal key clamped into lo..hi; absent gives def.
long long ReadClamped(const CSkinFile& f, std::string_view section, std::string_view key, long long def,
                      long long lo, long long hi)
{
    const auto v = f.Read(section, key);
    // An absent key gives def unclamped, while a key without digits reads as 0 and is then
    // clamped. With limits 0 to 255, "300" gives 255 and "-4" gives 0.
    if (!v)
        return def;
    return std::clamp(ReadDecimal(*v), lo, hi);
}

// Runs once for the template and once for the skin's own section, on the same skin. Most absent
// keys therefore leave what the template set; FIT and the two counts follow their own rules below.
void ReadSkinKeys(const CSkinFile& f, std::string_view section, uint8_t childCount, bool isTemplate,
                  CEntitySkin& skin, CSkinResources& res)
{
    auto images = std::span<const std::unique_ptr<CSkinImage>>(res.images);
    auto fonts = std::span<SkinFontRecord>(res.fonts);
    auto parse = [&](uint8_t number, std::string_view key, bool onlyWhenPresent) {
        const auto v = f.Read(section, key);
        if (!v && onlyWhenPresent)
            return;
        if (v)
            skin.ParseShape(number, v->c_str(), images, fonts);
    };

    if (const auto size = f.Read(section, "SIZE")) {
        const auto parts = SplitValue(*size);
        // Keeps the low 16 bits: "65546" gives 10 and "-1" gives 65535. The step through uint64_t
        // makes the mask well defined for negative numbers.
        if (!parts.empty())
            skin.width = static_cast<int32_t>(static_cast<uint64_t>(ReadDecimal(parts[0])) & 0xFFFF);
        // A size without a height keeps the height held.
        if (parts.size() > 1)
            skin.height = static_cast<int32_t>(static_cast<uint64_t>(ReadDecimal(parts[1])) & 0xFFFF);
    }
    const auto fit = f.Read(section, "FIT");
    // An absent FIT sets kFitN even when the template chose another fit. An empty value or an
    // unknown first letter keeps the fit held.
    if (!fit) {
        skin.fit = kFitN;
    } else if (!fit->empty()) {
        static constexpr char kLetters[] = "NXYAB";
        // The fit's number is the letter's place in kLetters, so "Y" gives 2; only the first
        // character counts, and in upper case. strchr also finds the terminating NUL, which the
        // second test rules out.
        if (const char* p = std::strchr(kLetters, (*fit)[0]); p != nullptr && *p != '\0')
            skin.fit = static_cast<int32_t>(p - kLetters);
    }

    const long long count = std::min<long long>(ReadClamped(f, section, "COMPONENTCNT", 0, 0, 255), kMaxSkinShapes);
    // A template sets the count outright, but the skin's own section can only raise it: after a
    // template with 5, a count of 3 keeps 5 and a count of 8 gives 8.
    if (isTemplate)
        skin.SetShapeCount(static_cast<uint8_t>(count));
    else
        skin.SetShapeCount(static_cast<uint8_t>(std::max<long long>(count, skin.GetShapeCount())));
    // Runs to the count held, not the one just read, so a section without COMPONENTCNT can still
    // replace single template components. Keys count from 1 and slots from 0. The wide n matters:
    // an 8-bit counter could never pass a count of 255.
    for (long long n = 1; n <= skin.GetShapeCount(); ++n)
        parse(static_cast<uint8_t>(n - 1), "COMPONENT" + std::to_string(n), true);

    static constexpr struct { const char* key; uint8_t number; } kFixed[] = {
        {"COMPONENTDISABLE", kComponentDisable}, {"COMPONENTMISS", kComponentMiss},
        {"COMPONENTWRONG", kComponentWrong},     {"COMPONENTPLAN", kComponentPlan},
        {"COMPONENTACTIVE", kComponentActive},   {"COMPONENTSTANDBY", kComponentStandby},
        {"COMPONENTVTP", kComponentVtp},         {"COMPONENTVCM", kComponentVcm},
    };
    // These components have fixed slots and are read whatever COMPONENTCNT says.
    for (const auto& k : kFixed)
        parse(k.number, k.key, true);
    // Alarm keys count from 0, unlike the numbered components: COMPONENTALARM0 to
    // COMPONENTALARM31.
    for (int i = 0; i < 32; ++i)
        parse(static_cast<uint8_t>(kComponentAlarm0 + i), "COMPONENTALARM" + std::to_string(i), true);
    parse(kComponentTag, "COMPONENTTAG", true);
    parse(kComponentUtg, "COMPONENTUTG", true);

    // Never more rectangles than children are read: ENTITYCNT=10 with a childCount of 4 gives 4.
    // The template and own-section rule is that of the component count.
    const long long rects = std::min<long long>(ReadClamped(f, section, "ENTITYCNT", 0, 0, 255), childCount);
    if (isTemplate)
        skin.SetRectCount(static_cast<uint8_t>(rects));
    else
        skin.SetRectCount(static_cast<uint8_t>(std::max<long long>(rects, skin.GetRectCount())));
    for (long long n = 1; n <= skin.GetRectCount(); ++n) {
        if (const auto v = f.Read(section, "ENTITY" + std::to_string(n)))
            skin.ParseRect(static_cast<uint8_t>(n - 1), v->c_str());
    }
}

} // namespace

// ---------------------------------------------------------------- CSkinFile

bool CSkinFile::Open(const std::string& path)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) {
        // A failed open drops what an earlier one had read, so later reads find no sections
        // instead of stale ones.
        sections_.clear();
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    SetText(ss.str());
    return true;
}

void CSkinFile::SetText(std::string_view text)
{
    sections_.clear();
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = Trim(text.substr(pos, eol - pos));
        // Has to move on before the checks below, as each continue would otherwise read the same
        // line for ever. After a last line without a newline it passes the end and stops the loop.
        pos = eol + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // Without a closing bracket the rest of the line is the name, so "[AB" and "[AB]" both
            // give AB. Text after the bracket is dropped.
            const std::string name = Upper(Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)));
            // The first of two sections with one name is the one read.
            auto [it, fresh] = sections_.try_emplace(name);
            // Sections of one name are not merged: a null current makes the key lines of the
            // repeated section, like those before the first section, be skipped.
            current = fresh ? &it->second : nullptr;
            continue;
        }
        if (current == nullptr)
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string key = Upper(Trim(line.substr(0, eq)));
        std::string_view value = Trim(line.substr(eq + 1));
        // The length test keeps a lone quote from serving as both ends. Blanks were trimmed before
        // this, so those inside the quotes stay part of the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key.empty())
            continue;
        // try_emplace leaves an earlier key of the same name in place, so the first one wins. The
        // cut to kMaxValue comes after the quotes are gone, so they don't count towards it.
        current->try_emplace(key, std::string(value.substr(0, std::min(value.size(), kMaxValue))));
    }
}

std::optional<std::string> CSkinFile::Read(std::string_view section, std::string_view key) const
{
    const auto s = sections_.find(Upper(section));
    if (s == sections_.end())
        return std::nullopt;
    const auto k = s->second.find(Upper(key));
    if (k == s->second.end())
        return std::nullopt;
    return k->second;
}

std::vector<std::pair<std::string, std::string>> CSkinFile::KeysStartingWith(std::string_view section,
                                                                             std::string_view prefix) const
{
    std::vector<std::pair<std::string, std::string>> out;
    const auto s = sections_.find(Upper(section));
    if (s == sections_.end())
        return out;
    const std::string p = Upper(prefix);
    // Keys are sorted, so those sharing the prefix stand in a row from lower_bound on and the
    // first mismatch ends the search. Results come upper-cased and in text order, IMAGE10 before
    // IMAGE2.
    for (auto k = s->second.lower_bound(p); k != s->second.end() && k->first.compare(0, p.size(), p) == 0; ++k)
        out.emplace_back(k->first, k->second);
    return out;
}

bool CSkinFile::HasKeys(std::string_view section) const
{
    const auto s = sections_.find(Upper(section));
    // A section header with no keys under it counts as missing, which makes LoadSkin return null
    // for it.
    return s != sections_.end() && !s->second.empty();
}

// ---------------------------------------------------------------- CModelSkins

int SkinEntryIndex(const ModelSkinEntries& entries, int severity, int kind, bool forWrite)
{
    // A write always reaches the disabled entry, but a read does so only when it is filled and
    // otherwise goes by severity.
    if (kind == CModelSkins::kKindDisabled && (forWrite || entries[CModelSkins::kDisabledEntry]))
        return CModelSkins::kDisabledEntry;
    // Severities 1 to 5 take entries 1 to 10 in pairs: severity 3 gives 5 for kKindSA and 6 for
    // any other kind. Severities outside that range give the base entry.
    if (severity >= 1 && severity <= 5)
        return kind == CModelSkins::kKindSA ? 2 * severity - 1 : 2 * severity;
    return CModelSkins::kBaseEntry;
}

CEntitySkin* SelectModelSkin(const ModelSkinEntries& entries, int severity, int kind)
{
    // The pointer is borrowed from the entry and is null when the entry is empty; there is no
    // further fallback to the base entry here.
    return entries[static_cast<size_t>(SkinEntryIndex(entries, severity, kind, false))].get();
}

CEntitySkin* CModelSkins::GetSkin(int severity, int kind) const
{
    return SelectModelSkin(entries_, severity, kind);
}

void CModelSkins::SetSkin(std::shared_ptr<CEntitySkin> skin, int severity, int kind)
{
    entries_[static_cast<size_t>(SkinEntryIndex(entries_, severity, kind, true))] = std::move(skin);
}

int32_t CModelSkins::GetSkinFit(int severity, int kind) const
{
    const CEntitySkin* s = GetSkin(severity, kind);
    return s != nullptr ? s->fit : kFitA;
}

void CModelSkins::GetSkinSize(int severity, int kind, int32_t* width, int32_t* height) const
{
    const CEntitySkin* s = GetSkin(severity, kind);
    if (width != nullptr)
        *width = s != nullptr ? s->width : 0;
    if (height != nullptr)
        *height = s != nullptr ? s->height : 0;
}

uint8_t CModelSkins::GetSkinComponentCount(int severity, int kind) const
{
    const CEntitySkin* s = GetSkin(severity, kind);
    return s != nullptr ? s->GetShapeCount() : 0;
}

uint8_t CModelSkins::GetSkinRectCount(int severity, int kind) const
{
    const CEntitySkin* s = GetSkin(severity, kind);
    return s != nullptr ? s->GetRectCount() : 0;
}

const CSkinShape* CModelSkins::GetSkinShape(uint8_t number, int severity, int kind) const
{
    const CEntitySkin* s = GetSkin(severity, kind);
    return s != nullptr ? s->GetShape(number) : nullptr;
}

const SkinRect* CModelSkins::GetSkinRect(uint8_t number, int severity, int kind) const
{
    const CEntitySkin* s = GetSkin(severity, kind);
    return s != nullptr ? s->GetRect(number) : nullptr;
}

void CModelSkins::SetSkinShapeCount(uint8_t count, int severity, int kind)
{
    // The skin may be shared with other entries, as LoadModelSkins does with the base skin, so a
    // new count shows through all of them.
    if (CEntitySkin* s = GetSkin(severity, kind))
        s->SetShapeCount(count);
}

void CModelSkins::SetSkinRectCount(uint8_t count, int severity, int kind)
{
    if (CEntitySkin* s = GetSkin(severity, kind))
        s->SetRectCount(count);
}

// ---------------------------------------------------------------- CSkinResources

CSkinResources::CSkinResources() = default;

void CSkinResources::LoadImages(const CSkinFile& file, bool bmpOnly)
{
    // Cleared before the count is checked, so a file without an image list leaves none from an
    // earlier load.
    images.clear();
    const long long count = ReadClamped(file, "IMAGELIST", "IMAGECNT", 0, 0, 255);
    if (count < 1)
        return;
    images.resize(static_cast<size_t>(count));
    for (long long n = 1; n <= count; ++n) {
        const auto path = file.Read("IMAGELIST", "IMAGE" + std::to_string(n));
        // The slot stays null but is not removed, so later images keep their numbers: without
        // IMAGE2, IMAGE3 is still images[2].
        if (!path || path->empty())
            continue;
        images[static_cast<size_t>(n - 1)] = CSkinImage::Load(*path, bmpOnly);
    }
}

void CSkinResources::LoadFonts(const CSkinFile& file)
{
    fonts.clear();
    const long long count = ReadClamped(file, "FONTLIST", "FONTCNT", 0, 0, 255);
    if (count < 1)
        return;
    fonts.assign(static_cast<size_t>(count), SkinFontRecord{});
    for (long long n = 1; n <= count; ++n) {
        const auto v = file.Read("FONTLIST", "FONT" + std::to_string(n));
        if (!v)
            continue;
        SkinFontRecord& f = fonts[static_cast<size_t>(n - 1)];
        const auto parts = SplitValue(*v);
        // Fields are taken by place, and those missing at the end keep the record's defaults.
        // Separators in a row count as one, so a field can't be left blank: "Face,,12" makes 12
        // the height.
        for (size_t i = 0; i < parts.size() && i < 7; ++i) {
            const std::string& p = parts[i];
            switch (i) {
            case 0: {
                const size_t len = std::min(p.size(), sizeof f.faceName - 1);
                std::memcpy(f.faceName, p.data(), len);
                f.faceName[len] = '\0';
                break;
            }
            case 1: f.height = static_cast<int32_t>(ReadDecimal(p)); break;
            case 2: f.width = static_cast<int32_t>(ReadDecimal(p)); break;
            case 3: f.weight = static_cast<int32_t>(std::strtoul(std::string(Trim(p)).c_str(), nullptr, 10)); break;
            case 4:
                // Letters may be combined in either case, "IU" setting both flags; other
                // characters are ignored.
                for (char c : p) {
                    if (c == 'I' || c == 'i')
                        f.italic = 1;
                    else if (c == 'U' || c == 'u')
                        f.underline = 1;
                }
                break;
            case 5: f.escapement = static_cast<int32_t>(ReadDecimal(p)); break;
            case 6: f.orientation = static_cast<int32_t>(ReadDecimal(p)); break;
            default: break;
            }
        }
    }
}

void CSkinResources::LoadSystem(const CSkinFile& file)
{
    CSkinShape mark;
    (void)ParseSkinShape(kDefaultSelectedMark, &mark);
    // The default goes in first, so it stands when SELECTEDMARK is absent or empty. A custom shape
    // of a type other than kShapeRL clears the mark and does not bring the default back.
    SetSelectedMarkShape(&mark);
    if (const auto v = file.Read("SYSTEM", "SELECTEDMARK"); v && !v->empty()) {
        CSkinShape custom;
        (void)ParseSkinShape(v->c_str(), &custom);
        SetSelectedMarkShape(&custom);
    }
    if (const auto v = file.Read("SYSTEM", "ROUGHLEVEL")) {
        const long long level = ReadDecimal(*v);
        // A level outside 0 to 255 keeps the one held, which is why ReadClamped is not used: it
        // would turn 300 into 255. 0, or text without digits, becomes 1.
        if (level >= 0 && level <= 255)
            roughLevel = static_cast<uint8_t>(std::max<long long>(level, 1));
    }
}

void CSkinResources::SetSelectedMarkShape(CSkinShape* shape)
{
    // Runs before shape is looked at, so shape must not point to selectedMark itself. The caller's
    // shape is used up either way: moved from when its type is kShapeRL, freed otherwise.
    selectedMark.Reset();
    if (shape == nullptr)
        return;
    if (shape->type == kShapeRL)
        selectedMark = std::move(*shape);
    else
        FreeSkinShape(shape);
}

std::shared_ptr<CEntitySkin> CSkinResources::LoadSkin(const CSkinFile& file, std::string_view section,
                                                      uint8_t childCount)
{
    if (section.empty() || !file.HasKeys(section))
        return nullptr;
    auto skin = std::make_shared<CEntitySkin>(kFitA, 0, 0);
    // Only one level of template is followed, since ReadSkinKeys does not look at TEMPLATE. The
    // template has to be read first so that the skin's own keys can replace its values.
    if (auto t = file.Read(section, "TEMPLATE")) {
        const std::string name = t->substr(0, std::min(t->size(), kMaxTemplate));
        ReadSkinKeys(file, name, childCount, true, *skin, *this);
    }
    ReadSkinKeys(file, section, childCount, false, *skin, *this);
    return skin;
}

CModelSkins CSkinResources::LoadModelSkins(const CSkinFile& file, std::string_view model, uint8_t childCount)
{
    CModelSkins out;
    const std::string m(model);
    if (auto base = LoadSkin(file, m, childCount)) {
        // All entries share the one base skin at first, so a severity or state without a section
        // of its own shows it. The steps below replace single entries, which is why this comes
        // first.
        for (int i = 0; i < CModelSkins::kEntryCount; ++i)
            out.SetEntry(i, base);
    }
    static constexpr const char* kSeverities[] = {"CR", "MJ", "MN", "WN", "IF"};
    for (int s = 1; s <= 5; ++s) {
        const std::string xx = m + "." + kSeverities[s - 1];
        // A section for the whole severity, such as "M.CR", serves both kinds, and "M.CRSA" and
        // "M.CRNSA" are then not read. Those two count only when the common section is missing or
        // has no keys.
        if (auto both = LoadSkin(file, xx, childCount)) {
            out.SetSkin(both, s, CModelSkins::kKindSA);
            out.SetSkin(both, s, CModelSkins::kKindNSA);
            continue;
        }
        if (auto sa = LoadSkin(file, xx + "SA", childCount))
            out.SetSkin(sa, s, CModelSkins::kKindSA);
        if (auto nsa = LoadSkin(file, xx + "NSA", childCount))
            out.SetSkin(nsa, s, CModelSkins::kKindNSA);
    }
    if (auto disabled = LoadSkin(file, m + ".DISABLE", childCount))
        out.SetSkin(disabled, 0, CModelSkins::kKindDisabled);
    return out;
}

} // namespace ovram
