#!/usr/bin/env python3
"""Writes app.ico: one 32 x 32 image in 16 colours (a page with lines of text and a
folded corner), drawn from the character map below."""
import struct
import sys

# Standard 16-colour palette (index: B, G, R, 0).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# '.' transparent, 'k' black outline, 'w' white page, 'g' grey fold, 'b' blue text, 'r' red band.
COLOURS = {"k": 0, "w": 15, "g": 8, "b": 12, "r": 9}

ROWS = []
for y in range(32):
    row = ""
    for x in range(32):
        if y < 2 or y > 29 or x < 4 or x > 27:
            row += "."
        elif x + (29 - y) > 50:
            row += "."            # the cut corner, top right
        elif y == 2 or y == 29 or x == 4 or x == 27 or x + (29 - y) == 50:
            row += "k"
        elif x > 20 and y < 9 and x + (29 - y) >= 44:
            row += "g"            # the fold
        elif 5 <= y <= 7 and 6 <= x <= 18:
            row += "r"
        elif y in (11, 14, 17, 20, 23, 26) and 7 <= x <= (24 if y != 26 else 17):
            row += "b"
        else:
            row += "w"
    ROWS.append(row)


def build():
    xor = b""
    mask = b""
    for row in reversed(ROWS):  # bottom-up
        pixels = [COLOURS.get(c, 0) for c in row]
        xor += bytes((pixels[i] << 4) | pixels[i + 1] for i in range(0, 32, 2))
        bits = 0
        for i, c in enumerate(row):
            if c == ".":
                bits |= 1 << (31 - i)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    image = header + palette + xor + mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    return icondir + entry + image


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "app.ico"
    data = build()
    with open(out, "wb") as f:
        f.write(data)
    print(out, len(data), "bytes")
