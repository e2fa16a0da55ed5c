# The NE's own login accounts: the list and the dialog that adds an account
# or sets a new password and role (sizes in dialog units).

# The accounts of one NE; the built-in account is drawn red, disabled ones grey.
DIALOG IDD_NE_USER_ACCOUNT_LIST = 959 330 180 "NE User Account List"
  LIST IDC_LIST "" 7 7 254 150 SINGLESEL
  BUTTON IDC_MODIFY "&Modify" 268 7 55 14 DISABLED
  BUTTON IDC_ADD "&Add" 268 25 55 14 DISABLED
  BUTTON IDC_DELETE "&Delete" 268 43 55 14 DISABLED
  BUTTON IDC_EXPORT "Exp&ort" 268 67 55 14
  BUTTON IDCANCEL "Close [&X]" 268 143 55 14
  STATIC IDC_LEGEND_ENABLE "Enable" 20 162 60 8
  STATIC IDC_LEGEND_DISABLE "Disable" 100 162 60 8
END

# One account: its name (fixed when it exists), a new password twice, its role.
DIALOG IDD_NE_USER_ACCOUNT_SETTING = 960 220 120 "NE User Account Setting"
  STATIC IDC_STATIC "User Name" 10 10 70 8
  EDIT IDC_ACCOUNT_NAME = 1192 "" 86 8 124 12 LIMIT=16
  STATIC IDC_STATIC "Password" 10 28 70 8
  EDIT IDC_ACCOUNT_PASSWORD = 1221 "" 86 26 124 12 PASSWORD LIMIT=16
  STATIC IDC_STATIC "Verification" 10 46 70 8
  EDIT IDC_ACCOUNT_VERIFICATION = 1222 "" 86 44 124 12 PASSWORD LIMIT=16
  GROUPBOX IDC_STATIC "Role" 10 62 200 28
  RADIO IDC_ACCOUNT_ADMINISTRATOR = 1041 "Administrator" 20 74 80 10 GROUP
  RADIO IDC_ACCOUNT_GUEST = 1052 "Guest" 110 74 80 10
  BUTTON IDOK "&OK" 105 98 50 14 DEFAULT
  BUTTON IDCANCEL "&Cancel" 160 98 50 14
END
