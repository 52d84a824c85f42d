/*
 * Turns the settings behind the calculation sheets into Japanese explanatory sentences and sends
 * them to a text writer. A run starts in BuildReport, which writes the general part from the
 * options and then walks the registry, passing each sheet and its object for the group to
 * WriteSection, which picks a section writer by kind number. The section writers shown first check
 * the concrete types, then collect their sentences in string lists and write heading, accuracy and
 * details in that order. Text reaches the writer through AddMarkupLine, so sentences here may
 * carry its escapes, written with a doubled backslash in C++ source. The writer keeps face and
 * size between calls, so WriteHeading has to set them back when it is done.
 */
#include "windows/calc/Expofcalcmethodtext.h"

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "calc/Representivenvalue.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Unitvolumeweight.h"
#include "document/Documentoptions.h"
#include "platform/Messageservice.h"
#include "values/Numformat.h"

namespace {

// The body face. WriteHeading goes back to it by name, because the writer can set a face but has
// no call to ask for the current one.
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// One character at i: a surrogate pair counts as one.
qsizetype charLength(const QString& text, qsizetype i)
{
    // The size test comes before the look at i + 1, so a high surrogate at the very end is not
    // read past and counts as one. The caller must pass an i below the text's size.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

TExpTextWriter::~TExpTextWriter() = default;

// Both arguments are kept as references, so the writer and the options must outlive this object.
// Options are read while writing, so a change between two reports shows in the second.
TExpOfCalcMethodText::TExpOfCalcMethodText(TExpTextWriter& writer, const TDocumentOptions& options)
    : writer_(writer), options_(options)
{
}

void TExpOfCalcMethodText::NewLine()
{
    writer_.Normal();
    writer_.LineBreak();
}

void TExpOfCalcMethodText::AddMarkupLine(const QString& source, bool lineBreak)
{
    // Punctuation is exchanged on the whole line before the markup is read, so it also reaches
    // headings and any user text joined into the line. With english, "A、B。" becomes "A,B.".
    QString text = source;
    if (options_.GetPunctuation() == ecPunctuation::english) {
        text.replace(QStringLiteral("。"), QStringLiteral("."));
        text.replace(QStringLiteral("、"), QStringLiteral(","));
    }
    // Plain characters gather here, so that a stretch without escapes goes out as one Add. It has
    // to be flushed before each raised or lowered run, or the text in front would land behind it.
    // A flush does not test for emptiness, so the writer must accept an empty string, as for an
    // empty line.
    QString pending;
    const auto flush = [&] {
        writer_.Add(pending);
        pending.clear();
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // A backslash with nothing behind it is no escape and is kept as an ordinary character.
        // This test also guarantees that text.at(i + 1) exists below.
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            pending += c;
            ++i;
            continue;
        }
        const QChar d = text.at(i + 1);
        if (d == QLatin1Char('\\')) {
            // The pair shrinks to one backslash and the run ends there: the text a, two
            // backslashes, b goes out as "a\" and then "b".
            pending += QLatin1Char('\\');
            flush();
            i += 2;
        } else if (d == QLatin1Char('^') || d == QLatin1Char('_')) {
            if (i + 2 >= n) {
                // Nothing left to raise or lower: the escape stays as text.
                pending += text.mid(i, 2);
                i += 2;
                continue;
            }
            flush();
            // Exactly one character is raised or lowered, and a surrogate pair must not be torn
            // apart. In "m\^3)" the writer gets "m" plain, "3" raised and ")" plain. A longer run
            // needs one escape per character, as in "log\_1\_0N", or the "\~" form.
            const qsizetype length = charLength(text, i + 2);
            const QString raised = text.mid(i + 2, length);
            if (d == QLatin1Char('^'))
                writer_.AddSuperscript(raised);
            else
                writer_.AddSubscript(raised);
            i += 2 + length;
        } else if (d == QLatin1Char('~')) {
            // The closing mark decides the direction, so the end must be found before anything is
            // written. In "x\~ab^c" the run "ab" is raised and the scan goes on at "c". The first
            // "^" or "_" ends the run, so neither can be part of it, and a backslash inside it is
            // passed on as it is.
            qsizetype j = i + 2;
            while (j < n && text.at(j) != QLatin1Char('^') && text.at(j) != QLatin1Char('_'))
                ++j;
            if (j >= n) {
                // No terminator: the rest is plain text, the escape dropped.
                pending += text.mid(i + 2);
                // Leaving the loop is enough, since the flush behind it writes what was just
                // added.
                break;
            }
            flush();
            const QString run = text.mid(i + 2, j - (i + 2));
            if (text.at(j) == QLatin1Char('^'))
                writer_.AddSuperscript(run);
            else
                writer_.AddSubscript(run);
            i = j + 1;
        } else {
            // An unknown escape keeps both characters. Stepping over both means the second one is
            // not examined again as the start of something else.
            pending += c;
            pending += d;
            i += 2;
        }
    }
    flush();
    if (lineBreak)
        NewLine();
}

void TExpOfCalcMethodText::WriteHeading(const QString& text)
{
    NewLine();
    // The size has to be read before SetSize(11), because SetSize changes the base size itself and
    // the old value would be lost.
    const int base = writer_.GetBaseSize();
    writer_.SetFace(kGothic);
    writer_.SetSize(11);
    // The line break is written while the heading's face and size are still set; only what follows
    // the heading gets the body style again.
    AddMarkupLine(text, true);
    writer_.SetSize(base);
    writer_.SetFace(kMincho);
}

bool TExpOfCalcMethodText::CheckObjectType(const void* sheet, const void* object)
{
    // Callers pass the results of their dynamic_casts, which are null when the sheet or object is
    // of another class. The parameters are void pointers so that one check serves unrelated types.
    // After the message the caller returns before writing its heading, and BuildReport goes on
    // with the next sheet.
    if (sheet && object)
        return true;
    quarn::platform::messageService().showMessage(QStringLiteral("システムエラー:オブジェクトのタイプが不正です"));
    return false;
}

void TExpOfCalcMethodText::WriteMethodSummary(const QString& heading, const QStringList& methods)
{
    // The heading serves both as title and as subject of the sentence, so markup in it, such as
    // "γ\_t", is read both times. No method gives "not examined", one gives "obtained from it",
    // and two or more are joined with "、" and add that the most accurate result was adopted.
    QString sentence = heading + QStringLiteral("は、");
    if (methods.isEmpty()) {
        sentence += QStringLiteral("検討していない。");
    } else if (methods.size() == 1) {
        sentence += methods.first() + QStringLiteral("より求めた。");
    } else {
        sentence += methods.join(QStringLiteral("、")) +
                    QStringLiteral("より求め、複数の検討結果がある場合は最も精度の良い結果を採用した。");
    }
    WriteHeading(heading);
    AddMarkupLine(sentence, true);
}

void TExpOfCalcMethodText::WriteAccuracy(int32_t accuracy)
{
    // The parameter is a plain integer, turned back into the enumeration here, so callers cast
    // their value to int32_t first.
    QString line;
    switch (static_cast<quarn::ecAccuracy>(accuracy)) {
    case quarn::ecAccuracy::numeric:
        line = QStringLiteral("検討結果は整数として整理した。");
        break;
    case quarn::ecAccuracy::sub_decimal_1:
        line = QStringLiteral("検討結果は小数点第1位までとして整理した。");
        break;
    case quarn::ecAccuracy::sub_decimal_2:
        line = QStringLiteral("検討結果は小数点第2位までとして整理した。");
        break;
    case quarn::ecAccuracy::sig_degit_1:
        line = QStringLiteral("検討結果の有効桁数は1桁として整理した。");
        break;
    case quarn::ecAccuracy::sig_degit_2:
        line = QStringLiteral("検討結果の有効桁数は2桁として整理した。");
        break;
    case quarn::ecAccuracy::sig_degit_3:
        line = QStringLiteral("検討結果の有効桁数は3桁として整理した。");
        break;
    default:
        // Returning, rather than leaving the switch, keeps an unknown accuracy from writing an
        // empty line.
        return;
    }
    AddMarkupLine(line, true);
}

void TExpOfCalcMethodText::WriteLines(const QStringList& lines)
{
    for (const QString& line : lines)
        AddMarkupLine(line, true);
}

QString TExpOfCalcMethodText::StandardName(int32_t standard)
{
    // These names carry no edition, since BuildReport appends "の最新版" (latest edition) to them. An
    // unlisted standard gives an empty string, which BuildReport takes as the sign to leave the
    // sentence out.
    switch (static_cast<ecCompliantStandard>(standard)) {
    case ecCompliantStandard::construction:
        return QStringLiteral("「建築基礎構造設計指針」");
    case ecCompliantStandard::road_earthwork:
        return QStringLiteral("「道路土工」");
    case ecCompliantStandard::road_bridge:
        return QStringLiteral("「道路橋示方書・同解説」");
    case ecCompliantStandard::nexco:
        return QStringLiteral("「設計要領」");
    case ecCompliantStandard::railroad:
        return QStringLiteral("「鉄道構造物等設計標準・同解説」");
    default:
        return QString();
    }
}

QString TExpOfCalcMethodText::CitedStandard(ecCitedWork work)
{
    // These titles do carry the edition, because the section texts add page and table numbers that
    // belong to it. Changing an edition here means checking the numbers at each use. The switch
    // has no default, so compilers that check enumerations can report a work without a case; the
    // empty string after it covers values outside the list.
    switch (work) {
    case BuildingFoundation:
        return QStringLiteral("「建築基礎構造設計指針」第3版");
    case RoadBridgeCommon:
        return QStringLiteral("「道路橋示方書・同解説 I 共通編」平成29年11月版");
    case RoadEarthworkWall:
        return QStringLiteral("「道路土工 擁壁工指針」平成24年度版");
    case RoadEarthworkEmbankment:
        return QStringLiteral("「道路土工 盛土工指針」平成22年度版");
    case RailwayEarthStructures:
        return QStringLiteral("「鉄道構造物等設計標準・同解説 土構造物」平成25年改編版");
    case RailwayFoundations:
        return QStringLiteral("「鉄道構造物等設計標準・同解説 基礎構造物」平成24年版");
    case ExpresswayEarthwork:
        return QStringLiteral("「設計要領第一集 土工」令和元年7月版");
    case GroundMaterialTests:
        return QStringLiteral("「地盤材料試験の方法と解説」 第一回改訂版");
    case ExpresswayBridges:
        return QStringLiteral("「設計要領第二集 橋梁建設編」平成28年8月版");
    case RoadBridgeSubstructures:
        return QStringLiteral("「道路橋示方書・同解説 IV 下部構造編」平成29年11月版");
    case RoadBridgeSeismic:
        return QStringLiteral("「道路橋示方書・同解説 V 耐震設計編」平成29年11月版");
    case GroundInvestigation:
        return QStringLiteral("「地盤調査 基本と手引き」 第二回改訂版");
    }
    return QString();
}

QString TExpOfCalcMethodText::FormulaText(const QString& expression)
{
    // A formula is the user's text: its backslashes are its own, never
    // markup, and a trailing one must not take the line's end with it.
    QString text = expression;
    // For example, "a\^b" becomes "a\\^b", which AddMarkupLine turns back into "a\^b" with nothing
    // raised.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return text;
}

void TExpOfCalcMethodText::BuildReport(int32_t groupId)
{
    WriteHeading(QStringLiteral("検討全般について"));
    AddMarkupLine(QStringLiteral("各定数の検討において、検討結果の値はそれぞれ有効桁数か小数点以下の桁数を決めて算出した。"),
                  true);
    // A rounding method without a case simply adds no sentence.
    switch (options_.GetRoundMethod()) {
    case quarn::ecRoundMethod::rounding:
        AddMarkupLine(QStringLiteral("端数の丸めは四捨五入とした。"), true);
        break;
    case quarn::ecRoundMethod::round_down:
        AddMarkupLine(QStringLiteral("端数の丸めは切り捨てとした。"), true);
        break;
    case quarn::ecRoundMethod::round_up:
        AddMarkupLine(QStringLiteral("端数の丸めは切り上げとした。"), true);
        break;
    default:
        break;
    }
    const QString standard = StandardName(static_cast<int32_t>(options_.GetCompliantStandard()));
    if (!standard.isEmpty())
        AddMarkupLine(QStringLiteral("検討は、主として") + standard + QStringLiteral("の最新版に従った。"), true);

    // The general part is already written at this point, so without a registry the report consists
    // of it alone.
    TCalcManager* registry = GetCurrentCalcManager();
    if (!registry)
        return;
    for (int i = 0; i < registry->GetCalcCount(); ++i) {
        calc::TBasicCalc* sheet = registry->GetCalc(i);
        // Empty slots and kinds above 100 are passed over before any lookup. Kinds up to 100 that
        // have no writer still get through and end in the default of WriteSection.
        if (!sheet || sheet->GetKind() > 100)
            continue;
        // A sheet that holds no object for this group is skipped entirely, so it leaves no heading
        // behind.
        calc::TBasicCalcObject* object = sheet->FindObjectByGroup(groupId);
        if (!object)
            continue;
        WriteSection(sheet, object);
    }
}

void TExpOfCalcMethodText::WriteRepresentiveNValue(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    using namespace calc::representive_n_value;
    // Both casts are needed: the accuracy is read from the sheet, the methods and limits from the
    // object.
    auto* typed = dynamic_cast<calc::TRepresentiveNValueCalc*>(sheet);
    auto* settings = dynamic_cast<calc::TRepresentiveNValueCalcObject*>(object);
    if (!CheckObjectType(typed, settings))
        return;
    QStringList lines;
    // The option changes only the unit in the wording, not the result: 50 blows over 200 mm give
    // 50 × 300 / 200 = 75, and over 20 cm 50 × 30 / 20 = 75. These lines are collected first but
    // written last, after the accuracy.
    if (options_.GetSptLengthMm()) {
        lines << QStringLiteral("貫入量が300mmではない、あるいは分割した場合の換算N値は下式により求めた。")
              << QStringLiteral("\t\t換算N値 = 総打撃回数 × 300 / 総貫入量");
    } else {
        lines << QStringLiteral("貫入量が30cmではない、あるいは分割した場合の換算N値は下式により求めた。")
              << QStringLiteral("\t\t換算N値 = 総打撃回数 × 30 / 総貫入量");
    }
    // An unlisted method adds nothing, and the conversion formula above still stands on its own.
    switch (settings->GetDefaultMethod()) {
    case ecCalcMethod::average:
        lines << QStringLiteral("収集したN値の平均値を代表N値とした。");
        break;
    case ecCalcMethod::average_minus_half_s_dev:
        // The half-deviation formula gives 17 for a mean of 20 and a deviation of 6. The "\\_a" in
        // the literal reaches AddMarkupLine as "\_a" and lowers the a.
        lines << QStringLiteral("収集したN値を基に下式により代表N値を求めた。")
              << QStringLiteral("\t\t代表N値 = N\\_a -σ/2") << QStringLiteral("\t\tN\\_a:平均N値、σ:標準偏差");
        break;
    case ecCalcMethod::discriminant:
        lines << QStringLiteral("標準偏差と変動係数を勘案して計算方法を変える手法を用いた")
              << QStringLiteral("\t\t参照文献「基礎工」 Vol.37 No.4(2009) 「最近の基礎設計に用いる地盤物性値」p.9-12");
        break;
    default:
        break;
    }
    WriteHeading(QStringLiteral("代表N値"));
    AddMarkupLine(QStringLiteral("代表N値の検討は、各層のN値を収集し、頻度グラフを描画して異常な値は個別に棄却するなどしてから計算を行った。"),
                  true);
    AddMarkupLine(QStringLiteral("層をまたぐN値は、層毎に分割可能であれば、分割してそれぞれの層の換算N値を求めた。"), true);
    const QString maxSoil = QString::number(settings->GetMaxSoil());
    const QString maxRock = QString::number(settings->GetMaxRock());
    // The two limits read differently: with a maximum of 50, a value of 60 is held at 50 under the
    // first and left out under the second, while 50 itself stays in both. Any other setting writes
    // no sentence. Soil and rock are decided separately, so both sentences can appear.
    if (settings->GetLimitSoil() == ecLimit::limitaiton)
        AddMarkupLine(QStringLiteral("ただし、N値の最大は") + maxSoil + QStringLiteral("とした。"), true);
    else if (settings->GetLimitSoil() == ecLimit::reject)
        AddMarkupLine(QStringLiteral("ただし、N値が") + maxSoil + QStringLiteral("より大きい物は計算から除外した。"), true);
    if (settings->GetLimitRock() == ecLimit::limitaiton)
        AddMarkupLine(QStringLiteral("ただし、岩盤のN値の最大は") + maxRock + QStringLiteral("とした。"), true);
    else if (settings->GetLimitRock() == ecLimit::reject)
        AddMarkupLine(QStringLiteral("ただし、岩盤のN値が") + maxRock + QStringLiteral("より大きい物は計算から除外した。"),
                      true);
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}

void TExpOfCalcMethodText::WriteUnitVolumeWeight(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    using calc::by_table::ecCalcMethod;
    auto* typed = dynamic_cast<calc::TUnitVolumeWeightCalc*>(sheet);
    auto* settings = dynamic_cast<calc::TUnitVolumeWeightCalcObject*>(object);
    if (!CheckObjectType(typed, settings))
        return;
    // The two lists are filled side by side: methods feeds the summary sentence, lines the details
    // below it. If neither way of calculation is set, methods stays empty and the summary says
    // that nothing was examined.
    QStringList methods;
    QStringList lines;
    if (settings->GetCalcByWetDensity()) {
        // Both units have the same numeric value, so the formula below holds for either: 1.8 g/cm³
        // is 1.8 Mg/m³ and gives 9.80665 × 1.8, about 17.7 kN/m³.
        const QString unit = options_.GetDensityUnit() == quarn::ecDensityUnit::g_cm3 ? QStringLiteral("g/cm\\^3")
                                                                                      : QStringLiteral("Mg/m\\^3");
        methods << QStringLiteral("湿潤密度");
        lines << QStringLiteral("湿潤密度(ρ\\_t)から求めるために下式を用い、複数ある場合は取捨選択の上、平均を求めた。")
              << QStringLiteral("\t\tγ\\_t = gρ\\_t (kN/m\\^3)")
              << QStringLiteral("\t\tρ\\_t:湿潤密度(") + unit + QStringLiteral(")、g:重力加速度(9.80665m/秒\\^2)");
    }
    const ecCalcMethod table = settings->GetTableMethod();
    const bool byN = settings->GetSelectByNValue();
    // The sentences on special soils and on rock sit inside this block too, as exceptions to the
    // table, so without a table they are not written even when their settings are on.
    if (table != ecCalcMethod::undefined) {
        methods << QStringLiteral("一般値を求める方法");
        // The page text is joined directly to the title, which is why each one starts with a
        // space.
        const auto cite = [&](ecCitedWork work, const QString& page) { lines << CitedStandard(work) + page; };
        // Picks the wording for tables that can be used with or without the N value. The other
        // cases pass one fixed text, and byN has no effect on them.
        const auto choose = [byN](const char16_t* adjusted, const char16_t* plain) {
            return QString::fromUtf16(byN ? adjusted : plain);
        };
        switch (table) {
        case ecCalcMethod::by_construction:
            cite(BuildingFoundation, QStringLiteral(" p.30 表2.7.3を用いて各層の土質を参考に設定した。"));
            break;
        case ecCalcMethod::by_road_bridge_common:
            cite(RoadBridgeCommon, choose(u" p.119 表-解8.7.2を基に、代表N値を参照して値を調整した推定値により設定した。",
                                          u" p.119 表-解8.7.2を用いて各層の土質を参考に設定した。"));
            break;
        case ecCalcMethod::by_road_earthwork_wall_a:
            cite(RoadEarthworkWall, choose(u" p.66 解表4-6を基に、代表N値を参照して値を調整した推定値により設定した。",
                                           u" p.66 解表4-6を用いて各層の土質を参考に設定した。"));
            break;
        case ecCalcMethod::by_road_earthwork_embank_a:
            cite(RoadEarthworkEmbankment,
                 choose(u" p.94 解表4-2-2を基に、代表N値を参照して値を調整した推定値により設定した。",
                        u" p.94 解表4-2-2を用いて各層の土質を参考に設定した。"));
            break;
        case ecCalcMethod::by_road_earthwork_embank_b:
            cite(RoadEarthworkEmbankment, QStringLiteral(" p.101 解表4-2-4を用いて各層の土質を参考に設定した。"));
            break;
        case ecCalcMethod::by_nexco_1_earthwork:
            cite(ExpresswayEarthwork, QStringLiteral(" p.1-42 表1-13を用いて各層の土質を参考に設定した。"));
            break;
        case ecCalcMethod::by_ground_material_book:
            cite(GroundMaterialTests, QStringLiteral(" P.85より各層の土質を参考に設定した。"));
            break;
        case ecCalcMethod::by_railroad_soil:
            cite(RailwayEarthStructures,
                 QStringLiteral(" p.48 解説表2.7.1および2.7.2を基に、代表N値を参照して値を調整した推定値により設定した。"));
            break;
        case ecCalcMethod::by_railroad_base_a:
            cite(RailwayFoundations, QStringLiteral(" p.95 解説表6.4-2を基に、代表N値を参照した平均値により設定した。"));
            break;
        case ecCalcMethod::by_railroad_base_b:
            cite(RailwayFoundations,
                 QStringLiteral(" p.95 解説表6.4-3を基に、代表N値を参照して値を調整した推定値により設定した。"));
            break;
        default:
            break;
        }
        if (settings->GetUseConstruction())
            lines << QStringLiteral("ただし、関東ロームおよび高有機質土については") + CitedStandard(BuildingFoundation) +
                         (byN ? QStringLiteral(" p.30 表2.7.3を基に、代表N値を参照して値を調整した推定値により設定した。")
                              : QStringLiteral(" p.30 表2.7.3を用いて各層の土質を参考に設定した。"));
        if (settings->GetRockCalcNexco2())
            lines << QStringLiteral("なお、岩盤については") + CitedStandard(ExpresswayBridges) +
                         QStringLiteral(" p.4-7 図4-2-4を用いて、代表N値を基に参考値を求める方法(下式)で設定した。")
                  << QStringLiteral("\t\tγ\\_t = g(1.173 + 0.4log\\_1\\_0N) (kN/m\\^3)")
                  << QStringLiteral("\t\tN:代表N値、g:重力加速度(9.80665m/秒\\^2)");
    }
    WriteMethodSummary(QStringLiteral("単位体積重量(γ\\_t)"), methods);
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    // Written only when the sheet's accuracy is something other than whole numbers; otherwise
    // WriteAccuracy has just said the same.
    if (typed->GetTableIsNumeric() && typed->GetAccuracy() != quarn::ecAccuracy::numeric)
        AddMarkupLine(QStringLiteral("ただし、一般値より求めた値の精度は整数までとした。"), true);
    WriteLines(lines);
}

void TExpOfCalcMethodText::WriteSection(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    // The numbers must agree with the class each writer casts to, or the section ends in the type
    // message. The sheet is dereferenced here, before any check, so it must not be null;
    // BuildReport sees to that.
    switch (sheet->GetKind()) {
    case 1:
        WriteRepresentiveNValue(sheet, object);
        break;
    case 2:
        WriteUnitVolumeWeight(sheet, object);
        break;
    case 3:
        WriteViscosity(sheet, object);
        break;
    case 4:
        WriteShearResistanceAngle(sheet, object);
        break;
    case 5:
        WriteRepresentivePS(sheet, object);
        break;
    case 6:
        WriteDeformationModulusE0(sheet, object);
        break;
    case 7:
        WriteDeformationModulusEd(sheet, object);
        break;
    case 8:
        WriteDeformationModulusEs(sheet, object);
        break;
    case 9:
        WriteDeformationModulusE(sheet, object);
        break;
    case 10:
        WriteRepresentivePermeability(sheet, object);
        break;
    default:
        // The separator and the auxiliary kinds explain nothing.
        break;
    }
}
