#pragma once
// Byte encodings that Qt does not convert on its own, through ICU: code page
// 932 (Shift_JIS as Japanese Windows writes it, "windows-31j"), EUC-JP,
// ISO-2022-JP and UTF-7. Delivered files come from Japanese Windows machines,
// so code page 932 stands for "the ANSI code page" whatever this machine's
// locale is.

#include <QByteArray>
#include <QString>

namespace quarn::platform {

enum class Codepage { Cp932, EucJp, Iso2022Jp, Utf7 };

// Decodes bytes; undecodable sequences become U+FFFD and, when ok is given,
// set it to false. Never throws.
QString decodeBytes(const QByteArray& bytes, Codepage codepage, bool* ok = nullptr);
// Encodes text; characters the code page lacks become its substitute ("?"
// for code page 932) and set ok to false.
QByteArray encodeText(const QString& text, Codepage codepage, bool* ok = nullptr);

inline QString fromCp932(const QByteArray& bytes, bool* ok = nullptr)
{
    return decodeBytes(bytes, Codepage::Cp932, ok);
}
inline QByteArray toCp932(const QString& text, bool* ok = nullptr)
{
    return encodeText(text, Codepage::Cp932, ok);
}

}  // namespace quarn::platform
