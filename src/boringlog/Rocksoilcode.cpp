#include "boringlog/Rocksoilcode.h"

#include "boringlog/Rockformdata.h"
#include "boringlog/Rocksoil.h"
#include "boringlog/Rocksoilname.h"
#include "boringlog/Soilnamecode.h"
#include "platform/Textutil.h"

namespace quarn {

namespace {

// A name-map record counts only with at least one form; its designated
// (first matching) form, else its first listed one, gives the code.
bool takeFromNameMap(const TRockFormDatas& registry, const QString& text, int32_t& codeType, int32_t& code)
{
    TRockFormMatchList list;
    if (!registry.FindByName(text, &list) || list.IsEmpty())
        return false;
    const TRockFormData* form = list.first ? list.first : list.forms.front();
    if (!form)
        return false;
    codeType = form->kind;
    code = form->code;
    return true;
}

// No soil noun is longer than 13 characters (a 10-character bracket form
// behind a grade of up to three), so a text ending in more "層" than that is
// no soil name, and without registry entries nothing else can match it:
// the retries for those "層" can be left out at once instead of one by one.
qsizetype surplusLayerMarks(const QString& text)
{
    constexpr qsizetype kLongestSoilNoun = 13;
    qsizetype run = 0;
    while (run < text.size() && text.at(text.size() - 1 - run) == u'層')
        ++run;
    return run > kLongestSoilNoun ? run - kLongestSoilNoun : 0;
}

bool isSoilGroupCode(int32_t code)
{
    const uint32_t u = uint32_t(code);
    return u >= 500000000u && u <= 539999999u;
}

}  // namespace

bool AnalyzeNameBySuffixEntry(const QString& name, const TRockFormDatas& registry, int32_t& codeType,
                              int32_t& code)
{
    TRockFormEntry entry;
    if (!registry.FindEnabledSuffix(name, entry))
        return false;
    codeType = entry.kind;
    code = entry.code;
    if (entry.name == name)
        return true;
    TSoilNamePieces pieces = SplitAdmixtureHead(name.left(name.size() - entry.name.size()));
    return ApplySoilAdmixtures(code, pieces);
}

bool FindRockSoilCode(const QString& name, const TRockFormDatas& registry, int32_t& codeType, int32_t& code,
                      QString& matchedText, bool& fromEntry)
{
    QString text = name;
    // The trailing-"層" retry runs the whole cascade again; a loop, so that
    // a name of many "層" cannot exhaust the stack.
    for (;;) {
        fromEntry = false;
        matchedText = platform::trimControl(text);
        if (matchedText.isEmpty())
            return false;
        if (AnalyzeNameBySuffixEntry(matchedText, registry, codeType, code)) {
            fromEntry = true;
            return true;
        }
        if (takeFromNameMap(registry, matchedText, codeType, code))
            return true;
        TRockFormEntry entry;
        if (registry.FindEnabledName(matchedText, entry)) {
            codeType = entry.kind;
            code = entry.code;
            fromEntry = true;
            return true;
        }
        if (AnalyzeSoilName(matchedText, codeType, code))
            return true;
        if (!matchedText.endsWith(u'層'))
            break;
        text = matchedText.chopped(1);
        if (registry.IsEmpty())
            text.chop(surplusLayerMarks(text));
    }

    // Leading characters dropped one at a time. An empty registry answers
    // nothing, so only the last form tried is left to name.
    if (registry.IsEmpty()) {
        if (matchedText.size() >= 3)
            matchedText = matchedText.right(2);
        return false;
    }
    while (matchedText.size() >= 3) {
        matchedText.remove(0, 1);
        if (takeFromNameMap(registry, matchedText, codeType, code))
            return true;
        TRockFormEntry entry;
        if (registry.FindEnabledName(matchedText, entry) && !isSoilGroupCode(entry.code)) {
            codeType = entry.kind;
            code = entry.code;
            fromEntry = true;
            return true;
        }
    }
    return false;
}

int32_t GetRockSoilCode(const QString& name, TSInt& value, QString& matchedText)
{
    int32_t codeType = -1;
    int32_t code = 0;
    bool fromEntry = false;
    if (!FindRockSoilCode(name, TRockFormDatas::GetInstance(), codeType, code, matchedText, fromEntry))
        return -1;
    value.SetRawValue(code);
    if (fromEntry)
        value.Status = 1;
    return codeType;
}

}  // namespace quarn
