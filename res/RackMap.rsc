# The rack view, the map view and the map's NE search (sizes in dialog units),
# with the commands of the map view that no other window names.

ID_FRAME_VIEW = 33042
ID_RESTORE_TOPOLOGY = 33085
ID_SAVE_TOPOLOGY = 33086

# The rack view draws its whole client area itself.
DIALOG IDD_FRAME_VIEW = 128 185 93 "" CHILD
  STATIC IDC_STATIC "" 0 0 10 8 HIDDEN
END

# The map view: the diagram (made by the view over the whole client area)
# and an Edit button shown only when the settings ask for it.
IDC_GEO_DIAGRAM = 1016
DIALOG IDD_GEO_VIEW = 223 185 93 "" CHILD
  BUTTON IDC_MODIFY "Edit" 2 2 40 14 HIDDEN
END

# Searching the map's NEs by name.
DIALOG IDD_GEO_SEARCH = 923 186 76 "Search"
  STATIC IDC_STATIC "Name:" 7 9 30 8
  EDIT IDC_SEARCH_TEXT "" 39 7 140 12 LIMIT=20
  CHECKBOX IDC_SEARCH_WHOLE_NAME "Match Full Name" 7 24 150 10
  CHECKBOX IDC_SEARCH_CASE "Match Case" 7 35 150 10
  CHECKBOX IDC_SEARCH_FROM_BEGINNING "From the Beginning of Map" 7 46 150 10
  BUTTON IDOK "&OK" 74 58 50 14 DEFAULT
  BUTTON IDCANCEL "&Cancel" 129 58 50 14
END
