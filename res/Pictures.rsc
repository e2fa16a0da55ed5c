# Pictures, each declared with its name and number (colours 0xBBGGRR).

# The message dialog with one button: a note.
PICTURE IDB_NOTE = 916 32 32
  COLOR . NONE
  COLOR o 0x404040
  COLOR f 0xC06010
  COLOR w 0xFFFFFF
  "................................"
  "..............oooo.............."
  "..........oooooooooooo.........."
  "........oooffffffffffooo........"
  ".......oofffffwwwwfffffoo......."
  "......ooffffffwwwwffffffoo......"
  ".....oofffffffwwwwfffffffoo....."
  "....ooffffffffwwwwffffffffoo...."
  "...ooffffffffffffffffffffffoo..."
  "...offffffffffffffffffffffffo..."
  "..ooffffffffwwwwwwffffffffffoo.."
  "..offfffffffwwwwwwfffffffffffo.."
  "..offfffffffffwwwwfffffffffffo.."
  "..offfffffffffwwwwfffffffffffo.."
  ".oofffffffffffwwwwfffffffffffoo."
  ".oofffffffffffwwwwfffffffffffoo."
  ".oofffffffffffwwwwfffffffffffoo."
  ".oofffffffffffwwwwfffffffffffoo."
  "..offfffffffffwwwwfffffffffffo.."
  "..offfffffffffwwwwfffffffffffo.."
  "..offfffffffffwwwwfffffffffffo.."
  "..ooffffffffffwwwwffffffffffoo.."
  "...offffffffffwwwwffffffffffo..."
  "...oofffffffffwwwwfffffffffoo..."
  "....ooffffffwwwwwwwwffffffoo...."
  ".....oofffffwwwwwwwwfffffoo....."
  "......ooffffffffffffffffoo......"
  ".......ooffffffffffffffoo......."
  "........oooffffffffffooo........"
  "..........oooooooooooo.........."
  "..............oooo.............."
  "................................"
END

# The message dialog with a choice: a question.
PICTURE IDB_QUESTION = 917 32 32
  COLOR . NONE
  COLOR o 0x404040
  COLOR f 0x1080D0
  COLOR w 0xFFFFFF
  "................................"
  "..............oooo.............."
  "..........oooooooooooo.........."
  "........oooffffffffffooo........"
  ".......oofffwwwwwwwwfffoo......."
  "......ooffffwwwwwwwwffffoo......"
  ".....oofffwwwwffffwwwwfffoo....."
  "....ooffffwwwwffffwwwwffffoo...."
  "...oofffffwwwwffffwwwwfffffoo..."
  "...offffffwwwwffffwwwwffffffo..."
  "..ooffffffffffffffwwwwffffffoo.."
  "..offfffffffffffffwwwwfffffffo.."
  "..offfffffffffffwwwwfffffffffo.."
  "..offfffffffffffwwwwfffffffffo.."
  ".oofffffffffffwwwwfffffffffffoo."
  ".oofffffffffffwwwwfffffffffffoo."
  ".oofffffffffffwwwwfffffffffffoo."
  ".oofffffffffffwwwwfffffffffffoo."
  "..offfffffffffwwwwfffffffffffo.."
  "..offfffffffffwwwwfffffffffffo.."
  "..offffffffffffffffffffffffffo.."
  "..ooffffffffffffffffffffffffoo.."
  "...offffffffffwwwwffffffffffo..."
  "...oofffffffffwwwwfffffffffoo..."
  "....ooffffffffwwwwffffffffoo...."
  ".....oofffffffwwwwfffffffoo....."
  "......ooffffffffffffffffoo......"
  ".......ooffffffffffffffoo......."
  "........oooffffffffffooo........"
  "..........oooooooooooo.........."
  "..............oooo.............."
  "................................"
END

# List pictures the dialog and view bases draw: the sort arrows in a header
# (ascending, descending), the check boxes of a list's rows (checked,
# unchecked) and the mark on a clicked header whose arrow shows on another
# column.
PICTURE IDB_SORT_UP = 931 16 16
  COLOR . NONE
  COLOR o 0x606060
  "................"
  "................"
  "................"
  "................"
  "................"
  ".......oo......."
  "......oooo......"
  ".....oooooo....."
  "....oooooooo...."
  "...oooooooooo..."
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
END

PICTURE IDB_SORT_DOWN = 932 16 16
  COLOR . NONE
  COLOR o 0x606060
  "................"
  "................"
  "................"
  "................"
  "................"
  "...oooooooooo..."
  "....oooooooo...."
  ".....oooooo....."
  "......oooo......"
  ".......oo......."
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
END

PICTURE IDB_CHECKED = 937 16 16
  COLOR . NONE
  COLOR g 0x808080
  COLOR w 0xFFFFFF
  COLOR k 0x202020
  "................"
  "................"
  "..ggggggggggg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwkg..."
  "..gwwwwwwwkkg..."
  "..gwkwwwwkkwg..."
  "..gwkkwwkkwwg..."
  "..gwwkkkkwwwg..."
  "..gwwwkkwwwwg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..ggggggggggg..."
  "................"
  "................"
  "................"
END

PICTURE IDB_UNCHECKED = 938 16 16
  COLOR . NONE
  COLOR g 0x808080
  COLOR w 0xFFFFFF
  "................"
  "................"
  "..ggggggggggg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..gwwwwwwwwwg..."
  "..ggggggggggg..."
  "................"
  "................"
  "................"
END

PICTURE IDB_SORT_MARK = 939 16 16
  COLOR . NONE
  COLOR o 0x909090
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
  "......oooo......"
  ".....oooooo....."
  ".....oooooo....."
  "......oooo......"
  "................"
  "................"
  "................"
  "................"
  "................"
  "................"
END
