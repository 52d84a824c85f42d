/*
 * Turns a TBoringLogRecords object into one plain text string with fifty numbered sections, each a
 * "#" header holding a row count followed by indented lines, one per row. Small formatters sit at
 * the bottom: raw() renders a plain integer, num() and mark() build on it, and text(), items() and
 * range() cover strings, lists and depth spans. Row formatters combine these, and dumpRecords()
 * hands them to a local Writer, which appends sections in call order. The records are only read,
 * and the section order and separators together make up the output format.
 */
#include "Recorddump.h"

#include "boringlog/Boringlog.h"

#include <QStringList>

using namespace quarn;

namespace pelorum::test {

namespace {

// A missing value becomes a lone "-", which cannot be confused with 0 or with a negative number
// such as "-5". Most integers in the dump end up here, so a change to the marker shows in nearly
// all sections.
QString raw(int32_t value)
{
    return value == NoValueInt ? QStringLiteral("-") : QString::number(value);
}
// Prints the stored integer as it is, with no decimal scaling applied here, so two values compare
// equal in the dump only if their raw integers match.
QString num(const TBasicNumeric& value)
{
    return raw(value.GetRawValue());
}
// Adds the status after a slash, for example "12/1" for raw value 12 with status 1. The status is
// written even when the value is missing, giving "-/1".
QString mark(const TSInt& value)
{
    return num(value) + u'/' + QString::number(value.Status);
}
QString expo(const TExponential& value)
{
    // A missing value prints "-" alone and drops the exponent. Otherwise raw value 123 with
    // exponent -4 gives "123e-4", the two stored parts rather than a computed number.
    return value.IsNoValue() ? QStringLiteral("-") : num(value) + u'e' + QString::number(value.GetExponent());
}
// The brackets keep an empty string visible as "[]" and show leading or trailing spaces. They also
// let a text follow a code with no space between, as in "3[abc]".
QString text(const QString& value)
{
    return u'[' + value + u']';
}
// " " and the items joined with "|", or nothing for no items.
QString items(const QStringList& list)
{
    // The leading space belongs to the result, so callers append it without a separator of their
    // own. A list with one empty string still yields " ", which differs from the empty result of
    // an empty list.
    return list.isEmpty() ? QString() : u' ' + list.join(u'|');
}
// Top depth comes first, so raw depths 100 and 250 give "100..250". A missing bound shows as "-"
// on its side.
QString range(const TBasicRangeDepthDataObject& r)
{
    return num(r.TopDepth) + u".." + num(r.Depth);
}

// Accumulates the sections in one string. Nothing is sorted or reset, so the order of table()
// calls is the order of the output.
class Writer {
public:
    template <typename T, typename F> void table(const char* name, const std::vector<T>& rows, F line)
    {
        // The header is written even for an empty vector, giving a count of 0, so an empty section
        // still appears. The name must not contain a marker such as "%1", because the second arg()
        // call would fill that instead of the count. Names are decoded as UTF-8, which the
        // Japanese titles need.
        out_ += QStringLiteral("# %1 (%2)\n").arg(QString::fromUtf8(name)).arg(rows.size());
        for (const T& row : rows)
            out_ += u"  " + line(row) + u'\n';
    }
    QString result() const { return out_; }

private:
    QString out_;
};

// Four value/status pairs in fixed order, for example "1/0,2/0,-/0,-/0". Missing members keep
// their place, so position alone tells them apart.
QString rockClass(const TRockClass& c)
{
    return mark(c.Rock) + u',' + mark(c.Form) + u',' + mark(c.MRock) + u',' + mark(c.MForm);
}

// Shared by sections 10 to 14, whose rows have the same type, so a change here alters all five.
QString codeRow(const TBoringLogTable& t)
{
    return raw(t.Code) + u' ' + text(t.Symbol) + u' ' + text(t.Class) + u' ' + text(t.Description);
}

QString judgement(const TJudgementTable& t)
{
    // Column names come first, then one braced group per row. With no names and no rows the result
    // is just "items".
    QString s = u"items" + items(t.ItemNames);
    for (const TJudgementRow& row : t.Rows)
        s += u" {" + raw(row.Code) + u' ' + text(row.Symbol) + items(row.Descriptions) + u'}';
    return s;
}

// Used for the sections that pair a single depth with a plain integer: 17 to 21, 23 and 39.
// Section 22 has a depth range and therefore formats its own rows.
QString depthInt(const TDepthIntObject& r)
{
    return num(r.Depth) + u' ' + raw(r.Value);
}

// Like items(), brings its own leading space and returns nothing for an empty vector. Missing
// entries stay as "-", so 5, missing, 7 gives " 5,-,7" and later values keep their positions.
QString ints(const std::vector<int32_t>& values)
{
    QStringList parts;
    for (int32_t v : values)
        parts.append(raw(v));
    return parts.isEmpty() ? QString() : u' ' + parts.join(u',');
}

} // namespace

QString dumpRecords(const TBoringLogRecords& r)
{
    Writer w;
    // The lambdas here state QString as their return type so that a finished string is returned.
    // If Qt's string builder is enabled, "+" yields a proxy that can refer to temporaries, and a
    // deduced type would let it outlive them.
    w.table("1 土質岩種区分", r.RockSoils, [](const TRockSoil& x) -> QString {
        QString s = num(x.Depth) + u' ' + text(x.Name) + u' ' + text(x.Symbol);
        for (const TRockSoilCode& c : x.Codes)
            s += u" code(" + text(c.Name) + text(c.Symbol) + mark(c.Code) + u')';
        for (const TRockSoilPart& p : x.Rocks) {
            // A part holds its kind and then its classes, each led by a space, so a part without
            // classes prints as "part(2)" when its kind is 2.
            s += u" part(" + QString::number(p.Kind);
            for (const TRockClass& c : p.Classes)
                s += u' ' + rockClass(c);
            s += u')';
        }
        return s;
    });
    w.table("2 色調", r.ColorTones,
            [](const TDepthTextObject& x) -> QString { return num(x.Depth) + u' ' + text(x.Text); });
    w.table("3 観察記事", r.Observations,
            [](const TRangeDepthTextObject& x) -> QString { return range(x) + u' ' + text(x.Text); });
    w.table("4 観察記事枠線", r.ObservationFrameLines,
            [](const TBasicDepthDataObject& x) -> QString { return num(x.Depth); });
    w.table("5 標準貫入試験", r.Spts, [](const TSPT& x) -> QString {
        QString s = range(x);
        // Both halves of a pair carry their own status, as in "10/0:5/0". The word "total"
        // separates the final pair from the intervals, whose number can vary.
        for (const TSIntPair& i : x.Intervals)
            s += u' ' + mark(i.First) + u':' + mark(i.Second);
        return s + u" total " + mark(x.Total.First) + u':' + mark(x.Total.Second) + u' ' + text(x.Remark);
    });
    w.table("6 標準貫入試験詳細データ", r.SptDetails, [](const TSPTDetail& x) -> QString {
        QString s = range(x);
        for (const TSPTDetailData& d : x.DetailData)
            s += u" {" + num(d.BlowCount) + u',' + num(d.Penetration) + u',' + num(d.CumulativePenetration) + u',' +
                 text(d.Remark) + (d.Rejected ? u",rejected}" : u"}");
        return s;
    });
    w.table("7 ルジオン試験", r.Lugeons, [](const TLugeon& x) -> QString {
        // raw() takes the plain integer fields and num() the numeric wrapper types; a field that
        // changes type needs the other helper. The code and its text are joined directly, while
        // other fields are separated by spaces.
        return range(x) + u' ' + num(x.TestNumber) + u' ' + raw(x.PressureControlCode) + text(x.PressureControl) +
               u' ' + expo(x.HeadLossPipe) + u' ' + expo(x.HeadLossPacker) + u' ' + raw(x.PressureScaleMax) + u' ' +
               raw(x.InjectionScaleMax) + u' ' + num(x.PressureStart) + u' ' + num(x.InjectionStart) + u' ' +
               raw(x.LugeonValueClass) + u' ' + num(x.LugeonValue) + u' ' + num(x.CriticalPressure);
    });
    w.table("8 ルジオン試験詳細データ", r.LugeonDetails, [](const TLugeonDetailData& x) -> QString {
        // These rows have no depth and start with the test number, which section 7 prints right
        // after its depth range.
        return raw(x.TestNumber) + u' ' + num(x.Pressure) + u' ' + num(x.Injection);
    });
    w.table("9 相対密度稠度", r.DensityConsistencies, [](const TDensityConsistency& x) -> QString {
        return num(x.Depth) + u' ' + num(x.DensityCode) + text(x.DensityState) + u' ' + num(x.ConsistencyCode) +
               text(x.ConsistencyState);
    });
    w.table("10 硬軟区分判定表", r.HardnessCodes, codeRow);
    w.table("11 コア形状区分判定表", r.CoreShapeCodes, codeRow);
    w.table("12 割れ目区分判定表", r.CrackStateCodes, codeRow);
    w.table("13 風化区分判定表", r.WeatheringCodes, codeRow);
    w.table("14 変質区分判定表", r.AlterationCodes, codeRow);
    w.table("15 破砕度判定表", r.FractureDegreeJudgements, judgement);
    w.table("16 岩級区分判定表", r.RockClassJudgements, judgement);
    w.table("17 硬軟区分", r.Hardnesses, depthInt);
    w.table("18 コア形状区分", r.CoreShapes, depthInt);
    w.table("19 割れ目区分", r.CrackStates, depthInt);
    w.table("20 風化区分", r.Weatherings, depthInt);
    w.table("21 変質区分", r.Alterations, depthInt);
    w.table("22 破砕度", r.FractureDegrees,
            [](const TRangeDepthIntObject& x) -> QString { return range(x) + u' ' + raw(x.Value); });
    w.table("23 岩級区分", r.RockClasses, depthInt);
    w.table("24 孔内載荷試験", r.PoreLoadings, [](const TPoreLoading& x) -> QString {
        return num(x.Depth) + u' ' + raw(x.MethodCode) + text(x.Method) + text(x.LoadingPattern) + u' ' +
               num(x.InitialPressure) + u' ' + num(x.YieldPressure) + u' ' + expo(x.DeformationModulus) + u' ' +
               expo(x.SecantModulus) + u' ' + expo(x.TangentModulus);
    });
    w.table("25 透水試験", r.Permeabilities, [](const TPermeability& x) -> QString {
        return range(x) + u' ' + raw(x.TestCode) + text(x.TestMethod) + u' ' + expo(x.Coefficient);
    });
    // One lambda serves both wave sections, so their rows keep the same layout.
    auto wave = [](const TPSWave& x) -> QString {
        return range(x) + u' ' + text(x.ExcitationMethod) + u' ' + num(x.Velocity);
    };
    w.table("26 P波試験", r.PWaves, wave);
    w.table("27 S波試験", r.SWaves, wave);
    w.table("28 その他原位置試験", r.SiteTests,
            [](const TSiteTest& x) -> QString { return range(x) + u' ' + text(x.TestName) + text(x.Result); });
    w.table("29 試料採取", r.Samplings, [](const TSampling& x) -> QString {
        return range(x) + u' ' + text(x.SampleNumber) + u' ' + raw(x.MethodCode) + text(x.Method) + items(x.TestNames);
    });
    w.table("30 地盤分類", r.GroundClasses,
            [](const TDepthTextObject& x) -> QString { return num(x.Depth) + u' ' + text(x.Text); });
    w.table("31 地質時代", r.GeologicalAges, [](const TGeologicalAge& x) -> QString {
        return range(x) + u' ' + num(x.LegacyCode) + text(x.Name) + u' ' + num(x.FormationUpper) + u' ' +
               num(x.FormationLower) + u' ' + num(x.MetamorphismUpper) + u' ' + num(x.MetamorphismLower);
    });
    w.table("32 地層岩体区分", r.StrataUnits,
            [](const TRangeDepthTextObject& x) -> QString { return range(x) + u' ' + text(x.Text); });
    w.table("33 孔内水位", r.WaterLevels, [](const TBoreholeWaterLevel& x) -> QString {
        // The row starts with the date instead of a depth, and the draw flag is spelled out as a
        // word at the end.
        return text(x.MeasuredDate) + u' ' + raw(x.DrillingStateCode) + text(x.DrillingState) + u' ' +
               num(x.WaterLevel) + u' ' + num(x.KindCode) + text(x.KindRemark) + (x.Draw ? u" draw" : u" hidden");
    });
    w.table("34 掘削工程", r.DrillingProcesses, [](const TDepthTextList& x) -> QString {
        QString s = text(x.Date) + u' ' + num(x.Depth);
        // Casings follow as depth/code pairs, for example " casing 500/3". Here the slash
        // separates two values, whereas in mark() it precedes a status.
        for (const TDepthCode& c : x.Casings)
            s += u" casing " + num(c.Depth) + u'/' + num(c.Code);
        return s;
    });
    w.table("35 孔径孔壁保護", r.HoleProtections, [](const TPoreSizeProtection& x) -> QString {
        return num(x.Depth) + u' ' + num(x.HoleDiameter) + u' ' + raw(x.ProtectionCode) + text(x.ProtectionMethod) +
               text(x.ProtectionReason);
    });
    w.table("36 コア掘進情報", r.CoreDrillings, [](const TDrillingCoreInfo& x) -> QString {
        return num(x.Depth) + u' ' + mark(x.AdvanceSpeed) + u' ' + num(x.AdvanceLength) + u' ' +
               num(x.CollectedCoreLength) + u' ' + mark(x.RecoveryRate) + u' ' + text(x.StartTime) + text(x.EndTime);
    });
    w.table("37 コアチューブビット", r.CoreTubeBits,
            [](const TTubeBit& x) -> QString { return num(x.Depth) + u' ' + text(x.CoreTubeName) + text(x.BitName); });
    w.table("38 給圧条件", r.FeedPressures,
            [](const TPressingCondition& x) -> QString { return num(x.Depth) + u' ' + num(x.FeedPressure); });
    w.table("39 回転数", r.Rotations, depthInt);
    w.table("40 送水条件", r.WaterSupplies, [](const TWaterSupply& x) -> QString {
        return num(x.Depth) + u' ' + num(x.SupplyPressure) + u' ' + num(x.SupplyRate) + u' ' + num(x.DrainRate) + u' ' +
               raw(x.FluidCode) + text(x.Fluid);
    });
    w.table("41 断層破砕帯区分", r.FaultFractureZones, [](const TFaultFractureClass& x) -> QString {
        return range(x) + u' ' + raw(x.PropertyCode) + text(x.Property) + text(x.Remark);
    });
    w.table("42 コア長情報", r.CoreLengths, [](const TCoreLengthInfo& x) -> QString {
        // ints() accepts plain int32_t values, so these wrapped lengths are joined here with the
        // same rule: comma separated, and no trailing space when there are none.
        QStringList lengths;
        for (const TInt& l : x.CoreLengths)
            lengths.append(num(l));
        return num(x.Depth) + u' ' + mark(x.MaxCoreLength) + u' ' + mark(x.Rqd) +
               (lengths.isEmpty() ? QString() : u' ' + lengths.join(u','));
    });
    w.table("43 コア質量", r.CoreMasses,
            [](const TCoreMass& x) -> QString { return num(x.Depth) + u' ' + num(x.Mass); });
    w.table("44 保孔管", r.ProtectionTubes,
            [](const TProtectionTube& x) -> QString { return num(x.Depth) + u' ' + raw(x.KindCode) + text(x.Remark); });
    w.table("45 計測機器", r.MeasuringEquipments, [](const TMeasuringEquipment& x) -> QString {
        return range(x) + u' ' + text(x.EquipmentKind) + text(x.Remark);
    });
    w.table("46 地下水検層試験", r.GroundwaterFlows, [](const TGroundwaterFlow& x) -> QString {
        // No separator is written before ints(), since it supplies its own space when there are
        // times to list.
        return range(x) + u' ' + num(x.number) + u' ' + num(x.drilling_depth) + u' ' + num(x.water_level) + u' ' +
               raw(x.method_code) + u' ' + num(x.electrolyte_concentration) + ints(x.measuring_times);
    });
    w.table("47 地下水検層試験詳細データ", r.GroundwaterFlowDetails, [](const TGroundwaterFlowDetail& x) -> QString {
        return num(x.Depth) + u' ' + num(x.number) + ints(x.resistivities);
    });
    w.table("48 地下水検層試験判定結果", r.GroundwaterFlowResults,
            [](const TRangeDepthTextObject& x) -> QString { return range(x) + u' ' + text(x.Text); });
    w.table("49 備考", r.Remarks,
            [](const TRemark& x) -> QString { return range(x) + u' ' + text(x.title) + text(x.content); });
    // The last section is added to the string taken from the Writer, not through table(). Its
    // header form and two-space indent repeat those of table() and must be changed together with
    // them.
    QString out = w.result();
    out += QStringLiteral("# 50 フリー情報 (%1)\n").arg(r.FreeInformation.size());
    for (const QString& free : r.FreeInformation)
        out += u"  " + text(free) + u'\n';
    return out;
}

} // namespace pelorum::test
