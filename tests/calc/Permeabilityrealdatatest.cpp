// The permeability sheet over delivered boring folders: the field,
// laboratory and particle-size methods of one layer over every site, and
// the same numbers, cells and texts after a save and a reopen.

#include "Permeabilitytestsupport.h"
#include "app/takein/Takeininstall.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectformat.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Particlesizetest.h"
#include "values/Depthrecord.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TRepresentivePermeabilityCalcData;
using calc::TRepresentivePermeabilityCalcObject;

// Runs the sheet on delivered data. TakeIn() fills the document and returns the row to examine;
// SaveAndReopenRow() puts the document through a file and returns the same row as it was read
// back. Both leave the current layer and data set in the two members, which the tests use to find
// the row again after a change of method.
class PermeabilityRealData : public PermeabilityTest {
protected:
    // The folder taken in, one layer to 50 m on every site, and a data set
    // with every method on.
    TRepresentivePermeabilityCalcData* TakeIn(const QString& realData, const char* folder)
    {
        // The sampling test calls TakeIn() once for each folder it visits, so this installation
        // has to stand being repeated within one test.
        takein::InstallTakeIn();
        const QDir root(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + QString::fromLatin1(folder));
        // With an index file, a single import call covers the folder.
        if (root.exists(QStringLiteral("BORING.XML"))) {
            if (!document()->ImportBoringFolder(root.filePath(QStringLiteral("BORING.XML"))))
                return nullptr;
        } else {
            // A delivery without its index: the boring logs, then the test
            // files of every site folder, each on its own.
            for (const QString& log : QDir(root.filePath(QStringLiteral("DATA"))).entryList({QStringLiteral("*.XML")}))
                if (!document()->ImportBoringLogFile(root.filePath(QStringLiteral("DATA/") + log)))
                    return nullptr;
            QDir tests(root.filePath(QStringLiteral("TEST")));
            // Site folders and their files are visited by name, so the order of import does not
            // depend on the file system.
            for (const QString& sub : tests.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                QDir dir(tests.filePath(sub));
                // A test file that fails is reported as a non-fatal failure with its folder and
                // name, and the loop goes on, so one run names every bad file.
                for (const QString& file : dir.entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name))
                    if (!document()->ImportTestFile(dir.filePath(file)))
                        ADD_FAILURE() << QString(sub + u"/" + file).toStdString();
            }
        }
        layer = Layer(QStringLiteral("全層"));
        TProjectSiteManager* sites = document()->GetProjectSiteManager();
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            // A single bound at 50 m puts everything from the surface to that depth into the one
            // layer, so the row gathers tests and samples regardless of the real strata.
            quarn::TDepthIntObject bound;
            bound.Value = layer->GetId();
            bound.Depth = quarn::TDepth(50.0);
            sites->GetSite(i)->SetLayerDepths({bound});
            // The check keeps a site that is already in the group from being added twice.
            if (!WholeGroup()->ContainsSite(sites->GetSite(i)->GetId()))
                WholeGroup()->AddSite(sites->GetSite(i)->GetId());
        }
        // The data set is made after the layers and the group are filled, because these decide
        // which sources its row collects.
        object = AddDataSet(nullptr, true, true, ecMethod::creager, true);
        return RowOf(object, layer);
    }

    // The row of the reopened document's sheet.
    TRepresentivePermeabilityCalcData* SaveAndReopenRow()
    {
        const QString path = tempPath(QStringLiteral("fukui.gxr"));
        if (!document()->SaveToFile(path))
            return nullptr;
        // Emptying the document before opening makes sure that what is read back comes from the
        // file and not from objects still in memory.
        document()->Clear();
        if (!document()->Open(path))
            return nullptr;
        EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
        auto* sheet = dynamic_cast<calc::TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
        // Exactly one data set is expected, so the document must hold the result of a single
        // TakeIn() when it is saved.
        if (!sheet || sheet->GetObjectCount() != 1)
            return nullptr;
        // Both members are pointed at the reopened document; the old objects went with the cleared
        // one.
        object = sheet->GetPermeabilityObject(0);
        layer = Layer(QStringLiteral("全層"));
        return RowOf(object, layer);
    }

    // The layer that covers every site, set by TakeIn() and again by SaveAndReopenRow().
    TLayer* layer = nullptr;
    // The data set under test, set at the same two places; tests change its methods through this
    // pointer.
    TRepresentivePermeabilityCalcObject* object = nullptr;
};

// Two field tests in one layer combine to sqrt(3.00e-5 * 3.58e-4), about 1.036e-4, which is shown
// with two digits as 1.0E-04. The number is compared apart from the text, since the text alone
// would hide an error in the third digit.
TEST_F(PermeabilityRealData, TwoFieldTestsOfOneFolder)
{
    // Supplies realData, the root path that TakeIn() builds the folder path on.
    PELORUM_REQUIRE_REALDATA(realData);
    TRepresentivePermeabilityCalcData* row = TakeIn(realData, "18000210451704803");
    ASSERT_NE(row, nullptr);
    auto* site = row->GetSiteColumn();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetSourceCount(), 2);
    const double expected = std::sqrt(3.00e-5 * 3.58e-4);
    EXPECT_NEAR(site->GetResult(), expected, expected * 1e-9);
    EXPECT_EQ(site->GetValueText(), QStringLiteral("1.0E-04"));
    // The row adopts column 0, the field tests, although the other methods are switched on as
    // well, so its text equals that column's text.
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 0);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("1.0E-04"));

    row = SaveAndReopenRow();
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->GetSiteColumn()->GetResult(), expected, expected * 1e-9);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("1.0E-04"));
}

// Checks the three methods side by side. The field value is the fourth root of the product of four
// results, about 8.68e-7, shown as 8.7E-07; the laboratory value 6.03e-9 is shown as 6.0E-09. The
// particle-size column is checked by its cell count here and by its exact values after the
// reopening.
TEST_F(PermeabilityRealData, FieldLaboratoryAndParticleSizeOfATestSite)
{
    PELORUM_REQUIRE_REALDATA(realData);
    TRepresentivePermeabilityCalcData* row = TakeIn(realData, "18000210451801226");
    ASSERT_NE(row, nullptr);
    const double field = std::pow(4.74e-6 * 1.90e-7 * 3.34e-8 * 1.89e-5, 0.25);
    EXPECT_EQ(row->GetSiteColumn()->GetSourceCount(), 4);
    EXPECT_NEAR(row->GetSiteColumn()->GetResult(), field, field * 1e-9);
    EXPECT_EQ(row->GetSiteColumn()->GetValueText(), QStringLiteral("8.7E-07"));
    EXPECT_NEAR(row->GetRoomColumn()->GetResult(), 6.03e-9, 6.03e-9 * 1e-9);
    EXPECT_EQ(row->GetRoomColumn()->GetValueText(), QStringLiteral("6.0E-09"));

    organize::TBasicTest* particles = ParticleTest();
    std::vector<int> indices;
    // The expected number of cells is counted directly from the grain-size rows of this group and
    // layer, independently of the column. D20 is the size to look at because the data set uses
    // Creager's estimate.
    particles->GetDataIndicesOfGroupLayer(WholeGroup()->GetId(), layer->GetId(), true, indices);
    int withD20 = 0;
    for (int index : indices) {
        auto* data = dynamic_cast<organize::TParticleSizeData*>(particles->GetData(index));
        // A row of another type counts as having no D20 instead of being dereferenced.
        const quarn::TValiant d20 = data ? data->GetValue(organize::TParticleSizeTest::kD20) : quarn::TValiant();
        if (!d20.IsEmpty() && d20.ToDouble() > quarn::DoubleEpsilon())
            ++withD20;
    }
    auto* particle = row->GetParticleSizeColumn();
    ASSERT_NE(particle, nullptr);
    // Keeps the comparison of counts from passing on a folder without any D20.
    EXPECT_GT(withD20, 0);
    EXPECT_EQ(particle->GetCellCount(), withD20);
    // Copied by value, because the cells do not outlive the reopening.
    std::vector<double> estimates;
    for (int i = 0; i < particle->GetCellCount(); ++i)
        estimates.push_back(particle->GetCell(i)->GetResult());
    const double particleValue = particle->GetResult();
    const QString particleText = particle->GetValueText();
    const QString texts = row->GetSiteColumn()->GetValueText() + row->GetRoomColumn()->GetValueText() + particleText +
                          row->GetResultText();

    row = SaveAndReopenRow();
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->GetSiteColumn()->GetResult(), field, field * 1e-9);
    EXPECT_NEAR(row->GetRoomColumn()->GetResult(), 6.03e-9, 6.03e-9 * 1e-9);
    particle = row->GetParticleSizeColumn();
    // Fatal on purpose: the loop below indexes the saved estimates by cell, and a larger count
    // would read past their end.
    ASSERT_EQ(particle->GetCellCount(), static_cast<int>(estimates.size()));
    for (int i = 0; i < particle->GetCellCount(); ++i)
        EXPECT_EQ(particle->GetCell(i)->GetResult(), estimates[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(particle->GetResult(), particleValue);
    EXPECT_EQ(row->GetSiteColumn()->GetValueText() + row->GetRoomColumn()->GetValueText() + particle->GetValueText() +
                  row->GetResultText(),
              texts);
    // The cells still find their rows.
    for (int i = 0; i < particle->GetCellCount(); ++i)
        EXPECT_NE(particle->GetCell(i)->GetParticleSizeData(), nullptr) << i;
}

// The laboratory could not determine D10 and Uc of four samples (their
// curves end above 10 %; a fifth sheet belongs to a boring without a log)
// and wrote -1: the grain-size list shows nothing, and the Hazen estimate
// leaves the samples out.
TEST_F(PermeabilityRealData, AnUndeterminedD10GivesNoHazenEstimate)
{
    PELORUM_REQUIRE_REALDATA(realData);
    TRepresentivePermeabilityCalcData* row = TakeIn(realData, "18000230752003839");
    ASSERT_NE(row, nullptr);
    auto* particles = dynamic_cast<organize::TParticleSizeTest*>(ParticleTest());
    ASSERT_NE(particles, nullptr);
    const int ucColumn = particles->FindColumn(QStringLiteral("uc"));
    ASSERT_GE(ucColumn, 0);
    const QStringList undetermined{QStringLiteral("P10-8"), QStringLiteral("D12-1"), QStringLiteral("D12-2"),
                                   QStringLiteral("D12-3")};
    std::vector<int32_t> ids;
    // Rows outside the named samples that have a D10, counted over the whole grain-size test.
    int others = 0;
    for (int r = 0; r < particles->GetDataCount(); ++r) {
        organize::TParticleSizeData* data = particles->GetRow(r);
        TSampleId* sample = data->GetSample();
        // The name is read through this pointer, so a row without a sample ends the test here.
        ASSERT_NE(sample, nullptr);
        if (!undetermined.contains(sample->GetSampleName())) {
            others += !data->GetValue(organize::TParticleSizeTest::kD10).IsEmpty();
            continue;
        }
        SCOPED_TRACE(sample->GetSampleName().toStdString());
        ids.push_back(data->GetId());
        // The delivered -1 must arrive as an empty value and not as a number, for D10 as well as
        // for the two coefficients.
        EXPECT_TRUE(data->GetValue(organize::TParticleSizeTest::kD10).IsEmpty());
        EXPECT_TRUE(data->GetValue(organize::TParticleSizeTest::kUc).IsEmpty());
        EXPECT_TRUE(data->GetValue(organize::TParticleSizeTest::kUcDash).IsEmpty());
        // The list shows an empty text for the missing coefficient, not -1.
        EXPECT_EQ(particles->GetCellText(ucColumn, r), QString());
        // D30 is given and stays.
        EXPECT_FALSE(data->GetValue(organize::TParticleSizeTest::kD30).IsEmpty());
    }
    // Also proves that the four names were found; without it, a renamed sample would leave the
    // checks above unexecuted.
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_GT(others, 0);

    for (ecMethod method : {ecMethod::hazen, ecMethod::simple_hazen}) {
        object->SetMethods(true, true, method, true);
        // The row is looked up again after the change of methods, as is its column.
        row = RowOf(object, layer);
        ASSERT_NE(row, nullptr);
        auto* particle = row->GetParticleSizeColumn();
        ASSERT_NE(particle, nullptr);
        ASSERT_TRUE(particle->EnsureCalculated(true));
        // Equal counts mean that no row with a D10 was lost; the loop then shows that none of the
        // undetermined samples slipped in.
        EXPECT_EQ(particle->GetCellCount(), others);
        for (int i = 0; i < particle->GetCellCount(); ++i) {
            const int32_t source = particle->GetCell(i)->GetSourceId();
            EXPECT_EQ(std::count(ids.begin(), ids.end(), source), 0) << i;
            const double estimate = particle->GetCell(i)->GetResult();
            // A cell may lack an estimate, but one that has it must hold a finite, positive
            // number.
            EXPECT_TRUE(quarn::IsNoValueDouble(estimate) || (std::isfinite(estimate) && estimate > 0.0)) << i;
        }
    }
}

// Sample P1 of boring BRG0001 was only sieved: its curve ends at 0.075 mm
// at 79.1 % and its sheet gives no diameter. The row has no D20 (the line
// through the origin gave 0.019 mm) and no other diameter or coefficient,
// and Creager's estimate takes no cell of it (it gave 3.7e-7 m/s). A
// project saved by a build that stored that D20 opens without it, the
// cell dropped and the estimate as the take-in gives it.
TEST_F(PermeabilityRealData, ASampleOnlySievedGivesNoD20AndNoCreagerEstimate)
{
    PELORUM_REQUIRE_REALDATA(realData);
    TRepresentivePermeabilityCalcData* row = TakeIn(realData, "18000239001180010");
    ASSERT_NE(row, nullptr);
    using T = organize::TParticleSizeTest;
    // Matches the fines content as well as the name, since the name alone need not single out one
    // boring's sample. It reads the current document, so it is called again after the reopening,
    // when the earlier pointer is no longer valid. Without a grain-size test or a match it gives
    // null.
    const auto findP1 = [this]() -> organize::TParticleSizeData* {
        auto* particles = dynamic_cast<organize::TParticleSizeTest*>(ParticleTest());
        for (int r = 0; particles && r < particles->GetDataCount(); ++r) {
            organize::TParticleSizeData* data = particles->GetRow(r);
            if (data->GetSample() && data->GetSample()->GetSampleName() == u"P1" &&
                data->GetValueText(T::kFinePc) == u"79.1")
                return data;
        }
        return nullptr;
    };
    organize::TParticleSizeData* p1 = findP1();
    ASSERT_NE(p1, nullptr);
    // Walks the column constants from kUc up to and including kD10, so it depends on their order;
    // a new constant placed between them is checked as well.
    for (int index = T::kUc; index <= T::kD10; ++index)
        EXPECT_TRUE(p1->GetValue(index).IsEmpty()) << index << " " << p1->GetValueText(index).toStdString();
    // Tells whether a column has a cell collected from the row with this id.
    const auto cellOf = [](const calc::representive_permeability::TByParticleSizeColumn* column, int32_t id) {
        for (int i = 0; i < column->GetCellCount(); ++i)
            if (column->GetCell(i)->GetSourceId() == id)
                return true;
        return false;
    };
    auto* particle = row->GetParticleSizeColumn();
    ASSERT_NE(particle, nullptr);
    ASSERT_TRUE(particle->EnsureCalculated(true));
    EXPECT_FALSE(cellOf(particle, p1->GetId()));
    // Sample P2 of boring BRG0003 passes 20 % between its sieves.
    ASSERT_GE(particle->GetCellCount(), 1);
    // The count, the estimate and the adopted text are noted before the planting; they are what
    // the reopened project must show.
    const int cells = particle->GetCellCount();
    const double estimate = particle->GetResult();
    ASSERT_TRUE(std::isfinite(estimate));
    const QString adopted = row->GetResultText();

    // As the earlier builds stored it.
    p1->SetNumber(T::kD20, 0.019);
    // Setting the number does not by itself give the row a cell, so the sources are collected
    // again.
    row->CollectSources();
    ASSERT_TRUE(particle->EnsureCalculated(true));
    // These two checks show that the planted D20 really changes the column. Otherwise the checks
    // after the reopening would hold even if the value had never been stored.
    ASSERT_TRUE(cellOf(particle, p1->GetId()));
    ASSERT_NE(particle->GetResult(), estimate);
    const QString path = tempPath(QStringLiteral("sieved.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    QByteArray project = EntryBytes(path, QStringLiteral("project_site.xml"));
    const QByteArray mark = QByteArray(" format=\"" + ProjectFormatText(ProjectFormatWritten).toLatin1() + "\"");
    // Replacing a mark that is not there would change nothing and report nothing, and the project
    // would be opened in the current format.
    ASSERT_TRUE(project.contains(mark));
    // The saved file carries the current format number; the lower one makes the project open as an
    // older one.
    project.replace(mark, QByteArrayLiteral(" format=\"1\""));
    ASSERT_TRUE(ReplaceEntry(path, QStringLiteral("project_site.xml"), project));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    // Dropping the stored D20 during opening must not count as a change by the user.
    EXPECT_FALSE(document()->IsModified());

    // The ids compared below come from the reopened row, not from the one that was cleared.
    p1 = findP1();
    ASSERT_NE(p1, nullptr);
    EXPECT_TRUE(p1->GetValue(T::kD20).IsEmpty()) << p1->GetValueText(T::kD20).toStdString();
    auto* sheet = dynamic_cast<calc::TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    row = RowOf(sheet->GetPermeabilityObject(0), Layer(QStringLiteral("全層")));
    ASSERT_NE(row, nullptr);
    particle = row->GetParticleSizeColumn();
    ASSERT_NE(particle, nullptr);
    EXPECT_FALSE(cellOf(particle, p1->GetId()));
    EXPECT_EQ(particle->GetCellCount(), cells);
    // The mean no longer contains the cell from 0.019 mm and is back at the value taken before the
    // planting.
    EXPECT_DOUBLE_EQ(particle->GetResult(), estimate);
    EXPECT_EQ(row->GetResultText(), adopted);
}

// A sample of the delivered folders: every value a column holds is a
// finite number or none, every shown text reads back, and a save and a
// reopen keep them.
TEST_F(PermeabilityRealData, ASampleOfFoldersGivesOnlyFiniteValues)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QDir data(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data"));
    QStringList folders;
    for (const QString& name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QDir(data.filePath(name)).exists(QStringLiteral("BORING.XML")))
            folders.append(name);
    ASSERT_FALSE(folders.isEmpty());
    // At least 1, because a step of 0, which fewer than five folders would give, would never end
    // the loop.
    const int step = std::max<int>(1, static_cast<int>(folders.size()) / 5);
    int checked = 0;
    for (int i = 0; i < folders.size(); i += step) {
        // Every folder starts from an empty document; otherwise the sites and data sets would add
        // up, and SaveAndReopenRow() would find more than one data set.
        document()->Clear();
        SCOPED_TRACE(folders[i].toStdString());
        TRepresentivePermeabilityCalcData* row = TakeIn(realData, folders[i].toLatin1().constData());
        ASSERT_NE(row, nullptr);
        // The divisor can become zero or negative, or lack one of its sizes, which tests the
        // formula path on awkward real rows. The formula is set once and is still in place when
        // the loop reaches the user-defined method.
        object->SetUserFormula(QStringLiteral("$D20*$D20*$UC/($D10+$D30-$D50)"));
        for (ecMethod method : {ecMethod::creager, ecMethod::simple_hazen, ecMethod::hazen, ecMethod::user_define}) {
            object->SetMethods(true, true, method, true);
            row = RowOf(object, layer);
            ASSERT_NE(row, nullptr);
            // Covers the result column along with the columns of the methods.
            for (int c = 0; c < row->GetColumnCount(); ++c) {
                const double value = row->GetColumn(c)->GetValue().ToDouble();
                EXPECT_TRUE(quarn::IsNoValueDouble(value) || std::isfinite(value)) << c;
            }
            auto* particle = row->GetParticleSizeColumn();
            // The pointer is tested in the loop condition, so a row without a particle-size column
            // passes with no cells to check.
            for (int k = 0; particle && k < particle->GetCellCount(); ++k) {
                const double estimate = particle->GetCell(k)->GetResult();
                EXPECT_TRUE(quarn::IsNoValueDouble(estimate) || std::isfinite(estimate)) << k;
            }
        }
        // Goes back to a fixed method so that the texts before and after the reopening are made by
        // the same estimate.
        object->SetMethods(true, true, ecMethod::creager, true);
        row = RowOf(object, layer);
        const QString text = row->GetSiteColumn()->GetValueText() + row->GetParticleSizeColumn()->GetValueText();
        row = SaveAndReopenRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetSiteColumn()->GetValueText() + row->GetParticleSizeColumn()->GetValueText(), text);
        // Reached only when no fatal check stopped the test, so it counts folders that went
        // through the whole cycle.
        ++checked;
    }
    // Five or more indexed folders always give at least five visits, so a lower count means that
    // the delivered data are incomplete.
    EXPECT_GE(checked, 5);
}

} // namespace
} // namespace calctest
