#include "exchange/Bedreadsampling.h"

#include "boringlog/Boringlog.h"
#include "boringlog/Geologicaltime.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"

#include <utility>

namespace quarn {

int32_t SamplingMethodFromCode(int32_t code)
{
    if (code >= 501 && code <= 510)
        return code;
    return CodeFromList(code, {100, 200, 250, 300, 350, 400, 450, 500, 999});
}

int32_t SamplingMethodForVersion(int32_t code, int32_t version)
{
    int32_t method = SamplingMethodFromCode(code);
    if (version <= 201) {
        // The early versions used 500 for "other"; 999 was not yet a code.
        if (method == 999)
            method = -1;
        else if (method == 500)
            method = 999;
    } else if (method == 500) {
        method = -1;
    }
    if (version <= 300 && method == 450)
        method = -1;
    if (version >= 400 && method >= 501 && method <= 510)
        method = -1;
    return method;
}

bool ReadSamplingSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    const QString group = version == 110 ? QStringLiteral("採取試料") : QStringLiteral("試料採取");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.Samplings);
    // Most files hold few of the sections: the names of the children are
    // joined once the first occurrence is found, then kept for the rest.
    if (!frame.Next())
        return frame.Finish();
    const QString& topName = JoinedName(group, u"_上端深度");
    const QString& bottomName = JoinedName(group, u"_下端深度");
    const QString& numberName = JoinedName(group, u"_試料番号");
    const QString& methodCodeName = JoinedName(group, u"_採取方法コード");
    const QString& methodName = JoinedName(group, u"_採取方法");
    const QString& testName = JoinedName(group, u"_試験名");
    enum { Top, Bottom, Number, MethodCode, Method, Test, Slots };
    const QString* const names[Slots] = {&topName, &bottomName, &numberName, &methodCodeName, &methodName, &testName};
    // Every test name counts, in document order.
    TRecordChildNames<Slots> children(names, 1u << Test);
    do {
        TXmlElementReader reader(frame.Current());
        TSampling record;
        bool found[Slots];
        int32_t methodCode = 0;
        children.Walk(reader, found, [&](size_t slot) {
            switch (slot) {
            case Top:
                record.TopDepth = reader.GetDepth();
                break;
            case Bottom:
                record.Depth = reader.GetDepth();
                break;
            case Number:
                record.SampleNumber = reader.GetText();
                break;
            case MethodCode:
                methodCode = GetIntValue(reader);
                break;
            case Method:
                record.Method = reader.GetText();
                break;
            default:
                record.TestNames.append(reader.GetText());
                break;
            }
        });
        const int missing = !found[Top] ? Top : !found[Bottom] ? Bottom : !found[Number] ? Number : !found[MethodCode] ? MethodCode : -1;
        if (missing >= 0) {
            frame.Drop(*names[missing]);
            continue;
        }
        record.MethodCode = SamplingMethodForVersion(methodCode, version);
        reader.Close();
        context.records.Samplings.push_back(std::move(record));
    } while (frame.Next());
    return frame.Finish();
}

bool SkipSoilTestResults(TBedReadContext&, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("土質試験結果");
    while (parent.FindChild(name)) {
    }
    RestartChildSearch(parent);
    return true;
}

bool ReadGroundClassSection(TBedReadContext& context, TXmlElementReader& parent)
{
    // The children keep their version-110 names in every version.
    const QString symbolName = QStringLiteral("地盤分類_工学的分類記号");
    const bool reportMissing = context.Version() <= 200;
    TSectionFrame frame(parent,
                        context.Version() == 110 ? QStringLiteral("地盤分類") : QStringLiteral("地盤材料の工学的分類"));
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthTextObject record;
        if (!frame.Require(reader, QStringLiteral("地盤分類_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (reader.FindChild(symbolName))
            record.Text = reader.GetText();
        else if (reportMissing)
            ReportRequiredElement(symbolName);
        reader.Close();
        context.records.GroundClasses.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadGeologicalAgeSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    static const QString topName = QStringLiteral("地質時代_上端深度");
    static const QString bottomName = QStringLiteral("地質時代_下端深度");
    static const QString codeName = QStringLiteral("地質時代_コード");
    const QString nameChild =
        version <= 210 ? QStringLiteral("地質時代_時代名") : QStringLiteral("地質時代_地質時代名");
    static const QString formationUpperName = QStringLiteral("地質時代_形成年代上限");
    static const QString formationLowerName = QStringLiteral("地質時代_形成年代下限");
    static const QString metamorphismUpperName = QStringLiteral("地質時代_変成年代上限");
    static const QString metamorphismLowerName = QStringLiteral("地質時代_変成年代下限");
    enum { Top, Bottom, Code, Name, FormationUpper, FormationLower, MetamorphismUpper, MetamorphismLower, Slots };
    const QString* const names[Slots] = {&topName,           &bottomName,         &codeName,
                                         &nameChild,         &formationUpperName, &formationLowerName,
                                         &metamorphismUpperName, &metamorphismLowerName};
    TRecordChildNames<Slots> children(names);
    TSectionFrame frame(parent, QStringLiteral("地質時代"));
    ReserveOccurrences(frame, context.records.GeologicalAges);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TGeologicalAge record;
        bool found[Slots];
        TInt codes[Slots];
        QString name;
        children.Walk(reader, found, [&](size_t slot) {
            switch (slot) {
            case Top:
                record.TopDepth = reader.GetDepth();
                break;
            case Bottom:
                record.Depth = reader.GetDepth();
                break;
            case Name:
                name = reader.GetText();
                break;
            default:
                codes[slot] = GetTIntValue(reader);
                break;
            }
        });
        if (const int missing = FirstMissing(found, Code); missing >= 0) {
            frame.Drop(*names[missing]);
            continue;
        }
        record.LegacyCode = TInt(0);
        if (found[Code]) {
            if (version < 300)
                record.LegacyCode = codes[Code];
            else
                ReportUndefinedElement(codeName);
        }
        if (found[Name])
            record.Name = name;
        else if (version >= 300)
            ReportRequiredElement(nameChild);
        // Up to 210 one delivered age fills both formation limits; from 300
        // on the limits are delivered as nine-digit codes.
        if (version == 110)
            record.FormationUpper = TInt(ConvertLegacyGeologicalAgeCode(record.LegacyCode.GetRawValue()));
        else if (version <= 210)
            record.FormationUpper = TInt(GeologicalAgeCodeFromOldCode(record.LegacyCode.GetRawValue()));
        record.FormationLower = record.FormationUpper;
        if (version >= 300) {
            TInt* const targets[Slots] = {nullptr, nullptr, nullptr, nullptr, &record.FormationUpper,
                                          &record.FormationLower, &record.MetamorphismUpper, &record.MetamorphismLower};
            for (int limit = FormationUpper; limit < Slots; ++limit) {
                if (found[limit])
                    *targets[limit] = codes[limit];
            }
        }
        reader.Close();
        context.records.GeologicalAges.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadStratumSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const bool v110 = context.Version() == 110;
    const QString group = v110 ? QStringLiteral("地層区分") : QStringLiteral("地層岩体区分");
    const QString nameChild = group + (v110 ? QStringLiteral("_地層名") : QStringLiteral("_地層岩体名"));
    const bool reportMissing = context.Version() <= 201;
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.StrataUnits);
    if (!frame.Next())
        return frame.Finish();
    const QString& topName = JoinedName(group, u"_上端深度");
    const QString& bottomName = JoinedName(group, u"_下端深度");
    enum { Top, Bottom, Name, Slots };
    const QString* const names[Slots] = {&topName, &bottomName, &nameChild};
    TRecordChildNames<Slots> children(names);
    do {
        TXmlElementReader reader(frame.Current());
        TRangeDepthTextObject record;
        bool found[Slots];
        children.Walk(reader, found, [&](size_t slot) {
            if (slot == Top)
                record.TopDepth = reader.GetDepth();
            else if (slot == Bottom)
                record.Depth = reader.GetDepth();
            else
                record.Text = reader.GetText();
        });
        if (const int missing = FirstMissing(found, Name); missing >= 0) {
            frame.Drop(*names[missing]);
            continue;
        }
        if (!found[Name] && reportMissing)
            ReportRequiredElement(nameChild);
        reader.Close();
        context.records.StrataUnits.push_back(std::move(record));
    } while (frame.Next());
    return frame.Finish();
}

} // namespace quarn
