// The sensitivity-ratio window's logarithmic strength axis: its decade
// labels read 0.1, 1, 10 ... in the window's picture and in the DXF written
// from it, although the axis keeps no decimals for linear ticks.
#include "diagram/Diagramtestsupport.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "organize/Organizemanager.h"
#include "organize/Uniaxialcompressiondata.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Sensitivityratiodlg.h"
#include <QCoreApplication>
#include <QEvent>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <memory>

namespace diagramtest {
namespace {

// Fixture with one site, one sample and rows of three test kinds: water content 40.0, liquid limit
// 50.0 with plastic limit 20.0, and a uniaxial row whose number 5 is 120.0. runner_ answers modal
// dialogs and owner_ is the widget the window is opened from.
class SensitivityLogAxisTest : public DiagramTest {
protected:
    void SetUp() override
    {
        graph_::InstallDiagramWindows();
        runner_.install();
        owner_ = std::make_unique<QWidget>();
        TSite* site = AddSite(QStringLiteral("No.1"));
        TSampleId* sample = AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.80"));
        AddRow(QStringLiteral("A1203"), sample, {{QStringLiteral("water_content"), QStringLiteral("40.0")}});
        AddRow(QStringLiteral("A1205"), sample,
               {{QStringLiteral("liquid_limit"), QStringLiteral("50.0")},
                {QStringLiteral("plastic_limit"), QStringLiteral("20.0")}});
        auto* row = dynamic_cast<organize::TUniaxialCompressionData*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216"))->NewData());
        // The row is tied to its sample before RefreshFromSample, and its own number is set after
        // it, so that the refresh cannot overwrite the 120.0.
        row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        row->SetNumber(5, 120.0);
        GetCurrentTestDataManager()->Refresh();
    }
    void TearDown() override
    {
        // runner_ is a member and dies with the fixture, so the global pointer to it is dropped
        // first.
        quarn::platform::setModalRunner(nullptr);
        owner_.reset();
        // deleteLater waits for an event loop that the test body does not run, so pending deletes
        // are delivered by hand while the document still stands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quarn::platform::ClearDiagramWindows();
        DiagramTest::TearDown();
    }

    quarn::platform::ScriptedModalRunner runner_;
    std::unique_ptr<QWidget> owner_;
};

// The texts of a DXF's TEXT and MTEXT entities (group 1 after a text entity).
QStringList DxfTexts(const QByteArray& dxf)
{
    QStringList texts;
    const QList<QByteArray> lines = dxf.split('\n');
    bool inText = false;
    // A DXF is a run of line pairs, a group code and then its value, hence the step of 2. The
    // bound i + 1 ignores the empty piece that split leaves after a final newline. "0, TEXT, 1,
    // 0.1, 0, LINE" gives the single text "0.1".
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed();
        const QByteArray value = lines[i + 1].trimmed();
        // Code 0 begins a new entity, so the flag is set or cleared here. A group 1 value of a
        // header variable or another entity is thereby left out.
        if (code == "0")
            inText = value == "TEXT" || value == "MTEXT";
        else if (inText && code == "1")
            texts << QString::fromLatin1(value);
    }
    return texts;
}

TEST_F(SensitivityLogAxisTest, DecadeLabelsReadFromATenthInTheWindowAndTheDxf)
{
    graph_::TDoBasicGraph* chart = graphs()->FindOrAddGraphOfKind(6);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(ShowSensitivityRatioWindow(owner_.get(), chart));
    TSensitivityRatioDialog* window = TSensitivityRatioDialog::Instance();
    ASSERT_NE(window, nullptr);
    window->resize(1000, 600);
    // Called directly, so the drawing does not depend on the window system activating the window.
    window->FormActivate();

    const QStringList decades{"0.1", "1", "10", "100", "1000", "10000"};
    ASSERT_NE(window->GetDrawIF()->GetMetafile(), nullptr);
    QStringList drawn;
    for (const quarn::draw::TMetaRecord& record : window->GetDrawIF()->GetMetafile()->Records())
        if (record.type == quarn::draw::TMetaRecordType::TextOut)
            drawn << record.text;
    // The decades are drawn in a row from the bottom, the first a tenth
    // (with the axis's 0 decimals it would read "0").
    const qsizetype first = drawn.indexOf(QStringLiteral("0.1"));
    // indexOf gives -1 for a missing label. Stopping here keeps mid from comparing a meaningless
    // stretch, and the joined texts show what was drawn instead.
    ASSERT_GE(first, 0) << drawn.join(u' ').toStdString();
    // The six texts must follow one another directly: a missing decade, another format such as
    // "1.0" or a text in between makes the lists differ.
    EXPECT_EQ(drawn.mid(first, decades.size()), decades) << drawn.join(u' ').toStdString();

    const QString dxf = tempPath(QStringLiteral("ratio.dxf"));
    pelorum::test::messages().clear();
    // The file name has to be waiting before the save is triggered, because the question for it is
    // answered during the trigger.
    pelorum::test::messages().scriptFile(dxf);
    window->mfSave->trigger();
    QFile file(dxf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList written = DxfTexts(file.readAll());
    const qsizetype firstWritten = written.indexOf(QStringLiteral("0.1"));
    ASSERT_GE(firstWritten, 0) << written.join(u' ').toStdString();
    EXPECT_EQ(written.mid(firstWritten, decades.size()), decades) << written.join(u' ').toStdString();

    // The same through an independent reader, where one is installed: the
    // system's Python, which the Debian package python3-ezdxf goes with.
    const QString python = QStringLiteral("/usr/bin/python3");
    // Skipping ends the test here, but the checks above have already run and a failure among them
    // still counts.
    if (!QFileInfo(python).isExecutable())
        GTEST_SKIP() << "no /usr/bin/python3 for ezdxf";
    QProcess reader;
    // Exit code 3 is kept for a missing ezdxf. An uncaught Python error ends with 1 and so fails
    // the test instead of skipping it. The query takes TEXT entities of the model space, one per
    // line of output.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import sys\ntry:\n import ezdxf\nexcept ImportError:\n sys.exit(3)\n"
                                         "d=ezdxf.readfile(sys.argv[1])\n"
                                         "print('\\n'.join(e.dxf.text for e in d.modelspace().query('TEXT')))"),
                          dxf});
    // False both when the reader cannot be started and when it runs longer than 60 seconds.
    ASSERT_TRUE(reader.waitForFinished(60000));
    if (reader.exitCode() == 3)
        GTEST_SKIP() << "ezdxf not found: install the Debian package python3-ezdxf";
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList read = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype firstRead = read.indexOf(QStringLiteral("0.1"));
    ASSERT_GE(firstRead, 0) << read.join(u' ').toStdString();
    EXPECT_EQ(read.mid(firstRead, decades.size()), decades) << read.join(u' ').toStdString();
}

} // namespace
} // namespace diagramtest
