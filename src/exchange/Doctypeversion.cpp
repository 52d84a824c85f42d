/*
 * Takes a format version from the end of a document's quoted system identifier, counting back from
 * the extension, and words it for refusals. ReadDoctypeVersion finds the identifier and leaves its
 * reading to ParseSystemIdentifierVersion; RecordUnreadForm reports the result, or its absence.
 */
#include "exchange/Doctypeversion.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"

#include <QList>
#include <QStringView>

namespace quarn {

namespace {

constexpr qsizetype kExtensionLength = 4;
constexpr qsizetype kDigitCount = 4;

bool isFourAsciiDigits(QStringView text)
{
    if (text.size() != kDigitCount)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool ParseSystemIdentifierVersion(QStringView quotedIdentifier, TDoctypeVersion& version)
{
    if (quotedIdentifier.size() < 2)
        return false;
    const QStringView name = quotedIdentifier.mid(1, quotedIdentifier.size() - 2);
    if (name.size() < kExtensionLength + kDigitCount)
        return false;
    // Counted from the end, so the letters in front do not matter: BRG0130N.DTD has 12 characters,
    // digitsEnd goes from 8 to 7 at the N, and positions 3 to 6 give 0130.
    qsizetype digitsEnd = name.size() - kExtensionLength;
    const bool variant = name[digitsEnd - 1] == u'N';
    if (variant) {
        --digitsEnd;
        // Eight characters with an N, as in 130N.DTD, leave only three places for digits.
        if (digitsEnd < kDigitCount)
            return false;
    }
    const QStringView digits = name.mid(digitsEnd - kDigitCount, kDigitCount);
    if (!isFourAsciiDigits(digits))
        return false;
    // version is written only now, so a refusal leaves it unchanged.
    version.number = digits.toInt();
    version.variant = variant;
    return true;
}

bool ReadDoctypeVersion(TXmlData& document, TDoctypeVersion& version)
{
    const TXmlNode* doctype = document.FindDoctype();
    if (!doctype)
        return false;
    // Views into the declaration's text: only the third word is looked at.
    QList<QStringView> words;
    doctype->attributes.SplitViews(words);
    if (words.size() < 3)
        return false;
    return ParseSystemIdentifierVersion(words[2], version);
}

QString DoctypeVersionText(const TDoctypeVersion& version)
{
    // The remainder is padded to two digits: 205 reads 2.05, not 2.5.
    return QStringLiteral("%1.%2%3")
        .arg(version.number / 100)
        .arg(version.number % 100, 2, 10, QLatin1Char('0'))
        .arg(version.variant ? QStringLiteral("N") : QString());
}

bool RecordUnreadForm(const QString& what, const TDoctypeVersion* declared)
{
    if (declared)
        return AddFormRefusal(what, DoctypeVersionText(*declared));
    // The version is what the reader goes by: without one the file cannot
    // be placed, whatever its content.
    return AddErrorRecord(
        TErrorObject(QStringLiteral("%1の文書型宣言(DOCTYPE)からDTDの版が読み取れないため読み込めません").arg(what),
                     QString(), QString(), TErrorKind::form));
}

} // namespace quarn
