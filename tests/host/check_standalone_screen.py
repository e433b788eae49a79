#!/usr/bin/python3
"""Checks a screen picture of the standalone program: one window whose title bar carries the
program's name in its middle and nothing at its left (the "Options" button hidden), and whose
content is the editor's artwork (many colours), not an empty window."""
import sys

import numpy as np

sys.path.insert(0, sys.argv[1])
from xwd_to_png import read_screen  # noqa: E402

screen = read_screen(sys.argv[2]).astype(np.int32)
lit = screen.sum(axis=2) > 30
rows = np.where(lit.any(axis=1))[0]
cols = np.where(lit.any(axis=0))[0]
if rows.size == 0:
    sys.exit("nothing is drawn on the screen")
top, bottom, left, right = rows[0], rows[-1], cols[0], cols[-1]
width = right - left + 1
print("window at x %d..%d, y %d..%d" % (left, right, top, bottom))

# The title bar: the rows from the top edge until the editor starts (about 26 pixels).
title = screen[top + 3:top + 22, left + 4:right - 4]
title_left = title[:, : width // 4]
if np.ptp(title_left.reshape(-1, 3), axis=0).max() > 40:
    sys.exit("the left of the title bar carries something: the window's Options button is showing")
if np.ptp(title[:, width // 3: 2 * width // 3].reshape(-1, 3), axis=0).max() < 80:
    sys.exit("no title text in the middle of the title bar")

content = screen[top + 60:bottom - 4, left + 4:right - 4].reshape(-1, 3)
colours = np.unique(content // 8, axis=0).shape[0]
print("editor area shows %d distinct colours" % colours)
if colours < 200:
    sys.exit("the window shows no editor artwork")
print("the editor is shown and the Options button is hidden")
