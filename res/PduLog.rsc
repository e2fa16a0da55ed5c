# The PDU log window (sizes in dialog units): the summary of every PDU on
# top, the boxes that choose what the detail shows, the detail below.
#
# The check boxes take numbers of their own: the program's numbers for them
# name other controls here.

DIALOG IDD_PDU_LOG = 150 420 300 "PDU Log" NOHINT
  EDIT IDC_PDU_SUMMARY = 1099 "" 4 4 412 80 MULTILINE READONLY VSCROLL
  CHECKBOX IDC_PDU_TEXT = 5401 "Text" 4 89 40 10
  CHECKBOX IDC_PDU_BINARY = 5402 "Binary" 48 89 40 10
  CHECKBOX IDC_PDU_REQRSP = 5403 "Req&&Rsp" 92 89 50 10
  CHECKBOX IDC_PDU_TRAP = 5404 "Trap" 146 89 40 10
  BUTTON IDC_PDU_CLEAR = 1062 "&Clear" 312 87 50 14
  BUTTON IDC_PDU_BOTTOM = 1149 "&Bottom" 366 87 50 14
  EDIT IDC_PDU_DETAIL = 1098 "" 4 104 412 192 MULTILINE READONLY VSCROLL
END
