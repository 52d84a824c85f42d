#include "exchange/Bedreadcommon.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedsections.h"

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

bool RequireDepthRange(TSectionFrame& frame, TXmlElementReader& reader, const QString& group,
                       TBasicRangeDepthDataObject& record)
{
    if (!frame.Require(reader, group + u"_上端深度"))
        return false;
    record.TopDepth = reader.GetDepth();
    if (!frame.Require(reader, group + u"_下端深度"))
        return false;
    record.Depth = reader.GetDepth();
    return true;
}

} // namespace quarn
