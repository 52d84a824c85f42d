#include "exchange/Bedreadcommon.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmlelementreader.h"

#include <algorithm>

namespace quarn {

int32_t GetIntValue(const TXmlElementReader& reader)
{
    return reader.GetInt(NoValueInt);
}

TInt GetTIntValue(const TXmlElementReader& reader)
{
    return TInt(reader.GetInt(NoValueInt));
}

void ReportUndefinedElement(const QString& name)
{
    AddErrorMessage(u"このバージョンにおいて" + name + u"は定義されていません");
}

void ReportRequiredElement(const QString& name)
{
    AddErrorMessage(name + u"は必須です");
}

int32_t CodeFromList(int32_t code, std::initializer_list<int32_t> listed)
{
    if (code == NoValueInt)
        return -1;
    return std::find(listed.begin(), listed.end(), code) != listed.end() ? code : -1;
}

} // namespace quarn
