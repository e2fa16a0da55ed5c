# The application shell: the login dialog, the About dialog and their texts
# (sizes in dialog units).

STRING IDS_TITLE = 904 "Ovram"
STRING IDS_LOGIN = 32771 "Login"
STRING IDS_ERR_SKIN_CONTROL = 10900 "Could not initialize WindowSkin control.\nPlease make sure it is installed properly."
STRING IDS_ERR_NO_ICMP = 20900 "Cannot open the ICMP service: run as root, or allow ICMP sockets (sysctl net.ipv4.ping_group_range)"

# Login: the server's (or NE's) address and port, the user and the password
# (the NE's SNMP community in direct control).
DIALOG IDD_LOGIN = 138 214 104 "Login"
  PICTURE IDC_LOGIN_PICTURE = 1114 "" 8 8 32 32 ICON=IDB_LOGIN
  STATIC IDC_LOGIN_ADDRESS_LABEL = 1145 "Server IP" 48 10 56 8
  IPADDRESS IDC_LOGIN_ADDRESS = 1143 "" 106 8 100 12
  STATIC IDC_STATIC "Server Port" 48 26 56 8
  EDIT IDC_LOGIN_PORT = 1265 "" 106 24 40 12 NUMBER LIMIT=5
  STATIC IDC_STATIC "User" 48 42 56 8
  EDIT IDC_LOGIN_USER = 1293 "" 106 40 100 12
  STATIC IDC_LOGIN_PASSWORD_LABEL = 1146 "Password" 48 58 56 8
  EDIT IDC_LOGIN_PASSWORD = 1221 "" 106 56 100 12 PASSWORD
  CHECKBOX IDC_LOGIN_DIRECT = 1255 "Control the NE directly" 106 72 100 10
  BUTTON IDC_LOGIN = 32771 "&Login" 100 86 50 14 DEFAULT
  BUTTON IDCANCEL "E&xit" 156 86 50 14
END

# About: the program and its version, and the notice of the current mode.
DIALOG IDD_ABOUT = 102 235 86 "About" NOHINT
  PICTURE IDC_MESSAGE_ICON "" 8 8 21 20
  STATIC IDC_ABOUT_VERSION = 1019 "" 40 10 188 8
  STATIC IDC_INFO_TEXT "Copyright (C) the Ovram developers. All rights reserved.\nNetwork / Element Management System" 40 24 188 32
  STATIC IDC_ABOUT_DIRECT_TEXT = 1287 "Copyright (C) the Ovram developers. All rights reserved.\nMaldorn" 40 24 188 32 HIDDEN
  STATIC IDC_STATIC "" 8 60 220 1 SUNKEN
  BUTTON IDOK "OK" 178 66 50 14 DEFAULT
END

# The login's picture: a key over a network port.
PICTURE IDB_LOGIN = 913 32 32
  COLOR . NONE
  COLOR o 0x404040
  COLOR y 0x20B0E0
  COLOR g 0x508050
  "................................"
  "................................"
  "......oooooo...................."
  ".....oyyyyyyo..................."
  "....oyyyyyyyyo.................."
  "...oyyyooooyyyo................."
  "...oyyo....oyyo................."
  "...oyyo....oyyo................."
  "...oyyyooooyyyo................."
  "....oyyyyyyyyyoooooooooooooo...."
  ".....oyyyyyyyyyyyyyyyyyyyyyyo..."
  "......oooooooyyyyyyyyyyyyyyyo..."
  "............ooooooooyyoooyyoo..."
  "...................oyyo.oyyo...."
  "...................oyyo.oyyo...."
  "....................oo...oo....."
  "................................"
  "................................"
  "....oooooooooooooooooooooooo...."
  "....oggggggggggggggggggggggo...."
  "....ogoooooooooooooooooooogo...."
  "....ogo..................ogo...."
  "....ogo..oo..oo..oo..oo..ogo...."
  "....ogo..oo..oo..oo..oo..ogo...."
  "....ogo..................ogo...."
  "....ogoooooooooooooooooooogo...."
  "....oggggggggggggggggggggggo...."
  "....oooooooooooooooooooooooo...."
  "................................"
  "................................"
  "................................"
  "................................"
END
# Why a command stays greyed in a mode that cannot serve it (its tip).
STRING IDS_WHY_SERVER_LACKS_TABLE = 20901 "Not in server mode: the server does not serve this table"
STRING IDS_WHY_BEYOND_ROLE_LETTERS = 20902 "Not in server mode: the server's roles carry no right to this function"
STRING IDS_WHY_NEEDS_SERVER = 20903 "Needs a server: not in direct control"
# Why a dialog greys what would send a request the server does not serve.
STRING IDS_WHY_SERVER_LACKS_PORT_MODE = 20904 "Not in server mode: enabling needs uplink port 2's mode, which the server does not serve"
STRING IDS_WHY_SERVER_LACKS_CHECK = 20905 "Not in server mode: the server does not serve the check this change must pass"
# A setting the server's record of the table has no room for.
STRING IDS_WHY_SERVER_LACKS_SETTING = 20906 "Not in server mode: the server's record carries no such setting"
