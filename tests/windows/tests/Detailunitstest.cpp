// The laboratory detail windows on real deliveries: every value stands under
// the unit it is in. The values are the delivered sheets' as they are, so
// each header's unit is taken at its word, the shown numbers are turned into
// SI by it, and a relation the sheet itself states must hold: for the
// consolidation stages the sheet's own permeability k = mv·cv·γw, for the
// compaction points the mould's mass and volume, for the triaxial and
// unconfined points the specimen's size and force. A header whose unit is
// not the value's is off by powers of ten and fails. Skips without the
// delivered data.

#include "Testwindowstestsupport.h"

#include "app/takein/Takeininstall.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Compactiontest.h"
#include "organize/Consolidationtest.h"
#include "organize/Triaxialcompressiondata.h"
#include "organize/Triaxialcompressiontest.h"
#include "organize/Uniaxialcompressiondata.h"
#include "organize/Uniaxialcompressiontest.h"
#include "platform/Messageservice.h"
#include "windows/tests/Compactiondlg.h"
#include "windows/tests/Consolidationdlg.h"
#include "windows/tests/Triaxialcompressiondlg.h"
#include "windows/tests/Uniaxialcompressiondetaildlg.h"

#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace wintest {
namespace {

// Answers every question of the take-in Yes.
class YesService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon) override
    {
        scriptAnswer(quarn::platform::Answer::Yes);
        return RecordingMessageService::askYesNo(text, caption, icon);
    }
};

// The unit of a header: the text in its last parentheses.
QString unitOf(const QString& header)
{
    const qsizetype open = header.lastIndexOf(u'(');
    const qsizetype close = header.indexOf(u')', open);
    return open < 0 || close < 0 ? QString() : header.mid(open + 1, close - open - 1);
}

// One of a header's unit in SI (Pa, m²/N, m²/s, kg/m³, N, m, m³, a ratio);
// NaN for a text that is no unit of this table, so that any check on it fails.
double siOf(const QString& unit)
{
    static const std::map<QString, double> table = {
        {QStringLiteral("kN/㎡"), 1e3},  {QStringLiteral("㎡/kN"), 1e-3},
        {QStringLiteral("㎤/kN"), 1e-9}, {QStringLiteral("cm²/d"), 1e-4 / 86400},
        {QStringLiteral("㎡/s"), 1.0},   {QStringLiteral("Mg/㎥"), 1e3},
        {QStringLiteral("g/㎤"), 1e3},   {QStringLiteral("Mg/㎤"), 1e9},
        {QStringLiteral("N"), 1.0},      {QStringLiteral("kN"), 1e3},
        {QStringLiteral("cm"), 1e-2},    {QStringLiteral("mm"), 1e-3},
        {QStringLiteral("㎤"), 1e-6},    {QStringLiteral("%"), 1e-2},
    };
    const auto found = table.find(unit);
    return found == table.end() ? std::nan("") : found->second;
}

// The SI value of a grid cell under the unit of its column's header; NaN for
// an empty cell.
double siCell(const TAdvStringGrid* grid, int col, int row)
{
    bool ok = false;
    const double shown = grid->Cells(col, row).toDouble(&ok);
    return ok ? shown * siOf(unitOf(grid->Cells(col, 0))) : std::nan("");
}

// A delivered sheet as a tree of elements and their texts.
struct Node {
    QString name;
    QString text;
    std::vector<Node> children;

    // The descendants of the name, outermost first, in document order (not
    // looked into further).
    std::vector<const Node*> all(const QString& key) const
    {
        std::vector<const Node*> found;
        for (const Node& child : children) {
            if (child.name == key) {
                found.push_back(&child);
            } else {
                const auto deeper = child.all(key);
                found.insert(found.end(), deeper.begin(), deeper.end());
            }
        }
        return found;
    }
    // The number in the first descendant of the name; NaN when there is none.
    double number(const char16_t* key) const
    {
        const auto found = all(QString::fromUtf16(key));
        bool ok = false;
        const double value = found.empty() ? 0 : found.front()->text.toDouble(&ok);
        return ok ? value : std::nan("");
    }
    QString textOf(const char16_t* key) const
    {
        const auto found = all(QString::fromUtf16(key));
        return found.empty() ? QString() : found.front()->text;
    }
};

Node readSheet(const QString& path)
{
    Node root;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return root;
    QXmlStreamReader xml(&file);
    std::vector<Node*> open{&root};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            open.back()->children.push_back(Node{xml.name().toString(), {}, {}});
            open.push_back(&open.back()->children.back());
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            open.back()->text += xml.text().toString().trimmed();
        } else if (xml.isEndElement() && open.size() > 1) {
            open.pop_back();
        }
    }
    return root;
}

// The delivered sheets of one kind (their document element) in a delivery.
QStringList sheetsOf(const QString& delivery, const QString& root)
{
    QStringList sheets;
    QDirIterator it(delivery + QStringLiteral("/TEST"), {QStringLiteral("TS*.XML")}, QDir::Files,
                    QDirIterator::Subdirectories);
    const QByteArray marker = "<" + root.toUtf8() + " ";
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.read(4096).contains(marker))
            sheets << file.fileName();
    }
    sheets.sort();
    return sheets;
}

// The index of the test's row of the sheet's site and sample; -1 when none
// (a sheet of a boring whose log the delivery lacks is not taken in).
int dataIndexOf(const organize::TBasicTest& test, const Node& sheet)
{
    const QString site = sheet.textOf(u"地点名");
    const QString sample = sheet.textOf(u"試料番号");
    for (int i = 0; i < test.GetDataCount(); ++i) {
        const organize::TBasicData* row = test.GetDataAt(i);
        if (row && row->GetValueText(row->FindValueIndex(QStringLiteral("site"))) == site &&
            row->GetValueText(row->FindValueIndex(QStringLiteral("sample_name"))) == sample)
            return i;
    }
    return -1;
}

class DetailUnitsTest : public TestWindowsTest {
protected:
    void SetUp() override { takein::InstallTakeIn(); }

    bool Import(const QString& delivery)
    {
        YesService yes;
        quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
        const bool imported = document()->ImportBoringFolder(delivery + QStringLiteral("/BORING.XML"));
        quarn::platform::setMessageService(previous);
        return imported;
    }
};

constexpr double kWaterUnitWeight = 9.81e3; // N/m³

// The headers of every laboratory detail window that carry a unit, and the
// unit the value under each is in (the delivered sheet's).
TEST_F(DetailUnitsTest, EveryDetailWindowHeadsItsValuesWithTheirUnits)
{
    TCompactionDetailDialog compaction(nullptr);
    TConsolidationDetailDialog consolidation(nullptr);
    TTriaxialCompressionDetailDialog triaxial(nullptr);
    TUniaxialCompressionDetailDialog unconfined(nullptr);
    struct Header {
        const TAdvStringGrid* grid;
        int col;
        const char16_t* unit;
    };
    const Header headers[] = {
        {compaction.DataSheet, 1, u"Mg/㎥"},   {compaction.DataSheet, 2, u"%"},
        {compaction.DataSheet, 3, u"Mg/㎥"},   {consolidation.EpSheet, 1, u"kN/㎡"},
        {consolidation.MCvSheet, 1, u"kN/㎡"}, {consolidation.MCvSheet, 2, u"㎡/kN"},
        {consolidation.MCvSheet, 3, u"cm²/d"}, {consolidation.MCvSheet, 4, u"cm²/d"},
        {triaxial.CpSheet, 2, u"㎤"},          {triaxial.CpSheet, 3, u"cm"},
        {triaxial.AcpSheet, 2, u"cm"},         {triaxial.AcpSheet, 3, u"%"},
        {triaxial.AcpSheet, 4, u"N"},          {triaxial.AcpSheet, 5, u"kN/㎡"},
        {triaxial.AcpSheet, 6, u"kN/㎡"},      {triaxial.AcpSheet, 7, u"㎤"},
        {triaxial.AcpSheet, 8, u"kN/㎡"},      {triaxial.AcpSheet, 9, u"%"},
        {unconfined.SsSheet, 1, u"%"},         {unconfined.SsSheet, 2, u"kN/㎡"},
    };
    for (const Header& h : headers) {
        const QString header = h.grid->Cells(h.col, 0);
        EXPECT_EQ(unitOf(header), QString::fromUtf16(h.unit))
            << h.grid->objectName().toStdString() << " column " << h.col << ": " << header.toStdString();
    }
    EXPECT_EQ(consolidation.MCvSheet->Cells(3, 0), QStringLiteral("圧密係数Cv(cm²/d)"));
}

// 6069 under Cv is 6069 cm²/d (7.0E-6 m²/s): with mv it gives the sheet's
// own k = 4.63E-8 m/s, and so does every other stage of every sheet, for
// cv and for the corrected cv'.
TEST_F(DetailUnitsTest, ConsolidationStagesGiveTheSheetsPermeabilityUnderTheirHeadedUnits)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString delivery = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230752003839");
    ASSERT_TRUE(Import(delivery));
    auto* test = dynamic_cast<organize::TConsolidationTest*>(AnyTest(QStringLiteral("A1217")));
    ASSERT_NE(test, nullptr);
    const QStringList sheets = sheetsOf(delivery, QStringLiteral("土の段階載荷による圧密試験データシート情報"));
    ASSERT_FALSE(sheets.isEmpty());
    int checked = 0;
    bool saw6069 = false;
    for (const QString& path : sheets) {
        SCOPED_TRACE(path.toStdString());
        const Node sheet = readSheet(path);
        const int index = dataIndexOf(*test, sheet);
        if (index < 0)
            continue;
        TConsolidationDetailDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(index));
        const TAdvStringGrid* grid = dialog.MCvSheet;
        const std::vector<const Node*> stages = sheet.all(QStringLiteral("載荷"));
        ASSERT_EQ(grid->RowCount() - 1, static_cast<int>(stages.size()));
        for (int j = 0; j < static_cast<int>(stages.size()); ++j) {
            SCOPED_TRACE(testing::Message() << "stage " << j + 1);
            const double mv = siCell(grid, 2, 1 + j);
            const struct {
                int col;
                const char16_t* k;
            } pairs[] = {{3, u"透水係数k"}, {4, u"透水係数k_dash"}};
            for (const auto& pair : pairs) {
                const double k = stages[j]->number(pair.k);
                if (std::isnan(k) || grid->Cells(pair.col, 1 + j).isEmpty())
                    continue;
                const double computed = mv * siCell(grid, pair.col, 1 + j) * kWaterUnitWeight;
                EXPECT_NEAR(computed / k, 1.0, 0.03)
                    << "k " << k << " from " << grid->Cells(2, 0).toStdString() << " "
                    << grid->Cells(2, 1 + j).toStdString() << " and " << grid->Cells(pair.col, 0).toStdString() << " "
                    << grid->Cells(pair.col, 1 + j).toStdString();
                ++checked;
            }
            saw6069 = saw6069 || grid->Cells(3, 1 + j) == QStringLiteral("6069");
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(saw6069);
}

// One delivery holds a sheet of each of the other laboratory detail windows.
constexpr const char* kLabDelivery = "/GeoFUKUI_jiban-opendata/data/18000230751805725";

// Each point's wet density is the mould's soil mass over its volume (g and
// cm³ on the sheet), its dry density the wet one over 1 + w.
TEST_F(DetailUnitsTest, CompactionDensitiesAreTheMouldsMassOverItsVolumeUnderTheirHeadedUnits)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString delivery = realData + QString::fromLatin1(kLabDelivery);
    ASSERT_TRUE(Import(delivery));
    auto* test = dynamic_cast<organize::TCompactionTest*>(AnyTest(QStringLiteral("A1210")));
    ASSERT_NE(test, nullptr);
    const QStringList sheets = sheetsOf(delivery, QStringLiteral("突固めによる土の締固め試験データシート情報"));
    ASSERT_FALSE(sheets.isEmpty());
    int checked = 0;
    for (const QString& path : sheets) {
        SCOPED_TRACE(path.toStdString());
        const Node sheet = readSheet(path);
        const int index = dataIndexOf(*test, sheet);
        if (index < 0)
            continue;
        TCompactionDetailDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(index));
        const TAdvStringGrid* grid = dialog.DataSheet;
        const std::vector<const Node*> points = sheet.all(QStringLiteral("測定"));
        ASSERT_EQ(grid->RowCount() - 1, static_cast<int>(points.size()));
        const double mouldKg = sheet.number(u"モールド質量") * 1e-3;
        const double volumeM3 = sheet.number(u"モールド容量") * 1e-6;
        for (int j = 0; j < static_cast<int>(points.size()); ++j) {
            SCOPED_TRACE(testing::Message() << "point " << j + 1);
            const double wet = siCell(grid, 1, 1 + j);
            const double fromMould = (points[j]->number(u"試料_モールド質量") * 1e-3 - mouldKg) / volumeM3;
            EXPECT_NEAR(wet / fromMould, 1.0, 0.01)
                << grid->Cells(1, 0).toStdString() << " " << grid->Cells(1, 1 + j).toStdString();
            EXPECT_NEAR(siCell(grid, 3, 1 + j) * (1 + siCell(grid, 2, 1 + j)) / wet, 1.0, 0.01)
                << grid->Cells(3, 0).toStdString() << " " << grid->Cells(3, 1 + j).toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 3);
}

// Per specimen: the consolidation's last volume change is what the sheet's
// volumes before and after it differ by (cm³); on the way to failure the
// strain is the displacement over the height (cm) and the stress difference
// the force (N) over the area (cm²) as it widens. (The consolidation's axial
// displacement is the delivered reading's, which need not match the heights
// the sheet gives; it is in the displacement's unit checked here.)
TEST_F(DetailUnitsTest, TriaxialPointsAgreeWithTheSpecimensSizeUnderTheirHeadedUnits)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString delivery = realData + QString::fromLatin1(kLabDelivery);
    ASSERT_TRUE(Import(delivery));
    auto* test = dynamic_cast<organize::TTriaxialCompressionTest*>(AnyTest(QStringLiteral("B0521")));
    ASSERT_NE(test, nullptr);
    const QStringList sheets = sheetsOf(delivery, QStringLiteral("土の三軸圧縮試験UU_CU_CUb_CDデータシート情報"));
    ASSERT_FALSE(sheets.isEmpty());
    int consolidations = 0;
    int points = 0;
    for (const QString& path : sheets) {
        SCOPED_TRACE(path.toStdString());
        const Node sheet = readSheet(path);
        const int index = dataIndexOf(*test, sheet);
        if (index < 0)
            continue;
        TTriaxialCompressionDetailDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(index));
        const std::vector<const Node*> specimens = sheet.all(QStringLiteral("供試体"));
        ASSERT_EQ(dialog.DataList->RowCount() - 1, static_cast<int>(specimens.size()));
        for (int k = 0; k < static_cast<int>(specimens.size()); ++k) {
            SCOPED_TRACE(testing::Message() << "specimen " << k + 1);
            const Node& specimen = *specimens[k];
            dialog.DataListSelectCell(1 + k);
            const TAdvStringGrid* cp = dialog.CpSheet;
            const bool consolidated = !std::isnan(specimen.number(u"圧密後_高さ"));
            if (consolidated && cp->Cells(2, 1) != QStringLiteral("(無し)")) {
                const int last = cp->RowCount() - 1;
                const double volume = (specimen.number(u"圧密前_体積") - specimen.number(u"圧密後_体積")) * 1e-6;
                EXPECT_NEAR(siCell(cp, 2, last), volume, 0.02e-6 + 0.02 * std::abs(volume))
                    << cp->Cells(2, 0).toStdString() << " " << cp->Cells(2, last).toStdString();
                ++consolidations;
            }
            const double heightM =
                (consolidated ? specimen.number(u"圧密後_高さ") : specimen.number(u"初期状態_平均高さ")) * 1e-2;
            const double diameter = specimen.number(u"初期状態_平均直径") * 1e-2;
            const double areaM2 =
                consolidated ? specimen.number(u"圧密後_断面積") * 1e-4 : std::numbers::pi / 4 * diameter * diameter;
            const TAdvStringGrid* acp = dialog.AcpSheet;
            for (int r = 1; r < acp->RowCount(); ++r) {
                const double displacement = siCell(acp, 2, r);
                const double strain = siCell(acp, 3, r);
                const double force = siCell(acp, 4, r);
                const double stress = siCell(acp, 5, r);
                if (!(displacement >= 1e-3) || !(force >= 10))
                    continue;
                // The displacement is shown to 0.01 cm.
                const double rounding = 0.5e-4 / displacement;
                EXPECT_NEAR(strain / (displacement / heightM), 1.0, 0.02 + rounding)
                    << "row " << r << ": " << acp->Cells(2, 0).toStdString() << " " << acp->Cells(2, r).toStdString()
                    << ", " << acp->Cells(3, 0).toStdString() << " " << acp->Cells(3, r).toStdString();
                EXPECT_NEAR(stress / (force * (1 - strain) / areaM2), 1.0, 0.03)
                    << "row " << r << ": " << acp->Cells(4, 0).toStdString() << " " << acp->Cells(4, r).toStdString()
                    << ", " << acp->Cells(5, 0).toStdString() << " " << acp->Cells(5, r).toStdString();
                ++points;
            }
        }
    }
    EXPECT_GT(consolidations, 0);
    EXPECT_GT(points, 20);
}

// Per specimen the strain-stress points: the strain is the compression over
// the height and the stress the force over the area as it widens (cm, cm²
// and N on the sheet).
TEST_F(DetailUnitsTest, UnconfinedPointsAgreeWithTheSpecimensSizeUnderTheirHeadedUnits)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString delivery = realData + QString::fromLatin1(kLabDelivery);
    ASSERT_TRUE(Import(delivery));
    auto* test = dynamic_cast<organize::TUniaxialCompressionTest*>(AnyTest(QStringLiteral("A1216")));
    ASSERT_NE(test, nullptr);
    const QStringList sheets = sheetsOf(delivery, QStringLiteral("土の一軸圧縮試験データシート情報"));
    ASSERT_FALSE(sheets.isEmpty());
    int checked = 0;
    for (const QString& path : sheets) {
        SCOPED_TRACE(path.toStdString());
        const Node sheet = readSheet(path);
        const int index = dataIndexOf(*test, sheet);
        if (index < 0)
            continue;
        TUniaxialCompressionDetailDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(index));
        const std::vector<const Node*> specimens = sheet.all(QStringLiteral("供試体"));
        ASSERT_EQ(dialog.DataList->RowCount() - 1, static_cast<int>(specimens.size()));
        for (int k = 0; k < static_cast<int>(specimens.size()); ++k) {
            SCOPED_TRACE(testing::Message() << "specimen " << k + 1);
            dialog.DataListSelectCell(1 + k);
            const double heightM = specimens[k]->number(u"平均高さ") * 1e-2;
            const double areaM2 = specimens[k]->number(u"断面積") * 1e-4;
            const std::vector<const Node*> sheetPoints = specimens[k]->all(QStringLiteral("軸圧縮過程"));
            const TAdvStringGrid* grid = dialog.SsSheet;
            ASSERT_EQ(grid->RowCount() - 1, static_cast<int>(sheetPoints.size()));
            for (int r = 1; r < grid->RowCount(); ++r) {
                const Node& point = *sheetPoints[r - 1];
                const double compression = point.number(u"圧縮量") * 1e-2;
                const double force = point.number(u"圧縮力");
                const double strain = siCell(grid, 1, r);
                if (!(compression >= 0.05e-2) || !(force >= 10))
                    continue;
                EXPECT_NEAR(strain / (compression / heightM), 1.0, 0.03)
                    << "row " << r << ": " << grid->Cells(1, 0).toStdString() << " " << grid->Cells(1, r).toStdString();
                EXPECT_NEAR(siCell(grid, 2, r) / (force * (1 - strain) / areaM2), 1.0, 0.03)
                    << "row " << r << ": " << grid->Cells(2, 0).toStdString() << " " << grid->Cells(2, r).toStdString();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10);
}

} // namespace
} // namespace wintest
