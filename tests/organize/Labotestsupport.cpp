/*
 * Sets up delivered rows with their stored sheets in the open document, and alters the project
 * file on disk after a save. StoreSheet needs a row whose sample is set, as AddDeliveredRow leaves
 * it. RemoveFormatMark goes through EditEntry on the file at ProjectPath(), so it needs a Save()
 * before it, and the document shows the change only after Reopen().
 */
#include "Labotestsupport.h"

#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "organize/Basicdata.h"

#include <QBuffer>
#include <QFile>

namespace orgtest {

bool LaboTest::Reopen()
{
    document()->Clear();
    // Emptied before the opening, so that warnings read afterwards are not left over from an
    // earlier one.
    organize()->ClearLoadWarnings();
    return document()->Open(ProjectPath());
}

organize::TSimpleData* LaboTest::AddDeliveredRow(organize::TSimpleTest& test, TSampleId* sample, const QString& code)
{
    auto* row = static_cast<organize::TSimpleData*>(test.NewData());
    row->SetUserInput(false);
    row->SetCode(code);
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    return row;
}

void LaboTest::StoreSheet(const organize::TBasicData* row, const QString& code, const QByteArray& content)
{
    TSampleId* sample = row->GetSample();
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_NE(sample, nullptr);
    TOriginalManager* originals = GetCurrentOriginalManager();
    original::TProject* project = originals->FindProject(GetCurrentProjectSiteManager()->GetProject(0)->GetId());
    ASSERT_NE(project, nullptr);
    original::TBoring* boring = originals->FindBoring(sample->GetSiteId());
    if (!boring)
        boring = project->AddBoring(sample->GetSiteId());
    original::TTest* record = originals->FindTest(sample->GetSiteId(), row->GetId());
    if (!record) {
        // The counter rises only for a new record: the first gets TS000001.XML, the second
        // TS000002.XML. A second store for the same row finds its record and keeps the name.
        const QString name = QStringLiteral("TS%1.XML").arg(++sheets_, 6, 10, QLatin1Char('0'));
        record = boring->AddTest(code, name);
        record->SetTestDataId(row->GetId());
        record->SetXmlFile(name);
    }
    const QString path = tempPath(QStringLiteral("sheet.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // Closing flushes the buffered bytes, which must be on disk before the document takes the file
    // by its path.
    file.close();
    ASSERT_TRUE(document()->AddFileEntry(record->GetXmlEntry(), path, true));
}

void LaboTest::RemoveFormatMark()
{
    EditEntry(ProjectPath(), QStringLiteral("project_site.xml"), [](quarn::TXmlNode* root) {
        quarn::TXmlNode* top = root->FindChild(QStringLiteral("project_site"));
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(top->attributes.HasValue(QStringLiteral("format")));
        top->attributes.SetText(QString());
    });
}

void LaboTest::EditEntry(const QString& path, const QString& entry, const std::function<void(quarn::TXmlNode*)>& edit)
{
    quarn::TZipFileIo zip;
    QByteArray bytes;
    ASSERT_TRUE(zip.Open(path, 0));
    ASSERT_TRUE(zip.ReadEntry(entry, bytes, true));
    quarn::TXmlData xml;
    QBuffer in(&bytes);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(quarn::LoadXmlFromStream(in, xml, quarn::XmlEncodingUtf8));
    edit(xml.GetRoot());
    QByteArray out;
    QBuffer buffer(&out);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(quarn::SaveXmlToStream(buffer, xml, quarn::XmlEncodingUtf8, true));
    buffer.close();
    ASSERT_TRUE(zip.WriteEntry(entry, out, true));
    ASSERT_TRUE(zip.Save(path, false));
    zip.Close(true);
}

QByteArray LaboTest::Sheet(const QString& inner, const QString& root)
{
    // The root is filled in before inner is joined on, so a "%1" within inner stays as it is.
    // Sheet("<a/>", "R") ends in <R><a/></R>.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE %1 SYSTEM \"X.DTD\">\n<%1>")
                .arg(root) +
            inner + QStringLiteral("</%1>\n").arg(root))
        .toUtf8();
}

} // namespace orgtest
