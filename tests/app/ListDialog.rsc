# The list dialog of KListDialogTest: a list of records and a list written
# cell by cell; Export and Refresh come as the list menu's commands. The
# build writes the names into tests/app/ListDialogIds.h.

DIALOG IDD_LINK_LIST = 9900 300 200 "Links"
  LIST IDC_LINK_LIST = 9901 "" 7 7 286 80 SINGLESEL
  LIST IDC_CELL_LIST = 9902 "" 7 92 286 70 SINGLESEL
  BUTTON IDC_LINK_ADD = 9903 "Add" 7 176 50 14
  BUTTON IDC_LINK_MODIFY = 9904 "Modify" 61 176 50 14
  BUTTON IDC_LINK_DELETE = 9905 "Delete" 115 176 50 14
  BUTTON IDC_CELL_EXPORT = 9906 "Export NEs" 169 176 50 14
  BUTTON IDCANCEL "Close" 243 176 50 14
END

STRING IDS_COL_LINKS = 9910 "<Name|>Speed|<Address|^State"
STRING IDS_COL_CELLS = 9911 "<Name|>Count|<Address|<Last Seen|<Group"
