/*
 * Turns failed or talkative reads of stored test sheets into load warnings on the document. The
 * outermost report puts itself in a shared pointer; each read looks there when it starts, marks
 * the ends of both error lists and holds back message boxes. Finish then joins the new list
 * messages with the held ones into one warning per archive entry. A report must therefore outlive
 * the reads begun under it, since they keep its address.
 */
#include "document/Storedsheetreport.h"

#include "dataio/Errorlist.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"

#include <algorithm>
#include <vector>

// Returns a reference to the one static pointer, so the constructor and destructor can assign
// through the call.
TStoredSheetReport*& TStoredSheetReport::Open()
{
    static TStoredSheetReport* open = nullptr;
    return open;
}

TStoredSheetReport::TStoredSheetReport(TDataManager* document) : document_(document)
{
    // Decided before the pointer is set, and remembered: with reports A and then B inside it, B
    // finds A open, stays passive, and its destructor leaves A in place.
    collects_ = document_ && !Open();
    if (collects_)
        Open() = this;
}

TStoredSheetReport::~TStoredSheetReport()
{
    if (collects_)
        Open() = nullptr;
}

QString TStoredSheetReport::Warning(const QString& siteName, const QString& fileName, const QStringList& reasons,
                                    bool read)
{
    // Both values go into one arg call, so a "%2" inside a site name is not taken for a
    // placeholder.
    const QString sheet = QStringLiteral("地点「%1」の保存されている試験データ %2").arg(siteName, fileName);
    if (read)
        return sheet + QStringLiteral(": ") + reasons.join(QStringLiteral("、"));
    QString warning = sheet + QStringLiteral(" を読み込めません");
    if (!reasons.isEmpty())
        warning += u'(' + reasons.join(QStringLiteral("、")) + u')';
    return warning;
}

namespace {

// The site as the user knows it now: the document's name, else the one the
// record kept.
QString siteNameOf(const original::TTest& test)
{
    const original::TSite* record = test.GetOwner();
    if (!record)
        return QString();
    if (TProjectSiteManager* sites = GetCurrentProjectSiteManager()) {
        if (const TSite* site = sites->FindSite(record->GetSiteId()); site && !site->GetName().isEmpty())
            return site->GetName();
    }
    return record->GetName();
}

void appendNew(QStringList& reasons, const QString& text)
{
    if (!text.isEmpty() && !reasons.contains(text))
        reasons.append(text);
}

} // namespace

void AppendReadReasons(QStringList& reasons, std::size_t xmlFrom, std::size_t from, const QStringList& said)
{
    const auto take = [&](const std::vector<quarn::TErrorObject>& list, std::size_t start) {
        // The start is clamped to the list's size, so a list that has become shorter since it was
        // marked yields nothing. With 3 messages before the read and 5 after, entries 3 and 4 are
        // taken.
        for (std::size_t i = std::min(start, list.size()); i < list.size(); ++i)
            appendNew(reasons, list[i].message);
    };
    take(quarn::XmlErrorList(), xmlFrom);
    take(quarn::ErrorList(), from);
    for (const QString& text : said)
        appendNew(reasons, text);
}

TStoredSheetRead::TStoredSheetRead(const original::TTest* test) : test_(test), report_(TStoredSheetReport::Open())
{
    // Without an open report or a test, quiet_ stays null, and Finish just hands back its
    // argument.
    if (!report_ || !test_)
        return;
    xmlFrom_ = quarn::XmlErrorList().size();
    from_ = quarn::ErrorList().size();
    quiet_ = std::make_unique<quarn::TRefusalTakeOver>();
}

// What was held and not taken is shown as it would have been.
TStoredSheetRead::~TStoredSheetRead() = default;

bool TStoredSheetRead::Finish(bool ok)
{
    if (!quiet_)
        return ok;
    // Taken before the reset, because messages still held when the holder goes away would be
    // shown.
    const QStringList said = quiet_->Take();
    quiet_.reset();
    if (ok && said.isEmpty())
        return ok;
    const QString entry = test_->GetXmlEntry();
    // A repeated read of the same entry has its messages dropped here, as they were already taken
    // out of the holder.
    if (report_->named_.contains(entry))
        return ok;
    report_->named_.insert(entry);
    QStringList reasons;
    // A sheet that read names only what its read said.
    if (ok) {
        for (const QString& text : said)
            appendNew(reasons, text);
    } else {
        AppendReadReasons(reasons, xmlFrom_, from_, said);
    }
    // A file list that names a sheet the file does not hold fails its read
    // without a word of its own.
    const quarn::TZipFileIo* archive = report_->document_->GetArchive();
    // With no archive the entry counts as not stored, just like one missing from the directory or
    // marked deleted.
    const quarn::TZipFileIo::TArchiveFile* stored = archive ? archive->FindEntry(entry) : nullptr;
    if (!ok && reasons.isEmpty() && (!stored || stored->state == quarn::TZipFileIo::deleted))
        reasons.append(QStringLiteral("プロジェクトファイルにありません"));
    report_->document_->AddLoadWarning(
        TStoredSheetReport::Warning(siteNameOf(*test_), test_->GetXmlFile(), reasons, ok));
    return ok;
}
