#pragma once
// XML files and archive entries in their byte encodings. Reading turns bytes
// into text (detecting the encoding when asked) and hands it to the parser;
// writing serialises a document with two spaces per level and encodes it.
//
// Encoding codes (Xmldocument.h): 1 UTF-16LE, 2 UTF-16BE, 3 UTF-8, 4 UTF-7,
// 5 Shift_JIS (code page 932), 6 ISO-2022-JP and 7 EUC-JP (read only: both are
// converted to Shift_JIS bytes first). 0 asks for detection when reading and
// means the document's own code when writing.
//
// Line ends come out as CR LF after every line, the last one included, both in
// the text handed to the parser and in the bytes written. UTF-8 and UTF-16 are
// written with a byte-order mark, UTF-7 and Shift_JIS without.
//
// Failures: nothing detected, or an unknown code, when loading: false without
// a message. Parser failure: "XMLファイルの解析に失敗しました" in a message
// box. Writer failure: "データのXML化に失敗しました". A file save in code 0,
// or a stream save in 6, 7 or an unknown code: false without a message; a file
// save in 6, 7 or an unknown code: "未対応のエンコード方式を選択しています".
// Malformed byte sequences never fail a load by themselves: they decode to
// U+FFFD (or "■" inside the Shift_JIS conversions). Nothing here throws.

#include <QByteArray>
#include <QString>

class QBuffer;
class QIODevice;

namespace quarn {

class TXmlData;

// Reads the whole content of stream from its start, whatever its position.
// For codes 6 and 7 an in-memory stream (QBuffer) has its content replaced by
// the converted Shift_JIS bytes. On success the document holds the tree and
// the code used. A text that does not parse shows "XMLファイルの解析に失敗しました";
// content no encoding fits, or too large to decode, fails with its reason in
// the error list only (the stream has no name to tell).
bool LoadXmlFromStream(QIODevice& stream, TXmlData& document, int encoding);
// Reads the whole file and continues as LoadXmlFromStream. Only a regular
// file up to the ceiling of delivered XML files (Inputlimits.h) is read:
// anything else is refused before reading, with a message naming it. Every
// refusal is told: one the reading left unsaid gets TRefusalNotice's message
// naming the file.
bool LoadXmlFromFile(const QString& path, TXmlData& document, int encoding);
// Writes at the stream's current position.
bool SaveXmlToStream(QIODevice& stream, TXmlData& document, int encoding, bool shortEmptyElements = true);
// The bytes SaveXmlToStream writes, in place of the stream; false (and no
// bytes) where it fails before writing.
bool SaveXmlToBytes(QByteArray& bytes, TXmlData& document, int encoding, bool shortEmptyElements = true);
// Starts the SaveXmlToBytes of document with the same encoding and form
// while the document is still being built (TXmlData::WriteAsBuilt): only the
// UTF-8 form is written ahead, the others are written at the save.
void BeginSaveXmlToBytes(TXmlData& document, int encoding, bool shortEmptyElements = true);
// Writes the whole file to a temporary file in the same folder and puts it in
// place of path only when everything was written, so a failed save leaves the
// previous file as it was.
bool SaveXmlToFile(const QString& path, TXmlData& document, int encoding, bool shortEmptyElements = true);

// Steps of the above, exposed for tests and for readers that need them.

// Detection (when encoding is 0), conversion of codes 6 and 7, decoding, and
// line ends joined as CR LF after every line. False for a code outside 1..7.
bool ReadTextWithEncoding(QIODevice& stream, QString& text, int& encoding);
// LoadXmlFromStream's reading of UTF-8 content of a megabyte or more (code 3
// given) that is not well-formed (well-formed content is parsed as its
// bytes): decoded and parsed a part at a time (TXmlData::ParseInPieces), each
// part of at least pieceBytes ending after a line feed, so that the text is
// never held whole; the same tree and messages as the content read whole,
// which it falls back to where the parts cannot give them.
bool LoadUtf8XmlInPieces(const QByteArray& bytes, TXmlData& document, qsizetype pieceBytes);
// Decodes bytes of code 1 to 5, skipping that code's byte-order mark.
QString DecodeXmlBytes(const QByteArray& bytes, int encoding);
// Splits at CR LF, lone CR and lone LF and ends every line with CR LF; an
// empty text stays empty.
QString JoinLinesCrLf(const QString& text);

// The encoding code (0 to 7) of content, decided from its first bytes: byte
// order marks, the UTF-16 and UTF-7 forms of "<", then the declaration and
// the byte patterns of the first 256 bytes. Content that is valid UTF-8 as a
// whole and holds multi-byte sequences is UTF-8 whatever it declares:
// deliveries re-encoded to UTF-8 often keep their shift_jis declaration, and
// Japanese UTF-8 may look like Shift_JIS within a short window.
int DetectXmlEncoding(const QByteArray& content);
int DetectXmlEncoding(QIODevice& stream);
// The window is the first 256 bytes, zero-filled to 257.
QByteArray MakeDetectionWindow(const QByteArray& content);
// The code named by the declaration's encoding attribute (alias table), or 0.
int GetDeclaredXmlEncoding(const QByteArray& window);
// 0, 3, 5, 6 or 7 from byte patterns, or 8 for a window without any byte
// above 0x7F.
int GuessXmlEncoding(const QByteArray& window);
// True when the n bytes after the lead byte at position lead all lie in
// 0x80..0xBF (bytes beyond the window fail).
bool IsUtf8Tail(const QByteArray& window, qsizetype lead, int n);
// True when bytes are valid UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF) and hold at least one multi-byte sequence.
bool IsMultiByteUtf8(const QByteArray& bytes);

// What one pass over UTF-8 content (after its mark) tells the load: whether
// it is valid UTF-8 as IsMultiByteUtf8 takes it, whether a character of more
// than one byte was met, and the length of its text in UTF-16 units with
// every line end as CR LF and a final one, as the decoding gives it (when
// valid). With wideBlocks false, the bytes are read one character at a time
// only, as on a processor without wide vectors; with counted false, the
// length is left out (-1).
struct TUtf8Survey {
    bool wellFormed = true;
    bool multiByte = false;
    qsizetype units = 0;
};
TUtf8Survey SurveyUtf8(QByteArrayView bytes, bool wideBlocks = true, bool counted = true);

// The nodes one parse admits in a text of length UTF-16 units (as the
// decoding gives it) under a document's ceiling (TXmlData::SetNodeCeiling):
// the ceiling, or fewer for a short text, whose tree would otherwise cost
// far more than its bytes. A writer that must stay readable checks what it
// wrote against the same figure (MeasureWrittenXml).
qint64 XmlNodeBudget(qint64 length, qint64 ceiling);
// The parse's refusal of a text beyond its budget, with the figure.
QString XmlTooManyNodesMessage(qint64 budget, qint64 ceiling);
// A load or parse that ran out of memory: "ファイルが大きすぎます(読み込む
// ためのメモリを確保できません)".
QString XmlOutOfMemoryMessage();
// The parse's refusal of elements nested deeper than XmlMaxNestingDepth,
// with the figure: "XMLのネストが深すぎます(...)".
QString XmlTooDeepMessage();
// What a parse of UTF-8 content written by SaveXmlToBytes (mark, escaped
// texts, no comments) counts: its nodes, every tag but end tags and
// comments, as the parser counts them, and its length in UTF-16 units.
struct TXmlMeasure {
    qint64 nodes = 0;
    qint64 units = 0;
};
TXmlMeasure MeasureWrittenXml(const QByteArray& bytes);

// JIS X 0208 pair (both bytes 0x21..0x7E) to Shift_JIS; false otherwise.
bool JisPairToShiftJis(unsigned char first, unsigned char second, unsigned char out[2]);
// Whole-content conversions to Shift_JIS bytes; line ends become CR LF and
// pairs that do not convert become 0x81 0xA1 ("■").
QByteArray Iso2022JpToShiftJis(const QByteArray& bytes);
QByteArray EucJpToShiftJis(const QByteArray& bytes);
// The same on an in-memory stream: its content is replaced, position 0.
bool ConvertIso2022JpToShiftJis(QBuffer& stream);
bool ConvertEucJpToShiftJis(QBuffer& stream);

// Resolves code 0 to the document's code and serialises with two spaces per
// level; text has CR LF after every line.
bool SerializeXmlToText(QString& text, TXmlData& document, int& encoding, bool shortEmptyElements);
// Bytes of text in code 1 to 5 with that code's byte-order mark; ok false for
// any other code.
QByteArray EncodeXmlText(const QString& text, int encoding, bool& ok);

} // namespace quarn
