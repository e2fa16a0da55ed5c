# The ADSL port list: the line ports of an NE, a shelf, a line card or one
# port, and the commands that reach everything of a port (sizes in dialog
# units).
#
# 1223 "Show", 1097 "Modify" keep the names LocationDialogs.rsc gives them
# (IDC_SHOW, IDC_MODIFY), 1104 "Export" is IDC_EXPORT and 1150 the list
# IDC_LIST. Reset Port (33084) is the frame's ID_RESET in the list's menu;
# VC-to-VLAN, Multicast Channel, Rate Status, Profile, Template, the PM
# commands and Subscriber are the frame's commands of the same numbers.
# The two legend boxes 1368 and 1367 stay empty and unlabelled: the list
# shows nothing they would stand for.

DIALOG IDD_ADSL_PORT_LIST = 209 600 268 "ADSL Port List"
  LIST IDC_LIST "" 7 7 518 232 SINGLESEL
  BUTTON IDC_SHOW "Sho&w" 535 7 58 14
  BUTTON IDC_MODIFY "&Modify" 535 23 58 14
  BUTTON IDC_APL_VC_VLAN = 1103 "&VC-to-VLAN" 535 43 58 14
  BUTTON IDC_APL_MC_CHANNEL = 1310 "&MC Channel" 535 59 58 14
  BUTTON IDC_APL_RATE_STATUS = 1311 "Rate &Status" 535 75 58 14
  BUTTON IDC_APL_PROFILE = 1213 "&Profile" 535 91 58 14
  BUTTON IDC_APL_RESET_PORT = 1240 "&Reset Port" 535 107 58 14
  BUTTON IDC_APL_SUBSCRIBER = 1263 "Su&bscriber" 535 123 58 14
  BUTTON IDC_APL_CURRENT_PM = 1205 "&Current PM" 535 143 58 14
  BUTTON IDC_APL_HISTORY_PM = 1206 "&History PM" 535 159 58 14
  BUTTON IDC_APL_LONG_TERM_PM = 1207 "&Long-Term PM" 535 175 58 14
  BUTTON IDC_EXPORT "Exp&ort" 535 225 58 14
  BUTTON IDCANCEL "Close [&X]" 535 247 58 14
  BUTTON IDOK "OK" 535 247 58 14 HIDDEN
  STATIC IDC_APL_LEGEND_ENABLE = 1100 "" 10 248 12 11
  STATIC IDC_APL_LABEL_ENABLE = 4070 "Enable" 24 250 40 8
  STATIC IDC_APL_LEGEND_DISABLE = 1089 "" 70 248 12 11
  STATIC IDC_APL_LABEL_DISABLE = 4071 "Disable" 84 250 40 8
  STATIC IDC_APL_LEGEND_LINK_UP = 1294 "" 130 248 12 11
  STATIC IDC_APL_LABEL_LINK_UP = 4072 "Link Up" 144 250 40 8
  STATIC IDC_APL_LEGEND_LINK_DOWN = 1091 "" 190 248 12 11
  STATIC IDC_APL_LABEL_LINK_DOWN = 4073 "Link Down" 204 250 44 8
  STATIC IDC_APL_LEGEND_WIRELESS_ON = 1368 "" 254 248 12 11
  STATIC IDC_APL_LEGEND_WIRELESS_OFF = 1367 "" 324 248 12 11
END
