#!/usr/bin/python3
"""Draws the rack tuner's display face: a bold italic segment-display font.

Digits are classic seven-segment figures; the few letters the tuner writes (note names and
"CENTS") use the extra centre and diagonal segments of a fourteen-segment display. Every glyph is
made of straight-edged segments with small gaps, slanted like an italic.

    /usr/bin/python3 tools/fonts/make_digits_font.py resources/fonts/VorteluxDigits.ttf
"""

import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
ASCENT, DESCENT = 800, -200
CAP = 700                  # height of a figure
LEFT, RIGHT = 70, 490      # outer edges of the figure before the slant
THICK = 92                 # segment thickness
GAP = 11                   # gap between neighbouring segments
SLANT = math.tan(math.radians(9.0))
ADVANCE = 640              # all figures share one width, as on a display

H = THICK / 2.0
MID = CAP / 2.0
XL, XR = LEFT + H, RIGHT - H          # centre lines of the verticals
YB, YT = H, CAP - H                   # centre lines of the bottom and top bars
XC = (LEFT + RIGHT) / 2.0


def horizontal(x0, x1, y):
    """A bar with pointed ends along y from x0 to x1 (centre-line end points)."""
    a, b = x0 + GAP, x1 - GAP
    return [(a, y), (a + H, y + H), (b - H, y + H), (b, y), (b - H, y - H), (a + H, y - H)]


def vertical(x, y0, y1):
    a, b = y0 + GAP, y1 - GAP
    return [(x, a), (x - H, a + H), (x - H, b - H), (x, b), (x + H, b - H), (x + H, a + H)]


def diagonal(x0, y0, x1, y1, width):
    """A slanted bar between two points, its ends cut level."""
    w = width / 2.0
    return [(x0 - w, y0), (x1 - w, y1), (x1 + w, y1), (x0 + w, y0)]


SEGMENTS = {
    "a": horizontal(XL, XR, YT),
    "b": vertical(XR, MID, YT),
    "c": vertical(XR, YB, MID),
    "d": horizontal(XL, XR, YB),
    "e": vertical(XL, YB, MID),
    "f": vertical(XL, MID, YT),
    "g1": horizontal(XL, XC, MID),
    "g2": horizontal(XC, XR, MID),
    "g": horizontal(XL, XR, MID),
    "i": vertical(XC, MID, YT),
    "l": vertical(XC, YB, MID),
    # The diagonal of the N, from the inner top-left corner to the inner bottom-right corner.
    "n": diagonal(XL + H + GAP + 30, YT - H - GAP, XR - H - GAP - 30, YB + H + GAP, THICK * 0.95),
}

FIGURES = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg",
    "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg",
    "A": "abcefg", "B": "abcd g2 i l", "C": "adef", "D": "abcd i l", "E": "adef g1",
    "F": "aef g1", "G": "acdef g2", "N": "bcef n", "S": "acdfg", "T": "a i l",
    "-": "g",
}


def segment_names(lit):
    names = []
    for word in lit.split():
        if word in SEGMENTS:
            names.append(word)
        else:
            names.extend(word)
    return names


def plus_sign():
    arm = 210
    return [horizontal(XC - arm, XC + arm, MID), vertical(XC, MID - arm, MID + arm)]


def sharp_sign():
    t = THICK * 0.8
    bars = []
    for x in (XC - 85, XC + 85):
        bars.append(diagonal(x - 22, 40, x + 22, CAP - 40, t))
    for y in (MID - 110, MID + 110):
        bars.append([(LEFT + 10, y - t / 2), (LEFT + 10, y + t / 2), (RIGHT - 10, y + t / 2),
                     (RIGHT - 10, y - t / 2)])
    return bars


def slanted(points):
    return [(x + y * SLANT, y) for x, y in points]


def clockwise(points):
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))
    return points if area < 0 else list(reversed(points))


def draw(contours):
    pen = TTGlyphPen(None)
    for contour in contours:
        points = clockwise(slanted(contour))
        pen.moveTo(tuple(round(v) for v in points[0]))
        for point in points[1:]:
            pen.lineTo(tuple(round(v) for v in point))
        pen.closePath()
    return pen.glyph()


def build(path):
    glyphs = {".notdef": draw([[(LEFT, 0), (LEFT, CAP), (RIGHT, CAP), (RIGHT, 0)]]), "space": draw([])}
    cmap = {ord(" "): "space"}
    contours_by_name = {".notdef": [[(LEFT, 0), (LEFT, CAP), (RIGHT, CAP), (RIGHT, 0)]], "space": []}

    for char, lit in FIGURES.items():
        name = "glyph%04X" % ord(char)
        contours_by_name[name] = [SEGMENTS[s] for s in segment_names(lit)]
        cmap[ord(char)] = name
    contours_by_name["plus"] = plus_sign()
    cmap[ord("+")] = "plus"
    contours_by_name["numbersign"] = sharp_sign()
    cmap[ord("#")] = "numbersign"

    order = list(contours_by_name)
    metrics = {}
    for name in order:
        glyphs[name] = draw(contours_by_name[name])
        xs = [x for c in contours_by_name[name] for x, _ in slanted(c)]
        metrics[name] = (ADVANCE, round(min(xs)) if xs else 0)

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({"familyName": "Vortelux Digits", "styleName": "Bold Italic",
                            "uniqueFontIdentifier": "VorteluxDigits-BoldItalic",
                            "fullName": "Vortelux Digits Bold Italic",
                            "psName": "VorteluxDigits-BoldItalic", "version": "Version 1.0"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0, usWinAscent=ASCENT,
                     usWinDescent=-DESCENT, usWeightClass=700, fsSelection=0x21, sCapHeight=CAP,
                     sxHeight=CAP)
    builder.setupPost(italicAngle=-9.0)
    builder.setupHead(unitsPerEm=UNITS_PER_EM, macStyle=0x3)
    builder.save(path)


if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else "VorteluxDigits.ttf")
