#pragma once
// The parser of TXmlData (TXmlData::Parse, declared in Xmldocument.h): one
// forward pass over the decoded text, without validation, DTD or namespaces.
//
// - Texts: each segment between tags has its runs of blanks and tabs reduced
//   and is trimmed, then its character references are decoded (the five
//   named ones and numeric ones, Xmlentity.h); segments are joined without
//   separator. Text after the last tag is dropped.
// - Comments are dropped; <?...?> becomes a node of kind 1, <!...> (DOCTYPE,
//   and CDATA, which is not recognised as such) a node of kind 2.
// - Errors stop the parse; the first one goes to the XML error list and Parse
//   returns false, keeping the nodes made so far. Besides the unclosed tag,
//   the mismatched closing tag, the closing tag at the top level and the
//   stray ">", a text that ends while elements are still open fails (a
//   truncated file must not load as if whole), and so does nesting deeper than
//   XmlMaxNestingDepth, and so does a text that would make more nodes than
//   its length warrants or than the document's ceiling allows
//   (XmlNodeBudget, TXmlData::SetNodeCeiling): XmlTooManyNodesMessage,
//   which states the figure. Memory that runs out fails the parse too, with
//   XmlOutOfMemoryMessage as its limit record.
// - No entity is ever expanded beyond a single character, so the tree never
//   grows beyond the size of the text.

#include "dataio/Xmldocument.h"

namespace quarn {

// Deepest element nesting the parser accepts. Delivered files and project
// entries nest a few dozen levels at most; the limit keeps hostile files from
// driving recursive readers off the stack.
inline constexpr int XmlMaxNestingDepth = 1000;

} // namespace quarn
