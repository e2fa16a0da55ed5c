# The pages that show the per-port line measurements (one value per DMT
# tone up and down; the five-row rate summary) and the bits allocation
# dialog, which shows one tone page over its frame.
#
# Numbers named first by other templates keep their names here: 1239
# "Refresh" is IDC_REFRESH, 1127 "Graph" IDC_GRAPH, 1104 "Export"
# IDC_EXPORT, 1150 the list IDC_LIST.

DIALOG IDD_LOOP_TONE_PAGE = 195 220 170 "" CHILD NOHINT
  LIST IDC_LIST "" 0 0 220 170 SINGLESEL
END

DIALOG IDD_LOOP_RATE_PAGE = 196 220 170 "" CHILD NOHINT
  LIST IDC_LIST "" 0 0 220 170 SINGLESEL NOSORTHEADER
END

DIALOG IDD_XDSL_BITS_ALLOCATION = 179 250 226 "xDSL Bits Allocation"
  STATIC IDC_BITS_PAGE_FRAME = 1035 "" 7 7 236 190 BORDER
  BUTTON IDC_REFRESH "&Refresh" 7 204 54 14
  BUTTON IDC_GRAPH "&Graph" 66 204 54 14
  BUTTON IDC_EXPORT "Exp&ort" 125 204 54 14
  BUTTON IDOK "OK" 125 204 54 14 HIDDEN
  BUTTON IDCANCEL "Close [&X]" 189 204 54 14
END

STRING IDS_ITEMS_LOOP_RATES = 10199 "Attainable Rate (bps)|Loop Attenuation (0.1 dB)|Signal Attenuation (0.1 dB)|SNR Margin (0.1 dB)|Tx Power (0.1 dBm)"
