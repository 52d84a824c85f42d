// The glyph widths (W arrays) of the descendant CID fonts, in the PDF W
// syntax: "first [w ...]" or "first last w". The viewer takes glyphs and
// widths from its own copy of the face; these arrays keep its spacing of the
// half-width forms at 500. Every CID that 90ms-RKSJ-H gives for a single byte
// (CIDs 231 to 324 and 631 for the Latin bytes, 326 to 389 for the half-width
// katakana) is listed at 500; CIDs not listed take DW (1000).

#include "pdf/Pdfcidmetrics.h"

namespace quarn::pdf::build {

const char* const kFixedWidths = "[1 95 500 97 [500] 107 [500] 117 [500] 123 [500] 157 158 500"
                                 " 231 324 500 326 389 500 631 [500]"
                                 " 21054 21065 500 21068 21070 500 ]";

const char* const kProportionalWidths = "[1 [507 223 1000 223] 7 [597 208] 11 12 507 13 [208 507 208]"
                                        " 231 324 500 326 389 500 631 [500]"
                                        " 21056 [253 462 328 238 507 343 507 641 477 552] ]";

} // namespace quarn::pdf::build
