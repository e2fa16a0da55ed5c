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

# The blank view of the main frame's right pane; its text is never shown.
DIALOG 103 185 93 "" CHILD
  STATIC 1279 "Please Select One Item in the Left View" 40 40 105 8 CENTER HIDDEN
END

# Export of a list: what will be written, the data file and the options.
DIALOG 114 280 210 "Export"
  LIST 1150 "" 7 7 266 134 SINGLESEL NOSORTHEADER
  STATIC -1 "Data file:" 7 150 36 8
  EDIT 1192 "" 45 148 172 12
  BUTTON 1105 "&Browse..." 223 147 50 14
  CHECKBOX 1041 "Append data to the end of file" 7 165 200 10
  CHECKBOX 1052 "Add the title and field names at the beginning of file" 7 178 220 10
  STATIC -1 "" 7 191 266 1 SUNKEN
  BUTTON 1 "OK" 168 195 50 14 DEFAULT
  BUTTON 2 "Cancel" 223 195 50 14
END

# The communication wait box: the message, the time taken, a moving bar and Stop.
DIALOG 136 186 126 "" NOHINT
  STATIC 1087 "" 7 8 172 8 CENTER
  STATIC 1201 "" 7 22 172 40
  STATIC 1243 "0.000" 7 68 172 8 CENTER
  PROGRESS 1216 "" 7 82 172 10
  STATIC -1 "" 7 99 172 1 SUNKEN
  BUTTON 1262 "&Stop" 68 105 50 14 DEFAULT
  BUTTON 1 "OK" 7 105 50 14 HIDDEN
  BUTTON 2 "Cancel" 129 105 50 14 HIDDEN
END
