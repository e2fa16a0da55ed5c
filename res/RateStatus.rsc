# The live line status of one xDSL line port: the ADSL current rate status
# (downstream and upstream values, the power-state commands) and the SHDSL
# current rate status (one value column). Both step through the ports of the
# port's line card. The list is the shared IDC_LIST, Refresh IDC_REFRESH and
# Export IDC_EXPORT (Dialogs.rsc).

DIALOG IDD_ADSL_RATE_STATUS = 222 330 214 "ADSL Current Rate Status"
  STATIC IDC_STATIC "Entity" 7 9 24 8
  STATIC IDC_RATE_PORT = 1279 "" 34 9 289 8
  LIST IDC_LIST "" 7 22 316 152 SINGLESEL NOSORTHEADER
  BUTTON IDC_REFRESH "&Refresh" 7 178 58 14
  BUTTON IDC_RATE_FIRST = 1108 "|< &First" 71 178 58 14
  BUTTON IDC_RATE_PREVIOUS = 1210 "<< &Previous" 135 178 58 14
  BUTTON IDC_RATE_NEXT = 1199 "&Next >>" 199 178 58 14
  BUTTON IDC_RATE_LAST = 1149 "&Last >|" 265 178 58 14
  BUTTON IDC_RATE_TO_L0 = 1183 "Transit to L&0" 7 196 58 14 DISABLED
  BUTTON IDC_RATE_TO_L2 = 1184 "Transit to L&2" 71 196 58 14 DISABLED
  BUTTON IDC_RATE_TO_L3 = 1185 "Transit to L&3" 135 196 58 14 DISABLED
  BUTTON IDC_EXPORT "Exp&ort" 199 196 58 14
  BUTTON IDCANCEL "Close [&X]" 265 196 58 14
END

DIALOG IDD_SHDSL_RATE_STATUS = 981 300 168 "SHDSL Current Rate Status"
  STATIC IDC_STATIC "Entity" 7 9 24 8
  STATIC IDC_SHDSL_RATE_PORT = 1279 "" 34 9 259 8
  LIST IDC_LIST "" 7 22 286 106 SINGLESEL NOSORTHEADER
  BUTTON IDC_REFRESH "&Refresh" 7 132 54 14
  BUTTON IDC_SHDSL_RATE_FIRST = 1108 "|< &First" 65 132 54 14
  BUTTON IDC_SHDSL_RATE_PREVIOUS = 1210 "<< &Previous" 123 132 54 14
  BUTTON IDC_SHDSL_RATE_NEXT = 1199 "&Next >>" 181 132 54 14
  BUTTON IDC_SHDSL_RATE_LAST = 1149 "&Last >|" 239 132 54 14
  BUTTON IDC_EXPORT "Exp&ort" 181 150 54 14
  BUTTON IDCANCEL "Close [&X]" 239 150 54 14
END

STRING IDS_ADSL_RATE_ITEMS = 10105 "Current Tx Rate (Kbps)|Previous Tx Rate (Kbps)|Attainable Rate (Kbps)|SNR Margin (dB)|Attenuation (dB)|Output Power (dBm)|Interleave Delay (msec)|Data Block Length (byte)|Line Standard|Power Management Mode|Power State|Current INP (0.01 symbol time)"
STRING IDS_SHDSL_RATE_ITEMS = 10251 "Current Tx Rate (Kbps)|Attainable Rate (Kbps)|Tx Mode|STUC Current SNR Margin (dB)|STUC Current Attenuation (dB)|STUR Current SNR Margin (dB)|STUR Current Attenuation (dB)"
