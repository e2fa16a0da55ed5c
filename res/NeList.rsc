# The NE list (sizes in dialog units): the NEs of a location with the
# commands on one NE. The buttons share their numbers with the same buttons
# of the other list dialogs; those of this dialog alone are declared here.

DIALOG IDD_NE_LIST = 144 430 214 "NE List"
  LIST IDC_LIST "" 7 7 350 200 SINGLESEL
  BUTTON IDC_SHOW "&Show" 366 7 57 14
  BUTTON IDC_MODIFY "&Modify" 366 25 57 14
  BUTTON IDC_ADD "&Add" 366 43 57 14
  BUTTON IDC_DELETE "&Delete" 366 61 57 14
  BUTTON IDC_NE_WRITE_FLASH = 1242 "&Write Flash" 366 85 57 14
  BUTTON IDC_NE_BACKUP_RESTORE = 1032 "&Bkup/Restore" 366 103 57 14
  BUTTON IDC_ACTIVE_ALARM "Active Alar&m" 366 121 57 14
  BUTTON IDC_NE_ADSL_PORTS = 1312 "ADS&L Port" 366 145 57 14
  BUTTON IDC_NE_SHDSL_PORTS = 1314 "S&HDSL Port" 366 163 57 14
  BUTTON IDC_EXPORT "Exp&ort" 366 181 57 14
  BUTTON IDCANCEL "Close [&X]" 366 199 57 14
  # Enter on the dialog shows the selected NE.
  BUTTON IDOK "OK" 300 199 50 14 HIDDEN
END
