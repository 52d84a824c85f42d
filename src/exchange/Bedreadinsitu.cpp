#include "exchange/Bedreadinsitu.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <utility>

namespace quarn {

int32_t PoreLoadingMethodFromCode(int32_t code)
{
    return CodeFromList(code, {1, 2, 3, 11, 12, 13, 99});
}

int32_t PermeabilityTestFromCode(int32_t code)
{
    return CodeFromList(code, {1, 2, 3, 10, 20, 30, 99});
}

bool ReadPoreLoadingSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    const QString group = version < 400 ? QStringLiteral("孔内水平載荷試験") : QStringLiteral("孔内載荷試験");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.PoreLoadings);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TPoreLoading record;
        if (!frame.Require(reader, JoinedName(group, u"_試験深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, JoinedName(group, u"_試験方法コード")))
            continue;
        int32_t method = PoreLoadingMethodFromCode(GetIntValue(reader));
        // Method 13 came with version 400, which dropped 1, 2 and 3.
        if (method == 13 && version <= 300)
            method = -1;
        if ((method == 1 || method == 2 || method == 3) && version >= 400)
            method = -1;
        record.MethodCode = method;
        if (reader.FindChild(JoinedName(group, u"_試験方法")))
            record.Method = reader.GetText();
        const QString patternName = JoinedName(group, u"_載荷パターン");
        if (reader.FindChild(patternName)) {
            if (version == 110)
                reader.ReportUndefined();
            else
                record.LoadingPattern = reader.GetText();
        } else if (version == 200) {
            ReportRequiredElement(patternName);
        }
        if (!frame.Require(reader, JoinedName(group, u"_初期圧")))
            continue;
        record.InitialPressure = reader.GetFixFloat(1);
        if (!frame.Require(reader, JoinedName(group, u"_降伏圧")))
            continue;
        record.YieldPressure = reader.GetFixFloat(1);
        if (!frame.Require(reader, JoinedName(group, u"_変形係数")))
            continue;
        record.DeformationModulus = reader.GetExponential();
        if (version != 110) {
            if (reader.FindChild(JoinedName(group, u"_割線弾性係数")))
                record.SecantModulus = reader.GetExponential();
            if (reader.FindChild(JoinedName(group, u"_接線弾性係数")))
                record.TangentModulus = reader.GetExponential();
        }
        reader.Close();
        context.records.PoreLoadings.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadPermeabilitySection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    TSectionFrame frame(parent, QStringLiteral("透水試験"));
    ReserveOccurrences(frame, context.records.Permeabilities);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TPermeability record;
        if (!RequireDepthRange(frame, reader, QStringLiteral("透水試験"), record))
            continue;
        if (!frame.Require(reader, QStringLiteral("透水試験_試験コード")))
            continue;
        int32_t code = PermeabilityTestFromCode(GetIntValue(reader));
        if (code == 30 && version == 110)
            code = -1;
        record.TestCode = code;
        if (reader.FindChild(QStringLiteral("透水試験_試験方法")))
            record.TestMethod = reader.GetText();
        if (!frame.Require(reader, QStringLiteral("透水試験_透水係数")))
            continue;
        record.Coefficient = reader.GetExponential();
        // Up to version 300 the coefficient is delivered in cm/s.
        if (version <= 300 && !record.Coefficient.IsNoValue())
            record.Coefficient.SetExponent(record.Coefficient.GetExponent() - 2);
        reader.Close();
        context.records.Permeabilities.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadPSWaveSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                       std::vector<TPSWave>& table)
{
    const int32_t version = context.Version();
    const QString methodName = JoinedName(name, u"_起振方式");
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, table);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TPSWave record;
        if (!RequireDepthRange(frame, reader, name, record))
            continue;
        if (reader.FindChild(methodName)) {
            if (version == 110)
                reader.ReportUndefined();
            else
                record.ExcitationMethod = reader.GetText();
        } else if (version == 200) {
            ReportRequiredElement(methodName);
        }
        if (!frame.Require(reader, JoinedName(name, u"_速度")))
            continue;
        record.Velocity = GetTIntValue(reader);
        reader.Close();
        table.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadPWaveSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadPSWaveSection(context, parent, QStringLiteral("P波試験"), context.records.PWaves);
}

bool ReadSWaveSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadPSWaveSection(context, parent, QStringLiteral("S波試験"), context.records.SWaves);
}

bool ReadSiteTestSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString nameChild = context.Version() == 110 ? QStringLiteral("その他原位置試験_試験方法")
                                                       : QStringLiteral("その他原位置試験_試験名");
    TSectionFrame frame(parent, QStringLiteral("その他原位置試験"));
    ReserveOccurrences(frame, context.records.SiteTests);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TSiteTest record;
        if (!frame.Require(reader, nameChild))
            continue;
        record.TestName = reader.GetText();
        if (!RequireDepthRange(frame, reader, QStringLiteral("その他原位置試験"), record))
            continue;
        if (!frame.Require(reader, QStringLiteral("その他原位置試験_試験結果")))
            continue;
        record.Result = reader.GetText();
        reader.Close();
        context.records.SiteTests.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
