"""The drawing comparison's measure: two renderings of a page as 4x4-pixel block averages, which
forgives anti-aliasing and small glyph-shape differences from substituted fonts, while a
misplaced line of text, a missing image or a wrong fill still moves whole blocks."""
import numpy as np

# Side of the square blocks averaged before comparing, in pixels (at 50 dpi: 5.8 points, about
# half a line of body text).
BLOCK = 4
# A block whose mean channel difference exceeds this (0-255 scale) counts as visibly different:
# about an eighth of full scale, above what anti-aliasing and glyph-shape differences give a
# block of body text, below a missing glyph line or a wrong colour.
BAD_BLOCK = 32


def read_ppm(path):
    """A binary PPM (P6, maxval 255) as an array of shape (height, width, 3), uint8."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("%s: not a binary 8-bit PPM" % path)
    w, h = int(fields[1]), int(fields[2])
    pixels = np.frombuffer(data, dtype=np.uint8, count=w * h * 3, offset=pos + 1)
    return pixels.reshape(h, w, 3)


def white(height, width):
    return np.full((height, width, 3), 255, dtype=np.uint8)


def pad_white(img, height, width):
    """img on white paper of the given size (top-left aligned); larger images are not cut."""
    h, w = img.shape[:2]
    if h >= height and w >= width:
        return img
    out = white(max(h, height), max(w, width))
    out[:h, :w] = img
    return out


def block_means(img):
    """Per-channel averages of BLOCK x BLOCK blocks; a partial last row or column of blocks is
    filled with white."""
    h, w = img.shape[:2]
    bh, bw = -(-h // BLOCK), -(-w // BLOCK)
    img = pad_white(img, bh * BLOCK, bw * BLOCK).astype(np.float64)
    return img.reshape(bh, BLOCK, bw, BLOCK, 3).mean(axis=(1, 3))


def compare(ours, ref):
    """(score, bad_share, same_size): score is the mean absolute difference of block averages,
    over blocks and channels, 0-255; bad_share the fraction of blocks whose mean channel
    difference exceeds BAD_BLOCK. Images of different sizes are compared on white paper of
    the larger size, so a wrong page size or rotation costs what it shows."""
    h, w = max(ours.shape[0], ref.shape[0]), max(ours.shape[1], ref.shape[1])
    diff = np.abs(block_means(pad_white(ours, h, w)) - block_means(pad_white(ref, h, w)))
    per_block = diff.mean(axis=2)
    return float(diff.mean()), float((per_block > BAD_BLOCK).mean()), ours.shape == ref.shape
