#include "ne/NeMib2SystemPage.h"

#include "core/DateTime.h"
#include "core/TextFields.h"
#include "ne/NeTextChecks.h"
#include "res/ids/NeDialogs.h"

namespace ovram {

namespace {

// The NE keeps 255 characters of each text of its system group.
constexpr int kSystemTextChars = 255;

// The texts the page only shows stay as the NE sent them.
using SystemText = char[256];
std::string ShownText(const SystemText& text) { return FieldText(text); }
std::string UpTimeText(const std::uint32_t& seconds) { return FormatTimeSpan(seconds); }
std::string ServicesShown(const std::uint8_t& services) { return ServicesText(services); }

} // namespace

CNeMib2SystemPage::CNeMib2SystemPage(NeMib2SystemRecord& record) : CKDialog(IDD_NE_MIB2_PAGE)
{
    // The NE dialog asks the NE right when it opens; the page's group is
    // written back only after it was read, the NE right asked again then.
    SetContract({.open = kNoRightAtOpen,
                 .reads = kTableMib2System,
                 .writesWaitForRead = true,
                 .writes = kTableMib2System,
                 .writeFunction = PrivilegeFunction::Nes,
                 .writesFrom = WritesFrom::Read});
    using R = NeMib2SystemRecord;
    static const Field<R> kFields[] = {
        {IDC_MIB2_DESCRIPTION, &R::description, field::Shown<SystemText>{ShownText}},
        {IDC_MIB2_OBJECT_ID, &R::objectId, field::Shown<SystemText>{ShownText}},
        {IDC_MIB2_UP_TIME, &R::upTime, field::Shown<std::uint32_t>{UpTimeText}},
        {IDC_MIB2_CONTACT, &R::contact, field::Text{kSystemTextChars}},
        {IDC_MIB2_NAME, &R::name, field::Text{kSystemTextChars}},
        {IDC_MIB2_LOCATION, &R::location, field::Text{kSystemTextChars}},
        {IDC_MIB2_SERVICES, &R::services, field::Shown<std::uint8_t>{ServicesShown}},
    };
    BindFields(record, kFields);
}

void CNeMib2SystemPage::OnFirstShowHook()
{
    for (int id : {IDC_MIB2_CONTACT, IDC_MIB2_NAME, IDC_MIB2_LOCATION})
        Item<ui::Edit>(id)->SetLimitText(kSystemTextChars);
}

} // namespace ovram
