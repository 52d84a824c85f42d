// The calculation registry: its entries in the project file, the list file,
// damaged entries, kinds not built yet, ordering, copies and take-ins, the
// load order of rows, and the stand-in's projects.

#include "Calctestsupport.h"

#include "calc/Viscositycalc.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"

#include <QFile>
#include <QLocale>

using namespace calctest;

namespace {

QByteArray ListFile(const QStringList& lines)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><calcs>");
    for (const QString& line : lines)
        text += line;
    text += QStringLiteral("</calcs></root>");
    return text.toUtf8();
}

QString Line(const QString& file, const QString& root)
{
    return QStringLiteral("<calc><filename>%1</filename><root_name>%2</root_name></calc>").arg(file, root);
}

} // namespace

class RegistryTest : public CalcTest {
protected:
    QString path() const { return tempPath(QStringLiteral("project.gxr")); }
    bool Save() { return document()->SaveToFile(path()); }
    bool Reopen()
    {
        document()->Clear();
        return document()->Open(path());
    }
    TTestCalc* At(int index) const { return dynamic_cast<TTestCalc*>(calcs()->GetCalc(index)); }
};

TEST_F(RegistryTest, SheetsSaveIntoTheirEntriesAndReloadInOrder)
{
    TLayer* a = Layer(QStringLiteral("A"));
    for (int32_t kind : {101, 1, 2}) {
        TTestCalc* sheet = Sheet(kind);
        TTestRow* row = AddObject(sheet, WholeGroup(), {a})->GetRow(0);
        row->Result()->SetSelectedIndex(1);
        row->User()->SetUserValue(kind);
    }
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(calcs()->GetCalc(i)->GetId());
    ASSERT_TRUE(Save());
    for (const char* entry : {"calc/representive_n_value.xml", "calc/unit_volume_weight.xml",
                              "calc/overburden_stress.xml", "calc/_calc_list.xml"})
        EXPECT_FALSE(EntryBytes(path(), QString::fromLatin1(entry)).isEmpty()) << entry;
    const QString list = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/_calc_list.xml")));
    EXPECT_LT(list.indexOf(QStringLiteral("overburden_stress.xml")),
              list.indexOf(QStringLiteral("representive_n_value.xml")));

    ASSERT_TRUE(Reopen());
    ASSERT_EQ(calcs()->GetCalcCount(), 3);
    const int32_t kinds[] = {101, 1, 2};
    for (int i = 0; i < 3; ++i) {
        TTestCalc* sheet = At(i);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetKind(), kinds[i]);
        EXPECT_EQ(sheet->GetId(), ids[static_cast<size_t>(i)]);
        auto* object = dynamic_cast<TTestObject*>(sheet->GetObject(0));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetRow(0)->GetResult(), kinds[i]);
    }
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty());
    EXPECT_EQ(calcs()->GetCalc(3), nullptr);
}

TEST_F(RegistryTest, EmptyListsAndTheStandInsProjects)
{
    ASSERT_TRUE(Save());
    const QString list = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/_calc_list.xml")));
    EXPECT_TRUE(list.contains(QStringLiteral("<calcs")) && !list.contains(QStringLiteral("<calc>")))
        << list.toStdString();
    // As the stand-in wrote it: opens and saves again, nothing lost.
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(calcs()->GetCalcCount(), 0);
    ASSERT_TRUE(Save());

    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/_calc_list.xml"),
                             QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root/>")));
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(calcs()->GetCalcCount(), 0);
}

TEST_F(RegistryTest, DamagedEntriesAreDroppedAndNamed)
{
    Sheet(1);
    ASSERT_TRUE(Save());
    const QByteArray good = EntryBytes(path(), QStringLiteral("calc/representive_n_value.xml"));
    QString typeless = QString::fromUtf8(good);
    typeless.replace(QStringLiteral("<type>代表N値</type>"), QStringLiteral("<type>未定義</type>"));
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/typeless.xml"), typeless.toUtf8()));
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/broken.xml"), QByteArrayLiteral("<representive_n_value><")));
    QString unknown = QString::fromUtf8(good);
    unknown.replace(QStringLiteral("<calc_name>代表N値</calc_name>"), QStringLiteral("<calc_name>謎</calc_name>"));
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/unknown.xml"), unknown.toUtf8()));
    ASSERT_TRUE(
        ReplaceEntry(path(), QStringLiteral("calc/_calc_list.xml"),
                     ListFile({Line(QStringLiteral("typeless.xml"), QStringLiteral("representive_n_value")),
                               Line(QStringLiteral("representive_n_value.xml"), QStringLiteral("representive_n_value")),
                               Line(QStringLiteral("broken.xml"), QStringLiteral("representive_n_value")),
                               Line(QStringLiteral("unknown.xml"), QStringLiteral("representive_n_value")),
                               Line(QStringLiteral("missing.xml"), QStringLiteral("representive_n_value")),
                               Line(QStringLiteral("representive_n_value.xml"), QStringLiteral("overburden_stress")),
                               QStringLiteral("<calc><filename>x.xml</filename></calc>")})));
    ASSERT_TRUE(Reopen());
    // The typeless sheet takes the kind its calc_name names; the second of
    // the kind is refused.
    ASSERT_EQ(calcs()->GetCalcCount(), 1);
    EXPECT_EQ(calcs()->FindByKind(1), calcs()->GetCalc(0));
    const QStringList warnings = calcs()->GetLoadWarnings();
    EXPECT_EQ(warnings.size(), 6) << warnings.join(QLatin1Char('\n')).toStdString();
    for (const char* name : {"representive_n_value.xml", "broken.xml", "unknown.xml", "missing.xml"})
        EXPECT_TRUE(warnings.join(QLatin1Char('\n')).contains(QString::fromLatin1(name))) << name;
    ASSERT_TRUE(Save());
    QString written = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_n_value.xml")));
    EXPECT_TRUE(written.contains(QStringLiteral("<type>代表N値</type>")));
}

TEST_F(RegistryTest, AnObjectThatDoesNotReadIsNamed)
{
    TTestCalc* sheet = Sheet(1);
    AddObject(sheet, WholeGroup(), {Layer(QStringLiteral("A"))});
    ASSERT_TRUE(Save());
    QString text = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_n_value.xml")));
    const int at = text.indexOf(QStringLiteral("<group"));
    const int end = text.indexOf(QStringLiteral("</group>"), at) + 8;
    ASSERT_GT(at, 0);
    text.remove(at, end - at);
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/representive_n_value.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());
    ASSERT_EQ(calcs()->GetCalcCount(), 1);
    EXPECT_EQ(calcs()->GetCalc(0)->GetObjectCount(), 0);
    ASSERT_EQ(calcs()->GetLoadWarnings().size(), 1);
    EXPECT_TRUE(calcs()->GetLoadWarnings()[0].contains(QStringLiteral("代表N値")));
}

TEST_F(RegistryTest, KindsWithoutAClassSurviveOpenCopyAndSave)
{
    // The cohesion kind stands for a kind whose class is not built.
    struct TWithoutCohesionClass {
        TWithoutCohesionClass() { calc::RegisterCalcMaker(3, {}); }
        ~TWithoutCohesionClass() { calc::RegisterCalcMaker(3, calc::MakeViscosityCalc); }
    } withoutClass;
    Sheet(1);
    ASSERT_TRUE(Save());
    const QByteArray stored = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<viscosity><id>77777</id>"
                                             "<tag>calc_root</tag><calc_name>粘着力</calc_name><something>x</something>"
                                             "</viscosity>\n")
                                  .toUtf8();
    ASSERT_TRUE(ReplaceEntry(path(), QStringLiteral("calc/viscosity.xml"), stored));
    ASSERT_TRUE(
        ReplaceEntry(path(), QStringLiteral("calc/_calc_list.xml"),
                     ListFile({Line(QStringLiteral("representive_n_value.xml"), QStringLiteral("representive_n_value")),
                               Line(QStringLiteral("viscosity.xml"), QStringLiteral("viscosity"))})));
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(calcs()->GetCalcCount(), 1);
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty());
    {
        TDataManagerHolder holder;
        TDataManager* copy = holder.MakeCopy(*document());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(GetCalcManager(copy)->GetKeptLines().size(), 1u);
        holder.Release();
    }
    ASSERT_TRUE(Save());
    EXPECT_EQ(EntryBytes(path(), QStringLiteral("calc/viscosity.xml")), stored);
    const QString list = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/_calc_list.xml")));
    EXPECT_TRUE(list.contains(QStringLiteral("viscosity.xml")));
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(calcs()->GetKeptLines().size(), 1u);
}

TEST_F(RegistryTest, CreatingOrderingAndRemoving)
{
    TTestCalc* n = Sheet(1);
    EXPECT_EQ(Sheet(1), n);
    EXPECT_EQ(calcs()->GetCalcCount(), 1);
    EXPECT_EQ(calcs()->GetOrCreate(100), nullptr);
    TTestCalc* w = Sheet(2);
    TTestCalc* o = Sheet(101);
    windowCalls().clear();
    calcs()->ApplyCalcList({o->GetName(), w->GetName(), n->GetName()});
    EXPECT_EQ(calcs()->GetCalc(0), o);
    EXPECT_EQ(calcs()->GetCalc(2), n);
    EXPECT_TRUE(windowCalls().empty());
    calcs()->ApplyCalcList({o->GetName(), QStringLiteral("ない"), n->GetName()});
    EXPECT_EQ(calcs()->GetCalcCount(), 2);
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"2:CALC_REMOVED"});
    EXPECT_EQ(calcs()->FindByName(QStringLiteral("上載圧")), o);

    calcs()->ReorderCalcs({n, n, o});
    ASSERT_EQ(calcs()->GetCalcCount(), 2);
    EXPECT_EQ(calcs()->GetCalc(0), n);
    EXPECT_EQ(calcs()->GetCalc(1), o);
    windowCalls().clear();
    calcs()->ReorderCalcs({});
    EXPECT_EQ(calcs()->GetCalcCount(), 0);
    EXPECT_TRUE(windowCalls().empty());
}

TEST_F(RegistryTest, CopiesAndTakeIns)
{
    TTestCalc* sheet = Sheet(1);
    TTestRow* row = AddObject(sheet, WholeGroup(), {Layer(QStringLiteral("A"))})->GetRow(0);
    row->Result()->SetSelectedIndex(1);
    row->User()->SetUserValue(3.0);
    {
        TDataManagerHolder holder;
        TDataManager* copy = holder.MakeCopy(*document());
        ASSERT_NE(copy, nullptr);
        TCalcManager* copied = GetCalcManager(copy);
        ASSERT_EQ(copied->GetCalcCount(), 1);
        auto* other = dynamic_cast<TTestCalc*>(copied->GetCalc(0));
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, sheet);
        EXPECT_EQ(other->GetId(), sheet->GetId());
        dynamic_cast<TTestObject*>(other->GetObject(0))->GetRow(0)->User()->SetUserValue(8.0);
        holder.Release();
    }
    EXPECT_EQ(row->GetResult(), 3.0);

    // A take-in with a fake importer that adds a site.
    int32_t added = quarn::NoValueInt;
    TImportHooks hooks;
    hooks.ImportBoringLogFile = [&added](const QString&, TDataManager* copy) {
        TProjectSiteManager* sites = copy->GetProjectSiteManager();
        added = sites->AddSite(sites->GetProject(0)->GetId())->GetId();
        return true;
    };
    SetImportHooks(hooks);
    const bool imported = document()->ImportBoringLogFile(tempPath(QStringLiteral("x.xml")));
    SetImportHooks({});
    ASSERT_TRUE(imported);
    auto* taken = dynamic_cast<TTestCalc*>(calcs()->GetCalc(0));
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(std::find(taken->lastIds.begin(), taken->lastIds.end(), added), taken->lastIds.end());
}

TEST_F(RegistryTest, RowsRecalculateOnlyOnceTheSheetIsRead)
{
    TTestCalc* sheet = Sheet(1);
    sheet->SetAccuracy(2); // one decimal
    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    TTestObject* object = AddObject(sheet, WholeGroup(), {a, b});
    object->GetRow(0)->Result()->SetSelectedIndex(1);
    object->GetRow(0)->User()->SetUserValue(12.3);
    object->GetRow(1)->Result()->SetSelectedIndex(1);
    object->GetRow(1)->User()->SetUserValue(4.5);
    // The first row takes its value from the second, stored after it.
    object->GetRow(0)->SetReference(object->GetRow(1)->GetId());
    EXPECT_EQ(object->GetRow(0)->GetResult(), 4.5);
    object->GetRow(0)->SetReference(quarn::NoValueInt);
    TLayer* c = Layer(QStringLiteral("C"));
    TTestRow* third = object->AddRow(c->GetId());
    third->SetReference(object->GetRow(1)->GetId());
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    auto* read = dynamic_cast<TTestObject*>(calcs()->GetCalc(0)->GetObject(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRow(0)->GetResultText(), QStringLiteral("12.3"));
    EXPECT_EQ(read->GetRow(1)->GetResultText(), QStringLiteral("4.5"));
    EXPECT_EQ(read->GetRow(2)->GetResult(), 4.5);
    EXPECT_FALSE(calcs()->GetCalc(0)->IsModified());
}

// A typed value comes back as the same real: tiny values keep their digits,
// and the values the plain decimal text already holds keep that very text.
TEST_F(RegistryTest, DirectValuesComeBackExactlyInTheirFormerTextWhereItHolds)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {12.5, "12.5"},
        {0.0, "0"},
        {-3.25, "-3.25"},
        {16.24, "16.24"},
        {0.00012345, "0.00012345"},
        {1.234e-6, "1.234e-06"},
        {1e-9, "1.0E-9"},
        {-2.5e-7, "-2.5E-7"},
        {1.23456789012e-7, "1.23456789012e-07"},
        {123456.789012345, "123456.789012345"},
        {1e-20, "1e-20"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    TTestCalc* sheet = Sheet(1);
    std::vector<TLayer*> layers;
    for (const Case& c : cases)
        layers.push_back(Layer(QString::fromLatin1(c.text)));
    TTestObject* object = AddObject(sheet, WholeGroup(), layers);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        object->GetRow(i)->Result()->SetSelectedIndex(1);
        object->GetRow(i)->User()->SetUserValue(cases[i].value);
    }
    ASSERT_TRUE(Save());
    const QString stored = QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_n_value.xml")));
    for (const Case& c : cases)
        EXPECT_TRUE(stored.contains(QStringLiteral("<result>%1</result>").arg(QString::fromLatin1(c.text))))
            << c.text;
    EXPECT_FALSE(stored.contains(QStringLiteral("0.00000123")));

    ASSERT_TRUE(Reopen());
    auto* read = dynamic_cast<TTestObject*>(calcs()->GetCalc(0)->GetObject(0));
    ASSERT_NE(read, nullptr);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        ASSERT_NE(read->GetRow(i), nullptr) << cases[i].text;
        EXPECT_EQ(read->GetRow(i)->User()->GetResultValue(), cases[i].value) << cases[i].text;
    }
    // Saved again, the entry is the same text.
    ASSERT_TRUE(Save());
    EXPECT_EQ(QString::fromUtf8(EntryBytes(path(), QStringLiteral("calc/representive_n_value.xml"))), stored);
}

// The entry ceilings are the save's and the open's alike (small ones stand
// for those of Inputlimits.h): a sheet at the node ceiling is saved and read
// back whole; a row more is refused at the save, naming the sheet, with the
// file left as it was; one node past the ceiling of the open, the sheet is
// left out, named once with the figure, and the next save lists it again at
// its place.
TEST_F(RegistryTest, TheEntryCeilingsOfTheSaveAreThoseOfTheOpen)
{
    const QString entry = QStringLiteral("calc/representive_n_value.xml");
    std::vector<TLayer*> layers;
    for (int i = 0; i < 40; ++i)
        layers.push_back(Layer(QStringLiteral("L%1").arg(i)));
    AddObject(Sheet(101), WholeGroup(), {layers[0]});
    AddObject(Sheet(1), WholeGroup(), layers);
    AddObject(Sheet(2), WholeGroup(), {layers[0]});
    // The layers are made again by each open.
    const int32_t secondLayer = layers[1]->GetId();
    ASSERT_TRUE(Save());
    const QByteArray written = EntryBytes(path(), entry);
    const qint64 nodes = quarn::MeasureWrittenXml(written).nodes;
    {
        // The sheet's entry is the one the ceiling stops.
        quarn::TZipFileIo zip;
        ASSERT_TRUE(zip.Open(path(), 0));
        for (const auto& stored : zip.Entries()) {
            QByteArray bytes;
            ASSERT_TRUE(zip.ReadEntry(stored->name, bytes, true));
            if (stored->name != entry)
                EXPECT_LT(quarn::MeasureWrittenXml(bytes).nodes, nodes - 1) << stored->name.toStdString();
        }
        zip.Close(true);
    }
    const auto kinds = [&] {
        std::vector<int32_t> list;
        for (int i = 0; i < calcs()->GetCalcCount(); ++i)
            list.push_back(calcs()->GetCalc(i)->GetKind());
        return list;
    };

    // The defaults come back however the test ends.
    struct TDefaultCeilings {
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    TDataManager::SetRegistryEntryCeilings(0, nodes);
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(kinds(), (std::vector<int32_t>{101, 1, 2}));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty());
    ASSERT_EQ(calcs()->GetCalc(1)->GetObjectCount(), 1);
    auto* object = dynamic_cast<TTestObject*>(calcs()->GetCalc(1)->GetObject(0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetDataCount(), 40);

    object->AddRow(secondLayer);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    messages().clear();
    EXPECT_FALSE(Save());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_TRUE(messages().messages()[0].contains(
        QStringLiteral("計算シート「%1」は保存できません").arg(calcs()->GetCalc(1)->GetName())))
        << messages().messages()[0].toStdString();

    TDataManager::SetRegistryEntryCeilings(0, nodes - 1);
    messages().clear();
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(kinds(), (std::vector<int32_t>{101, 2}));
    EXPECT_TRUE(messages().messages().isEmpty());
    ASSERT_EQ(calcs()->GetLoadWarnings().size(), 1) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    const QString warning = calcs()->GetLoadWarnings()[0];
    EXPECT_TRUE(warning.contains(entry)) << warning.toStdString();
    EXPECT_TRUE(warning.contains(
        QStringLiteral("読み込めるのは %1 個までです").arg(QLocale(QLocale::English).toString(nodes - 1))))
        << warning.toStdString();
    ASSERT_TRUE(Save());
    EXPECT_EQ(EntryBytes(path(), entry), written);

    TDataManager::SetRegistryEntryCeilings(0, 0);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(kinds(), (std::vector<int32_t>{101, 1, 2}));
    object = dynamic_cast<TTestObject*>(calcs()->GetCalc(1)->GetObject(0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetDataCount(), 40);
}

// A sheet whose entry the open kept unread for a ceiling: no id moves, so
// that its rows still name their layers when a build that reads it opens the
// file; a new sheet of its kind, which the save would write over the entry,
// is refused with why each time it is asked for; the entry stays byte for
// byte.
TEST_F(RegistryTest, ASheetKeptUnreadKeepsItsEntryAndItsLayers)
{
    const QString entry = QStringLiteral("calc/representive_n_value.xml");
    // Ids left free by deleted sites: an open that renumbers moves every
    // layer id.
    for (int i = 0; i < 30; ++i)
        GetCurrentProjectSiteManager()->DeleteSite(AddSite(QStringLiteral("gone"))->GetId());
    std::vector<TLayer*> layers;
    for (int i = 0; i < 40; ++i)
        layers.push_back(Layer(QStringLiteral("L%1").arg(i)));
    AddObject(Sheet(101), WholeGroup(), {layers[0]});
    AddObject(Sheet(1), WholeGroup(), layers);
    ASSERT_TRUE(Save());
    const QByteArray written = EntryBytes(path(), entry);
    const qint64 nodes = quarn::MeasureWrittenXml(written).nodes;
    struct TDefaultCeilings {
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    TDataManager::SetRegistryEntryCeilings(0, nodes - 1);
    ASSERT_TRUE(Reopen());
    ASSERT_EQ(calcs()->GetCalcCount(), 1);
    ASSERT_EQ(calcs()->GetCalc(0)->GetKind(), 101);

    messages().clear();
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(calcs()->GetOrCreate(1), nullptr) << attempt;
    EXPECT_EQ(calcs()->GetCalcCount(), 1);
    ASSERT_EQ(messages().messages().size(), 2);
    const QString box = messages().messages()[0];
    for (const QString& part : {QStringLiteral("は追加できません"), entry, QStringLiteral("読み込める上限を超えていた"),
                                QStringLiteral("そのまま残しています")})
        EXPECT_TRUE(box.contains(part)) << box.toStdString();
    EXPECT_EQ(messages().messages()[1], box);
    EXPECT_EQ(calcs()->KeptEntryRefusal(1), box);
    EXPECT_TRUE(calcs()->KeptEntryRefusal(2).isEmpty());
    // Another kind is made as ever.
    EXPECT_NE(calcs()->GetOrCreate(2), nullptr);
    ASSERT_TRUE(Save());
    EXPECT_EQ(EntryBytes(path(), entry), written);

    TDataManager::SetRegistryEntryCeilings(0, 0);
    ASSERT_TRUE(Reopen());
    calc::TBasicCalc* sheet = calcs()->FindByKind(1);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    auto* object = dynamic_cast<TTestObject*>(sheet->GetObject(0));
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetDataCount(), 40);
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(object->GetRow(i)->GetLayer(), nullptr) << i;
        EXPECT_EQ(object->GetRow(i)->GetLayer()->GetName(), QStringLiteral("L%1").arg(i));
    }
}
