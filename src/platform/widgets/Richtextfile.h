#pragma once
// Rich-text (RTF) bytes of what a TRichEditWriter wrote into a rich edit:
// one paragraph per block, each run with its face, its size in half points
// and its vertical offset (\up, \dn in half points, from the run's
// TRichEditWriter::OffsetProperty). Face names come from FaceProperty when
// the run carries one (the Windows face the text asked for), else from the
// run's font family. Text outside printable ASCII is written as \uN escapes
// (with "?" for readers without Unicode), so the file is plain ASCII.

#include <QByteArray>

class QTextDocument;

// QTextFormat::UserProperty + 2: the face name a run was written in.
inline constexpr int FaceProperty = 0x100000 + 2;

QByteArray RichTextOf(const QTextDocument& document);
