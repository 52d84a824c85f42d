// Project files whose ids contradict each other, or whose registry entry is
// encrypted: the open fails with one box that names the file and the true
// cause.

#include "Documenttestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"

#include <QDir>
#include <QFile>

#include <zip.h>

using namespace doctest;

namespace {

// The entries of base, one replaced; with password, that entry is stored
// encrypted.
bool writeVariant(const QString& base, const QString& target, const QString& entry, const QByteArray& bytes,
                  const char* password = nullptr)
{
    // The target is created or emptied, so the same path can be reused for one variant after
    // another. Nothing reaches the disk until zip_close. An entry name that base does not contain
    // replaces nothing, and the function still returns true.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // libzip does not copy the buffers it is given and reads them only in zip_close, so every
    // entry's bytes must stay alive here until the archive is closed or discarded.
    std::vector<QByteArray> held;
    held.reserve(size_t(EntryNames(base).size()));
    for (const QString& name : EntryNames(base)) {
        held.push_back(name == entry ? bytes : EntryBytes(base, name));
        // The final 0 tells libzip not to free the data, which belongs to held.
        zip_source_t* source = zip_source_buffer(archive, held.back().constData(), zip_uint64_t(held.back().size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // A source passes to the archive only when the add succeeds. After a failure it is still
        // ours and has to be freed before the archive is discarded.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // Encryption is set by index, so it can only follow the add. The other entries stay in
        // plain form.
        if (password && name == entry &&
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, password) != 0) {
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) == 0)
        return true;
    // A failed zip_close leaves the archive open, so it still has to be released.
    zip_discard(archive);
    return false;
}

} // namespace

class ProjectRefusalTest : public DocumentTest {};

// One valid project is saved once, and each case then changes a single entry of that file, so a
// refusal can only come from that change.
TEST_F(ProjectRefusalTest, ContradictingIdsAndEncryptedEntriesAreNamedInTheOneBox)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* first = registry->AddSite(registry->GetProject(0)->GetId());
    first->SetName(QStringLiteral("B-1"));
    TSite* second = registry->AddSite(registry->GetProject(0)->GetId());
    second->SetName(QStringLiteral("B-2"));
    TSampleId* sample = document()->GetSampleIdManager()->AddSample(first->GetId(), QStringLiteral("T-1"));
    // The ids are taken from the live document rather than assumed, so the edits below match
    // whatever numbers were assigned.
    const QByteArray firstId = QByteArray::number(first->GetId());
    const QByteArray secondId = QByteArray::number(second->GetId());
    const QByteArray sampleId = QByteArray::number(sample->GetId());
    const QString base = tempPath(QStringLiteral("base.gxr"));
    ASSERT_TRUE(document()->SaveToFile(base));
    const QByteArray sites = EntryBytes(base, QStringLiteral("project_site.xml"));
    const QByteArray samples = EntryBytes(base, QStringLiteral("sample_id.xml"));
    // Works on its own copy, so sites and samples stay intact for the next case. Every occurrence
    // of from is replaced. A pattern that is not found fails the test instead of quietly yielding
    // an unchanged, valid file.
    const auto replaced = [](QByteArray text, const QByteArray& from, const QByteArray& to) {
        EXPECT_TRUE(text.contains(from)) << from.constData();
        return text.replace(from, to);
    };
    const QByteArray idOfSecond = "<id>" + secondId + "</id>";
    // Starts at the closing bracket of the opening tag, so attributes there do not matter and a
    // longer number ending in the same digits does not match: for id 5, ">5</ref_id>" is not found
    // in ">15</ref_id>".
    const QByteArray listedSecond = ">" + secondId + "</ref_id>";
    // With a second site id of 5, the first negative case turns both its id and its listing into
    // -5, while the next leaves the listing at 5. Both expect the same reason, so the bad number
    // must be reported ahead of the broken listing. The encrypted case keeps the original bytes,
    // leaving encryption as the only cause. The table is complete before the first Open, so the
    // loop no longer needs the site and sample pointers.
    const struct {
        const char* what;
        QString entry;
        QByteArray content;
        const char* password;
        QString reason;
    } cases[] = {
        {"a site id used twice", QStringLiteral("project_site.xml"),
         replaced(sites, idOfSecond, "<id>" + firstId + "</id>"), nullptr,
         QStringLiteral("地点の番号 %1 が二つの地点「B-1」と「B-2」に使われています").arg(first->GetId())},
        {"a negative site id, listed so", QStringLiteral("project_site.xml"),
         replaced(replaced(sites, idOfSecond, "<id>-" + secondId + "</id>"), listedSecond,
                  ">-" + secondId + "</ref_id>"),
         nullptr,
         QStringLiteral("地点「B-2」の番号が -%1 です(地点の番号は 1 以上でなければなりません)").arg(second->GetId())},
        {"a negative site id, listed as before", QStringLiteral("project_site.xml"),
         replaced(sites, idOfSecond, "<id>-" + secondId + "</id>"), nullptr,
         QStringLiteral("地点「B-2」の番号が -%1 です(地点の番号は 1 以上でなければなりません)").arg(second->GetId())},
        {"a sample id equal to a site id", QStringLiteral("sample_id.xml"),
         replaced(samples, "<id>" + sampleId + "</id>", idOfSecond), nullptr,
         QStringLiteral("試料「T-1」の番号 %1 が地点「B-2」の番号と同じです").arg(second->GetId())},
        {"a site listed by a project it does not name", QStringLiteral("project_site.xml"),
         replaced(sites, listedSecond, ">9999</ref_id>"), nullptr,
         QStringLiteral("プロジェクト「」の地点一覧にある地点の番号 9999 の地点が、このプロジェクトにありません")},
        {"a site without its project id", QStringLiteral("project_site.xml"),
         replaced(sites,
                  "<name>B-2</name>\r\n      <type>unknown</type>\r\n      <enabled>true</enabled>\r\n      "
                  "<project_id modify=\"false\">1</project_id>",
                  "<name>B-2</name>\r\n      <type>unknown</type>\r\n      <enabled>true</enabled>"),
         nullptr, QStringLiteral("プロジェクトファイルの project_site.xml の地点「B-2」を読み込めません")},
        {"an encrypted registry entry", QStringLiteral("project_site.xml"), sites, "secret",
         QStringLiteral("プロジェクトファイルの project_site.xml は暗号化されているため読み込めません。"
                        "暗号化していないプロジェクトファイルを開いてください")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tempPath(QStringLiteral("refused.gxr"));
        ASSERT_TRUE(writeVariant(base, path, c.entry, c.content, c.password));
        // Boxes left from an earlier case would spoil the count below.
        messages().clear();
        EXPECT_FALSE(document()->Open(path));
        const QStringList boxes = messages().messages();
        // Ends the test here, because boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        const QStringList lines = boxes[0].split(u'\n');
        EXPECT_EQ(
            lines[0],
            QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)").arg(QDir::toNativeSeparators(path)));
        // The first line names the file, so with exactly two lines the reason has to be the
        // second.
        EXPECT_TRUE(lines.contains(c.reason)) << boxes[0].toStdString();
        // Only what the file holds is told: no reason of another case.
        EXPECT_EQ(lines.size(), 2) << boxes[0].toStdString();
    }
}
