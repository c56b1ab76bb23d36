# Writes a licence notice for a library linked statically into the program: a line on what is
# linked and where the text comes from, then the library's Debian copyright file, unchanged.
# cmake -DWHAT=... -DSOURCE=/usr/share/doc/<pkg>/copyright -DOUT=... -P notice.cmake
file(READ "${SOURCE}" text)
file(WRITE "${OUT}" "${WHAT}\nIts copyright and licence, as Debian's ${SOURCE} states them:\n\n${text}")
