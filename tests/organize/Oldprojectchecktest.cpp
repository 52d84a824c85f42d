// The checks an opening runs on a project an older build wrote: the project
// file's form mark decides whether they run, and the stored sheets they read
// that do not read are named in the open's warnings, not in a box each.

#include "Labotestsupport.h"

#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectformat.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Storedsheetreport.h"
#include "organize/Particlesizetest.h"
#include "platform/Messageservice.h"

#include <QFile>

#include <functional>
#include <vector>

namespace orgtest {
namespace {

using organize::TParticleSizeData;
using organize::TParticleSizeTest;
using pelorum::test::messages;

// Fine sand, silt and clay of the rows, as the table shows them.
constexpr int kFineSand = 12;
constexpr int kSilt = 13;
constexpr int kClay = 14;

class OldProjectCheckTest : public LaboTest {
protected:
    TParticleSizeTest* Test()
    {
        return dynamic_cast<TParticleSizeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1204")));
    }

    // A sheet whose curve has sedimentation points, with the delivered
    // silt and clay, or none.
    static QByteArray Sheet(bool withFractions)
    {
        QString curve;
        const auto point = [&](const char* kind, const char* size, const char* percent) {
            curve += QStringLiteral("<粒径加積曲線_%1><粒径加積曲線%1_粒径>%2</粒径加積曲線%1_粒径>"
                                    "<粒径加積曲線%1_通過百分率>%3</粒径加積曲線%1_通過百分率></粒径加積曲線_%1>")
                         .arg(QString::fromUtf8(kind), QString::fromLatin1(size), QString::fromLatin1(percent));
        };
        point("ふるい分析", "2", "100");
        point("ふるい分析", "0.075", "99.5");
        point("沈降分析", "0.0342", "96.9");
        point("沈降分析", "0.0065", "74.9");
        point("沈降分析", "0.0034", "54.8");
        point("沈降分析", "0.0015", "31.1");
        const QString results = withFractions ? QStringLiteral("<粒径加積曲線_シルト分>32.1</粒径加積曲線_シルト分>"
                                                               "<粒径加積曲線_粘土分>67.4</粒径加積曲線_粘土分>")
                                              : QString();
        return LaboTest::Sheet(QStringLiteral("<試験情報><粒径加積曲線>") + curve +
                                   QStringLiteral("<粒径加積曲線_粒径情報>") + results +
                                   QStringLiteral("</粒径加積曲線_粒径情報></粒径加積曲線></試験情報>"),
                               QStringLiteral("土の粒度試験データシート情報"));
    }

    // count delivered rows of one site, each with its stored sheet, taken
    // in; the rows' fractions are then all their curves'.
    std::vector<TParticleSizeData*> Rows(int count, bool withFractions)
    {
        // The sheets in the boring's test folder, under "original/", as a
        // take-in stores them.
        TOriginalManager* originals = GetCurrentOriginalManager();
        original::TProject* project = originals->FindProject(GetCurrentProjectSiteManager()->GetProject(0)->GetId());
        if (!originals->FindBoring(site->GetId()))
            project->AddBoring(site->GetId())->SetTestFolder(QStringLiteral("BRG0001"));
        std::vector<TParticleSizeData*> rows;
        for (int i = 0; i < count; ++i) {
            TSampleId* sample =
                AddSample(site, QStringLiteral("T-%1").arg(i + 1), QString::number(i + 1), QString::number(i + 1.5));
            rows.push_back(static_cast<TParticleSizeData*>(AddDeliveredRow(*Test(), sample, QStringLiteral("A1204"))));
            StoreSheet(rows.back(), QStringLiteral("A1204"), Sheet(withFractions));
        }
        Test()->TakeInFromOriginals();
        return rows;
    }

    // The stored sheet's entry and file name of a row.
    static const original::TTest* Record(const TParticleSizeData* row)
    {
        return GetCurrentOriginalManager()->FindTest(row->GetSample()->GetSiteId(), row->GetId());
    }

    // What the old builds stored: silt and clay from the curve, over the
    // delivered ones.
    static void AsTheOldBuildsComputed(TParticleSizeData* row)
    {
        row->ComputeFraction(kSilt, 0.005, 0.075);
        row->ComputeFraction(kClay, 0.0, 0.005);
    }

    // The saved file's entries rewritten by edit (name, bytes); an empty
    // result removes the entry.
    void RewriteEntries(const QStringList& entries, const std::function<QByteArray(const QByteArray&)>& edit)
    {
        quarn::TZipFileIo zip;
        ASSERT_TRUE(zip.Open(ProjectPath(), 0));
        for (const QString& entry : entries) {
            QByteArray bytes;
            ASSERT_TRUE(zip.ReadEntry(entry, bytes, true)) << entry.toStdString();
            const QByteArray edited = edit(bytes);
            if (edited.isEmpty())
                ASSERT_TRUE(zip.DeleteEntry(entry));
            else
                ASSERT_TRUE(zip.WriteEntry(entry, edited, true));
        }
        ASSERT_TRUE(zip.Save(ProjectPath(), false));
        zip.Close(true);
    }

    // The project entry's form mark, as the saved file holds it ("" when
    // it has none).
    QString SavedMark()
    {
        quarn::TZipFileIo zip;
        QByteArray bytes;
        if (!zip.Open(ProjectPath(), 0) || !zip.ReadEntry(QStringLiteral("project_site.xml"), bytes, true))
            return QStringLiteral("unreadable");
        zip.Close(true);
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(QString::fromUtf8(bytes), xml);
        return element ? element->attributes.GetValue(ProjectFormatAttribute()) : QStringLiteral("unreadable");
    }

    TSite* site = AddSite(QStringLiteral("B-1"));
};

// An old build's project: its rows take the delivered silt and clay back
// on opening, the document counts as checked, and the next save marks the
// file.
TEST_F(OldProjectCheckTest, AnUnmarkedProjectIsRestoredOnceAndMarkedByItsNextSave)
{
    std::vector<TParticleSizeData*> rows = Rows(2, true);
    ASSERT_EQ(rows[0]->GetValueText(kClay), QStringLiteral("67.4"));
    for (TParticleSizeData* row : rows)
        AsTheOldBuildsComputed(row);
    const QString oldClay = rows[0]->GetValueText(kClay);
    ASSERT_NE(oldClay, QStringLiteral("67.4"));
    ASSERT_TRUE(Save());
    EXPECT_EQ(SavedMark(), ProjectFormatText(ProjectFormatWritten)) << "every save marks the file";
    RemoveFormatMark();
    EXPECT_EQ(SavedMark(), QString());

    ASSERT_TRUE(Reopen());
    EXPECT_EQ(document()->GetStoredFormat(), ProjectFormatWritten) << "checked";
    EXPECT_EQ(Test()->GetRow(0)->GetValueText(kClay), QStringLiteral("67.4"));
    EXPECT_EQ(Test()->GetRow(0)->GetValueText(kSilt), QStringLiteral("32.1"));
    EXPECT_FALSE(document()->IsModified());
    ASSERT_TRUE(Save());
    EXPECT_EQ(SavedMark(), ProjectFormatText(ProjectFormatWritten));
}

// A hundred stored sheets cut in half: an old project's check reads them
// all and names each in the open's warnings with its site and why, and no
// box is shown while it opens; the same file marked by this build reads
// none of them.
TEST_F(OldProjectCheckTest, DamagedSheetsAreNamedInTheWarningsOfAnOldProjectAndNotReadForAMarkedOne)
{
    const std::vector<TParticleSizeData*> rows = Rows(100, false);
    QStringList entries;
    QStringList files;
    for (const TParticleSizeData* row : rows) {
        entries.append(Record(row)->GetXmlEntry());
        files.append(Record(row)->GetXmlFile());
    }
    ASSERT_TRUE(Save());
    const auto halve = [](const QByteArray& bytes) { return bytes.left(bytes.size() / 2); };
    RewriteEntries(entries.mid(0, 99), halve);
    // The file list names the last one, which the file lacks.
    RewriteEntries(entries.mid(99), [](const QByteArray&) { return QByteArray(); });

    struct Case {
        const char* name;
        bool marked;
    };
    for (const Case& c : {Case{"marked", true}, Case{"unmarked", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.marked)
            RemoveFormatMark();
        messages().clear();
        ASSERT_TRUE(Reopen());
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'\n').toStdString();
        const QStringList warnings = document()->GetLoadWarnings();
        if (c.marked) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(warnings.size(), 100) << warnings.join(u'\n').toStdString();
        for (int i = 0; i < 99; ++i) {
            EXPECT_TRUE(warnings[i].startsWith(TStoredSheetReport::Warning(QStringLiteral("B-1"), files[i], {}) + u'('))
                << warnings[i].toStdString();
            EXPECT_TRUE(warnings[i].contains(QStringLiteral("XMLファイルの解析に失敗しました")))
                << warnings[i].toStdString();
        }
        EXPECT_EQ(warnings[99], TStoredSheetReport::Warning(QStringLiteral("B-1"), files[99],
                                                            {QStringLiteral("プロジェクトファイルにありません")}));
        // The open of the checked document gave the warnings once: a save and
        // a reopening say nothing more.
        ASSERT_TRUE(Save());
        ASSERT_TRUE(Reopen());
        EXPECT_TRUE(document()->GetLoadWarnings().isEmpty());
    }
}

// A stored sheet cut down to its XML declaration (or to its document type,
// or emptied) parses but holds nothing: in an old build's project it is a
// failed read, named once in the open's warnings with why, and its row
// keeps no silt or clay made up below a curve that ends at 0.075 mm.
TEST_F(OldProjectCheckTest, ASheetCutToItsDeclarationIsAFailedReadAndTheRowKeepsNothingMadeUp)
{
    // The sheet in the boring's test folder, as a take-in stores it.
    TOriginalManager* originals = GetCurrentOriginalManager();
    originals->FindProject(GetCurrentProjectSiteManager()->GetProject(0)->GetId())
        ->AddBoring(site->GetId())
        ->SetTestFolder(QStringLiteral("BRG0001"));
    TSampleId* sample = AddSample(site, QStringLiteral("T-1"), QStringLiteral("1"), QStringLiteral("1.5"));
    auto* row = static_cast<TParticleSizeData*>(AddDeliveredRow(*Test(), sample, QStringLiteral("A1204")));
    // Fines 5.1 %: the line through the origin gave silt 4.8 and clay 0.3.
    QString curve;
    for (const auto& [size, percent] : {std::pair{"2", "100"}, std::pair{"0.25", "30"}, std::pair{"0.075", "5.1"}})
        curve += QStringLiteral("<粒径加積曲線_ふるい分析><粒径加積曲線ふるい分析_粒径>%1</粒径加積曲線ふるい分析_粒径>"
                                "<粒径加積曲線ふるい分析_通過百分率>%2</粒径加積曲線ふるい分析_通過百分率>"
                                "</粒径加積曲線_ふるい分析>")
                     .arg(QString::fromLatin1(size), QString::fromLatin1(percent));
    StoreSheet(row, QStringLiteral("A1204"),
               LaboTest::Sheet(QStringLiteral("<試験情報><粒径加積曲線>") + curve +
                                   QStringLiteral("<粒径加積曲線_粒径情報/></粒径加積曲線></試験情報>"),
                               QStringLiteral("土の粒度試験データシート情報")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    ASSERT_TRUE(row->GetValue(kSilt).IsEmpty());
    row->SetValueText(kSilt, QStringLiteral("4.8"));
    row->SetValueText(kClay, QStringLiteral("0.3"));
    const QString entry = Record(row)->GetXmlEntry();
    const QString file = Record(row)->GetXmlFile();
    ASSERT_TRUE(Save());
    const QString saved = tempPath(QStringLiteral("whole.gxr"));
    ASSERT_TRUE(QFile::copy(ProjectPath(), saved));

    const QString cut = QStringLiteral("XMLファイルが空か途中で切れています");
    struct Case {
        const char* name;
        QByteArray content;
        QString reason;
    };
    const Case cases[] = {
        {"cut to its declaration", QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"), cut},
        {"cut after its document type",
         QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE "
                           "\xE5\x9C\x9F\xE3\x81\xAE\xE7\xB2\x92\xE5\xBA\xA6 SYSTEM \"A1204_02.DTD\">\r\n"),
         cut},
        // Nothing tells its encoding: said so.
        {"only blanks", QByteArrayLiteral("\r\n  \r\n"), QStringLiteral("文字コードを判別できません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ProjectPath());
        ASSERT_TRUE(QFile::copy(saved, ProjectPath()));
        RewriteEntries({entry}, [&c](const QByteArray&) { return c.content; });
        RemoveFormatMark();
        messages().clear();
        ASSERT_TRUE(Reopen());
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'\n').toStdString();
        EXPECT_EQ(document()->GetLoadWarnings(),
                  QStringList{TStoredSheetReport::Warning(QStringLiteral("B-1"), file, {c.reason})})
            << document()->GetLoadWarnings().join(u'\n').toStdString();
        ASSERT_EQ(Test()->GetDataCount(), 1);
        TParticleSizeData* opened = Test()->GetRow(0);
        EXPECT_TRUE(opened->GetValue(kSilt).IsEmpty()) << opened->GetValueText(kSilt).toStdString();
        EXPECT_TRUE(opened->GetValue(kClay).IsEmpty()) << opened->GetValueText(kClay).toStdString();
        EXPECT_EQ(opened->GetValueText(15), QStringLiteral("5.1"));
        EXPECT_EQ(opened->GetParticleCount(), 3) << "the curve the row holds stays";
        // A take-in reads the sheet as failed too, without a box, and the
        // row keeps what it holds.
        Test()->TakeInFromOriginals();
        EXPECT_EQ(opened->GetParticleCount(), 3);
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'\n').toStdString();
    }
}

// Outside an opening a damaged sheet is told as before: a take-in gathers
// its messages its own way.
TEST_F(OldProjectCheckTest, ATakeInReadsItsSheetsWithoutTheOpensReport)
{
    const std::vector<TParticleSizeData*> rows = Rows(1, false);
    StoreSheet(rows[0], QStringLiteral("A1204"), Sheet(false).left(Sheet(false).size() / 2));
    messages().clear();
    Test()->TakeInFromOriginals();
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("XMLファイルの解析に失敗しました")});
    EXPECT_TRUE(document()->GetLoadWarnings().isEmpty());
}

// The mark's text: a file without it, or with one that is no form, is
// checked; a newer build's form is taken for the current one.
TEST(ProjectFormatText, NamesTheFormOfAFile)
{
    struct Case {
        const char* name;
        QString text;
        TProjectFormat format;
    };
    const Case cases[] = {
        {"absent", QString(), TProjectFormat::unmarked},
        {"zero", QStringLiteral("0"), TProjectFormat::unmarked},
        {"negative", QStringLiteral("-3"), TProjectFormat::unmarked},
        {"not a number", QStringLiteral("new"), TProjectFormat::unmarked},
        {"a fraction", QStringLiteral("1.5"), TProjectFormat::unmarked},
        {"an earlier form", QStringLiteral("1"), TProjectFormat::deliveredFractions},
        {"current", ProjectFormatText(ProjectFormatWritten), ProjectFormatWritten},
        {"blanks around", u' ' + ProjectFormatText(ProjectFormatWritten) + u' ', ProjectFormatWritten},
        {"newer", QStringLiteral("99"), ProjectFormatWritten},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectFormatOfText(c.text), c.format) << c.name;
}

} // namespace
} // namespace orgtest
