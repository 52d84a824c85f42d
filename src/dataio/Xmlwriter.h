#pragma once
// The writer of TXmlData (TXmlData::Serialize and TXmlData::WriteNode,
// declared in Xmldocument.h). The layout is exact, since it is what the
// project archive, saved exchange files and workbook parts contain:
//
// - CR LF after every line, the last one included; each nesting level
//   indented by the indent unit once more; no other whitespace between
//   elements and none inside an element that holds only text.
// - An element with children: "<name attrs>", then its text (escaped) on a
//   line of its own one level deeper, then the children, then "</name>".
// - A leaf: "<?name attrs?>" (kind 1), "<!name attrs>" (kind 2),
//   "<name attrs />" (empty element, short form), else
//   "<name attrs>text</name>".
// - Names and attribute texts are written as stored (attribute values are
//   kept escaped); texts are escaped with EscapeXmlText. The document node
//   itself is not written.
//
// The tree is walked with an explicit stack, so depth costs no call stack.

#include "dataio/Xmldocument.h"

namespace quarn {

// A node's text as written: EscapeXml's five references, and character
// references (&#32; &#9; &#10; &#13; ...) for what the parser would fold, so
// that a text reads back as it was set, blanks and line ends included: every
// character of U+0020 or lower at either end (the parse trims them), each
// blank or tab after the first of a run of them (the parse keeps the first
// only), and a lone CR or LF (a line end reads back as CR LF). A CR LF
// inside, a single blank or tab inside, and every other character are
// written as they stand, so an ordinary text is written as before.
QString EscapeXmlText(QStringView text);

} // namespace quarn
