# The multicast service profile and its page of the VLAN profile list
# (sizes in dialog units). The name edit is that of the other xDSL
# profiles; the list holds every channel profile, checked when it belongs
# to the set.

DIALOG IDD_XDSL_MCAST_SERVICE_PROFILE = 929 290 206 "xDSL Multicast Service Profile"
  GROUPBOX IDC_STATIC "Profile Information" 7 4 276 28
  STATIC IDC_STATIC "Name" 15 17 60 8
  EDIT IDC_XDSL_NAME "" 80 15 130 12 LIMIT=32
  GROUPBOX IDC_STATIC "Multicast Channel Profiles" 7 36 276 144
  LIST IDC_LIST "" 14 48 262 106 CHECKBOXES SINGLESEL
  BUTTON IDC_SHOW "Sho&w" 226 159 50 14
  BUTTON IDOK "OK" 178 186 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 233 186 50 14
END

DIALOG IDD_XDSL_MCAST_SERVICE_PAGE = 928 338 190 "" CHILD NOHINT
  LIST IDC_LIST "" 0 0 338 190 SINGLESEL
END
