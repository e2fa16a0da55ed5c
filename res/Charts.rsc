# The graph windows (a chart of a list, the live chart of the current
# counters) and ADSL current PM.
#
# Some numbers of these templates were named first by other templates, and
# a number has one name: 1041 "Select All" and "Auto- Refresh" are
# IDC_EXPORT_APPEND, 1052 "Deselect All" IDC_EXPORT_HEADER, 1097 "Edit Chart"
# IDC_MODIFY, 1262 "Stop Refresh" IDC_STOP, 1260 "Restart" IDC_PLAY and 1087
# "Description" IDC_WAIT_FIRST_LINE.

IDC_CHART = 1001
IDC_PRINT_CHART = 1003
IDC_CHART_GRID = 1320
IDC_ELAPSED_15MIN = 1000
IDC_ELAPSED_DAY = 1010
IDC_GRAPH = 1127

DIALOG IDD_GRAPH = 210 430 270 "Graph" NOHINT
  CHART IDC_CHART "" 7 7 416 236 BORDER
  BUTTON IDC_PRINT_CHART "&Print Chart" 7 250 54 14
  BUTTON IDC_SAVE_CHART = 1242 "&Save Chart" 65 250 54 14
  BUTTON IDC_CHART_SHOW_ALL = 1041 "Select &All" 123 250 54 14
  BUTTON IDC_CHART_HIDE_ALL = 1052 "&Deselect All" 181 250 54 14
  BUTTON IDC_CHART_3D = 1292 "2&D / 3D" 239 250 46 14
  BUTTON IDC_EDIT_CHART = 1097 "Edit Chart" 289 250 46 14 HIDDEN
  BUTTON IDOK "Close [&X]" 369 250 54 14 DEFAULT
END

DIALOG IDD_REALTIME_GRAPH = 918 430 310 "Graph" NOHINT
  CHART IDC_CHART "" 7 7 416 196 BORDER
  CHARTGRID IDC_CHART_GRID "" 7 206 416 76
  BUTTON IDC_STOP_REFRESH = 1262 "S&top Refresh" 7 290 52 14
  BUTTON IDC_RESTART_REFRESH = 1260 "&Restart" 62 290 40 14 DISABLED
  BUTTON IDC_PRINT_CHART "&Print Chart" 105 290 48 14
  BUTTON IDC_SAVE_CHART "&Save Chart" 156 290 48 14
  BUTTON IDC_CHART_SHOW_ALL "Select &All" 207 290 46 14
  BUTTON IDC_CHART_HIDE_ALL "&Deselect All" 256 290 50 14
  BUTTON IDC_CHART_3D "2&D / 3D" 309 290 38 14
  BUTTON IDC_EDIT_CHART "Edit Chart" 309 272 38 14 HIDDEN
  BUTTON IDOK "Close [&X]" 373 290 50 14 DEFAULT
END

DIALOG IDD_ADSL_CURRENT_PM = 155 520 190 "ADSL Current PM"
  LIST IDC_LIST "" 7 7 506 112 SINGLESEL NOSORTHEADER
  STATIC IDC_STATIC "15Min Elapsed Seconds" 7 127 80 8
  EDIT IDC_ELAPSED_15MIN "" 88 125 40 12 READONLY RIGHT
  STATIC IDC_STATIC "/ 900" 131 127 30 8
  STATIC IDC_STATIC "1-Day Elapsed Seconds" 170 127 80 8
  EDIT IDC_ELAPSED_DAY "" 251 125 40 12 READONLY RIGHT
  STATIC IDC_STATIC "/ 86400" 294 127 30 8
  CHECKBOX IDC_PM_AUTO_REFRESH = 1041 "Auto- Refresh" 7 145 60 10
  BUTTON IDC_REFRESH "&Refresh" 288 142 54 14
  BUTTON IDC_GRAPH "&Graph" 345 142 54 14
  BUTTON IDC_EXPORT "Exp&ort" 402 142 54 14
  BUTTON IDCANCEL "Close [&X]" 459 142 54 14
  BUTTON IDC_PM_DESCRIPTION = 1087 "&Description" 231 142 54 14 HIDDEN
END

STRING IDS_SIDE_CO = 10017 "CO"
STRING IDS_SIDE_RT = 10142 "RT"
STRING IDS_COL_ADSL_CURRENT_PM = 10112 "^>Time Interval|^Side|^>LOSs|^>ESs|^>SESs|^>UASs|^>Tx Cells / Rate (Kbps)|^>Rx Cells / Rate (Kbps)|^>CVs|^>FullInits|^>FailedInits|^>TxBlks|^>RxBlks|^>CrtBlks|^>UncrtBlks"
STRING IDS_XDSL_PM_GLOSSARY = 10118 "LOSs: seconds with loss of signal\r\nESs: errored seconds\r\nSESs: severely errored seconds\r\nUASs: unavailable seconds\r\nTx Cells / Rate (Kbps): ATM cells sent, and the rate over the last refresh (a cell is 424 bits)\r\nRx Cells / Rate (Kbps): ATM cells received, and their rate\r\nCVs: code violations\r\nFullInits: full initialisations of the line\r\nFailedInits: failed initialisations\r\nTxBlks / RxBlks: blocks sent and received\r\nCrtBlks: corrected blocks\r\nUncrtBlks: uncorrectable blocks\r\nCO: the central-office side of the line; RT: the remote side"

# The tooltip of a greyed Graph button in the live PM windows.
STRING IDS_GRAPH_WAITS = 10893 "Tick Auto-Refresh and select a current interval's row to draw it live"
