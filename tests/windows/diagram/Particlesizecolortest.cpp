// The particle-size colour dialog: rows by division, a changed colour
// stored at its list position, the standard list, and false (list
// untouched) for a cancel or a confirm without change. The soil-property
// map's settings editor reaches it through its hook.

#include "common/Testsupport.h"

#include "diagram/Soilpropertymapgraph.h"
#include "diagram/editor/Soilpropertymapgraphsettingmanager.h"
#include "grid/Advstringgrid.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Particlesizecolorsetupdlg.h"

#include <QColorDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using quarn::platform::ScriptedModalRunner;

class ParticleSizeColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph_::InstallDiagramWindows();
        runner_.install();
    }
    void TearDown() override
    {
        quarn::platform::setModalRunner(nullptr);
        graph_::SetParticleSizeColorSetupRunner(nullptr);
    }
    // Plays the user: optionally picks a colour for the row through the
    // colour dialog, optionally presses 標準設定, then presses the button.
    void Script(int row, int32_t color, bool standard, bool confirm)
    {
        runner_.script([this, row, color, standard, confirm](QDialog& form) {
            auto* dialog = dynamic_cast<TParticleSizeColorSetupDialog*>(&form);
            if (!dialog)
                return int(QDialog::Rejected);
            labels.clear();
            for (int r = 1; r < dialog->ColorSheet->RowCount(); ++r)
                labels << dialog->ColorSheet->Cells(0, r);
            if (standard)
                QTest::mouseClick(dialog->InitButton, Qt::LeftButton);
            if (row > 0) {
                runner_.script([color](QDialog& picker) {
                    auto* colors = dynamic_cast<QColorDialog*>(&picker);
                    if (!colors)
                        return int(QDialog::Rejected);
                    colors->setCurrentColor(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
                    return int(QDialog::Accepted);
                });
                dialog->ColorSheetDblClickCell(1, row);
            }
            QTest::mouseClick(confirm ? dialog->OkButton : dialog->CancelButton, Qt::LeftButton);
            return dialog->result();
        });
    }
    ScriptedModalRunner runner_;
    QStringList labels;
};

TEST_F(ParticleSizeColorTest, RowsOfEveryDivision)
{
    const std::vector<std::pair<int, QStringList>> cases = {
        {0, {"粘土", "シルト", "砂", "礫"}},
        {1, {"粘性土", "砂質土", "礫質土"}},
        {2, {"粘土", "シルト", "細砂", "中砂", "粗砂", "礫"}},
        {3, {"粘土", "シルト", "細砂", "中砂", "粗砂", "細礫", "中礫", "粗礫"}},
        {7, {""}},
    };
    for (const auto& [division, rows] : cases) {
        std::vector<int32_t> colors = graph_::TSoilPropertyMapGraph::DefaultParticleSizeColors();
        Script(0, 0, false, true);
        EXPECT_FALSE(graph_::RunParticleSizeColorSetup(colors, division)) << division;
        EXPECT_EQ(labels, rows) << division;
    }
}

TEST_F(ParticleSizeColorTest, ChangedColourGoesToItsPositionAndCancelLeavesTheList)
{
    const std::vector<int32_t> standard = graph_::TSoilPropertyMapGraph::DefaultParticleSizeColors();
    ASSERT_EQ(standard.size(), 12u);
    std::vector<int32_t> colors = standard;
    // 砂質土 of the simple division is position 3, 砂 of the basic one.
    Script(2, 0x0000FF, false, true);
    EXPECT_TRUE(graph_::RunParticleSizeColorSetup(colors, 1));
    std::vector<int32_t> expected = standard;
    expected[3] = 0x0000FF;
    EXPECT_EQ(colors, expected);

    // 標準設定 then キャンセル: untouched.
    Script(0, 0, true, false);
    EXPECT_FALSE(graph_::RunParticleSizeColorSetup(colors, 0));
    EXPECT_EQ(colors, expected);

    // 標準設定 confirmed puts every position back, 11 included.
    colors[11] = 0x123456;
    Script(0, 0, true, true);
    EXPECT_TRUE(graph_::RunParticleSizeColorSetup(colors, 0));
    EXPECT_EQ(colors, standard);
    EXPECT_EQ(colors[11], 0xC0C0C0);
    EXPECT_EQ(runner_.unscripted(), 0);
}

} // namespace
