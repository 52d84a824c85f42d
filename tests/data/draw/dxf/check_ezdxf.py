#!/usr/bin/python3
"""Opens DXF files with ezdxf and prints, per file, the layers and the count
of each entity type in model space, one line each: name<TAB>layers<TAB>TYPE=n,...
Texts of TEXT and MTEXT entities follow as text<TAB>decoded value lines."""

import sys

import ezdxf
from ezdxf import decode_dxf_unicode



def decoded(text):
    # "\U+XXXX" escapes are UTF-16 units: a pair of them is one character.
    return decode_dxf_unicode(text).encode("utf-16", "surrogatepass").decode("utf-16")


for path in sys.argv[1:]:
    doc = ezdxf.readfile(path, encoding="cp932")
    layers = sorted(layer.dxf.name for layer in doc.layers)
    counts = {}
    texts = []
    for entity in doc.modelspace():
        kind = entity.dxftype()
        counts[kind] = counts.get(kind, 0) + 1
        if kind == "TEXT":
            texts.append(decoded(entity.dxf.text))
        elif kind == "MTEXT":
            texts.append(decoded(entity.text))
    print(path + "\t" + ",".join(layers) + "\t" + ",".join("%s=%d" % kv for kv in sorted(counts.items())))
    for text in texts:
        print("text\t" + text.replace("\n", "\\n"))
