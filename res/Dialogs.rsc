# Dialog templates of the application shell (sizes in dialog units).

# Controls that several dialogs share are declared here; a control of one
# dialog alone is declared in its template.
IDC_INFO_TEXT = 1279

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
