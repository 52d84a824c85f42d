#!/usr/bin/python3
"""Writes the reference DXF files of the DXF back-end tests.

Every line here is written from the format tables of the DXF back-end's
document (header, classes, tables, blocks, objects) and its entity rules, by
hand, without running the writer under test. Run it from this folder:
    /usr/bin/python3 make_golden.py
"""

import math

MTEXT = "A" + "あ" * 299 + "B"  # 600 bytes in code page 932


class Doc:
    def __init__(self, version):
        self.v = version
        self.lines = []
        self.handle = 130

    def code(self, c):
        return "%3d" % c

    def pair(self, c, value):
        if self.v <= 12 and c in (100, 370):
            return
        self.lines += [self.code(c), value]

    def new_handle(self, c=5):
        self.handle += 1
        h = "%X" % self.handle
        self.lines += [self.code(c), h]
        return h

    def coord(self, v):
        p = abs(v)
        s = "%d.%05d" % (p // 100000, p % 100000)
        return "-" + s if v < 0 else s

    def point(self, i, x, y):
        self.pair(10 + i, self.coord(x))
        self.pair(20 + i, self.coord(-y))
        self.pair(30 + i, "0.00000")

    def head(self, name):
        self.pair(0, name)
        self.new_handle()
        self.pair(100, "AcDbEntity")
        self.pair(8, "S-BGD-BRG")


def begin(d):
    v = d.v
    acadver, cp = {12: ("AC1009", "dos932"), 14: ("AC1014", "ANSI_932"), 15: ("AC1015", "ANSI_932"),
                   18: ("AC1018", "ANSI_932")}.get(v, ("AC1012", "dos932"))
    P = d.pair
    P(0, "SECTION"); P(2, "HEADER"); P(9, "$ACADVER"); P(1, acadver); P(9, "$DWGCODEPAGE"); P(3, cp)
    seed = None
    if v > 12:
        P(9, "$HANDSEED"); P(5, "1884"); seed = len(d.lines) - 1
        P(9, "$MEASUREMENT"); P(70, "1")
    P(9, "$LIMMIN"); P(10, "0.0"); P(20, "-100.0"); P(9, "$LIMMAX"); P(10, "100.0"); P(20, "0.0")
    P(0, "ENDSEC")
    if v >= 14:
        P(0, "SECTION"); P(2, "CLASSES")
        for row in [("DICTIONARYVAR", "AcDbDictionaryVar", "AutoCAD", "0", "0", "0"),
                    ("HATCH", "AcDbHatch", "ACAD_SEDONA", "0", "1", "0"),
                    ("IMAGEDEF", "AcDbRasterImageDef", "ISM", "0", "0", "0"),
                    ("IMAGE", "AcDbRasterImage", "ISM", "127", "0", "1"),
                    ("IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", "1", "0", "0")]:
            P(0, "CLASS")
            for c, value in zip((1, 2, 3, 90, 280, 281), row):
                P(c, value)
        P(0, "ENDSEC")
    dashed = "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _"
    dots = ". . . . . . . . . . . . . . . . . . . . . . . ."
    dashdot = "_._._._._._._._._._._._._._._._._._._._._._._._"
    layers = ["0", "S-BGD-BRG"]
    if v > 12:
        P(0, "SECTION"); P(2, "TABLES")

        def table(name, count):
            P(0, "TABLE"); P(2, name); h = d.new_handle(); P(100, "AcDbSymbolTable"); P(70, count)
            return h

        def record(name, sub):
            P(0, name); d.new_handle(); P(100, "AcDbSymbolTableRecord"); P(100, sub)

        table("VPORT", "     1")
        P(0, "VPORT"); d.new_handle(); P(100, "AcDbSymbolTableRecord"); P(100, "AcDbViewportTableRecord")
        for c, value in [(2, "*ACTIVE"), (70, "     0"), (10, "0.0"), (20, "0.0"), (11, "1.0"), (21, "1.0"),
                         (12, "-0.115032717754"), (22, "-18.832381270578"), (13, "0.0"), (23, "0.0"),
                         (14, "0.5"), (24, "0.5"), (15, "0.5"), (25, "0.5"), (16, "0.0"), (26, "0.0"),
                         (36, "1.0"), (17, "0.0"), (27, "0.0"), (37, "0.0"), (40, "50.52980390625"),
                         (41, "1.617400419287"), (42, "50.0"), (43, "0.0"), (44, "0.0"), (50, "0.0"),
                         (51, "0.0"), (71, "    16"), (72, "   100"), (73, "     1"), (74, "     3"),
                         (75, "     0"), (76, "     0"), (77, "     0"), (78, "     0")]:
            P(c, value)
        P(0, "ENDTAB")
        table("LTYPE", "     1")
        for name, flags, desc, align, n, length, dashes in [
                ("BYBLOCK", "     0", "", "    65", "     0", "0.0", []),
                ("BYLAYER", "     0", "", "    65", "     0", "0.0", []),
                ("Continuous", "     0", "Solid line", "    65", "     0", "0.0", []),
                ("DASHED2", "0", dashed, "65", "2", "0.375", ["0.25", "-0.125"]),
                ("DOT", "0", dots, "65", "2", "0.25", ["0.0", "-0.25"]),
                ("DASHDOT2", "0", dashdot, "65", "4", "0.5", ["0.25", "-0.125", "0.0", "-0.125"])]:
            P(0, "LTYPE")
            if name == "BYLAYER":
                P(5, "15")
            else:
                d.new_handle()
            P(100, "AcDbSymbolTableRecord"); P(100, "AcDbLinetypeTableRecord")
            P(2, name); P(70, flags); P(3, desc); P(72, align); P(73, n); P(40, length)
            for dash in dashes:
                P(49, dash); P(74, "0")
        P(0, "ENDTAB")
        table("LAYER", "  2")
        for name in layers:
            record("LAYER", "AcDbLayerTableRecord")
            P(2, name); P(70, "   0"); P(62, "  7"); P(6, "CONTINUOUS"); P(370, " 13")
        P(0, "ENDTAB")
        st = table("STYLE", "     5")
        for name, flags, font, big, face, ff in [
                ("STANDARD", "     0", "txt", "extfont", None, None),
                ("Mincho", "     0", "MS Mincho.ttf", "", "MS Mincho", "    32785"),
                ("Gothic", "     0", "MS Gothic.ttf", "", "MS Gothic", "    32817"),
                ("Mincho-Tate", "     4", "MS Mincho.ttf", "", "@MS Mincho", "    32785"),
                ("Gothic-Tate", "     4", "MS Gothic.ttf", "", "@MS Gothic", "    32817")]:
            P(0, "STYLE"); d.new_handle(); P(330, st); P(100, "AcDbSymbolTableRecord")
            P(100, "AcDbTextStyleTableRecord"); P(2, name); P(70, flags); P(40, "0.0"); P(41, "1.0")
            P(50, "0.0"); P(71, "     0"); P(42, "0.2"); P(3, font); P(4, big)
            if face:
                P(1001, "ACAD"); P(1000, face); P(1071, ff)
        P(0, "ENDTAB")
        table("VIEW", "     0"); P(0, "ENDTAB")
        table("UCS", "     0"); P(0, "ENDTAB")
        table("APPID", "     1"); record("APPID", "AcDbRegAppTableRecord"); P(2, "ACAD"); P(70, "     0")
        P(0, "ENDTAB")
        table("DIMSTYLE", "     1")
        P(0, "DIMSTYLE"); d.new_handle(105); P(100, "AcDbSymbolTableRecord"); P(100, "AcDbDimStyleTableRecord")
        P(2, "STANDARD"); P(70, "     0"); P(0, "ENDTAB")
        table("BLOCK_RECORD", "     0")
        record("BLOCK_RECORD", "AcDbBlockTableRecord"); P(2, "*MODEL_SPACE")
        record("BLOCK_RECORD", "AcDbBlockTableRecord"); P(2, "*PAPER_SPACE")
        P(0, "ENDTAB")
        P(0, "ENDSEC")
        P(0, "SECTION"); P(2, "BLOCKS")
        for paper, name in ((False, "*Model_Space"), (True, "*Paper_Space")):
            P(0, "BLOCK"); d.new_handle(); P(100, "AcDbEntity")
            if paper:
                P(67, "     1")
            P(8, "0"); P(100, "AcDbBlockBegin"); P(2, name); P(70, "     0"); P(10, "0.0"); P(20, "0.0")
            P(30, "0.0"); P(3, name); P(1, name)
            P(0, "ENDBLK"); d.new_handle(); P(100, "AcDbEntity")
            if paper:
                P(67, "     1")
            P(8, "0"); P(100, "AcDbBlockEnd")
        P(0, "ENDSEC")
    else:
        P(0, "SECTION"); P(2, "TABLES")
        P(0, "TABLE"); P(2, "LTYPE"); d.new_handle(); P(70, "1")
        for name, desc, n, length, dashes in [
                ("BYLAYER", "", "0", "0.0", []), ("BYBLOCK", "", "0", "0.0", []),
                ("CONTINUOUS", "Solid line", "0", "0.0", []),
                ("DASHED2", dashed, "2", "0.375", ["0.25", "-0.125"]),
                ("DOT", dots, "2", "0.25", ["0.0", "-0.25"]),
                ("DASHDOT2", dashdot, "4", "0.5", ["0.25", "-0.125", "0.0", "-0.125"])]:
            P(0, "LTYPE")
            if name == "BYLAYER":
                P(5, "14")
            else:
                d.new_handle()
            P(2, name); P(70, "0"); P(3, desc); P(72, "65"); P(73, n); P(40, length)
            for dash in dashes:
                P(49, dash); P(74, "0")
        P(0, "ENDTAB")
        P(0, "TABLE"); P(2, "LAYER"); d.new_handle(); P(70, "  2")
        for name in layers:
            P(0, "LAYER"); d.new_handle(); P(2, name); P(70, "     0"); P(62, "  7"); P(6, "CONTINUOUS")
        P(0, "ENDTAB")
        P(0, "ENDSEC")
    P(0, "SECTION"); P(2, "ENTITIES")
    return seed


def end(d, seed):
    P = d.pair
    P(0, "ENDSEC")
    if d.v > 12:
        P(0, "SECTION"); P(2, "OBJECTS")
        P(0, "DICTIONARY"); root = d.new_handle(); P(330, "0"); P(100, "AcDbDictionary")
        P(3, "ACAD_GROUP"); group = d.new_handle(350)
        P(3, "ACAD_MATERIAL"); material = d.new_handle(350)
        P(3, "ACAD_MLINESTYLE"); mls = d.new_handle(350)

        def reactors(owner):
            P(102, "{ACAD_REACTORS"); P(330, owner); P(102, "}"); P(330, owner)

        P(0, "DICTIONARY"); P(5, group); reactors(root); P(100, "AcDbDictionary")
        P(0, "DICTIONARY"); P(5, material); reactors(root); P(100, "AcDbDictionary")
        P(3, "BYBLOCK"); bb = d.new_handle(350); P(3, "BYLAYER"); bl = d.new_handle(350)
        P(3, "GLOBAL"); gl = d.new_handle(350)
        P(0, "DICTIONARY"); P(5, mls); reactors(root); P(100, "AcDbDictionary")
        P(3, "STANDARD"); std = d.new_handle(350)
        for h, name in ((bb, "ByBlock"), (bl, "ByLayer"), (gl, "Global")):
            P(0, "MATERIAL"); P(5, h); reactors(material); P(100, "AcDbMaterial"); P(1, name)
        P(0, "MLINESTYLE"); P(5, std); reactors(mls); P(100, "AcDbMlineStyle"); P(2, "Standard")
        P(70, "     0"); P(3, ""); P(62, "   256"); P(51, "90.0"); P(52, "90.0"); P(71, "     2")
        P(49, "0.5"); P(62, "   256"); P(6, "BYLAYER"); P(49, "-0.5"); P(62, "   256"); P(6, "BYLAYER")
        P(0, "ENDSEC")
    P(0, "EOF")
    if seed is not None:
        d.lines[seed] = "%X" % (d.handle + 16)


def polyline(d, points, closed, weight):
    d.head("POLYLINE")
    if weight:
        d.pair(370, weight)
    d.pair(100, "AcDb2dPolyline"); d.pair(62, "  0"); d.pair(66, "1")
    d.pair(10, "0.00000"); d.pair(20, "0.00000"); d.pair(30, "0.00000")
    if closed:
        d.pair(70, "1")
    for x, y in points:
        d.head("VERTEX"); d.pair(100, "AcDbVertex"); d.pair(100, "AcDb2dVertex"); d.point(0, x, y)
    d.head("SEQEND")


def small(d):
    P = d.pair
    # A two-point line in black at width code 1 (the layer's: no line weight).
    d.head("LINE"); P(100, "AcDbLine"); P(62, "  0"); d.point(0, 0, 0); d.point(1, 1000, 500)
    # A closed triangle path, filled red and stroked: the hatch names the next handle
    # (version 12 has no HATCH entity: the outline only).
    tri = [(0, 0), (2000, 0), (1000, -1500), (0, 0)]
    if d.v > 12:
        hatch(d, tri)
    polyline(d, tri, False, None)
    small_rest(d)


def hatch(d, tri):
    P = d.pair
    d.head("HATCH"); P(100, "AcDbHatch"); P(62, "  1"); P(10, "0.00000"); P(20, "0.00000"); P(30, "0.00000")
    P(210, "0.0"); P(220, "0.0"); P(230, "1.0"); P(2, "SOLID"); P(70, "1"); P(71, "1"); P(91, "1")
    P(92, "7"); P(72, "0"); P(73, "1"); P(93, "4")
    for x, y in tri:
        d.point(0, x, y)
    P(97, "1"); P(330, "%X" % (d.handle + 1)); P(75, "0"); P(76, "1"); P(47, "0.0"); P(98, "1"); d.point(0, 0, 0)


def small_rest(d):
    P = d.pair
    # A filled rectangle in the brush colour.
    d.head("SOLID"); P(100, "AcDbTrace"); P(62, "  1")
    d.point(0, 3000, 0); d.point(1, 4000, 0); d.point(2, 3000, 1000); d.point(3, 4000, 1000)
    # Width code 3 from here on: 0.25 mm.
    d.head("CIRCLE"); P(370, "25"); P(100, "AcDbCircle"); P(62, "  0"); d.point(0, 5000, 500)
    P(40, d.coord(400))
    d.head("ARC"); P(370, "25"); P(100, "AcDbCircle"); P(62, "  0"); d.point(0, 6500, 500); P(40, d.coord(500))
    P(100, "AcDbArc"); P(50, "%.5f" % 45.0); P(51, "%.5f" % 225.0)
    # TEXT "ABC", left top: moved down by its height, vertical justification 3.
    d.head("TEXT"); P(62, "  0"); P(100, "AcDbText"); d.point(0, 100, 2350); P(40, d.coord(350)); P(1, "ABC")
    P(50, "0.0"); P(7, "Gothic"); d.point(1, 100, 2000); P(100, "AcDbText"); P(73, "3")
    # MTEXT of 600 bytes: pieces of 249, 250 and 101 bytes. Version 12 has no
    # MTEXT: one TEXT anchored the same way.
    if d.v <= 12:
        d.head("TEXT"); P(62, "  0"); P(100, "AcDbText"); d.point(0, 100, 3350); P(40, d.coord(350)); P(1, MTEXT)
        P(50, "0.0"); P(7, "Gothic"); d.point(1, 100, 3000); P(100, "AcDbText"); P(73, "3")
        return
    d.head("MTEXT"); P(100, "AcDbMText"); d.point(0, 100, 3000); P(40, d.coord(350)); P(41, d.coord(5000))
    P(71, "1"); P(72, "1")
    raw = MTEXT.encode("cp932")
    assert len(raw) == 600
    pieces = [raw[0:249], raw[249:499], raw[499:]]
    for i, piece in enumerate(pieces):
        P(3 if i < 2 else 1, piece.decode("cp932"))
    P(7, "Gothic"); P(1001, "ACAD"); P(1000, "MTEXTBEGIN"); P(1070, "44"); P(1040, "0.8"); P(1000, "MTEXTEND")


def write(name, d):
    data = "".join(line + "\r\n" for line in d.lines).encode("cp932")
    with open(name, "wb") as f:
        f.write(data)


def main():
    d = Doc(13)
    seed = begin(d)
    end(d, seed)
    write("empty_r13.dxf", d)
    for v in (12, 13, 14, 18):
        d = Doc(v)
        seed = begin(d)
        small(d)
        end(d, seed)
        write("small_r%d.dxf" % v, d)


main()
