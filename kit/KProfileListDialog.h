#pragma once
// CKProfileListDialog: a page of the profile-list dialog that lists one kind
// of profile, either those stored in the context NE or (template mode) the
// server's profile templates. The owning dialog drives every page through
// FillList and GetSelectedIndex.

#include <cstdint>

#include "kit/KListDialog.h"
#include "res/ids/Menus.h"

namespace ovram {

class CKProfileListDialog : public CKListDialog {
public:
    static constexpr std::uint32_t kMagic = 0x8945FEDA;

    explicit CKProfileListDialog(int templateId, ui::Window* parent = nullptr)
        : CKListDialog(templateId, parent), templateId_(templateId)
    {
        // Every page's list offers the same menu; its commands reach the
        // page like its buttons. A page adds its export stem.
        DeclareList({.menu = list_menu::kGenericAll, .greyedWithoutRow = {ID_SHOW, ID_MODIFY, ID_DELETE}});
    }

    std::uint32_t ProfileListMagic() const { return profileMagic_; }
    // 0: the profiles of the context NE; non-zero: the server's templates.
    int GetTemplateMode() const { return templateMode_; }
    void SetTemplateMode(int mode) { templateMode_ = mode; }
    int GetPageTemplateId() const { return templateId_; }
    // The NE a page queries: the context NE, or 0 (the server's template
    // store) in template mode.
    int QueryNeId() const { return templateMode_ != 0 ? 0 : GetNeId(); }

    // Empties the page's list and fills it again from its table: 0, or the
    // driver's code of the failed query (the list then stays empty).
    virtual int FillList() = 0;
    // The first selected row of the page's list, -1 when none.
    virtual int GetSelectedIndex() = 0;

private:
    std::uint32_t profileMagic_ = kMagic;
    int templateMode_ = 0;
    int templateId_;
};

} // namespace ovram
