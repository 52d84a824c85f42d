// A representative N value row whose layer is empty or gone: it takes no
// value (the tests read the empty layer id as "every layer"), and a project
// saved with such a row opens without it, named once in the open's
// warnings.

#include "Nvaluetestsupport.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "organize/Spt.h"
#include "strata/Stratagraphymanager.h"
#include "values/Numeric.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TRepresentiveNValueCalc;
using calc::TRepresentiveNValueCalcData;
using calc::TRepresentiveNValueCalcObject;

const QString kEntry = QStringLiteral("calc/representive_n_value.xml");
const QString kWarning = QStringLiteral("計算シート「代表N値」から、層が未設定か削除済みの行を除きました");

// One boring: A down to 5 m (10, 20 blows), B down to 10 m (4 blows); and a
// boring without layers whose record (50 blows) belongs to no layer.
class LayerlessRowTest : public NValueTest {
protected:
    void SetUp() override
    {
        NValueTest::SetUp();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 10.0}});
        AddRecord(site, "1.00", "1.30", 10, 300);
        AddRecord(site, "2.00", "2.30", 20, 300);
        AddRecord(site, "6.00", "6.30", 4, 300);
        AddRecord(SiteWithLayers(QStringLiteral("No.2"), {}), "3.00", "3.30", 50, 300);
        RebuildRows();
        ASSERT_EQ(Spt()->GetDataCount(), 4);
        object = AddDataSet();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetDataCount(), 2);
        ASSERT_EQ(RowOf(object, a)->GetCount(), 2);
        ASSERT_EQ(RowOf(object, b)->GetCount(), 1);
    }
    TLayerManager& layers() const { return GetCurrentStratagraphyManager()->GetLayerManager(); }
    // The list without the layer, as a deletion leaves it, by the list
    // alone: the sheets hear nothing (what an earlier build did).
    void DropFromList(TLayer* layer)
    {
        std::vector<std::shared_ptr<TLayer>> kept;
        for (int i = 0; i < layers().GetLayerCount(); ++i)
            if (layers().GetLayer(i) != layer)
                kept.push_back(layers().GetSharedLayer(i));
        layers().SetLayers(kept);
    }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
    TRepresentiveNValueCalcObject* object = nullptr;
};

TEST_F(LayerlessRowTest, ARowWhoseLayerIsEmptyOrGoneTakesNoValue)
{
    const int32_t unknown = 987654;
    ASSERT_EQ(GetCurrentStratagraphyManager()->FindLayer(unknown), nullptr);
    std::shared_ptr<TLayer> held;
    struct Case {
        const char* what;
        std::function<void(TRepresentiveNValueCalcData*)> make;
    };
    const Case cases[] = {
        {"the empty layer id", [](TRepresentiveNValueCalcData* row) { row->SetLayer(quarn::NoValueInt); }},
        {"an id that no layer carries", [&](TRepresentiveNValueCalcData* row) { row->SetLayer(unknown); }},
        // Held elsewhere, the layer lives on with its id and the boundaries
        // and SPT rows still name it; the list has it no more.
        {"a layer that left the list but lives on",
         [&](TRepresentiveNValueCalcData*) {
             for (int i = 0; i < layers().GetLayerCount(); ++i)
                 if (layers().GetLayer(i) == a)
                     held = layers().GetSharedLayer(i);
             DropFromList(a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRepresentiveNValueCalcData* row = RowOf(object, a);
        ASSERT_NE(row, nullptr);
        c.make(row);
        // Every way in: the data set's walk and the row's own collection.
        object->Recalculate();
        EXPECT_EQ(row->GetNValueCount(), 0);
        EXPECT_EQ(row->GetCount(), 0);
        row->CollectSources();
        row->CalculateColumns(true);
        EXPECT_EQ(row->GetNValueCount(), 0);
        EXPECT_EQ(row->GetCount(), 0);
        EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult())) << row->GetResult();
        // The other layer keeps its one value.
        ASSERT_NE(RowOf(object, b), nullptr);
        EXPECT_EQ(RowOf(object, b)->GetCount(), 1);
        EXPECT_DOUBLE_EQ(RowOf(object, b)->GetResult(), 4);
        // Back to A for the next case.
        if (!held)
            row->SetLayer(a->GetId());
    }
}

// A file saved with a row of a deleted layer (its layer empty), or with a
// row that names an id no layer of the file carries, opens without that row
// and says so in one line; the next save and open are clean.
void ExpectOpensWithoutTheRow(TDataManager* document, const QString& path, const QString& again)
{
    document->Clear();
    ASSERT_TRUE(document->Open(path));
    TCalcManager* calcs = GetCurrentCalcManager();
    auto* sheet = dynamic_cast<TRepresentiveNValueCalc*>(calcs->FindByKind(1));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TRepresentiveNValueCalcObject* read = sheet->GetNValueObject(0);
    ASSERT_EQ(read->GetDataCount(), 1);
    auto* row = dynamic_cast<TRepresentiveNValueCalcData*>(read->GetData(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetLayerName(), QStringLiteral("B"));
    EXPECT_EQ(row->GetCount(), 1);
    EXPECT_DOUBLE_EQ(row->GetResult(), 4);
    const QStringList warnings = calcs->GetLoadWarnings();
    EXPECT_EQ(warnings.count(kWarning), 1) << warnings.join(u'\n').toStdString();

    ASSERT_TRUE(document->SaveToFile(again));
    document->Clear();
    ASSERT_TRUE(document->Open(again));
    // An open puts a new registry in place.
    calcs = GetCurrentCalcManager();
    EXPECT_FALSE(calcs->GetLoadWarnings().join(u'\n').contains(QStringLiteral("層が未設定")))
        << calcs->GetLoadWarnings().join(u'\n').toStdString();
    sheet = dynamic_cast<TRepresentiveNValueCalc*>(calcs->FindByKind(1));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetNValueObject(0)->GetDataCount(), 1);
}

TEST_F(LayerlessRowTest, AProjectSavedWithADeletedLayersRowOpensWithoutItAndWarnsOnce)
{
    DropFromList(a);
    ASSERT_EQ(object->GetDataCount(), 2);
    ASSERT_NE(object->FindDataByLayer(quarn::NoValueInt), nullptr);
    const QString path = tempPath(QStringLiteral("deleted.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    ExpectOpensWithoutTheRow(document(), path, tempPath(QStringLiteral("deleted-again.gxr")));
}

TEST_F(LayerlessRowTest, AProjectWhoseRowNamesAnUnknownLayerOpensWithoutItAndWarnsOnce)
{
    const QString path = tempPath(QStringLiteral("unknown.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // The first row (A's) names an id that no layer of the file carries.
    QString text = QString::fromLatin1(EntryBytes(path, kEntry));
    static const QRegularExpression layer(QStringLiteral("(<layer[^>]*>)[0-9]+(</layer>)"));
    const QRegularExpressionMatch first = layer.match(text);
    ASSERT_TRUE(first.hasMatch()) << text.left(2000).toStdString();
    text.replace(first.capturedStart(), first.capturedLength(),
                 first.captured(1) + QStringLiteral("987654") + first.captured(2));
    ASSERT_TRUE(ReplaceEntry(path, kEntry, text.toLatin1()));
    ExpectOpensWithoutTheRow(document(), path, tempPath(QStringLiteral("unknown-again.gxr")));
}

} // namespace
} // namespace calctest
