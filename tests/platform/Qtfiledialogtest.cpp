// The program's save dialog, driven with real key events: a name typed
// without an extension takes the extension of the filter the user chose, and
// the dialog's own default extension where that filter names none.

#include "platform/widgets/Qtmessageservice.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Once the dialog is up: the filter moved down (up, for a negative number)
// by the given number of items,
// the name typed into the name field, Return.
void AnswerNextDialog(int filterSteps, const QString& typed)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, filterSteps, typed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!filters || !name) {
            ADD_FAILURE() << "the dialog has no filter list or name field";
            dialog->reject();
            return;
        }
        for (int i = 0; i < std::abs(filterSteps); ++i)
            QTest::keyClick(filters, filterSteps > 0 ? Qt::Key_Down : Qt::Key_Up);
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    timer->start();
}

} // namespace

TEST(QtFileDialog, ATypedNameTakesTheChosenFiltersExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString filter = QStringLiteral("テキスト (*.txt)|*.txt|CSV ファイル (*.csv)|*.csv|Htmlファイル "
                                          "(*.html)|*.html|Excel ブック (*.xlsx)|*.xlsx|全てのファイル (*.*)|*.*");
    struct Case {
        const char* name;
        int filterSteps;
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {"first_filter", 0, QStringLiteral("a"), QStringLiteral("a.txt")},
        {"csv", 1, QStringLiteral("b"), QStringLiteral("b.csv")},
        {"workbook", 3, QStringLiteral("c"), QStringLiteral("c.xlsx")},
        {"all_files_keeps_the_default", 4, QStringLiteral("d"), QStringLiteral("d.txt")},
        {"typed_extension_holds", 3, QStringLiteral("e.csv"), QStringLiteral("e.csv")},
    };
    quarn::platform::QtMessageService service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = dir.filePath(QStringLiteral("proposed"));
        AnswerNextDialog(c.filterSteps, c.typed);
        ASSERT_TRUE(service.askSaveFileName(QStringLiteral("シートを保存"), filter, QStringLiteral("txt"), path));
        EXPECT_EQ(path.toStdString(), dir.filePath(c.expected).toStdString());
    }
}

// The picture save's filters (Jpeg first, PNG the default extension): the
// dialog opens showing PNG, a typed extension is kept whatever the type, and
// a name without one takes the type shown.
TEST(QtFileDialog, APictureNameKeepsItsTypedExtensionAndTakesTheShownType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString filter =
        QStringLiteral("Jpegファイル(*.jpg)|*.jpg|Tiffファイル(*.tif)|*.tif|Portable Network graphics(*.png)|*.png|"
                       "ビットマップファイル(*.bmp)|*.bmp|拡張メタファイル(*.emf)|*.emf|CADファイル(*.dxf)|*.dxf|"
                       "全てのファイル(*.*)|*.*");
    struct Case {
        const char* name;
        int filterSteps; // from PNG, the type shown at the start
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {"png_typed_under_jpeg", -2, QStringLiteral("pl.png"), QStringLiteral("pl.png")},
        {"dxf_typed_under_jpeg", -2, QStringLiteral("pl.dxf"), QStringLiteral("pl.dxf")},
        {"no_extension_under_jpeg", -2, QStringLiteral("pj"), QStringLiteral("pj.jpg")},
        {"no_extension_as_opened", 0, QStringLiteral("pp"), QStringLiteral("pp.png")},
        {"no_extension_under_tiff", -1, QStringLiteral("pt"), QStringLiteral("pt.tif")},
        {"no_extension_under_all_files", 4, QStringLiteral("pa"), QStringLiteral("pa.png")},
    };
    quarn::platform::QtMessageService service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shownAtStart;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                shownAtStart = dialog->selectedNameFilter();
        });
        AnswerNextDialog(c.filterSteps, c.typed);
        QString path = dir.filePath(QStringLiteral("figure"));
        ASSERT_TRUE(service.askSaveFileName(QStringLiteral("図を保存"), filter, QStringLiteral("png"), path));
        EXPECT_EQ(path.toStdString(), dir.filePath(c.expected).toStdString());
        EXPECT_TRUE(shownAtStart.startsWith(QStringLiteral("Portable Network graphics"))) << shownAtStart.toStdString();
    }
}
