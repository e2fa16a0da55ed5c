# Small settings of one NE and its file system: MAC aging, the packet
# filter, controller redundancy, the files kept on the NE and their format,
# and the secured hosts allowed to reach the NE's management services
# (sizes in dialog units).

# Unicast MAC aging. The administrative state is the NE's to decide: its
# radios stay hidden, and the time is editable only while aging is on.
DIALOG IDD_MAC_AGING = 145 200 66 "MAC Aging"
  STATIC IDC_MAC_AGING_STATE_LABEL = 4120 "Admin State" 10 8 70 8 HIDDEN
  RADIO IDC_SETTING_ENABLE = 1100 "Enable" 86 8 50 10 GROUP HIDDEN
  RADIO IDC_SETTING_DISABLE = 1089 "Disable" 140 8 50 10 HIDDEN
  STATIC IDC_STATIC "Aging Time (seconds)" 10 26 80 8
  EDIT IDC_SETTING_SECONDS = 1065 "" 96 24 50 12 NUMBER RIGHT
  SPIN IDC_SETTING_SECONDS_SPIN = 1070 "" 146 24 10 12
  BUTTON IDOK "OK" 85 46 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 140 46 50 14
END

# What the NE does with the packets its filter catches.
DIALOG IDD_PACKET_FILTER = 1001 180 60 "Packet Filter"
  GROUPBOX IDC_STATIC "Action" 7 4 166 28
  RADIO IDC_FILTER_FORWARD = 4121 "Forward" 16 15 60 10 GROUP
  RADIO IDC_FILTER_DROP = 4122 "Drop" 96 15 60 10
  BUTTON IDOK "OK" 68 40 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 123 40 50 14
END

# Automatic synchronisation of the standby controller, and a synchronisation
# at once where both controllers are in place.
DIALOG IDD_REDUNDANCY_CONTROL = 995 220 84 "Redundancy Control"
  GROUPBOX IDC_STATIC "Auto Synchronization" 7 4 206 28
  RADIO IDC_SETTING_ENABLE "Enable" 16 15 60 10 GROUP
  RADIO IDC_SETTING_DISABLE "Disable" 96 15 60 10
  STATIC IDC_STATIC "Period (seconds)" 10 40 80 8
  EDIT IDC_SETTING_SECONDS "" 96 38 50 12 NUMBER RIGHT
  SPIN IDC_SETTING_SECONDS_SPIN "" 146 38 10 12
  BUTTON IDC_SYNC_NOW = 1251 "&Sync Now" 7 62 55 14 DISABLED
  BUTTON IDOK "OK" 108 62 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 163 62 50 14
END

# Formats one device of the NE's file system.
DIALOG IDD_NE_FILE_SYSTEM_FORMAT = 1027 200 60 "NE File System Format"
  GROUPBOX IDC_STATIC "Device" 7 4 186 28
  RADIO IDC_DEVICE_OPCODE_A = 1041 "opCodeA" 16 15 50 10 GROUP
  RADIO IDC_DEVICE_OPCODE_B = 1052 "opCodeB" 76 15 50 10
  RADIO IDC_DEVICE_CFG = 1054 "cfg" 136 15 50 10
  BUTTON IDOK "OK" 88 40 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 143 40 50 14
END

# The files on the NE's devices; the configuration files the NE needs are
# grey and never deleted.
DIALOG IDD_NE_FILE_SYSTEM_LIST = 1028 340 170 "NE File System List"
  LIST IDC_LIST "" 7 7 264 156 SINGLESEL
  BUTTON IDC_DELETE "&Delete" 278 7 55 14 DISABLED
  BUTTON IDC_EXPORT "Exp&ort" 278 25 55 14
  BUTTON IDCANCEL "Close [&X]" 278 149 55 14
END

# The address ranges that may reach the NE, and whether the NE checks them.
DIALOG IDD_NE_SECURED_HOST_LIST = 996 360 176 "NE Secured Host List"
  STATIC IDC_STATIC "Administrative State:" 7 9 80 8
  STATIC IDC_SECURED_HOST_STATE = 1210 "" 90 9 60 8
  BUTTON IDC_SECURED_HOST_CHANGE_STATE = 1099 "&Change State" 158 6 60 14
  LIST IDC_LIST "" 7 26 284 144 SINGLESEL
  BUTTON IDC_MODIFY "&Modify" 298 26 55 14 DISABLED
  BUTTON IDC_EXPORT "Exp&ort" 298 44 55 14
  BUTTON IDCANCEL "Close [&X]" 298 156 55 14
END

# One range and the services its hosts may use.
DIALOG IDD_NE_SECURED_HOST = 997 230 110 "NE Secured Host"
  STATIC IDC_STATIC "Index" 10 10 90 8
  EDIT IDC_SECURED_HOST_INDEX = 1138 "" 106 8 40 12 READONLY RIGHT
  STATIC IDC_STATIC "The Beginning of Section" 10 26 90 8
  IPADDRESS IDC_SECURED_HOST_FROM = 1145 "" 106 24 110 12
  STATIC IDC_STATIC "The End of Section" 10 42 90 8
  IPADDRESS IDC_SECURED_HOST_TO = 1147 "" 106 40 110 12
  GROUPBOX IDC_STATIC "Authorized Services" 7 56 216 26
  CHECKBOX IDC_SERVICE_SNMP = 1041 "SNMP" 14 67 48 10
  CHECKBOX IDC_SERVICE_TELNET = 1052 "TELNET" 66 67 48 10
  CHECKBOX IDC_SERVICE_FTP = 1054 "FTP" 118 67 48 10
  CHECKBOX IDC_SERVICE_TFTP = 1055 "TFTP" 170 67 48 10
  BUTTON IDOK "OK" 118 90 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 173 90 50 14
END

# Whether the NE checks its secured hosts at all.
DIALOG IDD_SECURED_HOST_SETTING = 1000 180 60 "Secured Host Setting"
  GROUPBOX IDC_STATIC "Administrative State" 7 4 166 28
  RADIO IDC_SETTING_ENABLE "Enable" 16 15 60 10 GROUP
  RADIO IDC_SETTING_DISABLE "Disable" 96 15 60 10
  BUTTON IDOK "OK" 68 40 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 123 40 50 14
END
