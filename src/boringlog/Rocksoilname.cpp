#include "boringlog/Rocksoilname.h"

#include "platform/Textutil.h"

#include <algorithm>

#include <utility>

namespace quarn {

namespace {

const QChar kGravel = u'礫';
const QChar kAdmixture = u'混';
const QChar kQualifier = u'質';

struct Rewrite {
    const char16_t* from;
    const char16_t* to;
};

// Rules 13 to 19 turn the "質" of the soil-group words into fixed nouns, so
// that a "質" left after rewriting always marks a qualifier.
constexpr Rewrite kRewrites[] = {
    {u"れき", u"礫"},         {u"レキ", u"礫"},           {u"まじり", u"混"},
    {u"混じり", u"混"},       {u"混り", u"混"},           {u"かいがら", u"貝"},
    {u"カイガラ", u"貝"},     {u"貝ガラ", u"貝"},         {u"貝殻", u"貝"},
    {u"さんご", u"珊"},       {u"サンゴ", u"珊"},         {u"珊瑚", u"珊"},
    {u"礫質土", u"礫土"},     {u"砂質土", u"砂土"},       {u"有機質土", u"有土"},
    {u"有機質粘土", u"有粘"}, {u"有機質火山灰土", u"有火"}, {u"火山灰質土", u"火土"},
    {u"火山灰質粘性土", u"火土"},
};

constexpr int kFirstAdmixtureRule = 2;  // "まじり"
constexpr int kLastAdmixtureRule = 4;   // "混り"

// Whether text holds word: a plain search, since both are a few characters
// long and a general search costs more to set up than to run here.
bool holds(const QString& text, const char16_t* word)
{
    const QChar* const t = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype k = 0;
        while (word[k] != 0 && i + k < n && t[i + k].unicode() == word[k])
            ++k;
        if (word[k] == 0)
            return true;
    }
    return false;
}

void applyRule(QString& text, const Rewrite& rule)
{
    // Most names hold none of the words: looking first spares the two
    // strings and the matcher that a replace builds for nothing.
    if (holds(text, rule.from))
        text.replace(QString::fromUtf16(rule.from), QString::fromUtf16(rule.to));
}

// The scan of the split; the text after the last marker is returned.
QString splitInto(const QString& text, TSoilNamePieces& pieces)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kAdmixture)
            pieces.admixtures << text.mid(start, i - start);
        else if (c == kQualifier)
            pieces.qualifiers << text.mid(start, i - start);
        else
            continue;
        start = i + 1;
    }
    return text.mid(start);
}

}  // namespace

bool NormalizeRockSoilNameChars(QString& text)
{
    text = platform::trimControl(text);
    // Most names hold none of the three: they are not copied to be compared.
    const auto mapsTo = [](QChar c) { return c == u'（' || c == u'）' || c == u'･'; };
    if (std::none_of(text.cbegin(), text.cend(), mapsTo))
        return false;
    QString mapped = text;
    for (QChar& c : mapped) {
        if (c == u'（')
            c = u'(';
        else if (c == u'）')
            c = u')';
        else if (c == u'･')
            c = u'・';
    }
    if (mapped == text)
        return false;
    text = std::move(mapped);
    return true;
}

QString RewriteSoilName(const QString& name)
{
    QString text = name;
    for (const Rewrite& rule : kRewrites)
        applyRule(text, rule);

    // The gravel shape: only when the first "礫" is the last character. The
    // shape length counts that "礫" itself, so a plain final "礫" (shape 1)
    // leaves the text as it is.
    const qsizetype length = text.size();
    if (length > 1 && text.indexOf(kGravel) == length - 1) {
        qsizetype shape = 1;
        const QChar before = text.at(length - 2);
        if (before == u'角' || before == u'円') {
            shape = 2;
            if (length > 2 && text.at(length - 3) == u'亜')
                shape = 3;
        }
        if (shape >= length)
            text = QString(kGravel);
        else
            text = text.left(length - shape) + kGravel;
    }
    return text;
}

TSoilNamePieces SplitSoilName(const QString& text)
{
    TSoilNamePieces pieces;
    pieces.main_noun = splitInto(text, pieces);
    return pieces;
}

TSoilNamePieces SplitAdmixtureHead(const QString& head)
{
    QString text = head;
    for (int i = kFirstAdmixtureRule; i <= kLastAdmixtureRule; ++i)
        applyRule(text, kRewrites[i]);
    TSoilNamePieces pieces;
    splitInto(text, pieces);
    return pieces;
}

}  // namespace quarn
