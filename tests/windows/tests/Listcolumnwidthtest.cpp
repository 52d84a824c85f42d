// Every list window, laboratory and in-situ, sizes its columns so that no
// header and no value is cut: each column is at least as wide as the widest
// of its texts in the font the grid paints it with plus the painted inset,
// merged header cells over their columns, check boxes and the "詳細" button
// whole. Over rows of long values of every kind, and over a real delivery
// (its result table too).

#include "Testwindowstestsupport.h"

#include "app/takein/Takeininstall.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Columninfo.h"
#include "organize/Labotestsetting.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Testcodes.h"
#include "organize/Testwindowhooks.h"
#include "platform/Messageservice.h"
#include "windows/tests/Labotestresulttablefrm.h"
#include "windows/tests/Testlistdlg.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QSet>
#include <cmath>

namespace wintest {
namespace {

// The room the painter leaves around a text: 2 pixels left, 3 right (the
// grid line included); a check box of 13 at 3 from the left, the text 4
// right of it.
constexpr int kTextInset = 5;
constexpr int kCheckTextInset = 3 + 13 + 4 + 3 - 1;

int textWidth(const QFont& font, const QString& text)
{
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return int(std::ceil(widest));
}

// Every painted cell of the grid: its text whole, its
// check box and button whole. Returns the shown texts ("[button]" for a
// button).
QSet<QString> expectNothingCut(TAdvStringGrid* grid, const QString& window)
{
    QSet<QString> shown;
    for (int c = 0; c < grid->ColCount(); ++c) {
        for (int r = 0; r < grid->RowCount(); ++r) {
            if (grid->BaseCell(c, r) != QPoint(c, r))
                continue;
            const QRect cell = grid->CellRect(c, r);
            const QString text = grid->DisplayText(c, r);
            const QFont& font = grid->IsFixedCellAt(c, r) ? grid->FixedFont : grid->Font;
            const int inset = grid->HasCheckBox(c, r) ? kCheckTextInset : kTextInset;
            if (!text.isEmpty()) {
                shown.insert(text);
                EXPECT_GE(cell.width(), textWidth(font, text) + inset)
                    << window.toStdString() << " column " << c << " row " << r << ": " << text.toStdString();
            }
            if (grid->HasCheckBox(c, r))
                EXPECT_LT(grid->CheckBoxRect(cell).right(), cell.right()) << window.toStdString() << " column " << c;
            if (grid->HasButton(c, r)) {
                shown.insert(QStringLiteral("[button]"));
                EXPECT_EQ(grid->ButtonRect(c, r, cell).width(), 50) << window.toStdString() << " column " << c;
            }
        }
    }
    return shown;
}

TTestListDialog* openListWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* list = dynamic_cast<TTestListDialog*>(w);
        if (list && list->isVisible())
            return list;
    }
    return nullptr;
}

// A long text a column of the kind accepts.
QString longValue(int32_t kind)
{
    switch (kind) {
    case 1:
    case 2:
        return QStringLiteral("123456789");
    case 3:
    case 4:
        return QStringLiteral("123456.789");
    case 5:
        return QStringLiteral("1.09E-05");
    default:
        return QStringLiteral("長い備考の文字列・地点名");
    }
}

class ListColumnWidthTest : public TestWindowsTest {};

// Answers every question of a take-in with yes.
class YesService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon) override
    {
        scriptAnswer(quarn::platform::Answer::Yes);
        return RecordingMessageService::askYesNo(text, caption, icon);
    }
};

TEST_F(ListColumnWidthTest, EveryListWindowHoldsItsHeadersValuesAndWidgets)
{
    TSite* site = AddSite(QStringLiteral("R2B-10 地点・ボーリング"));
    TSampleId* sample =
        AddSample(site, QStringLiteral("T-1 長い試料名"), QStringLiteral("1.00"), QStringLiteral("1.45"));
    int windows = 0;
    int withRows = 0;
    for (const QString& code : organize::OfferedCodes()) {
        organize::TBasicTest* test = AnyTest(code);
        if (!test)
            continue;
        // Two rows: one of long values, one as made.
        for (int n = 0; n < 2; ++n) {
            if (auto* simple = dynamic_cast<organize::TSimpleTest*>(test))
                AddRow(*simple, sample);
            else
                test->NewData();
        }
        for (int c = 0; c < test->GetColumnCount(); ++c) {
            organize::TBasicColumnInfo* column = test->GetColumn(c);
            if (column->kind == organize::ColumnCheck || column->kind == organize::ColumnButton)
                continue;
            QString text = longValue(column->kind);
            test->SetCellText(c, 0, text);
        }
        if (!organize::ShowTestListWindow(owner.get(), test))
            continue;
        TTestListDialog* list = openListWindow();
        ASSERT_NE(list, nullptr) << code.toStdString();
        ++windows;
        if (!list->DataIndices().empty())
            ++withRows;
        const QString where = code + u' ' + list->windowTitle();
        expectNothingCut(list->DataSheet, where);
        // Another tab fills again: the same holds.
        if (list->LayerTabs->count() > 1) {
            list->LayerTabs->setCurrentIndex(1);
            list->LayerTabs->setCurrentIndex(0);
            expectNothingCut(list->DataSheet, where + u" again");
        }
        list->close();
        Settle();
    }
    // Sixteen simple kinds, six laboratory and six in-situ windows of their own.
    EXPECT_GE(windows, 28);
    EXPECT_GE(withRows, 20);
}

// The delivery whose SPT, field permeability and borehole loading lists
// showed "50/16", "1.09E-0" and "2.48E+0": every list window of it.
TEST_F(ListColumnWidthTest, TheListsOfARealDeliveryShowTheirValuesWhole)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230752003839/BORING.XML");
    {
        YesService yes;
        quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
        const bool imported = document()->ImportBoringFolder(index);
        quarn::platform::setMessageService(previous);
        ASSERT_TRUE(imported);
    }
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    QSet<QString> shown;
    int windows = 0;
    for (int i = 0; i < tests->GetTestCount(); ++i) {
        organize::TBasicTest* test = tests->GetTest(i);
        if (!organize::ShowTestListWindow(owner.get(), test))
            continue;
        TTestListDialog* list = openListWindow();
        ASSERT_NE(list, nullptr) << test->GetCode().toStdString();
        ++windows;
        shown += expectNothingCut(list->DataSheet, test->GetCode() + u' ' + list->windowTitle());
        list->close();
        Settle();
    }
    EXPECT_GE(windows, 3);

    // The result table over the delivery's samples, every item shown: the
    // heading columns keep their widths only where no heading is cut.
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i)
        tests->laboTestSetting.GetItem(i).show = true;
    TLaboTestResultTableForm table(owner.get());
    table.FillTabs();
    EXPECT_GT(table.DataSheet->ColCount(), 6);
    expectNothingCut(table.DataSheet, table.windowTitle());
    for (const char16_t* value : {u"50/160", u"1.09E-05", u"[button]"})
        EXPECT_TRUE(shown.contains(QString::fromUtf16(value))) << QString::fromUtf16(value).toStdString();
}

} // namespace
} // namespace wintest
