#include "ne/NeMib2SystemPage.h"

#include "res/ids/NeDialogs.h"

namespace ovram {

namespace {

// The NE keeps 255 characters of each text of its system group.
constexpr int kSystemTextChars = 255;

} // namespace

CNeMib2SystemPage::CNeMib2SystemPage() : CKDialog(IDD_NE_MIB2_PAGE)
{
    // The NE dialog asks the NE right when it opens; the page's group is
    // written back only after it was read, the NE right asked again then.
    SetContract({.open = kNoRightAtOpen,
                 .reads = kTableMib2System,
                 .writesWaitForRead = true,
                 .writes = kTableMib2System,
                 .writeFunction = PrivilegeFunction::Nes,
                 .writesFrom = WritesFrom::Read});
    static const Field<NeMib2Texts> kFields[] = {
        {IDC_MIB2_DESCRIPTION, &NeMib2Texts::description, field::Text{}},
        {IDC_MIB2_OBJECT_ID, &NeMib2Texts::objectId, field::Text{}},
        {IDC_MIB2_UP_TIME, &NeMib2Texts::upTime, field::Text{}},
        {IDC_MIB2_CONTACT, &NeMib2Texts::contact, field::Text{kSystemTextChars}},
        {IDC_MIB2_NAME, &NeMib2Texts::name, field::Text{kSystemTextChars}},
        {IDC_MIB2_LOCATION, &NeMib2Texts::location, field::Text{kSystemTextChars}},
        {IDC_MIB2_SERVICES, &NeMib2Texts::services, field::Text{}},
    };
    BindFields(texts, kFields);
}

void CNeMib2SystemPage::OnFirstShowHook()
{
    for (int id : {IDC_MIB2_CONTACT, IDC_MIB2_NAME, IDC_MIB2_LOCATION})
        Item<ui::Edit>(id)->SetLimitText(kSystemTextChars);
}

} // namespace ovram
