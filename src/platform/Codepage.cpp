/*
 * Converts between QString and four byte encodings through ICU, opening a converter for each
 * non-empty call and closing it on return. Both directions install a callback that substitutes
 * what cannot be converted and raises a Flag, which the caller then reports through ok. A false ok
 * therefore does not mean an empty result: the text or bytes converted so far are still returned,
 * and only a converter that fails to open gives nothing.
 */
#include "platform/Codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>
#include <vector>

namespace quarn::platform {

namespace {

const char* icuName(Codepage codepage)
{
    switch (codepage) {
    case Codepage::Cp932:
        // Microsoft's Shift_JIS: NEC and IBM extensions, wave dash as U+FF5E.
        return "windows-31j";
    case Codepage::EucJp:
        return "EUC-JP";
    case Codepage::Iso2022Jp:
        return "ISO-2022-JP";
    case Codepage::Utf7:
        return "UTF-7";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "windows-31j";
}

struct ConverterDeleter {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterDeleter>;

Converter openConverter(Codepage codepage)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(icuName(codepage), &status));
    if (U_FAILURE(status))
        return nullptr;
    return c;
}

// Substitutes like ICU's own callback but remembers that it had to.
struct Flag {
    bool hit = false;
};

void toUCallback(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                 UConverterCallbackReason reason, UErrorCode* err)
{
    // ICU orders its reasons so that unassigned, illegal and irregular input come first and reset,
    // close and clone after. The test also keeps ucnv_close from reaching the Flag: it calls back
    // with the close reason, and by then the Flag, declared after the converter, is already
    // destroyed.
    if (reason <= UCNV_IRREGULAR)
        static_cast<Flag*>(const_cast<void*>(context))->hit = true;
    // The null context makes ICU substitute in every error case; its stop option would end the
    // conversion at the first one.
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, reason, err);
}

void fromUCallback(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits, int32_t length,
                   UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason <= UCNV_IRREGULAR)
        static_cast<Flag*>(const_cast<void*>(context))->hit = true;
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, err);
}

} // namespace

QString decodeBytes(const QByteArray& bytes, Codepage codepage, bool* ok)
{
    if (ok)
        *ok = true;
    // Empty input counts as success and needs no converter.
    if (bytes.isEmpty())
        return {};
    Converter conv = openConverter(codepage);
    if (!conv) {
        if (ok)
            *ok = false;
        return {};
    }
    Flag flag;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), toUCallback, &flag, nullptr, nullptr, &status);
    // Every byte yields at most two UTF-16 units in these code pages. The
    // text is written in place: delivered files run to megabytes.
    QString text(bytes.size() * 2 + 16, Qt::Uninitialized);
    UChar* const begin = reinterpret_cast<UChar*>(text.data());
    UChar* target = begin;
    const char* source = bytes.constData();
    status = U_ZERO_ERROR;
    // The true argument marks the end of input, so a character cut off there is reported instead
    // of held back: a lone lead byte 0x83 in code page 932 gives U+FFFD and a false ok.
    ucnv_toUnicode(conv.get(), &target, begin + text.size(), &source, bytes.constData() + bytes.size(), nullptr, true,
                   &status);
    if (U_FAILURE(status)) {
        if (ok)
            *ok = false;
    }
    if (flag.hit && ok)
        *ok = false;
    // ICU moved target past the last unit written. Three bytes get room for 22 units, and the
    // unwritten, uninitialized rest must be cut off.
    text.resize(static_cast<qsizetype>(target - begin));
    text.squeeze(); // a shrink in place: the caller may keep the text
    return text;
}

QByteArray encodeText(const QString& text, Codepage codepage, bool* ok)
{
    if (ok)
        *ok = true;
    if (text.isEmpty())
        return {};
    Converter conv = openConverter(codepage);
    if (!conv) {
        if (ok)
            *ok = false;
        return {};
    }
    Flag flag;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(conv.get(), fromUCallback, &flag, nullptr, nullptr, &status);
    // ISO-2022-JP and UTF-7 add shift sequences; leave generous room.
    std::vector<char> out(static_cast<size_t>(text.size()) * 8 + 16);
    char* target = out.data();
    const UChar* source = reinterpret_cast<const UChar*>(text.constData());
    status = U_ZERO_ERROR;
    // Ending the input here also makes ICU write the closing shift sequence, so ISO-2022-JP output
    // returns to ASCII.
    ucnv_fromUnicode(conv.get(), &target, out.data() + out.size(), &source, source + text.size(), nullptr, true,
                     &status);
    if (U_FAILURE(status) || flag.hit) {
        if (ok)
            *ok = false;
    }
    return QByteArray(out.data(), static_cast<qsizetype>(target - out.data()));
}

} // namespace quarn::platform
