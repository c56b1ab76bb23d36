#!/usr/bin/env python3
"""render_pages end to end: a fixture page (and a missing file) through one run of the tool under
Wine, its report lines, and pixels of the PPM where the page is known to be coloured.

usage: render_pages_check.py EMULATOR RENDER_PAGES.exe FIXTURE.pdf WORKDIR
"""
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import debian_python  # noqa: E402

if __name__ == "__main__":
    debian_python.ensure()

import measure  # noqa: E402

# Half a pixel per point (36 dpi): the fixture's US Letter page is 306 x 396 pixels.
DPI = 36
SCALE = DPI / 72


class RenderPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        emulator, exe, cls.fixture, work = sys.argv[1:5]
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        cls.out = os.path.join(work, "clip")
        jobs = os.path.join(work, "jobs.txt")
        with open(jobs, "w", encoding="utf-8") as f:
            f.write("%s\t%s\n" % (os.path.join(work, "missing.pdf"), os.path.join(work, "missing")))
            f.write("%s\t%s\n" % (cls.fixture, cls.out))
        run = subprocess.run([emulator, exe, "--dpi", str(DPI), "--list", jobs], capture_output=True, text=True,
                             timeout=240)
        cls.status = run.returncode
        cls.lines = [line.rstrip("\r") for line in run.stdout.splitlines()]

    def test_report(self):
        self.assertEqual(self.status, 0)
        self.assertEqual(self.lines, ["ready", "doc\t0\topen-failed\t0", "end\t0",
                                      "doc\t1\topen\t1", "page\t1\t1\tdrawn\t306\t396", "end\t1"])

    def test_pixels(self):
        img = measure.read_ppm(os.path.join(self.out, "page-0001.ppm"))
        self.assertEqual(img.shape, (396, 306, 3))
        # Points in PDF user space (y up on the 792 pt page) and the colour drawn there.
        spots = [((172, 580), (255, 0, 0), "inside the clip"), ((172, 480), (255, 255, 255), "below the clip"),
                 ((40, 40), (255, 255, 255), "page corner"), ((375, 580), (0, 255, 0), "image, second column"),
                 ((475, 580), (255, 255, 255), "image, clipped away"), ((152, 380), (255, 255, 255), "hole of the ring")]
        for (x, y), colour, what in spots:
            with self.subTest(what):
                got = img[int((792 - y) * SCALE), int(x * SCALE)].tolist()
                for g, want in zip(got, colour):
                    self.assertLessEqual(abs(g - want), 2, "%s: %s" % (what, got))

    def test_usage_error(self):
        run = subprocess.run([sys.argv[1], sys.argv[2], "--dpi", "0", self.fixture, self.out], capture_output=True,
                             timeout=240)
        self.assertEqual(run.returncode, 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
