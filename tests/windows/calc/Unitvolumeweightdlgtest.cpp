// The unit volume weight window on the real sheets (kinds 1 and 2): the
// settings' enabling rules, the general-value levels and the wet-density
// page with real clicks.

#include "../../calc/Unitvolumeweighttestsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calckind.h"
#include "calc/Unitvolumeweightcolumns.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "grid/Advstringgrid.h"
#include "windows/calc/Unitvolumeweightdlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using M = calc::by_table::ecCalcMethod;

void ClickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

void ClickSetting(TUnitVolumeWeightDialog* w, QAbstractButton* button)
{
    w->SetupScrollBox->ensureWidgetVisible(button);
    QCoreApplication::processEvents();
    if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button))
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    else
        calcwindowtest::Click(button);
}

void ClickCell(TAdvStringGrid* grid, int col, int row)
{
    QRect rect = grid->CellRect(col, row);
    bool state = false;
    if (grid->GetCheckBoxState(col, row, state))
        rect = grid->CheckBoxRect(rect);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

class UvwWindowTest : public calctest::UvwTest {
protected:
    void SetUp() override
    {
        calctest::UvwTest::SetUp();
        calcwindowtest::dialogs().clear();
        calcwindowtest::dialogs().install();
        calc::RegisterCalcDialog(2, &TUnitVolumeWeightDialog::Show, &TUnitVolumeWeightDialog::Notify);
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("B-1"), {{a, 10.0}});
        AddRow(site, a, 10, 300);
        AddDataSet();
    }
    void TearDown() override
    {
        if (TUnitVolumeWeightDialog* w = TUnitVolumeWeightDialog::Instance())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0);
        quarn::platform::setModalRunner({});
        calctest::UvwTest::TearDown();
    }
    TUnitVolumeWeightDialog* Open()
    {
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, UvwSheet()));
        TUnitVolumeWeightDialog* w = TUnitVolumeWeightDialog::Instance();
        if (w)
            calcwindowtest::Expose(w);
        return w;
    }
    void ShowPage(TUnitVolumeWeightDialog* w, QWidget* page)
    {
        ClickTab(w->Pages->tabBar(), w->Pages->indexOf(page));
        ASSERT_EQ(w->ActivePage(), page);
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
};

TEST_F(UvwWindowTest, EnablingFollowsTheRadioAndTheNValueTick)
{
    calc::TUnitVolumeWeightCalcObject* object =
        AddUvwDataSet(nullptr, [](auto& o) { o.SetMethods(true, M::by_construction, true, false, false, false); });
    TUnitVolumeWeightDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, w->EstimateFromTableTab);
    QStringList heads;
    for (int c = 0; c < w->TableSheet->ColCount(); ++c)
        heads.append(w->TableSheet->Cells(c, 0));
    EXPECT_TRUE(heads.contains(QStringLiteral("締まりの程度")));

    ShowPage(w, w->SetupTab);
    EXPECT_TRUE(w->ConstructionRadio->isChecked());
    EXPECT_TRUE(w->SelByNValueCheck->isEnabled());
    EXPECT_FALSE(w->UseConstructionCheck->isEnabled());
    ClickSetting(w, w->SelByNValueCheck);
    ASSERT_TRUE(w->SelByNValueCheck->isChecked());
    for (QRadioButton* off :
         {w->RoadEarthworkEmbankBRadio, w->RailroadBaseARadio, w->Nexco1EarthworkRadio, w->GroundMaterialRadio})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w->RailroadSoilRadio->isEnabled());
    EXPECT_TRUE(w->RailroadBaseBRadio->isEnabled());

    // No table: the box goes grey but keeps its tick, so the radios still
    // follow it.
    ClickSetting(w, w->NoUseTableRadio);
    EXPECT_FALSE(w->SelByNValueCheck->isEnabled());
    EXPECT_TRUE(w->SelByNValueCheck->isChecked());
    EXPECT_TRUE(w->RailroadSoilRadio->isEnabled());

    ClickSetting(w, w->ConstructionRadio);
    ClickSetting(w, w->ApplyButton);
    EXPECT_TRUE(object->GetSelectByNValue());
    ShowPage(w, w->EstimateFromTableTab);
    heads.clear();
    for (int c = 0; c < w->TableSheet->ColCount(); ++c)
        heads.append(w->TableSheet->Cells(c, 0));
    EXPECT_FALSE(heads.contains(QStringLiteral("締まりの程度"))) << heads.join(',').toStdString();
    EXPECT_EQ(heads.indexOf(QStringLiteral("代表N値")), w->TableNColumn());
}

TEST_F(UvwWindowTest, RejectingAWetDensityMovesTheLayerValueAtOnce)
{
    AddWetDensity(site, a, QStringLiteral("1.800"));
    AddWetDensity(site, a, QStringLiteral("2.000"));
    AddUvwDataSet();
    UvwSheet()->RecalculateAll();
    TUnitVolumeWeightDialog* w = Open();
    ASSERT_NE(w, nullptr);
    TStrengthLayerPage* page = w->CalcByWetDensityTab;
    ShowPage(w, page);
    ASSERT_EQ(page->Sheet->RowCount(), 3);
    EXPECT_EQ(page->Sheet->Cells(2, 1), QStringLiteral("1.800"));
    EXPECT_EQ(page->Sheet->Cells(3, 1), QStringLiteral("17.7")) << "1.800 × 9.80665";
    const QString before = page->RepValueEdit->text();
    document()->SetModified(false);
    ClickCell(page->Sheet, 4, 2);
    EXPECT_NE(page->RepValueEdit->text(), before);
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("17.7"));
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(page->Sheet->Cells(4, 0), QStringLiteral("棄却"));
    // The density heads the unit the project names it by.
    EXPECT_EQ(page->Sheet->Cells(2, 0), QStringLiteral("湿潤密度(Mg/㎥)"));
    GetCurrentOptions().SetDensityUnit(quarn::ecDensityUnit::g_cm3);
    w->PagesChange(nullptr);
    EXPECT_EQ(page->Sheet->Cells(2, 0), QStringLiteral("湿潤密度(g/c㎥)"));
    EXPECT_EQ(page->Sheet->Cells(2, 1), QStringLiteral("1.800")) << "the same figure in either unit";
    GetCurrentOptions().SetDensityUnit(quarn::ecDensityUnit::Mg_m3);
}

TEST_F(UvwWindowTest, ClosesWithoutTouchingASheetTheDocumentLetGo)
{
    // The registry drops the sheet (a new or opened document, a take-in, the
    // sheet deleted); ASan sees any later use of it, its rows or layers.
    for (int way = 0; way < 2; ++way) {
        AddUvwDataSet();
        TUnitVolumeWeightDialog* w = Open();
        ASSERT_NE(w, nullptr);
        w->SetActivePage(w->CalcByWetDensityTab);
        calcs()->ApplyCalcList({});
        if (way == 0)
            w->NotifyMessage(QStringLiteral("単位体積重量"));
        else
            w->FormActivate();
        EXPECT_EQ(TUnitVolumeWeightDialog::Instance(), nullptr) << way;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
