# The user list of TypedQueryDialogTest, filled from one typed query. The
# build writes the names into tests/app/TypedQueryDialogIds.h.

DIALOG IDD_USER_LIST = 9700 240 140 "Users"
  LIST IDC_USER_LIST = 9701 "" 7 7 226 104 SINGLESEL
  BUTTON IDOK "OK" 183 118 50 14 DEFAULT
END
