# The sample dialogs of SampleDialogTest: a tabbed "Line Profile" dialog and
# its two pages, a setting form and a list, with the strings they show. The build writes the names into
# tests/app/SampleDialogIds.h.

DIALOG IDD_LINE_PROFILE = 9800 270 172 "Line Profile"
  TAB IDC_PROFILE_TABS = 9801 "" 7 7 256 14
  BUTTON IDC_PROFILE_EXPORT = 9802 "&Export..." 7 154 50 14
  BUTTON IDOK "OK" 158 154 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 213 154 50 14
END

DIALOG IDD_PAGE_GENERAL = 9810 250 120 "" CHILD
  STATIC IDC_STATIC "Profile name:" 0 4 70 8
  EDIT IDC_NAME = 9811 "" 75 2 100 12
  STATIC IDC_STATIC "Max rate down (kbps):" 0 20 70 8
  EDIT IDC_MAX_RATE_DOWN = 9812 "" 75 18 60 12
  STATIC IDC_STATIC "Max rate up (kbps):" 0 36 70 8
  EDIT IDC_MAX_RATE_UP = 9813 "" 75 34 60 12
  STATIC IDC_STATIC "Server:" 0 52 70 8
  IPADDRESS IDC_SERVER = 9814 "" 75 50 100 12
  STATIC IDC_STATIC "Mode:" 0 68 70 8
  COMBO IDC_MODE = 9815 "" 75 66 100 60
  CHECKBOX IDC_ADAPTIVE = 9816 "Adapt the rate to the line" 75 84 140 10
END

DIALOG IDD_PAGE_PORTS = 9820 250 120 "" CHILD
  LIST IDC_PORT_LIST = 9821 "" 0 0 249 100 SINGLESEL
  STATIC IDC_STATIC "Alarm threshold (errored seconds):" 0 106 120 8
  EDIT IDC_THRESHOLD = 9822 "" 125 104 40 12
END

STRING IDS_HINT_NAME = 9830 "The profile name has 1 to 15 characters"
STRING IDS_HINT_RATE = 9831 "A rate is %1 to %2 kbps"
STRING IDS_UP_ABOVE_DOWN = 9832 "The rate up must not exceed the rate down"
STRING IDS_COL_PORTS = 9833 "#<Port|>Rate (kbps)|<Address|^State"
STRING IDS_HINT_THRESHOLD = 9834 "The threshold is %1 to %2 seconds"

# The setting form: one record read, shown, checked and written back.
DIALOG IDD_USER_DETAILS = 9840 220 60 "User Details"
  STATIC IDC_STATIC "Full name:" 7 9 50 8
  EDIT IDC_FULL_NAME = 9841 "" 60 7 150 12
  STATIC IDC_STATIC "Telephone:" 7 25 50 8
  EDIT IDC_TELEPHONE = 9842 "" 60 23 100 12
  BUTTON IDOK "OK" 105 42 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 160 42 50 14
END

STRING IDS_HINT_FULL_NAME = 9843 "The full name has 1 to 20 characters"
STRING IDS_ERR_TELEPHONE = 9844 "A telephone number has digits, blanks and '+-' only"

# The list: records read, sorted by their members, deleted from the list's
# menu or its button.
DIALOG IDD_SAMPLE_USERS = 9860 260 120 "User List"
  LIST IDC_SAMPLE_USERS = 9861 "" 7 7 190 106 SINGLESEL
  BUTTON IDC_SAMPLE_DELETE = 9862 "&Delete" 203 7 50 14
  BUTTON IDCANCEL "Close" 203 99 50 14
END

STRING IDS_COL_SAMPLE_USERS = 9863 "<User|<Full Name|>Scope"

# A tabbed setting form: its page reads the record, shows it and writes it
# back on the dialog's OK.
DIALOG IDD_USER_TABS = 9870 240 110 "User Tabs"
  TAB IDC_USER_TABS = 9871 "" 7 7 226 14
  BUTTON IDOK "OK" 128 92 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 183 92 50 14
END

DIALOG IDD_PAGE_USER = 9875 220 60 "" CHILD
  STATIC IDC_STATIC "Full name:" 0 4 50 8
  EDIT IDC_PAGE_FULL_NAME = 9876 "" 55 2 150 12
END
