// The take-in of generated deliveries that grow: a TEST folder of 1,000 and
// 10,000 data sheets, one of 3,000 sheets whose PDFs are named ".PDF" (as
// deliveries name them) against the same with ".pdf", and BORING folders of
// 500 and 5,000 borings. Each pair is reported as a "target" line: the
// larger over the smaller (at most 12 for ten times the work: the take-in
// grows with the work, not its square), and ".PDF" over ".pdf" (at most
// 1.5: a letter case other than the name's costs no walk of the folder per
// sheet). Times are the best of a few runs. The two growth pairs are also
// counted in instructions (the file system's share is not in them).
// Counted under callgrind: BM_TestFolderOfManySheets|BM_BoringFolderOfManyBorings

#include "Instructioncount.h"
#include "Takeinbenchsetup.h"
#include "app/takein/Takeininstall.h"
#include "document/Datamanager.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Both markers are filled in one arg call, so a "%2" inside name would stay as it is instead of
// taking the text. The text goes in unescaped: callers must pass none with "&" or "<".
// element("試料番号", "T-3") gives <試料番号>T-3</試料番号>.
QString element(const QString& name, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, text);
}

using takeinbench::writeFile;

// A boring log of format 4.00 with the title block its reader requires and
// one SPT.
QByteArray bedXml(const QString& boring, int index)
{
    // The index changes only the SPT near the end; the boring's name comes in separately, and the
    // rest is the same for each log. The 標題情報 and 調査会社 elements opened in this literal stay open
    // until the literals further down close them, so the pieces must keep their order.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\">\r\n<ボーリング情報>"
                                  "<基礎情報><適用規格>JIS A 0205-2008</適用規格>"
                                  "<公開フラグ><公開フラグ_コード>1</公開フラグ_コード></公開フラグ></基礎情報>"
                                  "<標題情報><調査基本情報><事業工事名>工事</事業工事名><調査名>調査B</調査名>"
                                  "<調査目的>3</調査目的><調査対象>1</調査対象>") +
                   element(QStringLiteral("ボーリング名"), boring) +
                   QStringLiteral("<ボーリング総数>1</ボーリング総数><ボーリング連番>1</ボーリング連番></調査基本情報>"
                                  "<経度緯度情報><経度_度>135</経度_度><経度_分>30</経度_分><経度_秒>15.5</経度_秒>"
                                  "<緯度_度>35</緯度_度><緯度_分>0</緯度_分><緯度_秒>0</緯度_秒>"
                                  "<取得方法コード>1</取得方法コード><読取精度コード>2</読取精度コード><測地系>1</測地系>"
                                  "</経度緯度情報>"
                                  "<調査位置><調査位置住所>福井県</調査位置住所><コード1次>5335</コード1次>"
                                  "<コード2次>13</コード2次><コード3次>88</コード3次></調査位置>"
                                  "<発注機関><発注機関名称>福井県</発注機関名称><テクリスコード>21801169</テクリスコード></発注機関>"
                                  "<調査期間><調査期間_開始年月日>2013-01-29</調査期間_開始年月日>"
                                  "<調査期間_終了年月日>2013-02-01</調査期間_終了年月日></調査期間>"
                                  "<調査会社><調査会社_名称>株式会社</調査会社_名称><調査会社_TEL>0778</調査会社_TEL>");
    // Adds one name per role inside the still open 調査会社: 主任技師 gives
    // <調査会社_主任技師_氏名>主任技師氏</調査会社_主任技師_氏名>.
    for (const char16_t* role : {u"主任技師", u"現場代理人", u"コア鑑定者", u"ボーリング責任者"})
        text += element(QStringLiteral("調査会社_") + QString::fromUtf16(role) + QStringLiteral("_氏名"),
                        QString::fromUtf16(role) + QStringLiteral("氏"));
    // The two arg calls bind to the SPT literal alone, not to the whole sum. The start depth runs
    // from 1 to 8 and the blows from 5 to 44, so the depth stays within the 26.00 of 総削孔長. Index 1
    // gives depth 2.00 and 6 blows; index 5000 gives 1.00 and 5.
    text += QStringLiteral("</調査会社><ボーリング基本情報><孔口標高>146.78</孔口標高><総削孔長>26.00</総削孔長>"
                           "<柱状図様式>12</柱状図様式><地盤勾配>20.00</地盤勾配></ボーリング基本情報>"
                           "<試錐機><試錐機_名称>YBM</試錐機_名称></試錐機><エンジン><エンジン_名称>GX</エンジン_名称></エンジン>"
                           "<ハンマー落下用具><ハンマー落下用具_コード>2</ハンマー落下用具_コード>"
                           "<ハンマー落下用具_名称>半自動</ハンマー落下用具_名称></ハンマー落下用具>"
                           "<N値記録用具><N値記録用具_コード>2</N値記録用具_コード>"
                           "<N値記録用具_名称>野帳</N値記録用具_名称></N値記録用具>"
                           "<ポンプ><ポンプ_名称>MS</ポンプ_名称></ポンプ></標題情報><コア情報>") +
            QStringLiteral("<標準貫入試験><標準貫入試験_開始深度>%1.00</標準貫入試験_開始深度>"
                           "<標準貫入試験_合計打撃回数>%2</標準貫入試験_合計打撃回数>"
                           "<標準貫入試験_合計貫入量>300</標準貫入試験_合計貫入量></標準貫入試験>")
                .arg(1 + index % 8)
                .arg(5 + index % 40) +
            QStringLiteral("</コア情報></ボーリング情報>\r\n");
    // The bytes must be UTF-8, as the XML declaration at the head of the text states.
    return text.toUtf8();
}

// Lists borings 1 to count. The name B-i and the file name BED with five digits must agree with
// what writeBoringDelivery and writeTestDelivery put on disk: boring 12 is B-12 in BED00012.XML. A
// change to the numbering here has to be made there too.
QByteArray boringIndexXml(int count)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<!DOCTYPE BORING SYSTEM \"BRG0150.DTD\">\r\n<BORING DTD_version=\"1.50\">"
                                  "<基礎情報><適用要領基準>土木200812-01</適用要領基準></基礎情報>");
    for (int i = 1; i <= count; ++i) {
        text += QStringLiteral("<ボーリング情報>") + element(QStringLiteral("ボーリング名"), QStringLiteral("B-%1").arg(i)) +
                element(QStringLiteral("ボーリング連番"), QString::number(i)) +
                QStringLiteral("<孔口標高>10.00</孔口標高><掘進長>10.00</掘進長><柱状図区分>土質</柱状図区分>"
                               "<ボーリング交換用データ>") +
                element(QStringLiteral("ボーリング交換用データファイル名"), QStringLiteral("BED%1.XML").arg(i, 5, 10, QLatin1Char('0'))) +
                QStringLiteral("</ボーリング交換用データ></ボーリング情報>");
    }
    return (text + QStringLiteral("</BORING>\r\n")).toUtf8();
}

// Pads to six digits, so names have the same length up to index 999999: 0 gives TS000000 and 9999
// gives TS009999. The XML sheet and its PDF share this name and differ only in the extension.
QString sheetName(int index)
{
    return QStringLiteral("TS%1").arg(index, 6, 10, QLatin1Char('0'));
}

// One boring and a TEST folder listing sheets of it, each with a PDF of the
// given extension.
void writeTestDelivery(const QString& root, int sheets, const QString& pdfExtension)
{
    // The TEST index below refers to this one boring by its name B-1 and by BED00001.XML; the
    // three places must stay in step.
    writeFile(root + QStringLiteral("/DATA/BED00001.XML"), bedXml(QStringLiteral("B-1"), 1));
    writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml(1));
    // The 試験情報 element opened here is closed only after the loop, so that the sheets added there
    // all stand under the one boring. Its フォルダ名, BRG0001, is the folder the loop writes into.
    QString index = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                   "<!DOCTYPE GRNDTEST SYSTEM \"GTST0200.DTD\">\r\n<GRNDTEST DTD_version=\"2.00\">"
                                   "<基礎情報><適用要領基準>土木200812-01</適用要領基準></基礎情報>"
                                   "<試験情報><地点名>B-1</地点名><フォルダ名>BRG0001</フォルダ名>"
                                   "<ボーリング交換用データファイル名>BED00001.XML</ボーリング交換用データファイル名>"
                                   "<電子土質試験結果一覧表ファイル名></電子土質試験結果一覧表ファイル名>"
                                   "<土質試験結果一覧表データファイル名></土質試験結果一覧表データファイル名>"
                                   "<位置情報><経度><経度_度>136</経度_度><経度_分>28</経度_分><経度_秒>49.4</経度_秒>"
                                   "</経度><緯度><緯度_度>35</緯度_度><緯度_分>59</緯度_分><緯度_秒>12.2</緯度_秒>"
                                   "</緯度><測地系>1</測地系><標高>10.00</標高></位置情報>");
    // Sheet i gets its own sample number and depth range, so no two entries are alike: sheet 0 is
    // T-0 from 1.00 to 1.50, sheet 9999 is T-9999 from 10000.00 to 10000.50. One arg call fills
    // both depths, as it replaces each occurrence of %1.
    for (int i = 0; i < sheets; ++i) {
        const QString name = sheetName(i);
        writeFile(root + QStringLiteral("/TEST/BRG0001/") + name + QStringLiteral(".XML"),
                  takeinbench::waterContentSheet(i, QStringLiteral("調査B"), QStringLiteral("試験者")));
        // A PDF of nothing but its header line, which keeps the cost on finding the file and not
        // on its size. The index entry below names the XML alone, not this file.
        writeFile(root + QStringLiteral("/TEST/BRG0001/") + name + pdfExtension, "%PDF-1.4\n");
        index += QStringLiteral("<各種試験情報>") +
                 element(QStringLiteral("データシート交換用データファイル名"), name + QStringLiteral(".XML")) +
                 QStringLiteral("<試験コード>A1203</試験コード><試験名称>含水比試験</試験名称>") +
                 element(QStringLiteral("試料番号"), QStringLiteral("T-%1").arg(i)) +
                 QStringLiteral("<試験上端深度>%1.00</試験上端深度><試験下端深度>%1.50</試験下端深度>").arg(i + 1) +
                 QStringLiteral("</各種試験情報>");
    }
    index += QStringLiteral("</試験情報></GRNDTEST>\r\n");
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), index.toUtf8());
}

// Writes no TEST folder, so the take-in of borings is measured without sheets. Numbers start at 1,
// as in boringIndexXml. The arg call applies to the file name before root is put in front, so a
// "%" in the temporary path does no harm.
void writeBoringDelivery(const QString& root, int borings)
{
    writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml(borings));
    for (int i = 1; i <= borings; ++i)
        writeFile(root + QStringLiteral("/DATA/BED%1.XML").arg(i, 5, 10, QLatin1Char('0')),
                  bedXml(QStringLiteral("B-%1").arg(i), i));
}

// Called first in each benchmark, since a filter on the command line can run any one of them
// alone.
void install()
{
    takeinbench::installTakeInOnce();
}

// The best time of the take-in of the folder into an empty document; under
// the counting run its instructions are dumped under the label.
double bestTakeIn(const QString& root, int runs, const char* label = "")
{
    // Starts at the largest double so that the first run replaces it; with runs at 0 that value
    // would be returned.
    double best = std::numeric_limits<double>::max();
    TDataManager* document = GetDefaultDataManager();
    for (int i = 0; i < runs; ++i) {
        // Emptied before the clock starts, so that clearing away the previous run's content is not
        // counted in the time.
        document->Clear();
        const auto start = std::chrono::steady_clock::now();
        bench::Counted(label, [&] {
            if (!document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")))
                std::printf("take-in of %s failed\n", qPrintable(root));
        });
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Leaves the shared default document empty, so that the next folder or benchmark does not
    // carry this one's data in memory.
    document->Clear();
    return best;
}

// The verdict uses the unrounded figure while the line shows two decimals: with a bound of 12,
// exactly 12 is ok, but 12.004 prints as 12.00 and is over.
void printTarget(const char* label, double figure, double bound)
{
    std::printf("target %s: %.2f (at most %.2f) %s\n", label, figure, bound, figure <= bound ? "ok" : "over");
}

// Both deliveries are written before the timed loop, so generating 11,000 sheets and their PDFs is
// in no figure. The small folder gets three runs and the large one two, as each of the large runs
// costs about ten times as much.
void BM_TestFolderOfManySheets(benchmark::State& state)
{
    install();
    QTemporaryDir dir;
    writeTestDelivery(dir.path() + QStringLiteral("/small"), 1000, QStringLiteral(".PDF"));
    writeTestDelivery(dir.path() + QStringLiteral("/large"), 10000, QStringLiteral(".PDF"));
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small = bestTakeIn(dir.path() + QStringLiteral("/small"), 3, "sheets 1000");
        large = bestTakeIn(dir.path() + QStringLiteral("/large"), 2, "sheets 10000");
    }
    // The two middle labels must be the very ones given to bestTakeIn above, as they tie the
    // instruction counts to this pair.
    bench::InstructionTarget("take-in TEST folder 10,000 / 1,000 sheets", "sheets 1000", "sheets 10000", 11.0);
    state.counters["1000 sheets s"] = small;
    state.counters["10000 sheets s"] = large;
    // Large over small: 0.5 s and 5.5 s give 11.00, within 12. Growth with the square would give
    // about 100.
    printTarget("take-in TEST folder 10,000 / 1,000 sheets", small > 0 ? large / small : 0, 12);
}
// One iteration keeps the library from calling the function again with more iterations, which
// would write the folders anew. The time it reports covers all five take-ins together; the best
// single runs are in the counters.
BENCHMARK(BM_TestFolderOfManySheets)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The two folders hold the same sheets and differ only in the letter case of the PDF extension, so
// the ratio shows the cost of that difference alone.
void BM_SheetPdfsInAnotherLetterCase(benchmark::State& state)
{
    install();
    QTemporaryDir dir;
    writeTestDelivery(dir.path() + QStringLiteral("/upper"), 3000, QStringLiteral(".PDF"));
    writeTestDelivery(dir.path() + QStringLiteral("/lower"), 3000, QStringLiteral(".pdf"));
    double upper = 0;
    double lower = 0;
    for (auto _ : state) {
        // The zeros above would win each min below, so both are set to the largest double first.
        upper = std::numeric_limits<double>::max();
        lower = std::numeric_limits<double>::max();
        // In turns, so that a change of the machine's load weighs on both.
        for (int i = 0; i < 3; ++i) {
            upper = std::min(upper, bestTakeIn(dir.path() + QStringLiteral("/upper"), 1));
            lower = std::min(lower, bestTakeIn(dir.path() + QStringLiteral("/lower"), 1));
        }
    }
    state.counters[".PDF s"] = upper;
    state.counters[".pdf s"] = lower;
    // 1.2 s against 1.0 s gives 1.20 and is ok; a walk of the folder for each of the 3,000 sheets
    // would push the ratio up with the number of sheets.
    printTarget("take-in 3,000 sheets with .PDF / with .pdf", lower > 0 ? upper / lower : 0, 1.5);
}
BENCHMARK(BM_SheetPdfsInAnotherLetterCase)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Follows the sheets benchmark, but here the work grows in the number of boring files, each of
// them parsed, and in the length of BORING.XML.
void BM_BoringFolderOfManyBorings(benchmark::State& state)
{
    install();
    QTemporaryDir dir;
    writeBoringDelivery(dir.path() + QStringLiteral("/small"), 500);
    writeBoringDelivery(dir.path() + QStringLiteral("/large"), 5000);
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small = bestTakeIn(dir.path() + QStringLiteral("/small"), 3, "borings 500");
        large = bestTakeIn(dir.path() + QStringLiteral("/large"), 2, "borings 5000");
    }
    // Held at 11 against 12 for the times below: instruction counts swing less, so the bound can
    // be closer to the ideal 10.
    bench::InstructionTarget("take-in BORING folder 5,000 / 500 borings", "borings 500", "borings 5000", 11.0);
    state.counters["500 borings s"] = small;
    state.counters["5000 borings s"] = large;
    printTarget("take-in BORING folder 5,000 / 500 borings", small > 0 ? large / small : 0, 12);
}
BENCHMARK(BM_BoringFolderOfManyBorings)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
