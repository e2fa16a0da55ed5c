PICTURE 8 2 2
  COLOR a 0xFF
  COLOR . NONE
  "a."
  ".a"
END
