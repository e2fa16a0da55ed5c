# Dialog templates of the application shell (sizes in dialog units).

# The program's message box: icon, text, up to three buttons. The buttons are
# relabelled and moved by the dialog for the button set it shows.
DIALOG 139 243 84 "" NOHINT
  PICTURE 1154 "" 8 8 21 20
  EDIT 1279 "" 38 8 198 48 MULTILINE READONLY VSCROLL
  STATIC -1 "" 8 59 228 1 SUNKEN
  BUTTON 1036 "&OK" 76 65 50 14 DEFAULT
  BUTTON 1037 "&Cancel" 131 65 50 14
  BUTTON 1038 "&Ignore" 186 65 50 14
END

# The hidden host of the skin and splash components.
DIALOG 101 186 95 "Skin Dialog"
  BUTTON 1 "OK" 129 7 50 14 DEFAULT
  BUTTON 2 "Cancel" 129 24 50 14
  STATIC 1256 "" 7 7 110 36 BORDER
  STATIC 1259 "" 7 50 110 36 BORDER
END
