// The modal dialogs around the symbol-series windows, scripted with real key
// and mouse events: the symbol batch and the pen-and-symbol batch (their
// grids by site and by layer, what the cells read back as, the keyed
// look-ups), the data filter (changed or not, its data-set radios) and the
// export-selection dialog's remembered choice.

#include "diagram/Diagramtestsupport.h"

#include "diagram/Depthdiagramdata.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/Stratagraphymanager.h"
#include "values/Numeric.h"
#include "windows/diagram/Graphdatachoosedlg.h"
#include "windows/diagram/Pensymbolbatchdlg.h"
#include "windows/diagram/Selexportsheetdatadlg.h"
#include "windows/diagram/Symbolbatchdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace diagramtest {
namespace {

using quarn::platform::ScriptedModalRunner;

void ClickBox(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    grid->setFocus();
    grid->FocusCell(col, row);
    auto target = [grid]() -> QWidget* {
        QWidget* editor = grid->EditMode() ? grid->InplaceEditor() : nullptr;
        if (!editor)
            return grid;
        return editor->focusProxy() ? editor->focusProxy() : editor;
    };
    for (const QChar ch : text)
        QTest::keyClicks(target(), QString(ch));
    QTest::keyClick(target(), Qt::Key_Return);
    grid->HideInplaceEdit();
}

// A base combo moved to its other item by the keyboard, as a user does.
void SwitchBase(QComboBox* combo)
{
    QTest::keyClick(combo, combo->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
}

QStringList Column(const TAdvStringGrid* grid, int col)
{
    QStringList cells;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        cells << grid->Cells(col, row);
    return cells;
}

class DiagramDialogsTest : public DiagramTest {
protected:
    DiagramDialogsTest() { runner_.install(); }
    void TearDown() override
    {
        quarn::platform::setModalRunner(nullptr);
        DiagramTest::TearDown();
    }

    TLayer* AddLayer(const QString& name, int32_t symbol, const quarn::TPenSet& pen)
    {
        TLayer* layer = GetCurrentStratagraphyManager()->FindOrAddLayerByName(name);
        layer->SetDefaultSymbol(symbol);
        layer->SetDefaultPen(pen);
        return layer;
    }

    // Runs the dialog with the step; the step's result closes it.
    template <typename Dialog> void Script(std::function<void(Dialog&)> step, bool apply = true)
    {
        runner_.script([step, apply](QDialog& dialog) {
            auto* form = dynamic_cast<Dialog*>(&dialog);
            if (!form)
                return int(QDialog::Rejected);
            step(*form);
            return apply ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }

    ScriptedModalRunner runner_;
};

TEST_F(DiagramDialogsTest, SymbolBatchReadsItsGridsBySiteAndByLayer)
{
    TSite* a = AddSite(QStringLiteral("No.1"));
    TSite* b = AddSite(QStringLiteral("No.2"));
    TLayer* clay = AddLayer(QStringLiteral("粘土"), 9, {2, 0x0000FF, 1});
    TLayer* sand = AddLayer(QStringLiteral("砂"), 12, {2, 0x00FF00, 1});
    TLayer* gravel = AddLayer(QStringLiteral("礫"), -3, {2, 0xFF0000, 1});

    // As opened for a fresh param (every base 層区分): the layers' symbols
    // (9 has no item, 12 and -3 show ○), the layers' line colours in both
    // colour grids, the dialog's own size 1.50, not the param's 2.00.
    TSymbolBatchParam param;
    QStringList sizesByLayer;
    Script<TSymbolBatchDialog>([&](TSymbolBatchDialog& d) {
        EXPECT_EQ(Column(d.SymbolGroup.List, 0), (QStringList{"粘土", "砂", "礫"}));
        EXPECT_EQ(Column(d.SymbolGroup.List, 1), (QStringList{"", "○", "○"}));
        EXPECT_EQ(d.FillColorGroup.List->Colors(1, 1), 0x0000FF);
        EXPECT_EQ(d.PenColorGroup.List->Colors(1, 3), 0xFF0000);
        sizesByLayer = Column(d.SymbolSizeGroup.List, 1);
        // Size per site, typed by keys.
        SwitchBase(d.SymbolSizeGroup.Combo);
        EXPECT_EQ(Column(d.SymbolSizeGroup.List, 0), (QStringList{"No.1", "No.2"}));
        EXPECT_EQ(Column(d.SymbolSizeGroup.List, 1), (QStringList{"1.50", "1.50"}));
        TypeIntoCell(d.SymbolSizeGroup.List, 1, 1, QStringLiteral("0.125"));
        TypeIntoCell(d.SymbolSizeGroup.List, 1, 2, QStringLiteral("1.5"));
    });
    ASSERT_TRUE(RunSymbolBatchDialog(nullptr, param));
    EXPECT_EQ(sizesByLayer, (QStringList{"1.50", "1.50", "1.50"}));
    EXPECT_EQ(param.symbol_by_layer, 1);
    EXPECT_EQ(param.size_by_layer, 0);
    EXPECT_EQ(param.symbols, (TSymbolBatchParam::TEntries{{clay->GetId(), 0}, {sand->GetId(), 1}, {gravel->GetId(), 1}}));
    EXPECT_EQ(param.sizes, (TSymbolBatchParam::TEntries{{a->GetId(), 13}, {b->GetId(), 150}}));
    EXPECT_EQ(param.fill_colors.at(2).second, 0xFF0000);
    // Look-ups: symbols by layer, sizes by site, the standard values for a
    // key without an entry.
    EXPECT_EQ(param.GetSymbol(a->GetId(), clay->GetId()), 0);
    EXPECT_EQ(param.GetSize(b->GetId(), clay->GetId()), 150);
    EXPECT_EQ(param.GetSize(quarn::NoValueInt, clay->GetId()), 200);
    EXPECT_EQ(param.GetSymbol(a->GetId(), quarn::NoValueInt), 1);
    EXPECT_EQ(param.GetPen(a->GetId(), sand->GetId()), (quarn::TPenSet{3, 0x00FF00, 1}));
    EXPECT_EQ(param.GetPen(a->GetId(), quarn::NoValueInt), (quarn::TPenSet{3, 0xD7B395, 1}));
    EXPECT_EQ(param.GetFillColor(a->GetId(), quarn::NoValueInt), 0xE4CCB8);
}

TEST_F(DiagramDialogsTest, SymbolBatchSizeCellsAndNoFill)
{
    AddSite(QStringLiteral("No.1"));
    // Typed by keys, or (texts the editor's keys never give) set in the
    // cell: what no number is, or too large to store, gives 0.
    struct Case {
        const char* text;
        bool keys;
        int32_t size;
    };
    const Case cases[] = {{"0.125", true, 13}, {"1.5", true, 150}, {"0", true, 0},     {"2.345", true, 235},
                          {"", false, 0},      {"abc", false, 0},   {"1e300", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TSymbolBatchParam param;
        param.size_by_layer = 0;
        Script<TSymbolBatchDialog>([&](TSymbolBatchDialog& d) {
            if (c.keys)
                TypeIntoCell(d.SymbolSizeGroup.List, 1, 1, QString::fromLatin1(c.text));
            else
                d.SymbolSizeGroup.List->SetCells(1, 1, QString::fromLatin1(c.text));
        });
        ASSERT_TRUE(RunSymbolBatchDialog(nullptr, param));
        ASSERT_EQ(param.sizes.size(), 1u);
        EXPECT_EQ(param.sizes.front().second, c.size);
    }

    // 塗り潰ししない: every fill entry is no fill, the fill choice disabled
    // while it is checked.
    TSymbolBatchParam param;
    param.fill_color_by_layer = 0;
    Script<TSymbolBatchDialog>([](TSymbolBatchDialog& d) {
        EXPECT_EQ(d.FillColorGroup.List->Colors(1, 1), 0xE4CCB8);
        ClickBox(d.NoFillCheck);
        EXPECT_FALSE(d.FillColorGroup.List->isEnabled());
        EXPECT_FALSE(d.FillColorGroup.Combo->isEnabled());
        EXPECT_TRUE(d.FillColorGroup.RestoreButton->isEnabled());
    });
    ASSERT_TRUE(RunSymbolBatchDialog(nullptr, param));
    ASSERT_EQ(param.fill_colors.size(), 1u);
    EXPECT_EQ(param.fill_colors.front().second, 0xFFFFFF);

    // キャンセル after changing a base leaves the param as made.
    TSymbolBatchParam untouched;
    Script<TSymbolBatchDialog>([](TSymbolBatchDialog& d) { SwitchBase(d.SymbolGroup.Combo); }, false);
    EXPECT_FALSE(RunSymbolBatchDialog(nullptr, untouched));
    EXPECT_EQ(untouched, TSymbolBatchParam{});
}

TEST_F(DiagramDialogsTest, BatchGridsWithoutSitesKeepOneEmptyDisabledRow)
{
    TPenSymbolBatchParam param;
    param.pen_style_by_layer = 0;
    Script<TPenSymbolBatchDialog>([](TPenSymbolBatchDialog& d) {
        for (int i = 0; i < 3; ++i)
            SwitchBase(d.PenStyleGroup.Combo);
        EXPECT_EQ(d.PenStyleGroup.Combo->currentIndex(), 1);
        SwitchBase(d.PenStyleGroup.Combo);
        EXPECT_EQ(d.PenStyleGroup.List->RowCount(), 2);
        EXPECT_FALSE(d.PenStyleGroup.List->isEnabled());
    });
    ASSERT_TRUE(RunPenSymbolBatchDialog(nullptr, param));
    EXPECT_TRUE(param.pen_styles.empty());
    EXPECT_EQ(param.GetPen(1, 2), (quarn::TPenSet{3, 0xD7B395, 1}));
}

TEST_F(DiagramDialogsTest, PenBatchMixesSiteAndLayerKeys)
{
    TSite* a = AddSite(QStringLiteral("No.1"));
    TSite* b = AddSite(QStringLiteral("No.2"));
    TLayer* odd = AddLayer(QStringLiteral("粘土"), 2, {5, 0x123456, 7});
    TLayer* dashed = AddLayer(QStringLiteral("砂"), 4, {12, 0x654321, 2});

    TPenSymbolBatchParam param;
    Script<TPenSymbolBatchDialog>([](TPenSymbolBatchDialog& d) {
        // Per layer: style 7 is no line, width 12 shows the standard 0.25.
        EXPECT_EQ(Column(d.PenStyleGroup.List, 1), (QStringList{"線なし", "破線"}));
        EXPECT_EQ(Column(d.PenWidthGroup.List, 1), (QStringList{"0.50", "0.25"}));
        EXPECT_EQ(Column(d.SymbolGroup.List, 1), (QStringList{"□", "△"}));
        // The style per site: the standard width index 3 shows 0.25 and the
        // site rows take the styles typed there.
        SwitchBase(d.PenStyleGroup.Combo);
        SwitchBase(d.PenWidthGroup.Combo);
        EXPECT_EQ(Column(d.PenWidthGroup.List, 1), (QStringList{"0.25", "0.25"}));
        d.PenStyleGroup.List->SetCells(1, 2, QStringLiteral("点線"));
    });
    ASSERT_TRUE(RunPenSymbolBatchDialog(nullptr, param));
    EXPECT_EQ(param.pen_style_by_layer, 0);
    EXPECT_EQ(param.pen_color_by_layer, 1);
    EXPECT_EQ(param.pen_styles, (TPenSymbolBatchParam::TEntries{{a->GetId(), 1}, {b->GetId(), 3}}));
    EXPECT_EQ(param.pen_colors, (TPenSymbolBatchParam::TEntries{{odd->GetId(), 0x123456}, {dashed->GetId(), 0x654321}}));
    // Style from the site's entry, colour from the layer's, width per site.
    EXPECT_EQ(param.GetPen(b->GetId(), odd->GetId()), (quarn::TPenSet{3, 0x123456, 3}));
    EXPECT_EQ(param.GetSymbol(b->GetId(), dashed->GetId()), 4);
    // A sample without a layer: the standard colour and symbol.
    EXPECT_EQ(param.GetPen(a->GetId(), quarn::NoValueInt), (quarn::TPenSet{3, 0xD7B395, 1}));
    EXPECT_EQ(param.GetSymbol(a->GetId(), quarn::NoValueInt), 1);

    // The layer's style 7 read back from the layer grid gives no line.
    TPenSymbolBatchParam byLayer;
    Script<TPenSymbolBatchDialog>([](TPenSymbolBatchDialog&) {});
    ASSERT_TRUE(RunPenSymbolBatchDialog(nullptr, byLayer));
    EXPECT_EQ(byLayer.pen_styles, (TPenSymbolBatchParam::TEntries{{odd->GetId(), 0}, {dashed->GetId(), 2}}));
    EXPECT_EQ(byLayer.pen_widths, (TPenSymbolBatchParam::TEntries{{odd->GetId(), 5}, {dashed->GetId(), 3}}));
}

class FilterDialogTest : public DiagramDialogsTest {
protected:
    void SetUp() override
    {
        a = AddSite(QStringLiteral("No.1"));
        b = AddSite(QStringLiteral("No.2"));
        depth = graphs()->AddDepthDiagram(QStringLiteral("D"));
        auto made = std::make_shared<graph_::TDepthDiagramObject>(depth);
        figure = made.get();
        depth->AddObject(made);
    }
    TSite* a = nullptr;
    TSite* b = nullptr;
    graph_::TDepthDiagram* depth = nullptr;
    graph_::TDepthDiagramObject* figure = nullptr;
};

TEST_F(FilterDialogTest, OnlyAChangedFilterIsStored)
{
    TGroupManager* groups = GetCurrentGroupManager();
    ASSERT_NE(groups->GetWholeGroup(), nullptr);
    // 設定 on a figure whose filter is off and stays off: false.
    Script<TGraphDataChooseDialog>([](TGraphDataChooseDialog& d) {
        EXPECT_FALSE(d.GroupRadios->isEnabled());
        EXPECT_FALSE(d.LayerGroup->isEnabled());
        EXPECT_FALSE(d.SiteList->isEnabled());
        ClickBox(d.ChooseBySiteCheck);
    });
    EXPECT_FALSE(RunGraphDataChooseDialog(nullptr, figure));
    EXPECT_FALSE(figure->choose.GetValue());
    EXPECT_EQ(figure->sites.GetCount(), 0);

    // On with "(全て)" and the second site: the whole data set and the site.
    Script<TGraphDataChooseDialog>([](TGraphDataChooseDialog& d) {
        ClickBox(d.ChooseCheck);
        EXPECT_TRUE(d.GroupRadioButtons().at(0)->isChecked());
        EXPECT_FALSE(d.SiteList->isEnabled());
        ClickBox(d.ChooseBySiteCheck);
        EXPECT_TRUE(d.SiteList->isEnabled());
        d.SiteList->item(1)->setCheckState(Qt::Checked);
    });
    EXPECT_TRUE(RunGraphDataChooseDialog(nullptr, figure));
    EXPECT_TRUE(figure->choose.GetValue());
    EXPECT_EQ(figure->group.GetId(), groups->GetWholeGroup()->GetId());
    ASSERT_EQ(figure->sites.GetCount(), 1);
    EXPECT_EQ(figure->sites.GetIdAt(0), b->GetId());
    EXPECT_EQ(figure->layers.GetCount(), 0);

    // Opened again and closed with 設定 as shown: nothing changed.
    Script<TGraphDataChooseDialog>([](TGraphDataChooseDialog& d) {
        EXPECT_TRUE(d.ChooseBySiteCheck->isChecked());
        EXPECT_EQ(d.SiteList->item(1)->checkState(), Qt::Checked);
    });
    EXPECT_FALSE(RunGraphDataChooseDialog(nullptr, figure));
    // キャンセル changes nothing either.
    Script<TGraphDataChooseDialog>([](TGraphDataChooseDialog& d) { ClickBox(d.ChooseCheck); }, false);
    EXPECT_FALSE(RunGraphDataChooseDialog(nullptr, figure));
    EXPECT_TRUE(figure->choose.GetValue());

    // Off again: the data set and lists shown are stored as they stand.
    Script<TGraphDataChooseDialog>([](TGraphDataChooseDialog& d) { ClickBox(d.ChooseCheck); });
    EXPECT_TRUE(RunGraphDataChooseDialog(nullptr, figure));
    EXPECT_FALSE(figure->choose.GetValue());
    EXPECT_EQ(figure->sites.GetCount(), 1);
}

TEST_F(FilterDialogTest, ElevenDataSetsGiveTwelveRadiosAndATallerForm)
{
    TGroupManager* groups = GetCurrentGroupManager();
    std::vector<int32_t> ids;
    for (int i = 0; i < 11; ++i) {
        group::TGroup* set = groups->AddGroup();
        set->SetName(QStringLiteral("組%1").arg(i + 1));
        ids.push_back(set->GetId());
    }
    figure->choose = true;
    figure->group.SetId(ids[4]);
    int radios = 0;
    int height = 0;
    Script<TGraphDataChooseDialog>([&](TGraphDataChooseDialog& d) {
        radios = static_cast<int>(d.GroupRadioButtons().size());
        height = d.height();
        EXPECT_TRUE(d.GroupRadioButtons().at(5)->isChecked());
        EXPECT_EQ(d.GroupRadioButtons().at(11)->text(), QStringLiteral("組11"));
        ClickBox(qobject_cast<QRadioButton*>(d.GroupRadioButtons().at(11)));
    });
    EXPECT_TRUE(RunGraphDataChooseDialog(nullptr, figure));
    EXPECT_EQ(radios, 12);
    EXPECT_EQ(height, 254 + 80);
    EXPECT_EQ(figure->group.GetId(), ids[10]);
}

TEST_F(DiagramDialogsTest, ExportChoiceIsRememberedOnlyOnSave)
{
    TSelExportSheetDataDialog::SetRememberedKind(0);
    int kind = -1;
    Script<TSelExportSheetDataDialog>([](TSelExportSheetDataDialog& d) {
        EXPECT_TRUE(d.SelectedRadio->isChecked());
        ClickBox(d.AllWithSelectionRadio);
    });
    ASSERT_TRUE(RunSelExportSheetDataDialog(nullptr, kind));
    EXPECT_EQ(kind, 2);
    Script<TSelExportSheetDataDialog>(
        [](TSelExportSheetDataDialog& d) {
            EXPECT_TRUE(d.AllWithSelectionRadio->isChecked());
            ClickBox(d.AllRadio);
        },
        false);
    kind = -1;
    EXPECT_FALSE(RunSelExportSheetDataDialog(nullptr, kind));
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(TSelExportSheetDataDialog::RememberedKind(), 2);
}

} // namespace
} // namespace diagramtest
