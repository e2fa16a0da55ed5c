#pragma once
// CXdslProfileDlg<Record>: what the profile dialogs keyed by name share.
// Each shows, adds or modifies one profile of an NE, or of the server's
// template store in template mode:
//
//   CXdslIpTrafficProfileDlg dlg;
//   dlg.SetNeEntity(neId);
//   dlg.SetAccessMode(kAccessModify);      // kAccessShow (default), kAccessAdd
//   dlg.SetTemplateMode(0);
//   dlg.SetRecord(record, true);           // false: only the name is known, the dialog reads the rest
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetRecord() ...   // the record as written
//
// A profile opened by name is read first; until that read succeeded OK
// stays disabled, so defaults are never written over the NE's profile.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KDialog.h"
#include "kit/MessageOps.h"
#include "res/ids/Strings.h"
#include "xdsl/XdslProfilePage.h"

namespace ovram {

// The trimmed name of a profile from its edit: false (with the message on
// the edit) when it is blank or, when adding, holds a character a name may
// not have (that character selected).
bool CheckProfileName(CKDialog& dialog, int editId, bool adding, std::string& name);

// A profile found by `matches` among the rows read with `key` from its
// table (the NE's, or with NE 0 the server's templates) into `record`: the
// read is recorded with the dialog, and a profile the table does not hold
// closes it with "No data". False when there is nothing to load.
template <class Record, class Matches>
bool ReadProfileWhere(CKDialog& dialog, TableCode table, std::uint32_t neId, const Record& key, Record& record,
                      Matches matches)
{
    std::vector<Record> rows;
    if (dialog.QueryTable(table, key, rows, neId) != 0) {
        dialog.MarkRead(kNetDrvNoData);
        return false;
    }
    const auto found = std::find_if(rows.begin(), rows.end(), matches);
    if (found == rows.end()) {
        // The dialog closes at once: its own hint line would take the reason with it.
        ShowErrorMessage(IDS_ERR_NO_DATA);
        dialog.EndDialog(ui::IDCANCEL);
        return false;
    }
    record = *found;
    dialog.MarkRead(0);
    return true;
}

// The same for a profile given by name.
template <class Record>
bool ReadProfileByName(CKDialog& dialog, TableCode table, std::uint32_t neId, Record& record)
{
    Record key{};
    std::memcpy(key.name, record.name, sizeof key.name);
    key.name[sizeof key.name - 1] = '\0';
    return ReadProfileWhere(dialog, table, neId, key, record,
                            [&](const Record& r) { return strncmp(r.name, key.name, sizeof r.name) == 0; });
}

// The contract of a profile dialog: its right by mode; the NE unless it
// shows the server's templates; the profile's table (or the templates')
// written, from the row the list read (recordGiven: the list hands its
// read state over), from the dialog's read of a profile given only by its
// name, or typed whole when adding. OK waits for that read.
inline DialogContract ProfileDialogContract(PrivilegeFunction function, const ProfileTables& tables,
                                            std::uint8_t accessMode, int templateMode, bool recordGiven)
{
    const bool templates = templateMode != 0;
    const bool adding = accessMode == kAccessAdd;
    return {.open = ByMode(function),
            .needs = templates ? Needs::Nothing : Needs::Ne,
            .showModeReadOnly = true,
            .reads = templates ? tables.templates : tables.query,
            .okWaitsForRead = !recordGiven,
            .writes = adding ? (templates ? tables.templateCreate : tables.create)
                             : (templates ? tables.templates : tables.query),
            .writesFrom = adding ? WritesFrom::Typed : recordGiven ? WritesFrom::OpenerRow : WritesFrom::Read};
}

// The name edit and caption of a profile dialog: the name writable only
// when adding, the caption "<new>" or the profile's name, then "{Template}"
// or the NE with its location.
void ShowProfileCaption(CKDialog& dialog, int nameId, bool adding, const std::string& name, int templateMode);

// Writes a profile to its table (modify or add, on the NE or the
// templates, whose NE id is 0); the driver's result.
template <class Record>
int WriteProfileRecord(CKDialog& dialog, const ProfileTables& tables, bool modify, int templateMode,
                       const Record& record)
{
    const bool templates = templateMode != 0;
    const TableCode table = modify ? (templates ? tables.templates : tables.query)
                                   : (templates ? tables.templateCreate : tables.create);
    return dialog.WriteRecords(modify ? comm::RecordAction::Modify : comm::RecordAction::Create, table,
                               std::span<const Record>(&record, 1), modify ? IDS_FAIL_UPDATE : IDS_FAIL_ADD,
                               templates ? 0 : static_cast<std::uint32_t>(dialog.GetNeId()));
}

// The NE's check of a change (see ConsistencyCheck.h) that refuses it when
// the rule's bit is set: the message on the control, and false. False too
// when the check could not be made.
bool NeAllowsChange(CKDialog& dialog, TableCode table, const ConsistencyCheckRecord& candidate, unsigned rule,
                    int messageId, int controlId);

template <class Record>
class CXdslProfileDlg : public CKDialog {
public:
    void SetTemplateMode(int on) { templateMode_ = on; }
    int GetTemplateMode() const { return templateMode_; }
    void SetRecord(const Record& record, bool given)
    {
        record_ = record;
        recordGiven_ = given;
    }
    const Record& GetRecord() const { return record_; }

protected:
    bool RecordGiven() const { return recordGiven_; }
    CXdslProfileDlg(int templateId, int nameId, PrivilegeFunction function, const ProfileTables& tables,
                    ui::Window* parent)
        : CKDialog(templateId, parent), nameId_(nameId), function_(function), tables_(tables)
    {
    }

    // The base's checks, the name edit, the caption and the read of a
    // profile given by name; false when the dialog was closed or there is
    // nothing to load (add mode, a failed read).
    bool InitProfile()
    {
        SetContract(ProfileDialogContract(function_, tables_, GetAccessMode(), templateMode_, recordGiven_));
        if (!CKDialog::OnInitDialog())
            return false;
        const bool adding = GetAccessMode() == kAccessAdd;
        const std::string name = profile_page::NameOf(record_);
        ShowProfileCaption(*this, nameId_, adding, name, templateMode_);
        if (adding)
            return false;
        SetDlgItemText(nameId_, name);
        return recordGiven_ || LoadByName();
    }

    bool Modifying() const { return GetAccessMode() == kAccessModify; }
    bool Adding() const { return GetAccessMode() == kAccessAdd; }
    bool MayOk()
    {
        if (!Modifying() && !Adding())
            return false;
        // Before the question, where the write's own check comes after it.
        return templateMode_ != 0 || RequireNe();
    }
    bool CheckName(std::string& name) { return CheckProfileName(*this, nameId_, Adding(), name); }
    // OK's steps before the record of a profile the NE need not check: the
    // right and the NE, the fields, the name and, when modifying, the
    // question; the record holding only the name, or nothing when a step
    // stopped OK.
    std::optional<Record> BeginOk()
    {
        std::string name;
        if (!MayOk() || !UpdateData(true) || !CheckName(name))
            return std::nullopt;
        if (Modifying() && AskMessage(IDS_ASK_MODIFY, kQuestion) != ui::IDYES)
            return std::nullopt;
        Record r{};
        std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
        return r;
    }

    // Writes the profile (modify or add, on the NE or the templates) and
    // closes with IDOK; false when it failed.
    bool WriteProfile(const Record& record)
    {
        if (WriteProfileRecord(*this, tables_, Modifying(), templateMode_, record) != 0)
            return false;
        record_ = record;
        EndDialog(ui::IDOK);
        return true;
    }

    Record record_{};

private:
    bool LoadByName()
    {
        const bool templates = templateMode_ != 0;
        return ReadProfileByName(*this, templates ? tables_.templates : tables_.query,
                                 templates ? 0 : static_cast<std::uint32_t>(GetNeId()), record_);
    }

    int nameId_;
    PrivilegeFunction function_;
    ProfileTables tables_;
    bool recordGiven_ = false;
    int templateMode_ = 0;
};

} // namespace ovram
