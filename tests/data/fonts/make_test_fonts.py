#!/usr/bin/python3
"""Writes the tests' own font files beside this script (run by hand, output committed):

  rmg2000-test.ttf   TrueType outlines, family "RMG2000": glyphs for the blank,
                     "A", "B" and "i", so every glyph must advance by 6 pixels
  cff-test.otf       CFF outlines, family "Corvalen CFF Test": the same glyphs

Needs python3-fonttools (Debian's package).
"""
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
ASCENT = 800
DESCENT = -200
GLYPHS = [".notdef", "space", "A", "B", "i"]
CMAP = {0x20: "space", 0x41: "A", 0x42: "B", 0x69: "i"}
ADVANCES = {".notdef": 500, "space": 250, "A": 600, "B": 560, "i": 240}


def draw(pen, name):
    """Simple block outlines, so rasterised coverage is easy to reason about."""
    if name == ".notdef":
        rect(pen, 50, 0, 450, 700)
    elif name == "A":
        pen.moveTo((0, 0))
        pen.lineTo((300, 700))
        pen.lineTo((600, 0))
        pen.lineTo((450, 0))
        pen.lineTo((300, 350))
        pen.lineTo((150, 0))
        pen.closePath()
    elif name == "B":
        rect(pen, 60, 0, 500, 700)
    elif name == "i":
        rect(pen, 70, 0, 170, 500)
        rect(pen, 70, 600, 170, 700)


def rect(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def common(builder, family):
    builder.setupGlyphOrder(GLYPHS)
    builder.setupCharacterMap(CMAP)
    metrics = {}
    for name in GLYPHS:
        metrics[name] = (ADVANCES[name], 0)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, usWinAscent=ASCENT, usWinDescent=-DESCENT)
    builder.setupPost()


def truetype(path):
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    glyphs = {}
    for name in GLYPHS:
        pen = TTGlyphPen(None)
        draw(pen, name)
        glyphs[name] = pen.glyph()
    builder.setupGlyphOrder(GLYPHS)
    builder.setupGlyf(glyphs)
    common(builder, "RMG2000")
    builder.save(str(path))


def cff(path):
    builder = FontBuilder(UNITS_PER_EM, isTTF=False)
    charstrings = {}
    for name in GLYPHS:
        pen = T2CharStringPen(ADVANCES[name], None)
        draw(pen, name)
        charstrings[name] = pen.getCharString()
    builder.setupGlyphOrder(GLYPHS)
    builder.setupCFF("CorvalenCFFTest-Regular", {"FullName": "Corvalen CFF Test"}, charstrings, {})
    common(builder, "Corvalen CFF Test")
    builder.save(str(path))


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    truetype(here / "rmg2000-test.ttf")
    cff(here / "cff-test.otf")
