#pragma once
// The skin file (".\EntConf\EntSkin.dat"): the image and font lists, the
// selected-entity mark, the rough drawing depth, and the skin sections of every
// entity model. The data store owns one CSkinResources and one CModelSkins per
// model; the model loader calls these in its order (image and font lists before
// any statement is parsed, because statements keep references, not numbers).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EntitySkin.h"
#include "core/SkinShape.h"

namespace ovram {

// The skin file opened once and held in memory: names are not case-sensitive,
// the first of two equal sections or keys wins, and a value is read as the
// profile readers read it (at most 511 characters).
class CSkinFile {
public:
    CSkinFile() = default;
    // False when the file cannot be read (the file then reads as empty).
    [[nodiscard]] bool Open(const std::string& path);
    // For tests and callers that already hold the text.
    void SetText(std::string_view text);

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    // True when the section exists and holds at least one key.
    bool HasKeys(std::string_view section) const;
    // The keys of a section that start with prefix (upper-case, in order)
    // and their values: a family of numbered keys without asking for every
    // number it might have.
    std::vector<std::pair<std::string, std::string>> KeysStartingWith(std::string_view section,
                                                                      std::string_view prefix) const;

private:
    using Section = std::map<std::string, std::string>;   // upper-case key -> value
    std::map<std::string, Section> sections_;              // upper-case name -> keys
};

// The twelve skin entries of one model: base, severities 1..5 each for
// service-affecting (kind 1) and not service-affecting (kind 2), and disabled.
// Entries share skins; a skin lives as long as any entry holds it.
class CModelSkins {
public:
    static constexpr int kEntryCount = 12;
    static constexpr int kBaseEntry = 0;
    static constexpr int kDisabledEntry = 11;
    static constexpr int kKindSA = 1;
    static constexpr int kKindNSA = 2;
    static constexpr int kKindDisabled = 3;

    // Kind 3 with a disabled skin: the disabled skin; else severity 1..5: kind 1
    // the service-affecting entry, any other kind the other; else the base skin.
    CEntitySkin* GetSkin(int severity, int kind) const;
    int HasNoSkin(int severity, int kind) const { return GetSkin(severity, kind) == nullptr ? 1 : 0; }
    // Puts the skin where GetSkin would read it (kind 3: the disabled entry).
    void SetSkin(std::shared_ptr<CEntitySkin> skin, int severity, int kind);

    int32_t GetSkinFit(int severity, int kind) const;
    void GetSkinSize(int severity, int kind, int32_t* width, int32_t* height) const;
    uint8_t GetSkinComponentCount(int severity, int kind) const;
    uint8_t GetSkinRectCount(int severity, int kind) const;
    const CSkinShape* GetSkinShape(uint8_t number, int severity, int kind) const;
    const SkinRect* GetSkinRect(uint8_t number, int severity, int kind) const;
    void SetSkinShapeCount(uint8_t count, int severity, int kind);
    void SetSkinRectCount(uint8_t count, int severity, int kind);

    const std::array<std::shared_ptr<CEntitySkin>, kEntryCount>& Entries() const { return entries_; }
    // Raw entry access (0 base, 2s-1 / 2s severity s kinds 1 / 2, 11 disabled).
    const std::shared_ptr<CEntitySkin>& Entry(int index) const { return entries_.at(index); }
    void SetEntry(int index, std::shared_ptr<CEntitySkin> skin) { entries_.at(index) = std::move(skin); }

private:
    std::array<std::shared_ptr<CEntitySkin>, kEntryCount> entries_;
};

// The selection rule over a model's twelve skin entries, for owners that keep
// the entries themselves: the entry GetSkin reads (forWrite false) or SetSkin
// writes (forWrite true, where kind 3 always means the disabled entry).
using ModelSkinEntries = std::array<std::shared_ptr<CEntitySkin>, CModelSkins::kEntryCount>;
int SkinEntryIndex(const ModelSkinEntries& entries, int severity, int kind, bool forWrite);
CEntitySkin* SelectModelSkin(const ModelSkinEntries& entries, int severity, int kind);

// Everything the skin file gives the whole program besides the per-model skins.
class CSkinResources {
public:
    CSkinResources();

    SkinImageTable images;          // null entries: pictures that did not load
    SkinFontTable fonts;
    CSkinShape selectedMark;        // empty, or an "RL" frame
    uint8_t roughLevel = 5;

    // Rebuilds the image table from [IMAGELIST]. bmpOnly: the configuration's
    // [SYSTEM] BMPONLY (load every picture as a bitmap file only). Relative
    // picture paths are taken from the working directory.
    void LoadImages(const CSkinFile& file, bool bmpOnly);
    // Rebuilds the font table from [FONTLIST].
    void LoadFonts(const CSkinFile& file);
    // The selected mark (default statement, then [SYSTEM] SELECTEDMARK) and
    // [SYSTEM] ROUGHLEVEL.
    void LoadSystem(const CSkinFile& file);
    // A shape of type 5 is moved in; anything else is released and the mark stays empty.
    void SetSelectedMarkShape(CSkinShape* shape);

    // One skin section (with its TEMPLATE); null when the section has no keys.
    std::shared_ptr<CEntitySkin> LoadSkin(const CSkinFile& file, std::string_view section,
                                          uint8_t childCount);
    // All skins of the model whose section name is model.
    CModelSkins LoadModelSkins(const CSkinFile& file, std::string_view model, uint8_t childCount);

    // The statement the mark starts from before SELECTEDMARK is read.
    static constexpr const char* kDefaultSelectedMark = "RL,0,0,0,0,0xFFD0D0,0x804040,3,1,0";
};

} // namespace ovram
