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
