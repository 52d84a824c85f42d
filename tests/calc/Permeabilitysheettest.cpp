// The permeability sheet's data sets and rows: the columns a data set's
// methods give, the adopted method, the settings and their recalculation,
// the rows following the layers, and the texts of a value.

#include "Permeabilitytestsupport.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "organize/Basicdata.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TRepresentivePermeabilityCalcData;
using calc::TRepresentivePermeabilityCalcObject;

// The fixture gives layer A two field values, one laboratory value and one particle-size row,
// while layer B gets only a depth range. A row for A can therefore be computed by several methods,
// and a row for B exists without any source.
class PermeabilitySheetTest : public PermeabilityTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the layers, the site and the test rows below are made
        // in the document it prepares.
        PermeabilityTest::SetUp();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 10.0}});
        // The two field values lie two decades apart so that the kind of mean shows: the geometric
        // mean of 1.0E-05 and 1.0E-07 is 1.0E-06, an arithmetic one would be about 5.05E-06.
        AddField(site, a, QStringLiteral("1.0E-05"));
        AddField(site, a, QStringLiteral("1.0E-07"));
        AddRoom(site, a, QStringLiteral("2.0E-08"));
        // The sizes fill TGrainSizes in its declared order, here D10 = 0.1 and D20 = 1.0; the
        // others stay empty and are not written to the row.
        AddParticle(site, a, {QStringLiteral("0.1"), QStringLiteral("1.0")});
    }

    QStringList ColumnNames(TRepresentivePermeabilityCalcData* row) const
    {
        QStringList names;
        row->ListColumnNames(names);
        return names;
    }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
};

// The data set is made by hand and not by AddDataSet, because SetMethods must not be called here:
// the test checks which methods a new object has switched on by itself.
TEST_F(PermeabilitySheetTest, ANewDataSetAdoptsTheFieldTests)
{
    calc::TRepresentivePermeabilityCalc* sheet = PSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetKind(), 10);
    EXPECT_EQ(sheet->GetName(), QStringLiteral("透水係数"));
    EXPECT_EQ(sheet->GetUnit(), QStringLiteral("m/sec"));
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::sig_degit_2);
    auto object = std::make_shared<TRepresentivePermeabilityCalcObject>(sheet);
    object->SetGroup(WholeGroup()->GetId());
    // RebuildDatas makes the rows from the layers of the group's sites and Recalculate then fills
    // them, so the two have to run in this order and after SetGroup.
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    // B counts too, although no test row lies in it: rows come from the layers of the sites, not
    // from the measured values.
    ASSERT_EQ(object->GetDataCount(), 2);
    EXPECT_EQ(object->GetRow(0)->GetLayerId(), a->GetId());
    TRepresentivePermeabilityCalcData* row = RowOf(object.get(), a);
    EXPECT_EQ(ColumnNames(row), (QStringList{QStringLiteral("現場透水試験より"), QStringLiteral("直接指定・参照値"),
                                             QStringLiteral("透水係数")}));
    // The selection is a position among the four methods and not among the columns shown: 0 field,
    // 1 laboratory, 2 particle size, 3 direct value.
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 0);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("1.0E-06"));
    EXPECT_NEAR(row->GetResult(), 1.0e-6, 1e-18);
    ASSERT_TRUE(object->BuildColumnNames());
    EXPECT_EQ(*object->GetColumnNames(), ColumnNames(row));

    QStringList enabled, captions;
    std::vector<int> lines;
    int first = 0, adopted = 0;
    ASSERT_TRUE(object->BuildMethodGrid(enabled, captions, lines, first, adopted));
    // The grid's captions are the row's method columns without the result column, followed by
    // selection, adopted value and remarks.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("現場透水試験より"), QStringLiteral("直接指定・参照値"),
                                     QStringLiteral("選択"), QStringLiteral("採用値"), QStringLiteral("備考")}));
    // A name that belongs to no method counts as enabled.
    EXPECT_TRUE(object->IsMethodEnabled(QStringLiteral("なにか")));
    QStringList methods;
    ASSERT_TRUE(object->FillMethodItem(methods));
    // The item list holds the four methods, although just two of them are switched on in this data
    // set.
    EXPECT_EQ(methods.size(), 4);
    EXPECT_EQ(methods[3], QStringLiteral("直接指定・参照値"));
}

TEST_F(PermeabilitySheetTest, SwitchingMethodsKeepsColumnsAndReturnsToTheFieldTests)
{
    TRepresentivePermeabilityCalcObject* object = AddDataSet();
    TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    // Source 1 is the 1.0E-07 value. Its rejection, its comment, the column comment and the direct
    // value are set before the methods change, to prove that the change carries them over.
    row->GetSiteColumn()->SetSourceReject(1, true);
    row->GetSiteColumn()->SetSourceComment(1, QStringLiteral("疑義"));
    row->GetSiteColumn()->SetComment(QStringLiteral("現場"));
    row->SetUserValue(3.0e-5);
    row->SetSelectedMethod(3);
    EXPECT_NEAR(row->GetResult(), 3.0e-5, 1e-18);

    // Switching the laboratory method on gives the row one more column. The row is looked up again
    // afterwards, so the checks do not lean on the earlier pointer.
    object->SetMethods(true, true, ecMethod::undefined, true);
    row = RowOf(object, a);
    EXPECT_EQ(ColumnNames(row), (QStringList{QStringLiteral("現場透水試験より"), QStringLiteral("室内透水試験より"),
                                             QStringLiteral("直接指定・参照値"), QStringLiteral("透水係数")}));
    // A rejected source stays in the list and still counts here; it is left out of the mean alone.
    ASSERT_EQ(row->GetSiteColumn()->GetSourceCount(), 2);
    EXPECT_TRUE(row->GetSiteColumn()->GetSource(1)->GetReject());
    EXPECT_EQ(row->GetSiteColumn()->GetSource(1)->GetComment(), QStringLiteral("疑義"));
    EXPECT_EQ(row->GetSiteColumn()->GetComment(), QStringLiteral("現場"));
    EXPECT_NEAR(row->GetUserColumn()->GetResultValue(), 3.0e-5, 1e-18);
    // SetMethods has put the selection back from 3 to 0, although the direct value is still there.
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 0);
    // With 1.0E-07 rejected the mean is taken over 1.0E-05 alone, so the result moves from 1.0E-06
    // to 1.0E-05.
    EXPECT_NEAR(row->GetResult(), 1.0e-5, 1e-17);
    EXPECT_NEAR(row->GetRoomColumn()->GetResult(), 2.0e-8, 1e-20);

    // Selections outside the four methods adopt nothing.
    for (int selection : {4, -1}) {
        row->GetTypedResultColumn()->SetSelectedIndex(selection, false);
        // The index was set on the column itself, so the calculation is asked for here before the
        // result is read.
        EXPECT_TRUE(row->GetTypedResultColumn()->EnsureCalculated(true));
        EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult())) << selection;
        EXPECT_TRUE(row->GetResultText().isEmpty());
    }
    // A method switched off: its selection adopts nothing either.
    row->SetSelectedMethod(2);
    // Method 2 is the particle-size estimate, which this data set has as undefined; the row has no
    // such column to take a value from.
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
}

TEST_F(PermeabilitySheetTest, RowsFollowTheLayers)
{
    TRepresentivePermeabilityCalcObject* object = AddDataSet();
    ASSERT_EQ(object->GetDataCount(), 2);
    // The pointer is kept to show that a rebuild reuses the row of a layer that stays, and with it
    // the settings the row holds, instead of making a new one.
    TRepresentivePermeabilityCalcData* first = RowOf(object, a);
    object->RebuildDatas();
    EXPECT_EQ(object->GetDataCount(), 2);
    EXPECT_EQ(RowOf(object, a), first);

    group::TGroup* other = AddGroup(QStringLiteral("other"));
    TRepresentivePermeabilityCalcObject* empty = AddDataSet(other);
    // A group without sites uses no layer, so the rebuild inside AddDataSet leaves it without
    // rows.
    EXPECT_EQ(empty->GetDataCount(), 0);
    TLayer* c = Layer(QStringLiteral("C"));
    // A new layer reaches the data sets without a rebuild. The empty one goes from 0 to 3 rows, so
    // at this point it has a row for A, B and C alike, whatever its sites use.
    EXPECT_EQ(object->GetDataCount(), 3);
    EXPECT_EQ(empty->GetDataCount(), 3);
    EXPECT_EQ(object->GetRow(2)->GetLayerId(), c->GetId());
    // The data set's sites use A and B only.
    object->RebuildDatas();
    ASSERT_EQ(object->GetDataCount(), 2);
    EXPECT_EQ(object->GetRow(0)->GetLayerId(), a->GetId());
    EXPECT_EQ(object->GetRow(1)->GetLayerId(), b->GetId());
    EXPECT_EQ(RowOf(object, a), first);

    // The notice about B takes its row out of both data sets: 2 rows become 1, and the other set,
    // not rebuilt since C was made, goes from 3 to 2.
    calcs()->BroadcastLayerChanged(3, b->GetId());
    EXPECT_EQ(object->GetDataCount(), 1);
    EXPECT_EQ(RowOf(object, b), nullptr);
    EXPECT_EQ(empty->GetDataCount(), 2);
}

TEST_F(PermeabilitySheetTest, TextsAreRoundedInMetresAndShownInTheOptionsUnit)
{
    calc::TRepresentivePermeabilityCalc* sheet = PSheet();
    const quarn::TValiant value(1.0363e-4);
    EXPECT_EQ(sheet->FormatValue(value), QStringLiteral("1.0E-04"));
    EXPECT_NEAR(sheet->RoundValue(value).ToDouble(), 1.0e-4, 1e-18);
    GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::centimeter);
    // In centimetres the value is 1.0363e-2, shown with two digits as 1.0E-02. RoundValue keeps to
    // metres whatever the option says, so stored numbers do not depend on the display unit.
    EXPECT_EQ(sheet->FormatValue(value), QStringLiteral("1.0E-02"));
    EXPECT_NEAR(sheet->RoundValue(value).ToDouble(), 1.0e-4, 1e-18);
    // The option is set back to metres because the result text at the end of the test is read in
    // metres.
    GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::meter);
    EXPECT_TRUE(sheet->FormatValue(quarn::TValiant(quarn::NoValueDouble)).isEmpty());
    EXPECT_TRUE(sheet->FormatValue(quarn::TValiant()).isEmpty());

    // The accuracy marks the document and sends nothing.
    TRepresentivePermeabilityCalcObject* object = AddDataSet();
    // The counter starts, and the window calls are cleared, after the data set was added, so that
    // just what SetAccuracy sends could be counted.
    TBroadcastCounter counter;
    windowCalls().clear();
    document()->SetModified(false);
    // The sheet has this accuracy already, so setting it again is no change and leaves the
    // document unmarked.
    sheet->SetAccuracy(quarn::ecAccuracy::sig_degit_2);
    EXPECT_FALSE(document()->IsModified());
    sheet->SetAccuracy(quarn::ecAccuracy::sig_degit_3);
    EXPECT_TRUE(document()->IsModified());
    EXPECT_TRUE(counter.heard.empty());
    EXPECT_TRUE(hookTexts().empty());
    // The text follows the new accuracy at once, without a Recalculate: three digits turn 1.0E-06
    // into 1.00E-06.
    EXPECT_EQ(RowOf(object, a)->GetResultText(), QStringLiteral("1.00E-06"));
}

TEST_F(PermeabilitySheetTest, TheWindowsSettersMarkTheDocumentOnlyWhenAValueChanges)
{
    TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, false, ecMethod::hazen, true);
    TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    auto* particle = row->GetParticleSizeColumn();
    ASSERT_NE(particle, nullptr);
    ASSERT_EQ(particle->GetCellCount(), 1);
    // One setter under test: "same" writes the value already held and must leave the document
    // unmarked, "changed" writes another one and must mark it.
    struct TStep {
        const char* name;
        std::function<void()> same;
        std::function<void()> changed;
    };
    // The steps run in this order on one data set, and what a step changes stays for the next
    // ones. The "same" values for cells and sources are therefore what a new row holds: Hazen C
    // 1.0, not rejected, empty comments, no direct value. The lambdas look the row up at each call
    // because earlier steps may have changed the rows.
    const std::vector<TStep> steps = {
        {"methods", [&] { object->SetMethods(true, false, ecMethod::hazen, true); },
         [&] { object->SetMethods(true, true, ecMethod::hazen, true); }},
        {"formula", [&] { object->SetExpression(object->GetExpression()); },
         [&] { object->SetExpression(QStringLiteral("$D10")); }},
        {"creager_a", [&] { object->SetCreagerA(object->GetCreagerA()); }, [&] { object->SetCreagerA(0.005); }},
        {"creager_b", [&] { object->SetCreagerB(object->GetCreagerB()); }, [&] { object->SetCreagerB(2.0); }},
        {"hazen_t", [&] { object->SetHazenT(object->GetHazenT()); }, [&] { object->SetHazenT(10.0); }},
        {"hazen_c", [&] { RowOf(object, a)->GetParticleSizeColumn()->SetCellHazenC(0, 1.0); },
         [&] { RowOf(object, a)->GetParticleSizeColumn()->SetCellHazenC(0, 1.5); }},
        {"cell reject", [&] { RowOf(object, a)->GetParticleSizeColumn()->SetCellReject(0, false); },
         [&] { RowOf(object, a)->GetParticleSizeColumn()->SetCellReject(0, true); }},
        {"cell comment", [&] { RowOf(object, a)->GetParticleSizeColumn()->SetCellComment(0, QString()); },
         [&] { RowOf(object, a)->GetParticleSizeColumn()->SetCellComment(0, QStringLiteral("x")); }},
        {"source reject", [&] { RowOf(object, a)->GetSiteColumn()->SetSourceReject(0, false); },
         [&] { RowOf(object, a)->GetSiteColumn()->SetSourceReject(0, true); }},
        {"source comment", [&] { RowOf(object, a)->GetSiteColumn()->SetSourceComment(0, QString()); },
         [&] { RowOf(object, a)->GetSiteColumn()->SetSourceComment(0, QStringLiteral("y")); }},
        {"direct value", [&] { RowOf(object, a)->SetUserValue(quarn::NoValueDouble); },
         [&] { RowOf(object, a)->SetUserValue(1.0e-3); }},
        {"copy", [&] { object->ApplySettingsFrom(*object); },
         [&] {
             // A fresh object has the default settings, which differ by now from those the earlier
             // steps left, for instance creager_a 0.005; copying the data set onto itself changes
             // nothing.
             auto other = std::make_shared<TRepresentivePermeabilityCalcObject>(PSheet());
             object->ApplySettingsFrom(*other);
         }},
    };
    for (const TStep& step : steps) {
        // The mark is cleared before each step, as the step before has set it.
        document()->SetModified(false);
        step.same();
        EXPECT_FALSE(document()->IsModified()) << step.name;
        step.changed();
        EXPECT_TRUE(document()->IsModified()) << step.name;
    }
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("marks.gxr"))));
    EXPECT_FALSE(document()->IsModified());
}

} // namespace
} // namespace calctest
