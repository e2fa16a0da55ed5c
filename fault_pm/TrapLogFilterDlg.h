#pragma once
// CTrapLogFilterDlg: edits the one filter that decides which alarm and event
// notifications the main frame keeps in its trap ring and so which ones the
// trap log lists: a location, an NE, an entity (alone or with everything
// below it) and the severities. OK stores it in the application and writes
// it to the configuration file; it applies to notifications that arrive
// afterwards. Opened by the trap log's Filter command.

#include <cstdint>

#include "core/EntityAddress.h"
#include "kit/KDialog.h"

namespace ovram {

class CDataStore;
class CNeRecord;

class CTrapLogFilterDlg : public CKDialog {
public:
    // The severity boxes, 0 or 1 each.
    struct Severities {
        int critical = 0;
        int major = 0;
        int minor = 0;
        int warning = 0;
        int info = 0;
        int clear = 0;
    };

    explicit CTrapLogFilterDlg(ui::Window* parent = nullptr);

    // Item data of the level combos beside the level numbers.
    static constexpr std::uint32_t kNone = 0;
    static constexpr std::uint32_t kAll = 255;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnOK() override;

private:
    void FillLocationCombo(std::uint32_t selectId);
    void FillNeCombo(std::uint32_t locationId, std::uint32_t neId);
    void OnLocationChanged();
    void OnNeChanged();
    void OnShelfChanged();
    void OnSlotChanged();
    // The item data of a combo's selection (0 when none is selected).
    std::uint32_t SelectedData(int comboId) const;
    using LevelFiller = void (*)(CDataStore&, ui::ComboBox&, CNeRecord*, const EntityAddress&, const char*);
    // Fills a level combo: " <none>", the NE's items of that level under the
    // address, then " <ALL>", selected; enabled.
    void OfferLevel(int comboId, LevelFiller fill, CNeRecord* ne, const EntityAddress& address);
    // Fills a level combo with " <none>" and " <ALL>" alone, disabled.
    void SetNoneAndAll(int comboId, bool selectAll);
    void SelectLast(int comboId);

    Severities severities_;
};

} // namespace ovram
