#pragma once
// The five pages of the ADSL line profile dialog. Each shows part of the
// dialog's form (AdslLineProfileForm) with its fields declared once; the
// radio choices and the rules between controls belong to the dialog.

#include "app/KDialog.h"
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

// The maximum and minimum SNR margins, in the numbers of the NE dialog's
// map bounds.
inline constexpr int IDC_UP_MAX_MARGIN = IDC_NE_MAX_LONGITUDE;
inline constexpr int IDC_UP_MIN_MARGIN = IDC_NE_MIN_LONGITUDE;
inline constexpr int IDC_DN_MAX_MARGIN = IDC_NE_MAX_LATITUDE;
inline constexpr int IDC_DN_MIN_MARGIN = IDC_NE_MIN_LATITUDE;
// The power-management page shows its values in the rate page's numbers.
inline constexpr int IDC_L2_MIN_RATE = IDC_DN_MIN_RATE;
inline constexpr int IDC_L2_MAX_RATE = IDC_DN_MAX_RATE;
inline constexpr int IDC_L0_MIN_TIME = IDC_DN_MAX_DELAY;
inline constexpr int IDC_L2_LOW_RATE_TIME = IDC_UP_MIN_MARGIN;
inline constexpr int IDC_SPIN_L2_MIN_RATE = IDC_SPIN_DN_MIN_RATE;
inline constexpr int IDC_SPIN_L2_MAX_RATE = IDC_SPIN_DN_MAX_RATE;
inline constexpr int IDC_SPIN_L0_MIN_TIME = IDC_SPIN_DN_MAX_DELAY;
inline constexpr int IDC_SPIN_L2_LOW_RATE_TIME = IDC_SPIN_UP_MIN_MARGIN;
inline constexpr int IDC_PM_AUTOMATIC = IDC_EXPORT_APPEND;
inline constexpr int IDC_PM_MANUAL = IDC_EXPORT_HEADER;
inline constexpr int IDC_L3_ACCEPT = IDC_ICON_ENABLE;
inline constexpr int IDC_L3_REJECT = IDC_ICON_DISABLE;
// The upstream shift times of the SNR page.
inline constexpr int IDC_UP_UPSHIFT_TIME = IDC_WAIT_TIME;
inline constexpr int IDC_UP_DOWNSHIFT_TIME = IDC_HELLO_INTERVAL;

} // namespace ovram
