# Dialog templates of the application shell (sizes in dialog units).

# Controls that several dialogs share are declared here; a control of one
# dialog alone is declared in its template.
IDC_INFO_TEXT = 1279
# The main list of the list dialogs and views, the Refresh button that
# re-sizes their columns, and their Export button.
IDC_LIST = 1150
IDC_REFRESH = 1239
IDC_EXPORT = 1104
# The Close command of the lists' context menus.
ID_CLOSE = 33023

# The program's message box: icon, text, up to three buttons. The buttons are
# relabelled and moved by the dialog for the button set it shows.
DIALOG IDD_MESSAGE_BOX = 139 243 84 "" NOHINT
  PICTURE IDC_MESSAGE_ICON = 1154 "" 8 8 21 20
  EDIT IDC_INFO_TEXT "" 38 8 198 48 MULTILINE READONLY VSCROLL
  STATIC IDC_STATIC "" 8 59 228 1 SUNKEN
  BUTTON IDC_MESSAGE_BUTTON1 = 1036 "&OK" 76 65 50 14 DEFAULT
  BUTTON IDC_MESSAGE_BUTTON2 = 1037 "&Cancel" 131 65 50 14
  BUTTON IDC_MESSAGE_BUTTON3 = 1038 "&Ignore" 186 65 50 14
END

# The hidden host of the skin and splash components.
DIALOG IDD_SKIN = 101 186 95 "Skin Dialog"
  BUTTON IDOK "OK" 129 7 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 129 24 50 14
  STATIC IDC_SKIN = 1256 "" 7 7 110 36 BORDER
  STATIC IDC_SPLASH = 1259 "" 7 50 110 36 BORDER
END

# The blank view of the main frame's right pane; its text is never shown.
DIALOG IDD_ABOUT_VIEW = 103 185 93 "" CHILD
  STATIC IDC_INFO_TEXT "Please Select One Item in the Left View" 40 40 105 8 CENTER HIDDEN
END

# Export of a list: what will be written, the data file and the options.
DIALOG IDD_EXPORT = 114 280 210 "Export"
  LIST IDC_LIST "" 7 7 266 134 SINGLESEL NOSORTHEADER
  STATIC IDC_STATIC "Data file:" 7 150 36 8
  EDIT IDC_EXPORT_FILE = 1192 "" 45 148 172 12
  BUTTON IDC_BROWSE = 1105 "&Browse..." 223 147 50 14
  CHECKBOX IDC_EXPORT_APPEND = 1041 "Append data to the end of file" 7 165 200 10
  CHECKBOX IDC_EXPORT_HEADER = 1052 "Add the title and field names at the beginning of file" 7 178 220 10
  STATIC IDC_STATIC "" 7 191 266 1 SUNKEN
  BUTTON IDOK "OK" 168 195 50 14 DEFAULT
  BUTTON IDCANCEL "Cancel" 223 195 50 14
END

# The communication wait box: the message, the time taken, a moving bar and Stop.
DIALOG IDD_COMM_WAIT = 136 186 126 "" NOHINT
  STATIC IDC_WAIT_FIRST_LINE = 1087 "" 7 8 172 8 CENTER
  STATIC IDC_WAIT_MESSAGE = 1201 "" 7 22 172 40
  STATIC IDC_WAIT_TIME = 1243 "0.000" 7 68 172 8 CENTER
  PROGRESS IDC_WAIT_PROGRESS = 1216 "" 7 82 172 10
  STATIC IDC_STATIC "" 7 99 172 1 SUNKEN
  BUTTON IDC_STOP = 1262 "&Stop" 68 105 50 14 DEFAULT
  BUTTON IDOK "OK" 7 105 50 14 HIDDEN
  BUTTON IDCANCEL "Cancel" 129 105 50 14 HIDDEN
END
