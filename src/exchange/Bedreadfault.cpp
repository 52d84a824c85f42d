/*
 * Reads fault and fracture zones into context.records, with the version deciding the group name,
 * which children are accepted and which absences are reported. A record is dropped for a missing
 * depth range alone; code, property text and note are settled one after the other and never
 * prevent storing.
 */
#include "exchange/Bedreadfault.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <utility>

namespace quarn {

int32_t FaultPropertyFromCode(int32_t code)
{
    // 8 is not in the list and gives -1, although 7 and 9 pass.
    return CodeFromList(code, {1, 2, 3, 4, 5, 6, 7, 9});
}

bool ReadFaultFractureSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    const QString group = version == 110 ? QStringLiteral("断層区分") : QStringLiteral("断層破砕帯区分");
    const QString propertyName = JoinedName(group, u"_性状");
    const QString noteName = JoinedName(group, u"_備考");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.FaultFractureZones);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TFaultFractureClass record;
        if (!RequireDepthRange(frame, reader, group, record))
            continue;
        // The search is restarted before each optional child, so a lookup does not depend on where
        // the previous one stopped.
        RestartChildSearch(reader);
        if (reader.FindChild(JoinedName(group, u"_性状コード"))) {
            // Version 110 does not define this child: it is reported, and PropertyCode keeps its
            // initial value.
            if (version == 110) {
                reader.ReportUndefined();
            } else {
                int32_t code = FaultPropertyFromCode(GetIntValue(reader));
                // Code 7 came with version 400.
                if (code == 7 && version <= 300)
                    code = -1;
                record.PropertyCode = code;
            }
        }
        RestartChildSearch(reader);
        // Versions 110 and 201 report a missing property, but version 200 does not.
        if (reader.FindChild(propertyName))
            record.Property = reader.GetText();
        else if (version == 110 || version == 201)
            ReportRequiredElement(propertyName);
        RestartChildSearch(reader);
        if (reader.FindChild(noteName)) {
            if (version == 110)
                reader.ReportUndefined();
            else
                record.Remark = reader.GetText();
        } else if (version == 201) {
            ReportRequiredElement(noteName);
        }
        reader.Close();
        context.records.FaultFractureZones.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
