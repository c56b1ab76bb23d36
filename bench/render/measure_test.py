#!/usr/bin/env python3
"""The drawing comparison's block measure on small synthetic images, its PPM reader, and the
page classification of the generated feature pages."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import debian_python  # noqa: E402

if __name__ == "__main__":
    debian_python.ensure()

import numpy as np  # noqa: E402

import classify  # noqa: E402
import feature_pages  # noqa: E402
import measure  # noqa: E402


class BlockMeasure(unittest.TestCase):
    def test_cases(self):
        def square(img, y, x, side, colour=(0, 0, 0)):
            img[y:y + side, x:x + side] = colour
            return img

        w = measure.white
        cases = [
            # (what, ours, reference, score, bad share)
            ("the same page", square(w(16, 16), 4, 4, 4), square(w(16, 16), 4, 4, 4), 0.0, 0.0),
            ("one of four blocks black", w(8, 8), square(w(8, 8), 0, 0, 4), 255 / 4, 0.25),
            # Half a block of ink moved within its block: averages equal, nothing differs.
            ("ink moved inside a block", square(w(8, 8), 0, 0, 2), square(w(8, 8), 2, 2, 2), 0.0, 0.0),
            # A 2x2 dot straddling two blocks instead of inside one: both blocks an eighth off
            # (under BAD_BLOCK), the other two the same.
            ("dot across a block edge", square(w(8, 8), 0, 0, 2), square(w(8, 8), 0, 3, 2),
             2 * (255 * 2 / 16) / 4, 0.0),
            ("red instead of blue", square(w(4, 4), 0, 0, 4, (255, 0, 0)), square(w(4, 4), 0, 0, 4, (0, 0, 255)),
             2 * 255 / 3, 1.0),
            # The smaller image lies on white paper of the larger size.
            ("smaller page, white beyond", w(4, 4), w(8, 8), 0.0, 0.0),
            # A partial block is filled with white before averaging: 6 pixels wide is 2 blocks.
            ("partial block", square(w(4, 6), 0, 4, 2), w(4, 6), 255 * 4 / 16 / 2, 0.5),
        ]
        for what, ours, ref, score, bad in cases:
            with self.subTest(what):
                got_score, got_bad, _ = measure.compare(ours, ref)
                self.assertAlmostEqual(got_score, score, places=6)
                self.assertAlmostEqual(got_bad, bad, places=6)

    def test_size_mismatch_is_reported(self):
        self.assertFalse(measure.compare(measure.white(4, 4), measure.white(8, 4))[2])
        self.assertTrue(measure.compare(measure.white(4, 4), measure.white(4, 4))[2])


class PpmReader(unittest.TestCase):
    def test_reads_header_comment_and_pixels(self):
        pixels = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30])
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "x.ppm")
            with open(path, "wb") as f:
                f.write(b"P6\n# made here\n2 2\n255\n" + pixels)
            img = measure.read_ppm(path)
        self.assertEqual(img.shape, (2, 2, 3))
        self.assertEqual(img[1, 1].tolist(), [10, 20, 30])
        self.assertEqual(img[0, 1].tolist(), [0, 255, 0])

    def test_refuses_other_formats(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "x.pgm")
            with open(path, "wb") as f:
                f.write(b"P5\n1 1\n255\n\x00")
            with self.assertRaises(ValueError):
                measure.read_ppm(path)


class Classification(unittest.TestCase):
    # Each generated page and a group its content must land in.
    EXPECTED = {
        "shading-axial": "shading", "shading-radial": "shading", "pattern-tiling": "pattern-tiling",
        "pattern-shading": "pattern-shading", "soft-mask": "soft-mask", "blend-mode": "blend-mode",
        "constant-alpha": "constant-alpha", "transparency-group": "transparency-group",
        "knockout-group": "transparency-group", "isolated-group": "transparency-group",
        "image-rotated": "image-rotated", "image-flate": "image-flate", "image-dct": "image-dct",
        "image-stencil": "image-stencil", "text-clip": "text-clip", "dash-phase": "dash",
        "type3-font": "type3-font", "text-plain": "text-only", "vector-paths": "vector",
    }

    def test_generated_pages(self):
        with tempfile.TemporaryDirectory() as tmp:
            written = feature_pages.write_all(tmp)
            self.assertGreaterEqual(len(written), len(self.EXPECTED) - 1)  # image-dct needs ImageMagick
            for path in written:
                name = os.path.splitext(os.path.basename(path))[0]
                with self.subTest(name):
                    groups = classify.document_groups(path)
                    self.assertEqual(len(groups), 1)
                    self.assertIn(self.EXPECTED[name], groups[0])
                    if name != "text-plain":
                        self.assertNotIn("text-only", groups[0])

    def test_unopenable_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "x.pdf")
            with open(path, "wb") as f:
                f.write(b"not a document")
            self.assertIsNone(classify.document_groups(path))


if __name__ == "__main__":
    unittest.main()
