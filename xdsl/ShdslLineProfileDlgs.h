#pragma once
// CShdslLineProfileDlg: shows, adds or modifies one SHDSL line profile of an
// NE, or of the server's template store in template mode. Three pages carry
// the line rate, the target SNR margins, and the PSD mask, annex and line
// probe.
//
//   CShdslLineProfileDlg dlg;
//   dlg.SetNeEntity(neId);
//   dlg.SetAccessMode(kAccessModify);      // kAccessShow (default), kAccessAdd
//   dlg.SetTemplateMode(0);
//   dlg.SetRecord(record, true);           // false: only the name is known, the dialog reads the rest
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetRecord() ...   // the record as written
//
// A profile opened by name is read first; until that read succeeded OK
// stays disabled, so defaults are never written over the NE's profile.

#include <memory>
#include <string>

#include "kit/KTabDialog.h"
#include "xdsl/ShdslLineProfileRules.h"

namespace ovram {

class CShdslLineProfileDlg;

// A page of the profile dialog: the part of the form it shows.
class CShdslLineProfilePage : public CKDialog {
public:
    CShdslLineProfilePage(int templateId, CShdslLineProfileDlg& owner, ShdslLineProfileForm& form);

protected:
    CShdslLineProfileDlg& owner_;
};

class CShdslLineProfileRatePage : public CShdslLineProfilePage {
public:
    CShdslLineProfileRatePage(CShdslLineProfileDlg& owner, ShdslLineProfileForm& form);
};

class CShdslLineProfileSnrMarginPage : public CShdslLineProfilePage {
public:
    CShdslLineProfileSnrMarginPage(CShdslLineProfileDlg& owner, ShdslLineProfileForm& form);
    // Each margin's spin follows its box (greyed in show mode).
    void ApplyBoxes();
};

class CShdslLineProfileMiscPage : public CShdslLineProfilePage {
public:
    CShdslLineProfileMiscPage(CShdslLineProfileDlg& owner, ShdslLineProfileForm& form);
};

class CShdslLineProfileDlg : public CKTabDialog {
public:
    explicit CShdslLineProfileDlg(ui::Window* parent = nullptr);
    ~CShdslLineProfileDlg() override;

    void SetTemplateMode(int on) { templateMode_ = on; }
    int GetTemplateMode() const { return templateMode_; }
    // The whole record (given) or only its name (not given).
    void SetRecord(const ShdslLineProfileRecord& record, bool given);
    const ShdslLineProfileRecord& GetRecord() const { return record_; }
    const ShdslLineProfileForm& Form() const { return form_; }

    // Rules run by the pages' radios, spins and edits.
    void ApplyRateModeRule();
    void OnRateSpin(int editId, int steps);
    void OnRateLeft(int editId);

    CShdslLineProfileRatePage& RatePage() { return *rate_; }
    CShdslLineProfileSnrMarginPage& SnrPage() { return *snr_; }
    CShdslLineProfileMiscPage& MiscPage() { return *misc_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowForm();
    void ReadRadios();
    void SetRate(int editId, std::uint32_t kbps);

    std::unique_ptr<CShdslLineProfileRatePage> rate_;
    std::unique_ptr<CShdslLineProfileSnrMarginPage> snr_;
    std::unique_ptr<CShdslLineProfileMiscPage> misc_;
    ShdslLineProfileForm form_;
    // The form as first shown, and the record it builds: what the person
    // left as it was goes back as read.
    ShdslLineProfileForm shownForm_;
    ShdslLineProfileRecord shown_{};
    ShdslLineProfileRecord record_{};
    bool recordGiven_ = false;
    int templateMode_ = 0;
};

} // namespace ovram
