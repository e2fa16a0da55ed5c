#pragma once
// CClientOptionsDlg: the settings of the client itself on three pages: how
// alarms are signalled, the server driver's connection and the geographic
// maps (direct control: the alarm page alone). Nothing is stored before OK;
// OK first checks every page and keeps the dialog open on the first page
// that refuses a value, then each page stores its settings and writes its
// group of Ovram.ini (the map page also the map file). Cancel stores nothing.
//
//   CClientOptionsDlg dlg;
//   dlg.DoModal();

#include "app/AlarmWarningPage.h"
#include "app/ConnectionPage.h"
#include "app/MapOptionsPage.h"
#include "kit/KTabDialog.h"

namespace ovram {

class CClientOptionsDlg : public CKTabDialog {
public:
    explicit CClientOptionsDlg(ui::Window* parent = nullptr);

    CAlarmWarningPage alarmPage;
    CConnectionPage connectionPage;
    CMapOptionsPage mapPage;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

} // namespace ovram
