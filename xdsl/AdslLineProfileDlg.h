#pragma once
// CAdslLineProfileDlg: shows, adds or modifies one ADSL line profile of an
// NE, or of the server's template store in template mode. Five pages carry
// the transmission rates, SNR margins, PSD, power management and INP.
//
//   CAdslLineProfileDlg dlg;
//   dlg.SetNeEntity(neId);
//   dlg.SetAccessMode(kAccessModify);      // kAccessShow (default), kAccessAdd
//   dlg.SetTemplateMode(0);
//   dlg.SetRecord(record, true);           // false: only the name is known, the dialog reads the rest
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetRecord() ...   // the record as written
//
// A profile opened by name is read first; until that read succeeded OK
// stays disabled, so defaults are never written over the NE's profile.

#include <memory>

#include "kit/KTabDialog.h"
#include "xdsl/AdslLineProfileRules.h"

namespace ovram {

class CAdslTransmissionRatePage;
class CAdslSnrMarginPage;
class CAdslPsdPage;
class CAdslPowerManagementPage;
class CAdslInpPage;

class CAdslLineProfileDlg : public CKTabDialog {
public:
    explicit CAdslLineProfileDlg(ui::Window* parent = nullptr);
    ~CAdslLineProfileDlg() override;

    void SetTemplateMode(int on) { templateMode_ = on; }
    int GetTemplateMode() const { return templateMode_; }
    // The whole record (given) or only its name (not given).
    void SetRecord(const AdslLineProfileRecord& record, bool given);
    const AdslLineProfileRecord& GetRecord() const { return record_; }
    const AdslLineProfileForm& Form() const { return form_; }

    // Control rules, also run by the pages' radios and spins. The rate mode's
    // rule brings the minimum rates within the mode's limits (fixed: the
    // maximum follows) unless `settle` is false, as when the profile read
    // is first shown.
    void ApplyRateModeRule(bool settle = true);
    void ApplyChannelRule();
    void ApplyManagementRule();
    void ApplySnrRule();
    void OnRateSpin(CKDialog& page, int editId, int steps);
    void OnRateLeft(CKDialog& page, int editId);

    CAdslTransmissionRatePage& RatePage() { return *rate_; }
    CAdslSnrMarginPage& SnrPage() { return *snr_; }
    CAdslPsdPage& PsdPage() { return *psd_; }
    CAdslPowerManagementPage& PowerPage() { return *power_; }
    CAdslInpPage& InpPage() { return *inp_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnPageChanged(int tabIndex, int tabControlId) override;

private:
    bool LoadByName();
    void ShowForm();
    void ReadRadios();
    bool ReadRatePage();
    bool CheckName(std::string& name);
    bool CheckValues();
    bool IsFixedRate() const;
    RateField RateFieldOf(const CKDialog& page, int editId) const;
    // The rate an edit showed when the profile read was first shown.
    std::uint32_t ShownRate(RateField field, int editId) const;
    void StepRate(CKDialog& page, int editId, int steps);

    std::unique_ptr<CAdslTransmissionRatePage> rate_;
    std::unique_ptr<CAdslSnrMarginPage> snr_;
    std::unique_ptr<CAdslPsdPage> psd_;
    std::unique_ptr<CAdslPowerManagementPage> power_;
    std::unique_ptr<CAdslInpPage> inp_;
    AdslLineProfileForm form_;
    // The form as first shown, and the record it builds: what the person
    // left as it was goes back as read.
    AdslLineProfileForm shownForm_;
    AdslLineProfileRecord shown_{};
    AdslLineProfileRecord record_{};
    bool recordGiven_ = false;
    int templateMode_ = 0;
};

} // namespace ovram
