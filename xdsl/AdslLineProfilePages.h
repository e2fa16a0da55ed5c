#pragma once
// The five pages of the ADSL line profile dialog. Each shows part of the
// dialog's form (AdslLineProfileForm) with its fields declared once; the
// radio choices and the rules between controls belong to the dialog.

#include "kit/KDialog.h"
#include "xdsl/AdslLineProfileRules.h"

namespace ovram {

class CAdslLineProfileDlg;

// A page of the profile dialog: the form it shows and the dialog it reports to.
class CAdslProfilePage : public CKDialog {
public:
    CAdslProfilePage(int templateId, CAdslLineProfileDlg& owner, AdslLineProfileForm& form);

protected:
    CAdslLineProfileDlg& owner_;
    AdslLineProfileForm& form_;
};

class CAdslTransmissionRatePage : public CAdslProfilePage {
public:
    CAdslTransmissionRatePage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form);
};

class CAdslSnrMarginPage : public CAdslProfilePage {
public:
    CAdslSnrMarginPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form);
};

class CAdslPsdPage : public CAdslProfilePage {
public:
    CAdslPsdPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form);
};

class CAdslPowerManagementPage : public CAdslProfilePage {
public:
    CAdslPowerManagementPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form);
};

class CAdslInpPage : public CAdslProfilePage {
public:
    CAdslInpPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form);

protected:
    bool OnInitDialog() override;
};

} // namespace ovram
