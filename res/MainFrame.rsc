# The main frame's own window parts: the dialog bar under the toolbar (the
# selected location and NE, and the view tabs), the frame's icon and the
# first list picture (list icon 0, shown wherever a list icon is missing).

DIALOG IDD_DIALOG_BAR = 904 560 16 "" CHILD NOHINT
  STATIC IDC_SELECTED_LOCATION = 1152 "" 4 4 110 9
  STATIC IDC_SELECTED_NE = 1102 "" 118 4 230 9
  TAB IDC_VIEW_TABS = 1304 "" 352 1 200 15
END

# The frame's icon: a DSLAM shelf with its line cards.
PICTURE IDB_MAINFRAME = 904 32 32
  COLOR . NONE
  COLOR o 0x303030
  COLOR s 0xA0A0A0
  COLOR c 0x806040
  COLOR g 0x30C030
  COLOR r 0x2020E0
  "................................"
  "................................"
  "..oooooooooooooooooooooooooooo.."
  "..ossssssssssssssssssssssssssso."
  "..osoooooooooooooooooooooooooso."
  "..osocccocccocccocccocccocccoso."
  "..osocgcocgcocgcocgcocrcocgcoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osocccocccocccocccocccocccoso."
  "..osoooooooooooooooooooooooooso."
  "..osssssssssssssssssssssssssssso"
  "..ossssssssssssssssssssssssssso."
  "..oooooooooooooooooooooooooooo.."
  "....oo....................oo...."
  "....oo....................oo...."
  "................................"
  "................................"
  "................................"
END

# List icon 0: a plain grey square, the picture of "no icon configured".
PICTURE IDB_LIST_ICON_0 = 914 16 16
  COLOR . 0xFFFFFF
  COLOR o 0x808080
  COLOR f 0xE0E0E0
  "................"
  "................"
  "..oooooooooooo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..offffffffffo.."
  "..oooooooooooo.."
  "................"
  "................"
END
