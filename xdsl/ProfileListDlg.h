#pragma once
// CProfileListDlg: the profiles of one family (ADSL, SHDSL, VLAN), one tab
// page per profile kind, as stored on an NE or (template mode) in the
// server's template store. The buttons act on the page whose tab is
// selected; a page the user may not query is left out.
//
//   CProfileListDlg dlg;
//   dlg.SetFamily(kFamilyAdsl);
//   dlg.SetTemplateMode(0);
//   dlg.SetInitialPage(0);
//   dlg.SetNeEntity(neId);                  // template mode: SetLocationId
//   dlg.DoModal();  ... dlg.GetChangeFlags() ...

#include <array>
#include <cstdint>
#include <memory>

#include "kit/KProfileListDialog.h"
#include "kit/KTabDialog.h"

namespace ovram {

inline constexpr std::uint8_t kFamilyAdsl = 0;
inline constexpr std::uint8_t kFamilyShdsl = 1;
inline constexpr std::uint8_t kFamilyVlan = 2;

class CProfileListDlg : public CKTabDialog {
public:
    static constexpr int kMaxPages = 3;

    explicit CProfileListDlg(ui::Window* parent = nullptr);
    ~CProfileListDlg() override;

    // Each setting declares the contract again: the NE is needed unless the
    // server's templates are listed, and the pages' rights are asked when
    // the dialog opens (any page of the family, and the initial one).
    void SetFamily(std::uint8_t family)
    {
        family_ = family;
        DeclareContract();
    }
    void SetTemplateMode(int on)
    {
        templateMode_ = on;
        DeclareContract();
    }
    void SetInitialPage(std::uint8_t page)
    {
        initialPage_ = page;
        DeclareContract();
    }
    // The page of a slot (null: not created).
    CKProfileListDialog* Page(int slot) const;

protected:
    bool OnInitDialog() override;
    void OnPageChanged(int tabIndex, int tabControlId) override;
    void OnListSelChanged(int item, int listId) override;
    void OnDrawHook(ui::DeviceContext& dc) override;

private:
    void DeclareContract();
    void PassToPage(int id);
    void UpdateButtons();

    std::array<std::unique_ptr<CKProfileListDialog>, kMaxPages> pages_;
    std::uint8_t family_ = 0;
    int templateMode_ = 0;
    std::uint8_t initialPage_ = 0;
};

} // namespace ovram
