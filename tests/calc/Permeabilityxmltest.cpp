// The permeability sheet in the project file: a round trip of everything it
// holds, the entry of a project saved while kind 10 had no class, and
// damaged parts of an entry, which cost only themselves.

#include "Permeabilitytestsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "organize/Basicdata.h"
#include "organize/Particlesizetest.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TRepresentivePermeabilityCalc;
using calc::TRepresentivePermeabilityCalcData;
using calc::TRepresentivePermeabilityCalcObject;

// The list entry through which the document finds its sheets: it names one sheet's file in the
// archive and the root element in it.
QByteArray ListFile(const QString& file, const QString& root)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><calcs><calc><filename>%1</filename>"
                          "<root_name>%2</root_name></calc></calcs></root>")
        .arg(file, root)
        .toUtf8();
}

// The children of an element, in order, are the names given.
bool InOrder(const QString& text, const QStringList& names)
{
    int at = 0;
    for (const QString& name : names) {
        // The search looks for the start of an opening tag and goes on from the last hit. A name
        // also matches longer tags that begin with it, and other elements may lie between two
        // names, so the test proves the order but not that the list is complete.
        at = text.indexOf(QLatin1Char('<') + name, at);
        if (at < 0)
            return false;
    }
    return true;
}

// The fixture holds two field values, one laboratory value and two particle-size rows in layer A,
// and none in B. The tests save to one path, edit the archive where needed, and open it again.
class PermeabilityXmlTest : public PermeabilityTest {
protected:
    void SetUp() override
    {
        PermeabilityTest::SetUp();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 10.0}});
        field1 = AddField(site, a, QStringLiteral("1.0E-05"));
        field2 = AddField(site, a, QStringLiteral("1.0E-07"));
        AddRoom(site, a, QStringLiteral("2.0E-08"));
        particle = AddParticle(site, a, {QStringLiteral("0.1"), QStringLiteral("1.0")});
        // The second sample has the larger D10 but the smaller D20, so the two cells of the
        // particle-size column differ by whichever size a method uses.
        AddParticle(site, a, {QStringLiteral("0.2"), QStringLiteral("0.1")});
    }

    QString path() const { return tempPath(QStringLiteral("project.gxr")); }

    // Clearing the document ends the layers, sites, test rows, sheet and data sets in it. Pointers
    // taken before this call must be fetched again, which is why the tests look up layer A and the
    // sheet after it.
    bool Reopen()
    {
        document()->Clear();
        return document()->Open(path());
    }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
    organize::TSimpleData* field1 = nullptr;
    organize::TSimpleData* field2 = nullptr;
    organize::TParticleSizeData* particle = nullptr;
};

// A copy of what a row holds, by value, so that it can still be compared after the row itself has
// gone with its document.
struct TRowState {
    std::vector<std::pair<bool, QString>> sources;
    // In order: rejected, comment, Hazen C and the estimate of the cell.
    std::vector<std::tuple<bool, QString, double, double>> cells;
    double site;
    double particleValue;
    double user;
    int32_t userReference;
    int32_t select;
    QString text;
    QString comment;
};

TRowState StateOf(TRepresentivePermeabilityCalcData* row)
{
    TRowState state;
    auto* site = row->GetSiteColumn();
    // A row lacks the column of a method that is switched off; the loop then does not run and the
    // list stays empty.
    for (int i = 0; site && i < site->GetSourceCount(); ++i)
        state.sources.emplace_back(site->GetSource(i)->GetReject(), site->GetSource(i)->GetComment());
    auto* particle = row->GetParticleSizeColumn();
    for (int i = 0; particle && i < particle->GetCellCount(); ++i) {
        auto* cell = particle->GetCell(i);
        state.cells.emplace_back(cell->GetReject(), cell->GetComment(), cell->GetHazenC(), cell->GetResult());
    }
    // A missing column gives the "no value" number, the same as a column that is there without a
    // result.
    state.site = site ? site->GetResult() : quarn::NoValueDouble;
    state.particleValue = particle ? particle->GetResult() : quarn::NoValueDouble;
    state.user = row->GetUserColumn() ? row->GetUserColumn()->GetResultValue() : quarn::NoValueDouble;
    state.userReference = row->GetUserColumn() ? row->GetUserColumn()->GetReferenceId() : quarn::NoValueInt;
    state.select = row->GetTypedResultColumn()->GetSelectCol();
    state.text = row->GetResultText();
    state.comment = row->GetComment();
    return state;
}

// Numbers are compared exactly and not within a tolerance, so the file has to keep the full
// precision of a double. The reference id is left out because ids may change when a project is
// opened.
void ExpectSame(const TRowState& x, const TRowState& y)
{
    EXPECT_EQ(x.sources, y.sources);
    EXPECT_EQ(x.cells, y.cells);
    EXPECT_EQ(x.site, y.site);
    EXPECT_EQ(x.particleValue, y.particleValue);
    EXPECT_EQ(x.user, y.user);
    EXPECT_EQ(x.select, y.select);
    EXPECT_EQ(x.text, y.text);
    EXPECT_EQ(x.comment, y.comment);
}

TEST_F(PermeabilityXmlTest, EverythingTheSheetHoldsComesBack)
{
    TRepresentivePermeabilityCalcObject* whole = AddDataSet(nullptr, true, true, ecMethod::hazen, true);
    group::TGroup* other = AddGroup(QStringLiteral("other"));
    // The same site belongs to both groups, so the second data set gets rows for the same layers
    // and its row for A can refer to the first one's.
    other->AddSite(site->GetId());
    TRepresentivePermeabilityCalcObject* second = AddDataSet(other, true, true, ecMethod::creager, true);
    // The formula is broken on purpose: its text has to survive saving and opening even if it
    // cannot be computed.
    second->SetUserFormula(QStringLiteral("$D20*("));
    whole->SetCreagerA(0.004);
    whole->SetHazenT(12.5);
    TRepresentivePermeabilityCalcData* row = RowOf(whole, a);
    row->GetSiteColumn()->SetSourceReject(1, true);
    row->GetSiteColumn()->SetSourceComment(1, QStringLiteral("棄却した"));
    row->GetSiteColumn()->SetComment(QStringLiteral("現場の注記"));
    row->GetParticleSizeColumn()->SetCellHazenC(0, 1.5);
    row->GetParticleSizeColumn()->SetCellReject(1, true);
    row->GetParticleSizeColumn()->SetCellComment(1, QStringLiteral("細粒分多い"));
    row->SetRowComment(QStringLiteral("行の備考"));
    TRepresentivePermeabilityCalcData* referring = RowOf(second, a);
    // The direct value is taken from the other data set, named by its id, and becomes the adopted
    // value through selection 3; the check below shows that it equals the result of the row for
    // the same layer there.
    referring->SetUserReference(whole->GetId());
    referring->SetSelectedMethod(3);
    ASSERT_NEAR(referring->GetResult(), row->GetResult(), 1e-20);
    // Both states are taken before the save, while the rows still exist.
    const TRowState before = StateOf(row);
    const TRowState referringBefore = StateOf(referring);

    ASSERT_TRUE(document()->SaveToFile(path()));
    const QString list = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/_calc_list.xml")));
    EXPECT_TRUE(list.contains(QStringLiteral("representive_permeability.xml"))) << list.toStdString();
    const QString text = EntryText();
    // The order of the elements is part of the file's form, so it is checked as well as their
    // presence.
    EXPECT_TRUE(InOrder(text, {QStringLiteral("calc_name"), QStringLiteral("name"), QStringLiteral("unit"),
                               QStringLiteral("type"), QStringLiteral("calc_objects"), QStringLiteral("group"),
                               QStringLiteral("calc_by_site_permeability"), QStringLiteral("calc_by_room_permeability"),
                               QStringLiteral("calc_by_particle_size"), QStringLiteral("user"),
                               QStringLiteral("creager_a"), QStringLiteral("creager_b"), QStringLiteral("hazen_t"),
                               QStringLiteral("calc"), QStringLiteral("expression"), QStringLiteral("calc_data")}))
        << text.toStdString();
    EXPECT_TRUE(InOrder(text, {QStringLiteral("particle_size_cell"), QStringLiteral("ref_id"), QStringLiteral("reject"),
                               QStringLiteral("comment"), QStringLiteral("hazen_c"), QStringLiteral("result")}));
    // The accuracy belongs to the sheet and comes after the last data set, so it is looked for
    // behind the closing tag.
    EXPECT_TRUE(InOrder(text.mid(text.lastIndexOf(QStringLiteral("</calc_objects>"))), {QStringLiteral("accuracy")}));
    const QString shape = EntryShape();

    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    // The old layer pointer went with the cleared document; the layer of the same name is fetched
    // from the opened one.
    a = Layer(QStringLiteral("A"));
    whole = dynamic_cast<TRepresentivePermeabilityCalcObject*>(sheet->FindObjectByGroup(WholeGroup()->GetId()));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetCalcByParticleSize(), ecMethod::hazen);
    EXPECT_TRUE(whole->GetCalcByRoomPermeability());
    EXPECT_DOUBLE_EQ(whole->GetCreagerA(), 0.004);
    EXPECT_DOUBLE_EQ(whole->GetHazenT(), 12.5);
    // The second data set is whichever of the two is not the whole one, so the test does not
    // depend on their order after opening.
    second = sheet->GetPermeabilityObject(whole == sheet->GetObject(0) ? 1 : 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetExpression(), QStringLiteral("$D20*("));
    EXPECT_EQ(second->GetCalcByParticleSize(), ecMethod::creager);
    row = RowOf(whole, a);
    ASSERT_NE(row, nullptr);
    ExpectSame(StateOf(row), before);
    ExpectSame(StateOf(RowOf(second, a)), referringBefore);
    // The reference must lead to the row object of the opened document again; equal numbers alone
    // would not show that the link was restored.
    EXPECT_EQ(RowOf(second, a)->GetUserColumn()->GetReferencedData(), row);

    // A second save writes the same entry.
    ASSERT_TRUE(document()->SaveToFile(path()));
    // This compares a save before the first opening with one after it, so ids are blanked.
    EXPECT_EQ(EntryShape(), shape);
    const QString again = EntryText();
    ASSERT_TRUE(Reopen());
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    // From here on the text must match to the letter, ids included: opening and saving again may
    // not renumber or reformat anything.
    EXPECT_EQ(EntryText(), again);
}

// A project saved while the Hazen estimates took D10 in mm as if in cm
// (simple Hazen 100,000 times, Hazen 100 times too high) holds those
// numbers in its cells, columns and adopted values: opened, it shows the
// estimates by the rule in force, also in a row that takes its value from
// a data set computed after it, and the project is not marked modified.
TEST_F(PermeabilityXmlTest, EstimatesStoredByTheOldHazenRuleAreComputedAgainOnOpen)
{
    TRepresentivePermeabilityCalcObject* simple = AddDataSet(nullptr, false, false, ecMethod::simple_hazen, true);
    group::TGroup* other = AddGroup(QStringLiteral("other"));
    other->AddSite(site->GetId());
    TRepresentivePermeabilityCalcObject* hazen = AddDataSet(other, false, false, ecMethod::hazen, true);
    // Cell 0 is the sample with D10 0.1 mm. A C of its own makes sure that the new computation on
    // opening uses the stored factor and not the default 1.0.
    RowOf(hazen, a)->GetParticleSizeColumn()->SetCellHazenC(0, 1.5);
    TRepresentivePermeabilityCalcData* referring = RowOf(simple, a);
    referring->SetUserReference(hazen->GetId());
    referring->SetSelectedMethod(3);
    // D10 0.1 and 0.2 mm: 1.0e-4 and 4.0e-4 m/s; by Hazen at 15 °C with
    // C 1.5 and 1.0: 1.725e-4 and 4.6e-4 m/s.
    const double simpleMean = std::sqrt(1.0e-4 * 4.0e-4);
    // Hazen multiplies C by 0.7 + 0.03 T, which is 1.15 at 15 °C: 1.5 × 1.15 × 1.0e-4 = 1.725e-4
    // and 1.0 × 1.15 × 4.0e-4 = 4.6e-4. Their geometric mean is about 2.817e-4, which two digits
    // round to 2.8e-4.
    const double hazenMean = std::sqrt(1.725e-4 * 4.6e-4);
    ASSERT_NEAR(RowOf(simple, a)->GetParticleSizeColumn()->GetResult(), simpleMean, simpleMean * 1e-12);
    ASSERT_NEAR(RowOf(hazen, a)->GetParticleSizeColumn()->GetResult(), hazenMean, hazenMean * 1e-12);
    // Adopted values are rounded to the sheet's two digits.
    ASSERT_DOUBLE_EQ(RowOf(hazen, a)->GetResult(), 2.8e-4);
    ASSERT_DOUBLE_EQ(referring->GetResult(), 2.8e-4);
    ASSERT_TRUE(document()->SaveToFile(path()));
    // The entry with the right estimates is kept as the target for the last check, before the
    // archive is altered.
    const QString saved = EntryShape();

    // Every stored estimate as the old rule gave it: the simple Hazen values
    // come before the referring row's direct-value column.
    const QString entry = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_permeability.xml")));
    // The first direct-value column marks the place in the text where the factor changes, so the
    // position of a number tells which rule it came from.
    const qsizetype firstUser = entry.indexOf(QStringLiteral("<class_name>by_user</class_name>"));
    ASSERT_GT(firstUser, 0);
    QString old;
    qsizetype done = 0;
    int scaled = 0;
    // The pattern needs at least one character, so the empty results of layer B are not matched
    // and stay as they are.
    const QRegularExpression result(QStringLiteral("<result>([^<]+)</result>"));
    for (auto it = result.globalMatch(entry); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Numbers before the mark are simple Hazen estimates. Those after it come from the Hazen
        // data set, including the direct value and the adopted value of the referring row, so they
        // get the factor 100.
        const double factor = m.capturedStart() < firstUser ? 1.0e5 : 100.0;
        // The text since the last number is copied unchanged and the scaled number follows, for
        // instance 1.725e-4 as 0.01725; 17 digits keep a double exactly.
        old += entry.mid(done, m.capturedStart(1) - done) + QString::number(m.captured(1).toDouble() * factor, 'g', 17);
        // Copying goes on right after the number, so the closing tag comes with the next piece or
        // with the rest after the loop.
        done = m.capturedEnd(1);
        ++scaled;
    }
    old += entry.mid(done);
    // Two cells and the column of each data set, the direct value and two
    // adopted values.
    ASSERT_EQ(scaled, 9) << entry.toStdString();
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/representive_permeability.xml"), old.toUtf8()));
    // Those builds wrote no form mark into the project entry.
    const QByteArray projectEntry = EntryBytes(path(), QStringLiteral("project_site.xml"));
    QByteArray unmarked = projectEntry;
    // Without its format attribute the project counts as written before the rule changed, and the
    // stored estimates are not taken as they stand.
    unmarked.replace(QByteArray(" format=\"" + ProjectFormatText(ProjectFormatWritten).toLatin1() + "\""), QByteArray());
    // A replacement that found nothing would leave the mark in place and the test would check the
    // wrong case, so the difference is asserted.
    ASSERT_NE(unmarked, projectEntry);
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("project_site.xml"), unmarked));

    ASSERT_TRUE(Reopen());
    // Correcting the numbers while opening is not an edit by the user, so it must not ask for a
    // save.
    EXPECT_FALSE(document()->IsModified());
    auto* sheet = dynamic_cast<TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    a = Layer(QStringLiteral("A"));
    simple = dynamic_cast<TRepresentivePermeabilityCalcObject*>(sheet->FindObjectByGroup(WholeGroup()->GetId()));
    ASSERT_NE(simple, nullptr);
    hazen = sheet->GetPermeabilityObject(simple == sheet->GetObject(0) ? 1 : 0);
    ASSERT_NE(hazen, nullptr);
    auto* simpleColumn = RowOf(simple, a)->GetParticleSizeColumn();
    auto* hazenColumn = RowOf(hazen, a)->GetParticleSizeColumn();
    ASSERT_EQ(simpleColumn->GetCellCount(), 2);
    ASSERT_EQ(hazenColumn->GetCellCount(), 2);
    // The stored cells held 10 and 40 at this point; the checks show that they are computed from
    // the samples again and not scaled or read back.
    EXPECT_NEAR(simpleColumn->GetCell(0)->GetResult(), 1.0e-4, 1e-16);
    EXPECT_NEAR(simpleColumn->GetCell(1)->GetResult(), 4.0e-4, 1e-16);
    EXPECT_NEAR(simpleColumn->GetResult(), simpleMean, simpleMean * 1e-12);
    EXPECT_NEAR(hazenColumn->GetCell(0)->GetResult(), 1.725e-4, 1e-16);
    EXPECT_NEAR(hazenColumn->GetCell(1)->GetResult(), 4.6e-4, 1e-16);
    EXPECT_NEAR(hazenColumn->GetResult(), hazenMean, hazenMean * 1e-12);
    EXPECT_DOUBLE_EQ(RowOf(hazen, a)->GetResult(), 2.8e-4);
    EXPECT_EQ(RowOf(hazen, a)->GetResultText(), QStringLiteral("2.8E-04"));
    referring = RowOf(simple, a);
    // The referring row shows the adopted, rounded value of the other data set, 2.8e-4, and not
    // its stored 0.028 nor the unrounded mean.
    EXPECT_DOUBLE_EQ(referring->GetUserColumn()->GetResultValue(), 2.8e-4);
    EXPECT_DOUBLE_EQ(referring->GetResult(), 2.8e-4);
    // The geometric mean of 1.0e-4 and 4.0e-4 is 2.0e-4.
    EXPECT_EQ(simpleColumn->GetValueText(), QStringLiteral("2.0E-04"));

    // Saved again, the entry is the one the mended rule wrote (ids aside).
    ASSERT_TRUE(document()->SaveToFile(path()));
    EXPECT_EQ(EntryShape(), saved);
}

TEST_F(PermeabilityXmlTest, AProjectOfTheStandInOpensAsTheSheet)
{
    // The project is saved first to get an archive with the layers and test rows; the sheet's
    // entry and the list are then put into it by hand.
    ASSERT_TRUE(document()->SaveToFile(path()));
    // As kind 10 was kept while it had no class: the entry in its own form.
    const QString entry =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<representive_permeability><id>9101</id><tag>calc_root</tag>"
            "<calc_name>透水係数</calc_name><name>透水係数</name><unit>m/sec</unit><type>透水係数</type><calc_objects>"
            "<representive_permeability><id>9102</id><tag>透水係数</tag><group>%1</group>"
            "<calc_by_site_permeability>true</calc_by_site_permeability>"
            "<calc_by_room_permeability>false</calc_by_room_permeability>"
            "<calc_by_particle_size>creager</calc_by_particle_size><user>true</user><creager_a>0.00361</creager_a>"
            "<creager_b>2.32</creager_b><hazen_t>15</hazen_t><calc><expression>$D20*0.01</expression></calc>"
            "<calc_data><representive_permeability_data><id>9103</id><tag>representive_permeability_data</tag>"
            "<columns><column><class_name>by_site_permeability</class_name><name>現場透水試験より</name><sources>"
            "<source><ref_id>%2</ref_id><reject>true</reject><comment>旧い試験</comment></source>"
            "<source><ref_id>%3</ref_id><reject>false</reject><comment/></source></sources>"
            "<result>1e-07</result><comment>メモ</comment></column>"
            "<column><class_name>by_particle_size</class_name><name>粒度試験より</name><particle_size_cells>"
            "<particle_size_cell><ref_id>%4</ref_id><reject>false</reject><comment>試料</comment>"
            "<hazen_c>1.5</hazen_c><result>0.00361</result></particle_size_cell></particle_size_cells>"
            "<result>0.00361</result><comment/></column>"
            "<column><class_name>by_user</class_name><name>直接指定・参照値</name><reference/><result>2e-05</result>"
            "<comment>入力値</comment></column>"
            "<column><class_name>result</class_name><name>透水係数</name><select_col>1</select_col>"
            "<result>0.0036</result></column></columns><comment>行の備考</comment><layer>%5</layer>"
            "</representive_permeability_data></calc_data></representive_permeability></calc_objects>"
            "<accuracy>sub_decimal_1</accuracy></representive_permeability>\n")
            .arg(WholeGroup()->GetId())
            .arg(field1->GetId())
            .arg(field2->GetId())
            .arg(particle->GetId())
            .arg(a->GetId());
    // The ids filled in above are those of the saved group, test rows and layer, so the references
    // in the entry find their targets on opening.
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/representive_permeability.xml"), entry.toUtf8()));
    // The list has to name the entry as well, as a sheet is found through it.
    ASSERT_TRUE(ReplaceEntry(
        path(), QStringLiteral("calc/_calc_list.xml"),
        ListFile(QStringLiteral("representive_permeability.xml"), QStringLiteral("representive_permeability"))));
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    EXPECT_TRUE(calcs()->GetKeptLines().empty());
    auto* sheet = dynamic_cast<TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    // The entry says sub_decimal_1, but the opened sheet uses two significant digits, and the save
    // below writes that.
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::sig_degit_2);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TRepresentivePermeabilityCalcObject* object = sheet->GetPermeabilityObject(0);
    EXPECT_EQ(object->GetExpression(), QStringLiteral("$D20*0.01"));
    a = Layer(QStringLiteral("A"));
    TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    ASSERT_NE(row, nullptr);
    // Field, particle size, direct value and result; the laboratory method is off in the entry and
    // gets no column.
    ASSERT_EQ(row->GetColumnCount(), 4);
    ASSERT_EQ(row->GetSiteColumn()->GetSourceCount(), 2);
    EXPECT_TRUE(row->GetSiteColumn()->GetSource(0)->GetReject());
    EXPECT_EQ(row->GetSiteColumn()->GetSource(0)->GetComment(), QStringLiteral("旧い試験"));
    // The first field value, 1.0E-05, is rejected in the entry, so the second one alone makes the
    // result.
    EXPECT_NEAR(row->GetSiteColumn()->GetResult(), 1.0e-7, 1e-20);
    EXPECT_EQ(row->GetSiteColumn()->GetComment(), QStringLiteral("メモ"));
    ASSERT_EQ(row->GetParticleSizeColumn()->GetCellCount(), 1);
    EXPECT_DOUBLE_EQ(row->GetParticleSizeColumn()->GetCell(0)->GetHazenC(), 1.5);
    EXPECT_EQ(row->GetParticleSizeColumn()->GetCell(0)->GetComment(), QStringLiteral("試料"));
    EXPECT_DOUBLE_EQ(row->GetUserColumn()->GetResultValue(), 2.0e-5);
    EXPECT_EQ(row->GetUserColumn()->GetComment(), QStringLiteral("入力値"));
    // "select_col" 1 names the laboratory method, which the row lacks.
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    EXPECT_EQ(row->GetComment(), QStringLiteral("行の備考"));

    // Saved again, nothing is lost.
    ASSERT_TRUE(document()->SaveToFile(path()));
    const QString text = EntryText();
    // The selection is kept too, even though it adopts nothing: switching the laboratory method on
    // later must find the file's own data intact.
    for (const char* kept : {"旧い試験", "メモ", "試料", "<hazen_c>1.5</hazen_c>", "入力値", "行の備考", "$D20*0.01",
                             "<select_col>1</select_col>", "<calc_by_particle_size>creager"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept;
    EXPECT_TRUE(text.contains(QStringLiteral("<accuracy>sig_degit_2</accuracy>")));
}

TEST_F(PermeabilityXmlTest, DamagedPartsCostOnlyThemselves)
{
    TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, false, ecMethod::creager, true);
    object->SetUserFormula(QStringLiteral("$D20"));
    // The methods are set again after the formula, so the data set is saved with the Creager
    // method and with a formula text beside it.
    object->SetMethods(true, false, ecMethod::creager, true);
    ASSERT_EQ(RowOf(object, a)->GetSiteColumn()->GetSourceCount(), 2);
    ASSERT_EQ(RowOf(object, a)->GetParticleSizeColumn()->GetCellCount(), 2);
    ASSERT_TRUE(document()->SaveToFile(path()));
    QString text = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_permeability.xml")));
    // A source and a cell that do not read, a row with a column no class
    // makes, and a data set without its formula's expression.
    for (const QString& entry : {QStringLiteral("<source>"), QStringLiteral("<particle_size_cell>")}) {
        // The first source and the first cell in the text belong to layer A. The 9 is the length
        // of the closing tag, so the whole reference element is cut out and the part no longer
        // says which test row it means.
        const int at = text.indexOf(QStringLiteral("<ref_id"), text.indexOf(entry));
        const int end = text.indexOf(QStringLiteral("</ref_id>"), at) + 9;
        ASSERT_GT(at, 0);
        text.remove(at, end - at);
    }
    // The rows are written in layer order, so the last direct-value column is that of B. The 32 is
    // the length of the replaced element.
    const int rowB = text.lastIndexOf(QStringLiteral("<class_name>by_user</class_name>"));
    ASSERT_GT(rowB, 0);
    text.replace(rowB, 32, QStringLiteral("<class_name>mystery</class_name>"));
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/representive_permeability.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());

    const QStringList warnings = calcs()->GetLoadWarnings();
    // One warning for each damaged part: the source, the cell and the unknown column.
    ASSERT_EQ(warnings.size(), 3) << warnings.join(u'\n').toStdString();
    for (const QString& warning : warnings) {
        // A warning has to let the user find the place, so it names the sheet, the data set's
        // group and, as checked below, the layer.
        EXPECT_TRUE(warning.contains(QStringLiteral("透水係数"))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(WholeGroup()->GetName())) << warning.toStdString();
    }
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("「A」"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("「A」"))) << warnings[1].toStdString();
    EXPECT_TRUE(warnings[2].contains(QStringLiteral("「B」"))) << warnings[2].toStdString();
    auto* sheet = dynamic_cast<TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    object = sheet->GetPermeabilityObject(0);
    EXPECT_EQ(object->GetExpression(), QStringLiteral("$D20"));
    EXPECT_EQ(object->GetCalcByParticleSize(), ecMethod::creager);
    a = Layer(QStringLiteral("A"));
    // An unknown column costs its whole row, here B's, while a bad source or cell costs just
    // itself and leaves A's row in place.
    ASSERT_EQ(object->GetDataCount(), 1);
    TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    ASSERT_NE(row, nullptr);
    // One of two sources is left; the other one is still read although it follows the damaged one.
    EXPECT_EQ(row->GetSiteColumn()->GetSourceCount(), 1);
    EXPECT_EQ(row->GetParticleSizeColumn()->GetCellCount(), 1);
    // The next calculation collects them again.
    object->RebuildDatas();
    object->Recalculate();
    EXPECT_EQ(RowOf(object, a)->GetSiteColumn()->GetSourceCount(), 2);
    EXPECT_EQ(RowOf(object, a)->GetParticleSizeColumn()->GetCellCount(), 2);
    EXPECT_EQ(object->GetDataCount(), 2);
}

TEST_F(PermeabilityXmlTest, MissingAndUnreadableParts)
{
    TRepresentivePermeabilityCalcObject* object = AddDataSet();
    ASSERT_TRUE(document()->SaveToFile(path()));
    QString text = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_permeability.xml")));
    // With its closing bracket the search text does not match "<calc_name>" or "<calc_data>". The
    // 7 below is the length of the closing tag, so the formula element goes as a whole.
    const int from = text.indexOf(QStringLiteral("<calc>"));
    const int to = text.indexOf(QStringLiteral("</calc>")) + 7;
    ASSERT_GT(from, 0);
    text.remove(from, to - from);
    // Both "inf" and "nan" can be read as numbers by a parser; as coefficients they must become
    // "no value", or they would spread through the estimates.
    text.replace(QStringLiteral("<creager_a>0.00361</creager_a>"), QStringLiteral("<creager_a>inf</creager_a>"));
    text.replace(QStringLiteral("<creager_b>2.32</creager_b>"), QStringLiteral("<creager_b>nan</creager_b>"));
    // A method name that is not known falls back to undefined, which switches the particle-size
    // estimate off.
    text.replace(QStringLiteral("<calc_by_particle_size>undefined</calc_by_particle_size>"),
                 QStringLiteral("<calc_by_particle_size>kozeny</calc_by_particle_size>"));
    // Selections run from 0 to 3, so 4 names no method and the row adopts nothing.
    text.replace(QStringLiteral("<select_col>0</select_col>"), QStringLiteral("<select_col>4</select_col>"));
    text.replace(QStringLiteral("<accuracy>sig_degit_2</accuracy>"), QStringLiteral("<accuracy>sig_x</accuracy>"));
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/representive_permeability.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());
    // These parts fall back to an empty or undefined setting without a warning, unlike the lost
    // parts in the test above.
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::undefined);
    object = sheet->GetPermeabilityObject(0);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->GetExpression().isEmpty());
    EXPECT_TRUE(quarn::IsNoValueDouble(object->GetCreagerA()));
    EXPECT_TRUE(quarn::IsNoValueDouble(object->GetCreagerB()));
    EXPECT_EQ(object->GetCalcByParticleSize(), ecMethod::undefined);
    a = Layer(QStringLiteral("A"));
    EXPECT_TRUE(quarn::IsNoValueDouble(RowOf(object, a)->GetResult()));
    ASSERT_TRUE(document()->SaveToFile(path()));
    // The element is written even when the formula is empty, and has to be: as shown next, a
    // formula element without it makes the data set unreadable.
    EXPECT_TRUE(EntryText().contains(QStringLiteral("<expression")));

    // A formula element without its expression fails its data set, which
    // the framework names.
    text = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_permeability.xml")));
    const int expression = text.indexOf(QStringLiteral("<expression"));
    const int end = text.indexOf(QStringLiteral("</calc>"));
    ASSERT_GT(expression, 0);
    // The cut runs up to the closing tag and leaves an empty formula element. That is not the same
    // as the missing element above, which was accepted.
    text.remove(expression, end - expression);
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/representive_permeability.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());
    sheet = dynamic_cast<TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    // The data set is dropped, but the sheet itself is still there.
    EXPECT_EQ(sheet->GetObjectCount(), 0);
    ASSERT_EQ(calcs()->GetLoadWarnings().size(), 1);
    EXPECT_TRUE(calcs()->GetLoadWarnings()[0].contains(QStringLiteral("透水係数")));
}

TEST_F(PermeabilityXmlTest, ACopiedDocumentHoldsTheSameSheet)
{
    TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, true, ecMethod::user_define, true);
    object->SetUserFormula(QStringLiteral("$D20*0.01"));
    RowOf(object, a)->GetSiteColumn()->SetSourceReject(0, true);
    RowOf(object, a)->GetParticleSizeColumn()->SetCellHazenC(1, 2.5);
    // The state is taken after the settings were changed and before the copy, so it serves for
    // both comparisons below.
    const TRowState state = StateOf(RowOf(object, a));
    TDataManagerHolder holder;
    TDataManager* copy = holder.MakeCopy(*document());
    ASSERT_NE(copy, nullptr);
    auto* sheet = dynamic_cast<TRepresentivePermeabilityCalc*>(GetCalcManager(copy)->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TRepresentivePermeabilityCalcObject* copied = sheet->GetPermeabilityObject(0);
    EXPECT_EQ(copied->GetExpression(), QStringLiteral("$D20*0.01"));
    // The copy is asked with the original's layer, which works because a copied document keeps its
    // ids.
    TRepresentivePermeabilityCalcData* row = RowOf(copied, a);
    ASSERT_NE(row, nullptr);
    // Equal contents are not enough: the row must be another object, or a change in the copy would
    // reach the original.
    ASSERT_NE(row, RowOf(object, a));
    // The copied row has to point back to the copied data set and not to the one it was copied
    // from.
    EXPECT_EQ(row->GetPermeabilityObject(), copied);
    ExpectSame(StateOf(row), state);
    // This ends the copy, so the sheet, data set and row pointers taken from it are not used after
    // this line.
    holder.Release();
    // The original calculates on, untouched by the copy's end.
    object->Recalculate();
    ExpectSame(StateOf(RowOf(object, a)), state);
}

TEST_F(PermeabilityXmlTest, ADirectValueReferringToNothingIsNotAdopted)
{
    TRepresentivePermeabilityCalcObject* object = AddDataSet();
    RowOf(object, a)->SetUserValue(2.0e-5);
    RowOf(object, a)->SetSelectedMethod(3);
    ASSERT_NEAR(RowOf(object, a)->GetResult(), 2.0e-5, 1e-18);
    ASSERT_TRUE(document()->SaveToFile(path()));
    QString text = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_permeability.xml")));
    // A direct value without a reference is written as this empty element. The assertion makes
    // sure that the replacement below finds something to replace.
    ASSERT_TRUE(text.contains(QStringLiteral("<reference modify=\"false\" />")));
    // The replacement applies to the rows of both layers and names an id that no data set has.
    text.replace(QStringLiteral("<reference modify=\"false\" />"), QStringLiteral("<reference>999999</reference>"));
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/representive_permeability.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());
    auto* sheet = dynamic_cast<TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    a = Layer(QStringLiteral("A"));
    TRepresentivePermeabilityCalcData* row = RowOf(sheet->GetPermeabilityObject(0), a);
    ASSERT_NE(row, nullptr);
    // The selection stays on the direct value, so the user sees which method was meant.
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 3);
    // The entry still holds the typed 2.0e-5, but a row with a reference takes its value from the
    // target alone; without one there is no value to adopt.
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    EXPECT_TRUE(row->GetResultText().isEmpty());
}

} // namespace
} // namespace calctest
