// The layer classification dialog: its grid of layer rows, adding, deleting,
// moving and undoing, and what "設定" and "キャンセル" leave in the registry.

#include "strata/Stratatestsupport.h"

#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Deformationmoduluscalce.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Deformationmoduluscalced.h"
#include "calc/Deformationmoduluscalces.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivepermeabilitycalc.h"
#include "calc/Representivepscalc.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Viscositycalc.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Tabrunner.h"
#include "strata/dialogs/Layerdlg.h"
#include "strata/dialogs/Stratadialogsinstall.h"
#include "values/Numeric.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace stratatest;
using namespace Qt::Literals::StringLiterals;
using quarn::platform::Answer;

namespace {

// Plays a user in the layer classification dialog, then checks the layer registry and whatever
// refers to its layers. The grid has two heading rows, so the layer at index i of the registry
// starts on row i + 2; column 1 holds the name. Adding, deleting, moving and typing change the
// grid alone and can be undone, and the registry follows when the body ends with Apply. A body
// that returns the rejected code leaves the registry as it was. Questions and name prompts take
// their replies from the message service, so a reply is queued before the click that asks.
class LayerDialogTest : public StrataTest {
protected:
    TLayerManager& layers() const { return strata()->GetLayerManager(); }
    TLayer* AddLayer(const QString& name)
    {
        TLayer* layer = layers().AddLayer();
        layer->SetName(name);
        return layer;
    }
    QStringList LayerNames() const
    {
        QStringList names;
        for (int i = 0; i < layers().GetLayerCount(); ++i)
            names << layers().GetLayer(i)->GetName();
        return names;
    }
    // Runs the dialog; body plays the user and returns the result code.
    bool RunDialog(const std::function<int(TLayerDialog&)>& body)
    {
        quarn::platform::ScriptedModalRunner runner;
        runner.script([&](QDialog& dialog) { return body(static_cast<TLayerDialog&>(dialog)); });
        runner.install();
        const bool result = TLayerDialog::Run(nullptr);
        // Emptied before the local runner ends, so that no later dialog reaches it.
        quarn::platform::setModalRunner({});
        EXPECT_EQ(runner.unscripted(), 0);
        return result;
    }
    // Returns the result the click left in the dialog. It is 0 when the click was stopped, for
    // instance by the answer No to the question about empty names.
    static int Apply(TLayerDialog& d)
    {
        d.ApplyButton->click();
        return d.result();
    }
    // Focuses the name column, because the buttons act on the row of the focused cell.
    static void Current(TLayerDialog& d, int row) { d.Sheet->FocusCell(1, row); }
};

TEST_F(LayerDialogTest, AnEmptyDocumentOpensWithOneFixedBlankRowThatAnAdditionFills)
{
    RunDialog([&](TLayerDialog& d) {
        // Two heading rows and a blank one. The blank row is fixed, so nothing can be typed into a
        // row that has no layer.
        EXPECT_EQ(d.Sheet->RowCount(), 3);
        EXPECT_TRUE(d.Sheet->IsFixedCellAt(1, 2));
        // Header rows: the group captions over their columns, the captions below.
        EXPECT_EQ(d.Sheet->Cells(4, 0), QStringLiteral("解析設定"));
        // The span counts the cells beyond the first: 3 and 0 join columns 4 to 7 in one row, and
        // the 0 and 1 of column 1 below join its two heading rows.
        EXPECT_EQ(d.Sheet->CellSpan(4, 0), QPoint(3, 0));
        EXPECT_EQ(d.Sheet->Cells(8, 0), QStringLiteral("作図の標準設定"));
        EXPECT_EQ(d.Sheet->CellSpan(8, 0), QPoint(3, 0));
        EXPECT_EQ(d.Sheet->CellSpan(1, 0), QPoint(0, 1));
        const QStringList captions{u"地盤種別"_s, u"土質・岩種"_s, u"土質2"_s, u"岩種2"_s,
                                   u"線種"_s,     u"線色"_s,       u"線幅"_s,  u"記号"_s};
        for (int c = 4; c < 12; ++c)
            EXPECT_EQ(d.Sheet->Cells(c, 1), captions[c - 4]) << c;
        // Column 0 can't be edited, neither on the blank row here nor on a layer's row further
        // down.
        EXPECT_EQ(d.Sheet->EditorTypeOf(0, 2), edNone);

        // The blanks around the typed name are cut off, as the cell check below shows.
        messages().scriptText(QStringLiteral("  砂層 "));
        d.AddButton->click();
        // The count stays at 3: the first layer takes over the blank row and frees it for editing,
        // where a second layer would add a row.
        EXPECT_EQ(d.Sheet->RowCount(), 3);
        EXPECT_FALSE(d.Sheet->IsFixedCellAt(1, 2));
        EXPECT_EQ(d.Sheet->Row(), 2);
        // A new layer's row.
        EXPECT_EQ(d.Sheet->Cells(1, 2), QStringLiteral("砂層"));
        EXPECT_EQ(d.Sheet->Cells(2, 2), QString());
        EXPECT_EQ(d.Sheet->Colors(3, 2), 0xFFFFFF);
        // The four class columns start empty, while line style, width and symbol start with a
        // default.
        for (int c = 4; c <= 7; ++c)
            EXPECT_EQ(d.Sheet->Cells(c, 2), QString()) << c;
        EXPECT_EQ(d.Sheet->Cells(8, 2), QStringLiteral("実線"));
        EXPECT_EQ(d.Sheet->Colors(9, 2), 14136213);
        EXPECT_EQ(d.Sheet->Cells(10, 2), QStringLiteral("0.25"));
        EXPECT_EQ(d.Sheet->Cells(11, 2), QStringLiteral("○"));
        // One editor type for each of the columns 0 to 11. A column added or moved in the grid has
        // to be matched here.
        const TEditorType editors[12] = {
            edNone,      edNormal,    edNormal,    edColorPickerDropDown, edComboList, edComboList,
            edComboList, edComboList, edComboList, edColorPickerDropDown, edComboList, edComboList};
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(d.Sheet->EditorTypeOf(c, 2), editors[c]) << c;
        return Apply(d);
    });
    EXPECT_EQ(LayerNames(), QStringList{QStringLiteral("砂層")});
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(LayerDialogTest, AdditionsLandBelowTheCurrentRowAndCancelOrBlanksAddNothing)
{
    AddLayer(QStringLiteral("A"));
    AddLayer(QStringLiteral("B"));
    AddLayer(QStringLiteral("C"));
    document()->SetModified(false);
    const bool applied = RunDialog([&](TLayerDialog& d) {
        auto* undo = d.SheetUndo->GetUndoRedo();
        // A, B and C stand on rows 2, 3 and 4. From B on row 3 the new layer lands on row 4 and
        // pushes C to row 5.
        Current(d, 3);
        messages().scriptText(QStringLiteral("N1"));
        d.AddButton->click();
        EXPECT_EQ(d.Sheet->RowCount(), 6);
        EXPECT_EQ(d.Sheet->Row(), 4);
        EXPECT_EQ(d.Sheet->Cells(1, 4), QStringLiteral("N1"));
        EXPECT_EQ(d.Sheet->Cells(1, 5), QStringLiteral("C"));
        // Row 5 is now the last row, so this addition goes to the end, on row 6.
        Current(d, 5);
        messages().scriptText(QStringLiteral("N2"));
        d.AddButton->click();
        EXPECT_EQ(d.Sheet->RowCount(), 7);
        EXPECT_EQ(d.Sheet->Row(), 6);
        // Noted before the two refused additions: a refused one must not leave a step, or the next
        // undo would appear to do nothing.
        const int steps = undo->GetStepCount();
        // Cancel, then a name of blanks only.
        d.AddButton->click();
        messages().scriptText(QStringLiteral("   "));
        d.AddButton->click();
        EXPECT_EQ(d.Sheet->RowCount(), 7);
        EXPECT_EQ(undo->GetStepCount(), steps);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(applied);
    EXPECT_EQ(LayerNames(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(LayerDialogTest, DeletionAsksAndTheOnlyLayerLeavesAFixedBlankRow)
{
    AddLayer(QStringLiteral("粘土層"));
    RunDialog([&](TLayerDialog& d) {
        Current(d, 2);
        // The answer No comes first, to show that the row survives the question.
        messages().scriptAnswer(Answer::No);
        d.DeleteButton->click();
        EXPECT_EQ(messages().texts().last(), QStringLiteral("粘土層を削除します"));
        EXPECT_EQ(d.Sheet->Cells(1, 2), QStringLiteral("粘土層"));
        messages().scriptAnswer(Answer::Yes);
        d.DeleteButton->click();
        // The count doesn't fall below 3, because the last layer's row turns back into the fixed
        // blank row of an empty document.
        EXPECT_EQ(d.Sheet->RowCount(), 3);
        EXPECT_TRUE(d.Sheet->IsFixedCellAt(1, 2));
        EXPECT_EQ(d.Sheet->Cells(1, 2), QString());
        return Apply(d);
    });
    // Applying with the blank row in place must not create a layer without a name.
    EXPECT_EQ(layers().GetLayerCount(), 0);
}

// A layer that borings and a calculation sheet use: the question names each
// boring with its intervals of the layer and each sheet with its data sets,
// and says what becomes of them; the answer Yes then Apply does just that.
TEST_F(LayerDialogTest, DeletingAUsedLayerNamesWhatUsesItAndWhatBecomesOfIt)
{
    // The real calculation registry, with its sheets.
    calc::InstallCalcFramework();
    // The new document takes its registries from the factories installed by then, so this has to
    // follow the installation of the calculation framework.
    RenewDefaultDocument();
    document()->Clear();
    const int32_t clay = AddLayer(QStringLiteral("粘土層"))->GetId();
    const int32_t sand = AddLayer(QStringLiteral("砂層"))->GetId();
    AddLayer(QStringLiteral("礫層"));
    TSite* b1 = AddSite(QStringLiteral("B-1"));
    // A boundary holds the lower depth, and the upper one comes from the boundary before it. The
    // clay therefore lies from 2.00 to 5.00 and from 7.00 to 9.50, the two intervals the question
    // has to list.
    AddLayerDepths(b1, {{sand, u"2.00"_s}, {clay, u"5.00"_s}, {sand, u"7.00"_s}, {clay, u"9.50"_s}});
    TSite* b2 = AddSite(QStringLiteral("B-2"));
    // Clay is the first layer here, so its interval starts at 0.00, the ground surface.
    AddLayerDepths(b2, {{clay, u"3.00"_s}, {sand, u"6.00"_s}});
    TSite* b3 = AddSite(QStringLiteral("B-3"));
    // This boring has no clay and must be missing from the question.
    AddLayerDepths(b3, {{sand, u"4.00"_s}});
    group::TGroup* whole = document()->GetGroupManager()->GetWholeGroup();
    for (TSite* site : {b1, b2, b3})
        whole->AddSite(site->GetId());
    TCalcManager* calcs = GetCalcManager(document());
    ASSERT_NE(calcs, nullptr);
    auto* sheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(calcs->GetOrCreate(1));
    ASSERT_NE(sheet, nullptr);
    auto object = std::make_shared<calc::TRepresentiveNValueCalcObject>(sheet);
    // The data set comes before RebuildDatas, because the rows are built for the data set the
    // object belongs to.
    object->SetGroup(whole->GetId());
    object->RebuildDatas();
    sheet->AddObject(object);
    ASSERT_NE(object->FindDataByLayer(clay), nullptr);
    // The collected layer information of the whole data set: one data per layer.
    stratagraphy::TLayerInformationData* clayFacts = CollectWhole(strata()->FindLayer(clay));
    ASSERT_NE(clayFacts, nullptr);
    stratagraphy::TLayerInformationObject* facts = clayFacts->GetOwner();
    // All three layers have an entry here, even 礫層, which no boring uses.
    ASSERT_EQ(facts->GetDataCount(), 3);

    struct Case {
        const char* what;
        int row;
        QString question;
    };
    const QString sheetLine = QStringLiteral("代表N値: データセット (全体)");
    // Row 2 is the clay and row 4 the gravel. An unused layer gets the plain question, without the
    // lists and the sentences about the consequences.
    const Case cases[] = {
        {"used by two borings and a sheet", 2,
         u"粘土層を削除します\n"
         u"この層を使っているもの:\n"
         u"ボーリング(区間)\n"
         u"B-1: 2.00～5.00m、7.00～9.50m\n"
         u"B-2: 0.00～3.00m\n"
         u"計算シート\n"_s +
             sheetLine +
             u"\n削除すると、これらの区間は層が未設定になり、区間内の試験はどの層の値にも使われなくなります\n"
             u"計算シートからはこの層の行がなくなります"_s},
        {"used by nothing", 4, u"礫層を削除します"_s},
    };
    RunDialog([&](TLayerDialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Current(d, c.row);
            // The texts are compared as one whole list, so those of the case before have to go
            // first.
            messages().clear();
            // The answer No keeps the row, so the rows of the next case and of the deletion after
            // the loop still hold.
            messages().scriptAnswer(Answer::No);
            QTest::mouseClick(d.DeleteButton, Qt::LeftButton);
            EXPECT_EQ(messages().texts(), QStringList{c.question});
        }
        Current(d, 2);
        messages().scriptAnswer(Answer::Yes);
        QTest::mouseClick(d.DeleteButton, Qt::LeftButton);
        return Apply(d);
    });
    EXPECT_EQ(LayerNames(), (QStringList{u"砂層"_s, u"礫層"_s}));
    // What the question said: the intervals have no layer and the sheet no row.
    EXPECT_EQ(b1->GetLayerIdForRange(quarn::TDepth(u"3.00"_s), quarn::TDepth(u"4.00"_s)), quarn::NoValueInt);
    // The sand between 5.00 and 7.00 still starts at 5.00, the lower depth of the removed clay.
    EXPECT_EQ(b1->GetLayerIdForRange(quarn::TDepth(u"5.50"_s), quarn::TDepth(u"6.00"_s)), sand);
    EXPECT_EQ(object->FindDataByLayer(clay), nullptr);
    EXPECT_NE(object->FindDataByLayer(sand), nullptr);
    // The row went with its layer: none is left without one, in the sheet
    // and in the layer information alike.
    EXPECT_EQ(object->GetDataCount(), 1);
    EXPECT_EQ(object->FindDataByLayer(quarn::NoValueInt), nullptr);
    // Three entries become two, sand and gravel, while the sheet is left with the sand row alone.
    EXPECT_EQ(facts->GetDataCount(), 2);
    EXPECT_EQ(facts->FindData(clay), nullptr);
    EXPECT_EQ(facts->FindData(quarn::NoValueInt), nullptr);
    EXPECT_NE(facts->FindData(sand), nullptr);
}

// A data set of the whole data set on the sheet of the kind, as its window
// adds one.
template <typename Object> calc::TBasicCalcObject* AddWholeObject(TCalcManager* calcs, int32_t kind)
{
    // The registry is asked for the sheet of this kind. Without one the function returns null, and
    // the caller has to check for that.
    calc::TBasicCalc* sheet = calcs->GetOrCreate(kind);
    if (!sheet)
        return nullptr;
    // The object is complete, with its data set and its rows, before the sheet receives it.
    auto object = std::make_shared<Object>(sheet);
    object->SetGroup(GetCurrentDataManager()->GetGroupManager()->GetWholeGroup()->GetId());
    object->RebuildDatas();
    sheet->AddObject(object);
    // The caller doesn't own the result. The pointer is good for as long as the sheet keeps the
    // object.
    return object.get();
}

// Every kind whose rows stand for layers: the deleted layer's rows leave
// each data set and no row without a layer stays behind, the rows of the
// other layer stay.
TEST_F(LayerDialogTest, EveryLayerRowKindDropsTheDeletedLayersRows)
{
    calc::InstallCalcFramework();
    RenewDefaultDocument();
    document()->Clear();
    const int32_t clay = AddLayer(QStringLiteral("粘土層"))->GetId();
    const int32_t sand = AddLayer(QStringLiteral("砂層"))->GetId();
    TSite* b1 = AddSite(QStringLiteral("B-1"));
    // Sand from 0 to 2.00 and clay from 2.00 to 5.00.
    AddLayerDepths(b1, {{sand, u"2.00"_s}, {clay, u"5.00"_s}});
    // One test falls into each layer: 1.00 to 1.30 lies in the sand, and 3.00 to 3.30, on the next
    // line, in the clay.
    AddSpt(b1, u"1.00"_s, u"1.30"_s, u"10"_s, u"30"_s);
    AddSpt(b1, u"3.00"_s, u"3.30"_s, u"4"_s, u"30"_s);
    GetCurrentDataManager()->GetGroupManager()->GetWholeGroup()->AddSite(b1->GetId());
    TCalcManager* calcs = GetCalcManager(document());
    ASSERT_NE(calcs, nullptr);
    using namespace calc;
    // Pairs a data set with what it held before the deletion. Some kinds may have no row for a
    // layer from this input, so the later checks compare with the state before.
    struct Kind {
        int32_t code;
        TBasicCalcObject* object;
        bool hadClay;
        bool hadSand;
    };
    // The code and the object type have to match: the code picks the sheet, and the type is built
    // on that sheet.
    std::vector<Kind> kinds{{1, AddWholeObject<TRepresentiveNValueCalcObject>(calcs, 1), false, false},
                            {2, AddWholeObject<TUnitVolumeWeightCalcObject>(calcs, 2), false, false},
                            {3, AddWholeObject<TViscosityCalcObject>(calcs, 3), false, false},
                            {4, AddWholeObject<TShearResistanceAngleCalcObject>(calcs, 4), false, false},
                            {5, AddWholeObject<TRepresentivePSCalcObject>(calcs, 5), false, false},
                            {6, AddWholeObject<TDeformationModulusE0CalcObject>(calcs, 6), false, false},
                            {7, AddWholeObject<TDeformationModulusEdCalcObject>(calcs, 7), false, false},
                            {8, AddWholeObject<TDeformationModulusEsCalcObject>(calcs, 8), false, false},
                            {9, AddWholeObject<TDeformationModulusECalcObject>(calcs, 9), false, false},
                            {10, AddWholeObject<TRepresentivePermeabilityCalcObject>(calcs, 10), false, false}};
    int withClay = 0;
    for (Kind& kind : kinds) {
        // Stops the test on a missing sheet, because the next lines use the pointer.
        ASSERT_NE(kind.object, nullptr) << kind.code;
        kind.hadClay = kind.object->FindDataByLayer(clay) != nullptr;
        kind.hadSand = kind.object->FindDataByLayer(sand) != nullptr;
        withClay += kind.hadClay ? 1 : 0;
    }
    // Guards the test itself. If no kind had held a clay row, the checks after the deletion would
    // pass without proving anything.
    EXPECT_GE(withClay, 5);

    // Cleared so that the count of texts after the run covers the deletion alone.
    messages().clear();
    RunDialog([&](TLayerDialog& d) {
        Current(d, 2);
        messages().scriptAnswer(Answer::Yes);
        QTest::mouseClick(d.DeleteButton, Qt::LeftButton);
        return Apply(d);
    });
    EXPECT_EQ(LayerNames(), QStringList{u"砂層"_s});
    // The question only: no sheet complains of the deletion.
    EXPECT_EQ(messages().texts().size(), 1) << messages().texts().join(u'\n').toStdString();
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.code);
        EXPECT_EQ(kind.object->FindDataByLayer(clay), nullptr);
        EXPECT_EQ(kind.object->FindDataByLayer(quarn::NoValueInt), nullptr);
        // Sand rows must neither vanish nor appear, so their presence is compared with the noted
        // state.
        EXPECT_EQ(kind.object->FindDataByLayer(sand) != nullptr, kind.hadSand);
        // One row is left where there was sand and none otherwise; a leftover row without a layer
        // would raise the count.
        EXPECT_EQ(kind.object->GetDataCount(), kind.hadSand ? 1 : 0);
    }
}

// Two runs. In the first the new layer is added and deleted, so Apply has nothing to bring in. In
// the second a rename and an addition are cancelled together.
TEST_F(LayerDialogTest, ANewLayerDeletedBeforeApplyNeverArrivesAndCancelKeepsEverything)
{
    TLayer* a = AddLayer(QStringLiteral("A"));
    RunDialog([&](TLayerDialog& d) {
        messages().scriptText(QStringLiteral("N"));
        d.AddButton->click();
        messages().scriptAnswer(Answer::Yes);
        // The addition made the new row current, so this click deletes N and not A.
        d.DeleteButton->click();
        return Apply(d);
    });
    EXPECT_EQ(LayerNames(), QStringList{u"A"_s});

    RunDialog([&](TLayerDialog& d) {
        d.Sheet->SetCells(1, 2, QStringLiteral("renamed"));
        messages().scriptText(QStringLiteral("N"));
        d.AddButton->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(LayerNames(), QStringList{u"A"_s});
    // Compares the pointers: the registry has to hold the same layer object, not a copy of equal
    // name.
    EXPECT_EQ(layers().GetLayer(0), a);
}

TEST_F(LayerDialogTest, MovingDownReordersTheRegistryAndKeepsIds)
{
    const int32_t a = AddLayer(QStringLiteral("A"))->GetId();
    const int32_t b = AddLayer(QStringLiteral("B"))->GetId();
    RunDialog([&](TLayerDialog& d) {
        Current(d, 3);
        d.DownButton->click(); // last row: nothing
        EXPECT_EQ(d.Sheet->Cells(1, 3), QStringLiteral("B"));
        Current(d, 2);
        d.UpButton->click(); // first row: nothing
        d.DownButton->click();
        // The current row follows the moved layer from row 2 to row 3, so a further click would
        // move the same layer.
        EXPECT_EQ(d.Sheet->Row(), 3);
        return Apply(d);
    });
    ASSERT_EQ(layers().GetLayerCount(), 2);
    // The order changed but the ids went along with their layers. Boundaries refer to layers by
    // id, so a move must not give out new ones.
    EXPECT_EQ(layers().GetLayer(0)->GetId(), b);
    EXPECT_EQ(layers().GetLayer(1)->GetId(), a);
}

// Every step undone and redone in turn: each layer keeps its own row's
// values, whatever the undo brought back.
TEST_F(LayerDialogTest, UndoAndRedoKeepEachRowWithItsOwnLayer)
{
    const int32_t a = AddLayer(QStringLiteral("A"))->GetId();
    const int32_t b = AddLayer(QStringLiteral("B"))->GetId();
    const int32_t c = AddLayer(QStringLiteral("C"))->GetId();
    RunDialog([&](TLayerDialog& d) {
        auto undo = [&] { d.aUndo->trigger(); };
        auto redo = [&] { d.aRedo->trigger(); };
        // add N below A, undo, redo
        Current(d, 2);
        messages().scriptText(QStringLiteral("N"));
        d.AddButton->click();
        undo();
        // Back to two heading rows and A, B, C.
        EXPECT_EQ(d.Sheet->RowCount(), 5);
        redo();
        EXPECT_EQ(d.Sheet->Cells(1, 3), QStringLiteral("N"));
        // move C up over B, undo, redo
        Current(d, 5);
        // C moves from row 5 to row 4. The order is now A, N, C, B.
        d.UpButton->click();
        undo();
        EXPECT_EQ(d.Sheet->Cells(1, 5), QStringLiteral("C"));
        redo();
        EXPECT_EQ(d.Sheet->Cells(1, 4), QStringLiteral("C"));
        // edit the symbol of C, now on row 4
        d.Sheet->FocusCell(2, 4);
        d.Sheet->SetCells(2, 4, QStringLiteral("Cs"));
        // Setting a cell from code doesn't pass through the editor, so the edit is recorded by
        // hand to give the undo a step to take back.
        d.SheetUndo->GetUndoRedo()->RecordCellEdit(d.Sheet, 2, 4, QStringLiteral("Cs"));
        undo();
        EXPECT_EQ(d.Sheet->Cells(2, 4), QString());
        // Puts "Cs" back, so that the symbol is there to be checked after Apply.
        redo();
        // delete A, undo, redo
        Current(d, 2);
        messages().scriptAnswer(Answer::Yes);
        d.DeleteButton->click();
        undo();
        EXPECT_EQ(d.Sheet->Cells(1, 2), QStringLiteral("A"));
        // A single Yes was queued for the deletion, and the redo repeats it without a question.
        // The rows are then N, C and B under the two headings, 5 in all.
        redo();
        EXPECT_EQ(d.Sheet->RowCount(), 5);
        return Apply(d);
    });
    ASSERT_EQ(LayerNames(), (QStringList{u"N"_s, u"C"_s, u"B"_s}));
    // Name, id and symbol are checked together. A row that came back with another layer's id would
    // show the right names and still store "Cs" in the wrong layer.
    EXPECT_EQ(layers().GetLayer(1)->GetId(), c);
    EXPECT_EQ(layers().GetLayer(1)->GetSymbol(), QStringLiteral("Cs"));
    EXPECT_EQ(layers().GetLayer(2)->GetId(), b);
    EXPECT_EQ(layers().GetLayer(2)->GetSymbol(), QString());
    EXPECT_EQ(strata()->FindLayer(a), nullptr);
}

TEST_F(LayerDialogTest, ANewLayerBroughtBackByUndoJoinsTheRegistry)
{
    AddLayer(QStringLiteral("A"));
    RunDialog([&](TLayerDialog& d) {
        messages().scriptText(QStringLiteral("N"));
        d.AddButton->click();
        messages().scriptAnswer(Answer::Yes);
        d.DeleteButton->click();
        // The row returns after its layer left the grid, and that layer was never in the registry.
        // The dialog has to keep hold of it for Apply to be able to add it.
        d.aUndo->trigger();
        return Apply(d);
    });
    EXPECT_EQ(LayerNames(), (QStringList{u"A"_s, u"N"_s}));
}

TEST_F(LayerDialogTest, AnEmptiedNameAsksBeforeTheLayerIsDropped)
{
    AddLayer(QStringLiteral("A"));
    AddLayer(QStringLiteral("B"));
    document()->SetModified(false);
    RunDialog([&](TLayerDialog& d) {
        // Emptying the name is a second way to delete a layer, without the delete button, and it
        // is questioned at Apply.
        d.Sheet->SetCells(1, 2, QString());
        messages().scriptAnswer(Answer::No);
        d.ApplyButton->click();
        EXPECT_EQ(messages().texts().last(), QStringLiteral("層名が空欄の層は削除されます。よろしいですか?"));
        // The answer No leaves the result at 0 and the registry untouched, so the user can go on
        // editing.
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(LayerNames(), (QStringList{u"A"_s, u"B"_s}));
        messages().scriptAnswer(Answer::Yes);
        // The second click asks again and takes the queued Yes. A goes and B stays.
        return Apply(d);
    });
    EXPECT_EQ(LayerNames(), QStringList{u"B"_s});
}

TEST_F(LayerDialogTest, ClassColumnsMapToTheirValuesAndBack)
{
    TLayer* layer = AddLayer(QStringLiteral("L"));
    RunDialog([&](TLayerDialog& d) {
        // Every item of the four class lists, to its value and back.
        const std::pair<int, std::shared_ptr<QStringList>> columns[] = {
            {4, d.GroundTypeList}, {5, d.TypeList}, {6, d.SoilTypeList}, {7, d.RockTypeList}};
        for (const auto& [col, list] : columns) {
            for (int i = 0; i < list->size(); ++i) {
                d.Sheet->SetCells(col, 2, list->at(i));
                // A fresh layer for each item, so that the value read can come from the cell alone
                // and not from the item before.
                TLayer probe;
                EXPECT_TRUE(d.ReadLayerRow(2, probe));
                d.WriteLayerRow(2, probe);
                // Two items that mapped to the same value would fail here, because writing the
                // value back gives just one of them.
                EXPECT_EQ(d.Sheet->Cells(col, 2), list->at(i)) << col << " " << i;
            }
        }
        // "砂" and "砂質土" in "土質2".
        TLayer probe;
        // The first name is the beginning of the second, so this pair fails if the text is matched
        // by its start and not as a whole.
        d.Sheet->SetCells(6, 2, QStringLiteral("砂"));
        d.ReadLayerRow(2, probe);
        EXPECT_EQ(probe.GetSoilType(), ecRockSoilType::sand);
        d.Sheet->SetCells(6, 2, QStringLiteral("砂質土"));
        d.ReadLayerRow(2, probe);
        EXPECT_EQ(probe.GetSoilType(), ecRockSoilType::sandy_soil);
        // Pasted texts that are no entry read as the columns' fallbacks.
        for (int c : {4, 5, 6, 7, 8, 10, 11})
            d.Sheet->SetCells(c, 2, QStringLiteral("xyz"));
        // A width other than the default makes it visible that an unknown text leaves the width
        // alone, while style and symbol fall back to 0 and 1.
        probe.GetDefaultPen().Width = 5;
        d.ReadLayerRow(2, probe);
        EXPECT_EQ(probe.GetGroundType(), ecGroundType::unknown);
        EXPECT_EQ(probe.GetType(), ecRockSoilType::unknown);
        EXPECT_EQ(probe.GetSoilType(), ecRockSoilType::unknown);
        EXPECT_EQ(probe.GetRockType(), ecRockSoilType::unknown);
        EXPECT_EQ(probe.GetDefaultPen().Style, 0);
        EXPECT_EQ(probe.GetDefaultPen().Width, 5); // no entry: the width stays
        EXPECT_EQ(probe.GetDefaultSymbol(), 1);
        // A name of blanks: unreadable, the layer unchanged.
        d.Sheet->SetCells(1, 2, QStringLiteral("  "));
        EXPECT_FALSE(d.ReadLayerRow(2, probe));
        return int(QDialog::Rejected);
    });
    // kanto_loam has no entry in "土質・岩種": empty, read back as unknown;
    // a width outside the list shows empty and comes back unchanged.
    layer->SetType(ecRockSoilType::kanto_loam);
    // The pen is copied, changed and set again as a whole, so that its other values stay.
    quarn::TPenSet pen = layer->GetDefaultPen();
    pen.Width = 9;
    layer->SetDefaultPen(pen);
    RunDialog([&](TLayerDialog& d) {
        EXPECT_EQ(d.Sheet->Cells(5, 2), QString());
        EXPECT_EQ(d.Sheet->Cells(10, 2), QString());
        // Nothing was typed in this run, yet Apply reads the row back. The empty width cell must
        // leave 9 in place.
        return Apply(d);
    });
    EXPECT_EQ(layer->GetType(), ecRockSoilType::unknown);
    EXPECT_EQ(layer->GetDefaultPen().Width, 9);
}

TEST_F(LayerDialogTest, ApplySendsChangesOfHeldLayersOnceAndNothingWithoutEdits)
{
    InstallRecordingCalc();
    RenewDefaultDocument();
    AddLayer(QStringLiteral("A"));
    const int32_t clay = AddLayer(QStringLiteral("粘土層"))->GetId();
    const int32_t third = AddLayer(QStringLiteral("C"))->GetId();
    // The first run applies without an edit and the second edits and cancels. Neither may announce
    // anything, not even BeginChanges.
    RunDialog([&](TLayerDialog& d) { return Apply(d); });
    RunDialog([&](TLayerDialog& d) {
        d.Sheet->SetCells(1, 4, QStringLiteral("C2"));
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(calcCalls().empty());
    int32_t sand = 0;
    RunDialog([&](TLayerDialog& d) {
        // A, clay and C stand on rows 2, 3 and 4. The addition below A takes row 3 and moves clay
        // to row 4 and C to row 5.
        Current(d, 2);
        messages().scriptText(QStringLiteral("砂層"));
        d.AddButton->click();
        // The row data holds the layer's id. The new layer has its id before Apply, and the
        // announcement has to carry the same one.
        sand = d.Sheet->RowData(3);
        Current(d, 4);
        messages().scriptAnswer(Answer::Yes);
        d.DeleteButton->click();
        // With clay deleted, C is back on row 4.
        d.Sheet->SetCells(1, 4, QStringLiteral("C2"));
        return Apply(d);
    });
    // The deleted layer first, while its rows still name it, then the added
    // and the changed one.
    const std::vector<std::string> expected{"BroadcastLayerChanged(3," + std::to_string(clay) + ")",
                                            "BroadcastLayerChanged(1," + std::to_string(sand) + ")",
                                            "BroadcastLayerChanged(2," + std::to_string(third) + ")"};
    // Only the announcements count here, all inside one run.
    std::vector<std::string> layerCalls;
    for (const auto& call : calcCalls())
        if (call.rfind("BroadcastLayerChanged", 0) == 0)
            layerCalls.push_back(call);
    EXPECT_EQ(layerCalls, expected);
    ASSERT_FALSE(calcCalls().empty());
    // The run opens and closes once around the announcements, so the first and last recorded calls
    // have to be these two.
    EXPECT_EQ(calcCalls().front(), "BeginChanges");
    EXPECT_EQ(calcCalls().back(), "EndChanges");
    EXPECT_EQ(strata()->FindLayer(clay), nullptr);
}

TEST_F(LayerDialogTest, TheInstallRegistersTheLayerRunner)
{
    // The runners sit in one registry outside the fixture. It is emptied before and after, so that
    // this test neither relies on another test's entries nor leaves its own behind.
    quarn::platform::ClearTabRunners();
    stratagraphy::InstallStrataDialogs();
    EXPECT_TRUE(quarn::platform::HasTabRunner(QStringLiteral("TLayerDialog::Run")));
    quarn::platform::ScriptedModalRunner runner;
    QWidget owner;
    QWidget* seenOwner = nullptr;
    runner.script([&](QDialog& dialog) {
        // Noted while the dialog is open, since the dialog may be gone once the runner returns.
        seenOwner = dialog.parentWidget();
        return int(QDialog::Rejected);
    });
    runner.install();
    QString name;
    // The runner is found by its text key alone. The owner passed here has to arrive as the
    // dialog's parent, and the rejected dialog gives false.
    EXPECT_FALSE(quarn::platform::RunTabRunner(QStringLiteral("TLayerDialog::Run"), &owner, 0, name));
    quarn::platform::setModalRunner({});
    EXPECT_EQ(seenOwner, &owner);
    EXPECT_EQ(runner.shown(), QStringList{QStringLiteral("TLayerDialog")});
    quarn::platform::ClearTabRunners();
}

} // namespace

namespace {

// Needs no document, so it does without the fixture. The keys are plain texts: a renamed one would
// still compile and leave its tab without a dialog, which this list catches.
TEST(StrataDialogsInstall, TheFiveRunnersAreRegistered)
{
    quarn::platform::ClearTabRunners();
    stratagraphy::InstallStrataDialogs();
    for (const char* key : {"TLayerDialog::Run", "TDepthLayerDialog::Run", "TGroupDialog::Run",
                            "RunLayerOrganizeDialog", "RunStratagraphySummaryTableDialog"})
        EXPECT_TRUE(quarn::platform::HasTabRunner(QString::fromLatin1(key))) << key;
    quarn::platform::ClearTabRunners();
}

// Shown on screen at the default font, the header keeps its layout: the
// group captions stand over their columns and row 1 keeps the eight column
// captions ("線種", not "作図の標準設定" cut off in its narrow cell); every
// caption fits its cell or merged area.
TEST_F(LayerDialogTest, TheHeaderShowsEveryCaptionWholeOnScreen)
{
    RunDialog([&](TLayerDialog& d) {
        d.show();
        // Lets the pending show and layout events run, so that the widths measured below are those
        // on screen.
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Sheet->Cells(4, 0), QStringLiteral("解析設定"));
        EXPECT_EQ(d.Sheet->Cells(8, 0), QStringLiteral("作図の標準設定"));
        const QStringList captions{u"地盤種別"_s, u"土質・岩種"_s, u"土質2"_s, u"岩種2"_s,
                                   u"線種"_s,     u"線色"_s,       u"線幅"_s,  u"記号"_s};
        for (int c = 4; c < 12; ++c)
            EXPECT_EQ(d.Sheet->Cells(c, 1), captions[c - 4]) << c;
        for (int row = 0; row < 2; ++row) {
            for (int c = 0; c < d.Sheet->ColCount(); ++c) {
                const QPoint base = d.Sheet->BaseCell(c, row);
                // Cells covered by a merged area are skipped, since their text belongs to the
                // first cell of that area. Column 5 of row 0, for example, lies under the caption
                // that starts in column 4.
                if (base != QPoint(c, row))
                    continue;
                const QString text = d.Sheet->Cells(c, row);
                const int width = d.Sheet->CellRect(c, row).width();
                // Measured twice: by the width the grid reckons for the content, and by the font's
                // own width for the text, so a fault in the grid's reckoning can't hide a cut
                // caption.
                EXPECT_GE(width, d.Sheet->CellContentWidth(c, row)) << qPrintable(text);
                EXPECT_GE(width, QFontMetrics(d.Sheet->CellFont(c, row)).horizontalAdvance(text)) << qPrintable(text);
            }
        }
        // Zero is the rejected code, so nothing is stored.
        return 0;
    });
}

} // namespace
