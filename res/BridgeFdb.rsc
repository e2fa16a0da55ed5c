# The filtering database of an NE's line cards: every entry it learned or
# was given on the PVCs of a line card or one port.
#
# The shelf, slot and port boxes keep the numbers PmPorts.rsc names them by
# (IDC_SEL_SHELF 1253, IDC_SEL_SLOT 1188, IDC_SEL_PORT 1208); 1239 "Refresh"
# is IDC_REFRESH, 1086 "Delete" IDC_DELETE, 1104 "Export" IDC_EXPORT.

DIALOG IDD_FDB_ENTRY_LIST = 190 400 214 "Filtering Database Entry List"
  STATIC IDC_STATIC "Shelf" 7 9 20 8
  COMBO IDC_SEL_SHELF "" 30 7 60 120
  STATIC IDC_STATIC "Slot" 98 9 16 8
  COMBO IDC_SEL_SLOT "" 117 7 60 120
  STATIC IDC_STATIC "Port" 185 9 16 8
  COMBO IDC_SEL_PORT "" 204 7 60 120
  LIST IDC_LIST "" 7 26 324 180 SINGLESEL
  BUTTON IDC_REFRESH "&Refresh" 338 26 55 14
  BUTTON IDC_DELETE "&Delete" 338 44 55 14 DISABLED
  BUTTON IDC_EXPORT "Exp&ort" 338 62 55 14
  BUTTON IDCANCEL "Close [&X]" 338 192 55 14
END
