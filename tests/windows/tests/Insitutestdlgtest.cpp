// The in-situ list windows (six kinds, one table) and their edit windows:
// captions, open columns, layer tabs, the PS mode, refused tests, typed
// texts by column kind, rows inserted and deleted, ticks, and the write-back.

#include "Testwindowstestsupport.h"

#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Columninfo.h"
#include "organize/Lugeontest.h"
#include "organize/Permeabilitytest.h"
#include "organize/Plateloadingtest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Psloggingtest.h"
#include "organize/Spt.h"
#include "organize/Testwindowhooks.h"
#include "platform/Documentchanging.h"
#include "platform/widgets/Takeintabhooks.h"
#include "windows/tests/Insitutestdlg.h"
#include "windows/tests/Insitutesteditdlg.h"
#include "windows/tests/Sptdlg.h"
#include "windows/tests/Testwindowutil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

namespace wintest {
namespace {

using quarn::platform::Answer;

int columnOf(const organize::TBasicTest& test, const QString& key)
{
    for (int c = 0; c < test.GetColumnCount(); ++c)
        if (test.GetColumn(c)->key == key)
            return c;
    return -1;
}

struct Kind {
    const char16_t* code;
    int folded;
    const char16_t* caption;
    // Whether reject, comment and button columns are open (field
    // permeability: nothing is).
    bool hasComment;
};

const Kind kKinds[] = {
    {u"B1323", 38, u"ルジオン試験", true}, {u"B1314", 45, u"現場透水試験", false},
    {u"B1521", 52, u"平板載荷試験", true}, {u"B1531", 42, u"孔内載荷試験", true},
    {u"B1122", 37, u"PS検層", true},       {u"A1219", 36, u"標準貫入試験", true},
};

quarn::TDepth D(const char* text)
{
    return quarn::TDepth(QString::fromLatin1(text));
}

std::shared_ptr<organize::TSptTestData> sptRecord(organize::TSpt* spt, int32_t siteId, const char* top,
                                                  const char* bottom, const std::vector<std::pair<int, int>>& steps)
{
    auto record = std::make_shared<organize::TSptTestData>(spt);
    record->SetSiteId(siteId);
    record->SetStDepth(D(top));
    record->SetEdDepth(D(bottom));
    int count = 0;
    int length = 0;
    for (const auto& [blows, mm] : steps) {
        count += blows;
        length += mm;
        organize::TSptDetail step;
        step.count = blows;
        step.length = mm;
        step.totalCount = count;
        step.totalLength = length;
        record->details.push_back(step);
    }
    record->RecountTotals();
    return record;
}

class InsituListTest : public TestWindowsTest {
protected:
    // A row of the site with both depths, given a layer; its index.
    int AddRow(organize::TBasicTest* test, TSite* site, const char* top, const char* bottom, int32_t layer)
    {
        if (auto* spt = dynamic_cast<organize::TSpt*>(test)) {
            spt->AddTestData(sptRecord(spt, site->GetId(), top, bottom, {{5, 100}, {5, 100}, {5, 100}}));
            spt->TakeInFromOriginals();
            sptLayers_.push_back(layer);
            for (int i = 0; i < spt->GetDataCount() && i < static_cast<int>(sptLayers_.size()); ++i)
                spt->GetSptData(i)->SetLayerId(sptLayers_[static_cast<size_t>(i)]);
            return spt->GetDataCount() - 1;
        }
        organize::TBasicData* row = nullptr;
        if (auto* simple = dynamic_cast<organize::TSimpleTest*>(test))
            row = simple->AppendData();
        else if (auto* plate = dynamic_cast<organize::TPlateLoadingTest*>(test))
            row = plate->AppendData();
        else if (auto* ps = dynamic_cast<organize::TPSLoggingTest*>(test))
            row = ps->AppendData();
        row->SetSiteId(site->GetId());
        if (auto* simpleRow = dynamic_cast<organize::TSimpleData*>(row))
            simpleRow->RefreshFromSample();
        const int index = test->GetDataCount() - 1;
        for (const char* key : {"st_depth", "depth"}) {
            const int c = columnOf(*test, QString::fromLatin1(key));
            QString text = QString::fromLatin1(top);
            if (c >= 0)
                test->SetCellText(c, index, text);
        }
        const int c = columnOf(*test, QStringLiteral("ed_depth"));
        QString text = QString::fromLatin1(bottom);
        if (c >= 0)
            test->SetCellText(c, index, text);
        if (auto* siteRow = dynamic_cast<organize::TSiteTestData*>(row))
            siteRow->SetLayerKey(layer);
        else if (auto* pore = dynamic_cast<organize::TPoreLoadingData*>(row))
            pore->SetLayerKey(layer);
        else if (auto* basic = dynamic_cast<organize::TBasicSiteData*>(row))
            basic->SetLayerId(layer);
        return index;
    }

    std::vector<int32_t> sptLayers_;

    TTestListDialog* Open(organize::TBasicTest* test, int folded)
    {
        EXPECT_TRUE(organize::ShowTestListWindow(owner.get(), test));
        TTestListDialog* window = InsituTestDialogOfKind(folded);
        if (window) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window);
        }
        return window;
    }
};

TEST_F(InsituListTest, EachKindListsItsRowsWithOnlyRejectCommentAndDetailOpen)
{
    for (const Kind& k : kKinds) {
        const QString code = QString::fromUtf16(k.code);
        SCOPED_TRACE(code.toStdString());
        document()->Clear();
        document()->SetModified(false);
        sptLayers_.clear();
        TStrataRegistry* strata = document()->GetStrataRegistry();
        const int32_t ac1 = strata->FindOrAddLayerByName(QStringLiteral("Ac1"))->GetId();
        const int32_t as1 = strata->FindOrAddLayerByName(QStringLiteral("As1"))->GetId();
        TSite* site = AddSite(QStringLiteral("B-1"));
        organize::TBasicTest* test = AnyTest(code);
        ASSERT_NE(test, nullptr);
        AddRow(test, site, "1.00", "1.30", ac1);
        AddRow(test, site, "2.00", "2.30", as1);
        const int reject = columnOf(*test, QStringLiteral("reject"));
        ASSERT_GE(reject, 0);
        test->SetCheckCell(reject, 1, true);
        const QString before = testwindows::StoredFormOf(test);

        TTestListDialog* window = Open(test, k.folded);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf16(k.caption));
        EXPECT_EQ(window->Test(), test);
        ASSERT_EQ(window->LayerTabs->count(), 3);
        EXPECT_EQ(window->DataSheet->RowCount(), 3);
        bool ticked = false;
        ASSERT_TRUE(window->DataSheet->GetCheckBoxState(1 + reject, 2, ticked));
        EXPECT_TRUE(ticked);

        // Only the reject, the comment and the SPT's button are open.
        for (int c = 0; c < test->GetColumnCount(); ++c) {
            const QString key = test->GetColumn(c)->key;
            const bool open = k.hasComment && (key == u"reject" || key == u"comment" ||
                                               test->GetColumn(c)->kind == organize::ColumnButton);
            window->DataSheet->FocusCell(1 + c, 1);
            EXPECT_EQ(window->aDelete->isEnabled(), open) << key.toStdString();
            EXPECT_EQ(window->aCut->isEnabled(), open) << key.toStdString();
            EXPECT_EQ(window->aPaste->isEnabled(), open) << key.toStdString();
            EXPECT_TRUE(window->aCopy->isEnabled());
            EXPECT_TRUE(window->aUndo->isEnabled());
        }

        // A layer tab lists its layer's row (PS: its layered intervals, in
        // a test of their own); a tab beyond the layers lists all.
        QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(2).center());
        if (k.folded != 37) {
            ASSERT_EQ(window->DataIndices().size(), 1u);
            EXPECT_EQ(window->DataIndices()[0], 1);
        }
        // Opening and tabbing store nothing.
        EXPECT_EQ(testwindows::StoredFormOf(test), before);
        {
            TLayerManager& layers = strata->GetLayerManager();
            const std::shared_ptr<TLayer> first = layers.GetSharedLayer(0);
            layers.SetLayers({first});
        }
        window->LayerTabsChange();
        if (k.folded != 37) {
            EXPECT_EQ(window->DataIndices().size(), 2u);
        }
        QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(0).center());

        // Copy-all: captions and data, no column 0.
        window->meCopyAllClick();
        const QString copied = QApplication::clipboard()->mimeData()->text();
        const QStringList lines = copied.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0].split(u'\t').size(), test->GetColumnCount());
        EXPECT_EQ(lines[0].split(u'\t')[0], test->GetColumn(0)->caption);

        // A second show with another test brings up the same window unchanged.
        EXPECT_TRUE(organize::ShowTestListWindow(owner.get(), test));
        EXPECT_EQ(InsituTestDialogOfKind(k.folded), window);

        QPointer<TTestListDialog> gone(window);
        window->close();
        Settle();
        EXPECT_TRUE(gone.isNull());
        EXPECT_FALSE(document()->IsModified());
    }
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().texts().join(u'|').toStdString();
}

TEST_F(InsituListTest, ATestOfAnotherClassGivesTheMessageAndAnEmptyWindow)
{
    organize::TBasicTest* water = AnyTest(QStringLiteral("A1203"));
    const std::pair<bool (*)(QWidget*, organize::TBasicTest*), const char16_t*> shows[] = {
        {ShowLugeonDialog, u"与えられたデータはルジオン試験のデータタイプではありません"},
        {ShowPermeabilityDialog, u"与えられたデータは現場透水試験のデータタイプではありません"},
        {ShowPlateLoadingDialog, u"与えられたデータは平板載荷試験のデータタイプではありません"},
        {ShowPoreLoadingDialog, u"与えられたデータは孔内載荷試験のデータタイプではありません"},
        {ShowPSDialog, u"与えられたデータはPS検層のデータタイプではありません"},
        {ShowSptDialog, u"与えられたデータは標準貫入試験のデータタイプではありません"},
    };
    const QString before = testwindows::StoredFormOf(water);
    for (const auto& [show, message] : shows) {
        messages().clear();
        EXPECT_TRUE(show(owner.get(), water));
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().messages()[0], QString::fromUtf16(message));
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* list = dynamic_cast<TTestListDialog*>(w);
            if (!list || !list->isVisible())
                continue;
            EXPECT_EQ(list->Test(), nullptr);
            list->aDeleteExecute();
            list->aPasteExecute();
            list->aUndoExecute();
            list->mfShowEditorClick();
            owner->activateWindow();
            list->close();
        }
        Settle();
    }
    EXPECT_EQ(testwindows::StoredFormOf(water), before);
    EXPECT_EQ(runner.shown().size(), 0);
}

TEST_F(InsituListTest, PsTabsSwitchBetweenLayeredAndDeliveredIntervals)
{
    TStrataRegistry* strata = document()->GetStrataRegistry();
    TLayer* upper = strata->FindOrAddLayerByName(QStringLiteral("Ac1"));
    TLayer* lower = strata->FindOrAddLayerByName(QStringLiteral("As1"));
    TSite* site = AddSite(QStringLiteral("B-1"));
    for (auto [layer, depth] : {std::pair{upper, "2.00"}, std::pair{lower, "9.00"}}) {
        auto boundary = std::make_shared<TLayerDepth>(site);
        boundary->SetLayerId(layer->GetId());
        boundary->SetLowerDepth(D(depth));
        site->AddLayerDepth(boundary);
    }
    auto* ps = dynamic_cast<organize::TPSLoggingTest*>(AnyTest(QStringLiteral("B1122")));
    ASSERT_NE(ps, nullptr);
    // One delivered P interval across the boundary: two layered ones.
    organize::TPSLoggingData* row = ps->AppendData();
    row->SetSiteId(site->GetId());
    QString text = QStringLiteral("P波");
    ps->SetCellText(columnOf(*ps, QStringLiteral("ps_type")), 0, text);
    text = QStringLiteral("1.00");
    ps->SetCellText(columnOf(*ps, QStringLiteral("st_depth")), 0, text);
    text = QStringLiteral("3.00");
    ps->SetCellText(columnOf(*ps, QStringLiteral("ed_depth")), 0, text);
    text = QStringLiteral("400");
    ps->SetCellText(columnOf(*ps, QStringLiteral("speed")), 0, text);
    ps->AfterLoad();
    ASSERT_EQ(ps->GetOriginalDataCount(), 1);
    ASSERT_EQ(ps->GetLayeredDataCount(), 2);

    TTestListDialog* window = Open(ps, 37);
    ASSERT_NE(window, nullptr);
    const int top = 1 + columnOf(*ps, QStringLiteral("st_depth"));
    QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(2).center());
    EXPECT_EQ(ps->GetLayeredMode(), 1);
    ASSERT_EQ(window->DataIndices().size(), 1u);
    EXPECT_EQ(window->DataSheet->Cells(top, 1), QStringLiteral("2.00"));
    QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(0).center());
    EXPECT_EQ(ps->GetLayeredMode(), 0);
    ASSERT_EQ(window->DataIndices().size(), 1u);
    EXPECT_EQ(window->DataSheet->Cells(top, 1), QStringLiteral("1.00"));
    QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(1).center());
    window->close();
    Settle();
    EXPECT_EQ(ps->GetLayeredMode(), 1);

    // The edit window still edits the delivered interval.
    messages().scriptAnswer(Answer::Yes);
    runner.script([](QDialog& dialog) {
        auto& edit = dynamic_cast<TTestEditDialog&>(dialog);
        // The delivered interval and the blank row.
        EXPECT_EQ(edit.DataIndices().size(), 2u);
        EXPECT_TRUE(edit.DataSheet->Cells(2, 1).startsWith(QStringLiteral("1.00")));
        edit.mfCloseClick();
        return edit.result();
    });
    EXPECT_TRUE(ShowPSLoggingTestEditDialog(owner.get(), ps));
    EXPECT_EQ(ps->GetOriginalDataCount(), 1);
    EXPECT_EQ(ps->GetLayeredMode(), 1);
}

TEST_F(InsituListTest, TheDocumentNoticeClosesTheSptAndPsWindows)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"new", [] { GetDefaultDataManager()->Clear(); }},
        {"open or take-in",
         [] {
             TDataManagerHolder holder;
             TDataManager* fresh = holder.Make(false);
             GetDefaultDataManager()->TakeOver(*fresh);
             holder.Release();
         }},
        {"site deletion",
         [] { GetDefaultDataManager()->NotifyChanging(quarn::platform::TDocumentChange::DeletingSite, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSite* site = AddSite(QStringLiteral("B-9"));
        organize::TBasicTest* spt = AnyTest(QStringLiteral("A1219"));
        organize::TBasicTest* ps = AnyTest(QStringLiteral("B1122"));
        AddRow(spt, site, "1.15", "1.45", quarn::NoValueInt);
        AddRow(ps, site, "1.00", "2.00", quarn::NoValueInt);
        ASSERT_NE(Open(spt, 36), nullptr);
        ASSERT_NE(Open(ps, 37), nullptr);
        c.change();
        Settle();
        EXPECT_EQ(InsituTestDialogOfKind(36), nullptr);
        EXPECT_EQ(InsituTestDialogOfKind(37), nullptr);
        // The next click binds the document's test as it is now.
        organize::TBasicTest* now = AnyTest(QStringLiteral("A1219"));
        ASSERT_NE(Open(now, 36), nullptr);
        EXPECT_EQ(InsituTestDialogOfKind(36)->Test(), now);
        InsituTestDialogOfKind(36)->close();
        Settle();
        sptLayers_.clear();
    }
}

// ---------------------------------------------------------------------------

class InsituEditTest : public InsituListTest {
protected:
    template <class TShow>
    bool Edit(TShow show, organize::TBasicTest* test, const std::function<void(TTestEditDialog&)>& body)
    {
        return RunModal<TTestEditDialog>([&] { return show(owner.get(), test); }, body);
    }
};

TEST_F(InsituEditTest, TypedTextsAreStoredByTheirColumnsKind)
{
    struct Case {
        const char* what;
        const char16_t* code;
        bool (*show)(QWidget*, organize::TBasicTest*);
        const char* key;
        const char16_t* typed;
        bool accepted;
        const char16_t* stored; // the copy's cell text
    };
    const Case cases[] = {
        {"depth, five decimals", u"B1323", ShowLugeonTestEditDialog, "st_depth", u"12.3", true, u"12.30"},
        {"Lugeon value, one decimal", u"B1323", ShowLugeonTestEditDialog, "lugeon_value", u"1.25", true, u"1.3"},
        {"empty text into kind 4", u"B1323", ShowLugeonTestEditDialog, "lugeon_value", u"", false, u""},
        {"letters into kind 4", u"B1323", ShowLugeonTestEditDialog, "max_pressure", u"abc", false, u""},
        {"1e999 into kind 4", u"B1323", ShowLugeonTestEditDialog, "max_pressure", u"1e999", false, u""},
        {"exponential permeability", u"B1314", ShowPermeabilityTestEditDialog, "permeability", u"0.00012", true,
         nullptr},
        {"letters into permeability", u"B1314", ShowPermeabilityTestEditDialog, "permeability", u"abc", false, u""},
        {"true into reject", u"B1323", ShowLugeonTestEditDialog, "reject", u"true", true, nullptr},
        {"1 into reject", u"B1323", ShowLugeonTestEditDialog, "reject", u"1", false, nullptr},
        {"negative PS speed", u"B1122", ShowPSLoggingTestEditDialog, "speed", u"-150", true, u"-150"},
        {"fractional PS speed", u"B1122", ShowPSLoggingTestEditDialog, "speed", u"150.5", false, u""},
        {"any text into a drop-down", u"B1531", ShowPoreLoadingTestEditDialog, "test_method", u"自由", true, u"自由"},
        {"long comment", u"B1521", ShowPlateLoadingTestEditDialog, "comment", nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document()->Clear();
        AddSite(QStringLiteral("B-1"));
        organize::TBasicTest* test = AnyTest(QString::fromUtf16(c.code));
        const int column = columnOf(*test, QString::fromLatin1(c.key));
        ASSERT_GE(column, 0);
        const QString typed = c.typed ? QString::fromUtf16(c.typed) : QString(10000, u'字');
        messages().scriptAnswer(Answer::Yes);
        EXPECT_TRUE(Edit(c.show, test, [&](TTestEditDialog& e) {
            organize::TBasicTest* copy = e.Copy();
            ASSERT_EQ(e.DataIndices().size(), 1u);
            const int row = e.DataIndices()[0];
            const QString before = testwindows::StoredFormOf(copy);
            QString value = typed;
            bool valid = false;
            // What the grid's editor hands over at Enter.
            e.DataSheet->OnCellValidate(e.DataSheet, column, 1, value, valid);
            EXPECT_EQ(valid, c.accepted);
            copy = e.Copy();
            if (!c.accepted) {
                EXPECT_EQ(testwindows::StoredFormOf(copy), before);
            }
            if (c.stored && c.accepted) {
                // The cell keeps the rewritten form; the copy holds its value.
                const QString stored = QString::fromUtf16(c.stored);
                EXPECT_EQ(value.toStdString(), stored.toStdString()) << copy->GetCellText(column, row).toStdString();
                bool number = false;
                const double expected = stored.toDouble(&number);
                if (number)
                    EXPECT_DOUBLE_EQ(copy->GetCellText(column, row).toDouble(), expected);
                else
                    EXPECT_EQ(copy->GetCellText(column, row), stored);
            }
            if (QString::fromLatin1(c.key) == u"reject" && c.accepted) {
                EXPECT_TRUE(copy->GetCheckCell(column, row));
            }
            if (QString::fromLatin1(c.key) == u"permeability" && c.accepted) {
                EXPECT_FALSE(
                    copy->GetValue(copy->GetDataKeys().FindKey(QStringLiteral("permeability")), row).IsEmpty());
            }
            if (!c.typed) {
                EXPECT_EQ(copy->GetCellText(column, row), typed);
            }
        }));
    }
}

// The plate's shape typed with blanks around it is stored without them (a
// stray blank would make another shape); the remark typed beside it keeps its
// blanks. So in the window, in the test after the write-back, and after a
// save and an open.
TEST_F(InsituEditTest, TheShapeIsTrimmedAndTheRemarkKeepsItsBlanks)
{
    AddSite(QStringLiteral("B-1"));
    organize::TBasicTest* test = AnyTest(QStringLiteral("B1521"));
    const int top = columnOf(*test, QStringLiteral("st_depth"));
    const int bottom = columnOf(*test, QStringLiteral("ed_depth"));
    const int shape = columnOf(*test, QStringLiteral("shape"));
    const int comment = columnOf(*test, QStringLiteral("comment"));
    ASSERT_GE(shape, 0);
    ASSERT_GE(comment, 0);
    const QString remark = QStringLiteral("  a  b");
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(Edit(ShowPlateLoadingTestEditDialog, test, [&](TTestEditDialog& e) {
        TypeIntoCell(e.DataSheet, top, 1, QStringLiteral("1.00"));
        TypeIntoCell(e.DataSheet, bottom, 1, QStringLiteral("1.30"));
        TypeIntoCell(e.DataSheet, shape, 1, QStringLiteral("  円形 "));
        TypeIntoCell(e.DataSheet, comment, 1, remark);
        EXPECT_EQ(e.DataSheet->Cells(shape, 1), QStringLiteral("円形"));
        EXPECT_EQ(e.DataSheet->Cells(comment, 1), remark);
        // Enter left a blank row below the typed one; it goes at the
        // write-back.
        ASSERT_FALSE(e.DataIndices().empty());
        EXPECT_EQ(e.Copy()->GetCellText(shape, e.DataIndices()[0]), QStringLiteral("円形"));
    }));
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(shape, 0), QStringLiteral("円形"));
    EXPECT_EQ(test->GetCellText(comment, 0), remark);

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("plate.gxr"));
    ASSERT_TRUE(document()->SaveToFile(project));
    document()->Clear();
    ASSERT_TRUE(document()->Open(project));
    test = AnyTest(QStringLiteral("B1521"));
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(shape, 0), QStringLiteral("円形"));
    EXPECT_EQ(test->GetCellText(comment, 0), remark);
}

// A site-test row made before it has a site has nowhere to keep a value: a
// text is refused there, never reported stored. Given its site, the row takes
// the site's values; typed in the window, the value stays across tab changes
// and a save.
TEST_F(InsituEditTest, ARowGivenItsSiteAfterItWasMadeKeepsTheValueTypedIntoIt)
{
    struct Case {
        const char16_t* code;
        bool (*show)(QWidget*, organize::TBasicTest*);
        const char* key;
        const char16_t* typed;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"B1323", ShowLugeonTestEditDialog, "lugeon_value", u"3.45", u"3.5"},
        {u"B1314", ShowPermeabilityTestEditDialog, "eq_waterlevel", u"2.5", u"2.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        document()->Clear();
        TSite* b1 = AddSite(QStringLiteral("B-1"));
        AddSite(QStringLiteral("B-2"));
        const QString code = QString::fromUtf16(c.code);
        auto* test = dynamic_cast<organize::TSimpleTest*>(AnyTest(code));
        ASSERT_NE(test, nullptr);
        const int column = columnOf(*test, QString::fromLatin1(c.key));
        ASSERT_GE(column, 0);

        // The model: no site, no place; the site given, a place.
        organize::TSimpleData* loose = test->AppendData();
        const int row = test->GetDataCount() - 1;
        QString text = QString::fromUtf16(c.typed);
        EXPECT_FALSE(test->SetCellText(column, row, text));
        EXPECT_TRUE(test->GetCellText(column, row).isEmpty());
        loose->SetSiteId(b1->GetId());
        text = QString::fromUtf16(c.typed);
        EXPECT_TRUE(test->SetCellText(column, row, text));
        EXPECT_EQ(test->GetCellText(column, row), QString::fromUtf16(c.shown));
        test->DeleteData(row);

        // The window: typed into the blank row of B-1.
        messages().scriptAnswer(Answer::Yes);
        EXPECT_TRUE(Edit(c.show, test, [&](TTestEditDialog& e) {
            ASSERT_EQ(e.DataIndices().size(), 1u);
            TypeIntoCell(e.DataSheet, columnOf(*e.Copy(), QStringLiteral("st_depth")), 1, QStringLiteral("1.00"));
            TypeIntoCell(e.DataSheet, columnOf(*e.Copy(), QStringLiteral("ed_depth")), 1, QStringLiteral("2.00"));
            TypeIntoCell(e.DataSheet, column, 1, QString::fromUtf16(c.typed));
            EXPECT_EQ(e.DataSheet->Cells(column, 1), QString::fromUtf16(c.shown));
            QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(1).center());
            EXPECT_EQ(e.DataSheet->Cells(column, 1), QString());
            QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(0).center());
            EXPECT_EQ(e.DataSheet->Cells(column, 1), QString::fromUtf16(c.shown));
            EXPECT_EQ(e.Copy()->GetCellText(column, e.DataIndices()[0]), QString::fromUtf16(c.shown));
        }));
        ASSERT_EQ(test->GetDataCount(), 1);
        EXPECT_EQ(test->GetCellText(column, 0), QString::fromUtf16(c.shown));

        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("typed.gxr"));
        ASSERT_TRUE(document()->SaveToFile(project));
        document()->Clear();
        ASSERT_TRUE(document()->Open(project));
        organize::TBasicTest* reopened = AnyTest(code);
        ASSERT_EQ(reopened->GetDataCount(), 1);
        EXPECT_EQ(reopened->GetCellText(column, 0), QString::fromUtf16(c.shown));
        EXPECT_EQ(reopened->GetDataAt(0)->GetSite()->GetName(), QStringLiteral("B-1"));
    }
}

TEST_F(InsituEditTest, DepthsShowTwoDecimalsAndTheDropDownsTheirItems)
{
    struct Case {
        const char16_t* code;
        bool (*show)(QWidget*, organize::TBasicTest*);
        int gridCol;
        QStringList items;
    };
    const Case cases[] = {
        {u"B1314",
         ShowPermeabilityTestEditDialog,
         3,
         {QStringLiteral("非定常法(回復法)"), QStringLiteral("非定常法(注水法)"), QStringLiteral("定常法(定水位法)"),
          QStringLiteral("揚水試験"), QStringLiteral("単孔を利用した透水試験"),
          QStringLiteral("孔内水位回復法による岩盤の透水試験"), QStringLiteral("注水法による岩盤の透水試験")}},
        {u"B1531",
         ShowPoreLoadingTestEditDialog,
         2,
         {QStringLiteral("地盤の指標値を求めるためのプレッシャーメータ試験方法"),
          QStringLiteral("地盤の物性を評価するためのプレッシャーメータ試験方法")}},
        {u"B1531", ShowPoreLoadingTestEditDialog, 3, {QStringLiteral("単調載荷"), QStringLiteral("繰り返し載荷")}},
        {u"B1521",
         ShowPlateLoadingTestEditDialog,
         5,
         {QStringLiteral("段階式載荷"), QStringLiteral("段階式繰返し載荷"), QStringLiteral("単調繰返し載荷"),
          QStringLiteral("最大荷重の繰返し載荷"), QStringLiteral("持続荷重の載荷")}},
        {u"B1122", ShowPSLoggingTestEditDialog, 1, {QStringLiteral("P波"), QStringLiteral("S波")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gridCol);
        document()->Clear();
        AddSite(QStringLiteral("B-1"));
        organize::TBasicTest* test = AnyTest(QString::fromUtf16(c.code));
        messages().scriptAnswer(Answer::Yes);
        EXPECT_TRUE(Edit(c.show, test, [&](TTestEditDialog& e) {
            TEditorType editor = edNone;
            e.DataSheet->OnGetEditorType(e.DataSheet, c.gridCol, 1, editor);
            EXPECT_EQ(editor, edComboList);
            e.DataSheet->OnGetEditorProp(e.DataSheet, c.gridCol, 1);
            EXPECT_EQ(e.DataSheet->EditCombo.Items, c.items);
            const int depth = columnOf(*e.Copy(), QString::fromUtf16(c.code) == u"B1531" ? QStringLiteral("depth")
                                                                                         : QStringLiteral("st_depth"));
            bool isFloat = false;
            QString format;
            e.DataSheet->OnGetFloatFormat(e.DataSheet, depth, 1, isFloat, format);
            EXPECT_TRUE(isFloat);
            EXPECT_EQ(format, QStringLiteral("%.2f"));
            TypeIntoCell(e.DataSheet, depth, 1, QStringLiteral("12.3"));
            EXPECT_EQ(e.DataSheet->DisplayText(depth, 1), QStringLiteral("12.30"));
        }));
    }
}

TEST_F(InsituEditTest, RowsInsertedThenDeletedAmongThemLeaveSheetAndCopyAlike)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    organize::TBasicTest* test = AnyTest(QStringLiteral("B1323"));
    for (const char* top : {"1.00", "2.00", "3.00", "4.00", "5.00", "6.00"})
        AddRow(test, site, top, top, quarn::NoValueInt);
    const int comment = columnOf(*test, QStringLiteral("comment"));
    for (int r = 0; r < 6; ++r) {
        QString text = QStringLiteral("row%1").arg(r + 1);
        test->SetCellText(comment, r, text);
    }
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(Edit(ShowLugeonTestEditDialog, test, [&](TTestEditDialog& e) {
        auto comments = [&e, comment] {
            QStringList texts;
            for (int r = 1; r < e.DataSheet->RowCount(); ++r)
                texts << e.DataSheet->Cells(comment, r);
            return texts;
        };
        auto copyComments = [&e, comment] {
            QStringList texts;
            for (int index : e.DataIndices())
                texts << e.Copy()->GetCellText(comment, index);
            return texts;
        };
        // Insert one row in front of row 4, then delete rows 3 to 5.
        e.DataSheet->FocusCell(comment, 4);
        e.aInsertRowExecute();
        EXPECT_EQ(comments(),
                  (QStringList{QStringLiteral("row1"), QStringLiteral("row2"), QStringLiteral("row3"), QString(),
                               QStringLiteral("row4"), QStringLiteral("row5"), QStringLiteral("row6"), QString()}));
        e.DataSheet->SelectRows(3, 3);
        e.aDeleteRowExecute();
        const QStringList expected{QStringLiteral("row1"), QStringLiteral("row2"), QStringLiteral("row5"),
                                   QStringLiteral("row6"), QString()};
        EXPECT_EQ(comments(), expected);
        EXPECT_EQ(copyComments(), expected);
        e.aUndoExecute();
        EXPECT_EQ(comments().mid(0, 7),
                  (QStringList{QStringLiteral("row1"), QStringLiteral("row2"), QStringLiteral("row3"), QString(),
                               QStringLiteral("row4"), QStringLiteral("row5"), QStringLiteral("row6")}));
        // A tick is stored in the copy and survives the write-back.
        const int reject = columnOf(*e.Copy(), QStringLiteral("reject"));
        ClickCell(e.DataSheet, reject, 1);
        EXPECT_TRUE(e.Copy()->GetCheckCell(reject, e.DataIndices()[0]));
    }));
    EXPECT_EQ(test->GetDataCount(), 6);
    EXPECT_TRUE(test->GetCheckCell(columnOf(*test, QStringLiteral("reject")), 0));
    EXPECT_EQ(test->GetCellText(comment, 0), QStringLiteral("row1"));
}

// The window's own blank row goes at the write-back without a question, in
// the plate loading window as in the borehole loading window: nothing was
// typed into it.
TEST_F(InsituEditTest, TheOwnBlankRowIsDroppedUnaskedAndNoSiteMeansNoWindow)
{
    organize::TBasicTest* test = AnyTest(QStringLiteral("B1521"));
    // No site, and the first-site dialog cancelled: nothing opens.
    quarn::platform::SetAddSiteRunner([](QWidget*, int32_t&, QString&) { return false; });
    EXPECT_FALSE(ShowPlateLoadingTestEditDialog(owner.get(), test));
    EXPECT_EQ(runner.shown().size(), 0);

    AddSite(QStringLiteral("B-1"));
    EXPECT_TRUE(Edit(ShowPlateLoadingTestEditDialog, test, [&](TTestEditDialog& e) {
        EXPECT_EQ(e.Copy()->GetDataCount(), 1);
        e.mfCloseClick();
        EXPECT_FALSE(e.isVisible());
    }));
    EXPECT_EQ(messages().texts(), QStringList{});
    EXPECT_EQ(test->GetDataCount(), 0);

    organize::TBasicTest* pore = AnyTest(QStringLiteral("B1531"));
    messages().clear();
    EXPECT_TRUE(Edit(ShowPoreLoadingTestEditDialog, pore, [](TTestEditDialog&) {}));
    EXPECT_EQ(messages().unscriptedQuestions(), 0);
    EXPECT_EQ(messages().texts(), QStringList{});
    EXPECT_EQ(pore->GetDataCount(), 0);
}

// Two delivered borehole loading rows with their depths and no value: the
// write-back would drop them, so the close asks; No keeps the window and both
// rows, which then take their values and stay, and the blank row Enter
// appended goes unasked. Yes lets go only what the question was about.
TEST_F(InsituEditTest, DeliveredBoreholeRowsWithoutAValueAreAskedAboutBeforeTheyGo)
{
    const QString question =
        QStringLiteral("サイト・ボーリングが設定されていないなど完全でないデータ行は削除されますが宜しいですか");
    TSite* site = AddSite(QStringLiteral("B-1"));
    auto* pore = dynamic_cast<organize::TPoreLoadingTest*>(AnyTest(QStringLiteral("B1531")));
    ASSERT_NE(pore, nullptr);
    pore->AddTakenInData(site->GetId(), D("1.00"));
    pore->AddTakenInData(site->GetId(), D("3.00"));
    const int depth = columnOf(*pore, QStringLiteral("depth"));
    const int initial = columnOf(*pore, QStringLiteral("initial_pressure"));
    ASSERT_GE(initial, 0);

    messages().scriptAnswer(Answer::No);
    EXPECT_TRUE(Edit(ShowPoreLoadingTestEditDialog, pore, [&](TTestEditDialog& e) {
        // The rows end the sheet: no blank row is added after them, so they
        // alone make the check fail.
        ASSERT_EQ(e.DataIndices().size(), 2u);
        e.mfCloseClick();
        EXPECT_EQ(messages().texts(), QStringList{question});
        EXPECT_TRUE(e.isVisible());
        ASSERT_EQ(e.Copy()->GetDataCount(), 2);
        EXPECT_EQ(e.DataSheet->Cells(depth, 1), QStringLiteral("1.00"));
        EXPECT_EQ(e.DataSheet->Cells(depth, 2), QStringLiteral("3.00"));
        TypeIntoCell(e.DataSheet, initial, 1, QStringLiteral("46.7"));
        // Enter on the last row appends a blank one, the window's own.
        TypeIntoCell(e.DataSheet, initial, 2, QStringLiteral("52.1"));
        ASSERT_EQ(e.Copy()->GetDataCount(), 3);
        e.mfCloseClick();
        EXPECT_EQ(messages().texts(), QStringList{question});
        EXPECT_FALSE(e.isVisible());
    }));
    EXPECT_EQ(messages().unscriptedQuestions(), 0);
    ASSERT_EQ(pore->GetDataCount(), 2);
    EXPECT_EQ(pore->GetCellText(depth, 0), QStringLiteral("1.00"));
    EXPECT_EQ(pore->GetCellText(initial, 0), QStringLiteral("46.7"));
    EXPECT_EQ(pore->GetCellText(depth, 1), QStringLiteral("3.00"));
    EXPECT_EQ(pore->GetCellText(initial, 1), QStringLiteral("52.1"));

    // A third delivered row without a value: Yes drops it, and only it.
    pore->AddTakenInData(site->GetId(), D("5.00"));
    messages().clear();
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(
        Edit(ShowPoreLoadingTestEditDialog, pore, [](TTestEditDialog& e) { ASSERT_EQ(e.DataIndices().size(), 3u); }));
    EXPECT_EQ(messages().texts(), QStringList{question});
    ASSERT_EQ(pore->GetDataCount(), 2);
    EXPECT_EQ(pore->GetCellText(depth, 1), QStringLiteral("3.00"));
}

} // namespace
} // namespace wintest
