/*
 * Reads the in-situ tests of a document: pore loading, permeability, P and S waves and other site
 * tests. Pore loading and wave records are collected in one walk per occurrence and then checked
 * in a fixed slot order, so reports and drops do not depend on the order of the children; the
 * other two sections request their children one by one. Version differences are settled after
 * reading, by turning codes into -1, by reporting children a version does not define, or by
 * rescaling. Finished records go into context.records, the wave readers reaching their tables
 * through a shared function.
 */
#include "exchange/Bedreadinsitu.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"

#include <utility>

namespace quarn {

int32_t PoreLoadingMethodFromCode(int32_t code)
{
    // The accepted codes form separate groups, so 4 to 10 and 14 to 98 give -1.
    return CodeFromList(code, {1, 2, 3, 11, 12, 13, 99});
}

int32_t PermeabilityTestFromCode(int32_t code)
{
    return CodeFromList(code, {1, 2, 3, 10, 20, 30, 99});
}

// Depth, method code, initial pressure, yield pressure and deformation modulus are required.
// Method text, loading pattern and the two other moduli are optional and do not decide whether the
// record is stored.
bool ReadPoreLoadingSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    const QString group = version < 400 ? QStringLiteral("孔内水平載荷試験") : QStringLiteral("孔内載荷試験");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.PoreLoadings);
    if (!frame.Next())
        return frame.Finish();
    // One walk over each test; the fields are then taken in the order they
    // were asked for one by one, up to the first required one missing.
    const QString& depthName = JoinedName(group, u"_試験深度");
    const QString& methodCodeName = JoinedName(group, u"_試験方法コード");
    const QString& methodName = JoinedName(group, u"_試験方法");
    const QString& patternName = JoinedName(group, u"_載荷パターン");
    const QString& initialName = JoinedName(group, u"_初期圧");
    const QString& yieldName = JoinedName(group, u"_降伏圧");
    const QString& deformationName = JoinedName(group, u"_変形係数");
    const QString& secantName = JoinedName(group, u"_割線弾性係数");
    const QString& tangentName = JoinedName(group, u"_接線弾性係数");
    // The order is part of the logic: the first two slots are checked before the optional method
    // and pattern, the next three after them. Moving a slot changes which missing child is named
    // and must be matched in names.
    enum { Depth, MethodCode, Method, Pattern, Initial, Yield, Deformation, Secant, Tangent, Slots };
    const QString* const names[Slots] = {&depthName,   &methodCodeName, &methodName,      &patternName, &initialName,
                                         &yieldName,   &deformationName, &secantName,     &tangentName};
    TRecordChildNames<Slots> children(names);
    do {
        TXmlElementReader reader(frame.Current());
        TPoreLoading record;
        bool found[Slots];
        int32_t methodCode = 0;
        QString method;
        QString pattern;
        // Both moduli are held aside because version 110 does not take them over. They start from
        // the record's own values and are copied back only if found.
        TExponential secant = record.SecantModulus;
        TExponential tangent = record.TangentModulus;
        children.Walk(reader, found, [&](size_t slot) {
            switch (slot) {
            case Depth:
                record.Depth = reader.GetDepth();
                break;
            case MethodCode:
                methodCode = GetIntValue(reader);
                break;
            case Method:
                method = reader.GetText();
                break;
            case Pattern:
                pattern = reader.GetText();
                break;
            case Initial:
                record.InitialPressure = reader.GetFixFloat(1);
                break;
            case Yield:
                record.YieldPressure = reader.GetFixFloat(1);
                break;
            case Deformation:
                record.DeformationModulus = reader.GetExponential();
                break;
            case Secant:
                secant = reader.GetExponential();
                break;
            default:
                tangent = reader.GetExponential();
                break;
            }
        });
        // Just Depth and MethodCode are checked here, as these are the slots before Method. The
        // later required slots wait until the pattern has been reported.
        if (const int missing = FirstMissing(found, Method); missing >= 0) {
            frame.Drop(*names[missing]);
            continue;
        }
        int32_t code = PoreLoadingMethodFromCode(methodCode);
        // Method 13 came with version 400, which dropped 1, 2 and 3.
        if (code == 13 && version <= 300)
            code = -1;
        if ((code == 1 || code == 2 || code == 3) && version >= 400)
            code = -1;
        record.MethodCode = code;
        if (found[Method])
            record.Method = method;
        // In version 110 a delivered pattern is reported as undefined and not stored. In version
        // 200 a missing one is reported, but the record goes on.
        if (found[Pattern]) {
            if (version == 110)
                ReportUndefinedElement(patternName);
            else
                record.LoadingPattern = pattern;
        } else if (version == 200) {
            ReportRequiredElement(patternName);
        }
        // The flag is needed because a continue inside the inner loop would only move on to the
        // next required slot, not to the next test.
        bool complete = true;
        for (const int required : {Initial, Yield, Deformation}) {
            if (!found[required]) {
                frame.Drop(*names[required]);
                complete = false;
                break;
            }
        }
        if (!complete)
            continue;
        // For version 110 the secant and tangent moduli are passed over without a report, unlike
        // the loading pattern.
        if (version != 110) {
            if (found[Secant])
                record.SecantModulus = secant;
            if (found[Tangent])
                record.TangentModulus = tangent;
        }
        reader.Close();
        context.records.PoreLoadings.push_back(std::move(record));
    } while (frame.Next());
    return frame.Finish();
}

// The depth range, test code and coefficient are required, the test method text is optional. The
// code is limited by version and the coefficient is brought to one unit before the record is
// stored.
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
        // Code 30 is accepted from the versions after 110 on; in version 110 it becomes -1.
        if (code == 30 && version == 110)
            code = -1;
        record.TestCode = code;
        if (reader.FindChild(QStringLiteral("透水試験_試験方法")))
            record.TestMethod = reader.GetText();
        if (!frame.Require(reader, QStringLiteral("透水試験_透水係数")))
            continue;
        record.Coefficient = reader.GetExponential();
        // Up to version 300 the coefficient is delivered in cm/s. A zero is
        // zero in both units and keeps its exponent.
        if (version <= 300 && !record.Coefficient.IsNoValue() && record.Coefficient.GetRawValue() != 0)
            record.Coefficient.SetExponent(record.Coefficient.GetExponent() - 2);
        reader.Close();
        context.records.Permeabilities.push_back(std::move(record));
    }
    return frame.Finish();
}

// Serves P and S waves alike: name is both the section group and the prefix of the four child
// names, and table receives the records. The version rules for the method are therefore the same
// for both.
bool ReadPSWaveSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                       std::vector<TPSWave>& table)
{
    const int32_t version = context.Version();
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, table);
    if (!frame.Next())
        return frame.Finish();
    const QString& topName = JoinedName(name, u"_上端深度");
    const QString& bottomName = JoinedName(name, u"_下端深度");
    const QString& methodName = JoinedName(name, u"_起振方式");
    const QString& velocityName = JoinedName(name, u"_速度");
    enum { Top, Bottom, Method, Velocity, Slots };
    const QString* const names[Slots] = {&topName, &bottomName, &methodName, &velocityName};
    TRecordChildNames<Slots> children(names);
    do {
        TXmlElementReader reader(frame.Current());
        TPSWave record;
        bool found[Slots];
        QString method;
        // Held aside until the presence check below, so the record takes a velocity only when the
        // child was found.
        TInt velocity;
        children.Walk(reader, found, [&](size_t slot) {
            switch (slot) {
            case Top:
                record.TopDepth = reader.GetDepth();
                break;
            case Bottom:
                record.Depth = reader.GetDepth();
                break;
            case Method:
                method = reader.GetText();
                break;
            default:
                velocity = GetTIntValue(reader);
                break;
            }
        });
        // Covers the top and bottom depth alone; the velocity is checked after the method, so a
        // version 200 record lacking both is first reported for the method and then dropped for
        // the velocity.
        if (const int missing = FirstMissing(found, Method); missing >= 0) {
            frame.Drop(*names[missing]);
            continue;
        }
        if (found[Method]) {
            // Version 110 does not define the method: it is reported and the text is discarded.
            if (version == 110)
                ReportUndefinedElement(methodName);
            else
                record.ExcitationMethod = method;
        } else if (version == 200) {
            ReportRequiredElement(methodName);
        }
        if (!found[Velocity]) {
            frame.Drop(velocityName);
            continue;
        }
        record.Velocity = velocity;
        reader.Close();
        table.push_back(std::move(record));
    } while (frame.Next());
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

// The test name is requested first, then the depth range and the result; each is required, and the
// first one missing drops the record.
bool ReadSiteTestSection(TBedReadContext& context, TXmlElementReader& parent)
{
    // Version 110 delivers the name under 試験方法, but it ends up in the same TestName field as the
    // 試験名 of the other versions.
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
