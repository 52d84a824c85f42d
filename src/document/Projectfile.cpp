#include "document/Projectfile.h"

#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Originalmanager.h"
#include "document/Parsedentries.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleidmanager.h"
#include "document/Storedsheetreport.h"
#include "document/Storedsizerefusals.h"
#include "document/Testdatamanager.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Messageservice.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// How the registries' XML entries are written, and begun while being built.
constexpr int kEntryEncoding = quarn::XmlEncodingUtf8;
constexpr bool kEntryShortEmpty = true;

// The folder where stored files are extracted for outside viewers: private
// to this process (mode 0700), removed at exit. A shared temporary folder
// would let a link planted under a name from the project file redirect the
// write.
QTemporaryDir* extractionFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>();
    return folder->isValid() ? folder.get() : nullptr;
}

// The last part of an entry name, either separator; "" for a name that
// could leave the folder.
QString extractionName(const QString& entry)
{
    const qsizetype cut = std::max(entry.lastIndexOf(u'/'), entry.lastIndexOf(u'\\'));
    const QString name = entry.mid(cut + 1);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || name.contains(QChar(0)))
        return QString();
    return name;
}

qint64 g_entryMaxBytes = quarn::limits::RegistryEntryMaxBytes;
qint64 g_entryMaxNodes = quarn::limits::RegistryEntryMaxNodes;

QString entryTooLargeMessage(const QString& entry)
{
    return QStringLiteral("プロジェクトファイルの %1 が大きすぎるため読み込めません。読み込めるのは %2 までです")
        .arg(entry, quarn::platform::sizeLimitText(g_entryMaxBytes));
}

// An XML entry that is to be parsed: far smaller than the archive allows for
// stored originals, since the parse holds a tree many times its size. An
// entry above the ceiling is named in a message, or, given limit, there.
// keepContent as TZipFileIo::ReadEntry takes it.
bool readRegistryEntry(quarn::TZipFileIo& archive, const QString& entry, QByteArray& bytes, bool noCache,
                       QString* limit = nullptr, bool keepContent = true)
{
    bool tooLarge = false;
    if (archive.ReadEntry(entry, bytes, noCache, g_entryMaxBytes, &tooLarge, keepContent))
        return true;
    if (tooLarge && limit)
        *limit = entryTooLargeMessage(entry);
    else if (tooLarge)
        quarn::platform::messageService().showMessage(entryTooLargeMessage(entry));
    return false;
}

// The first limit record the parse added to the XML error list from index
// from on; "" when none.
QString parseLimitSince(std::size_t from)
{
    const std::vector<quarn::TErrorObject>& list = quarn::XmlErrorList();
    for (std::size_t i = from; i < list.size(); ++i) {
        if (list[i].kind == quarn::TErrorKind::limit)
            return list[i].message;
    }
    return QString();
}

} // namespace

QStringList ProjectFileEntries()
{
    return {QStringLiteral("options.xml"),
            QStringLiteral("id.xml"),
            QStringLiteral("project_site.xml"),
            QStringLiteral("sample_id.xml"),
            QStringLiteral("original/file_list.xml"),
            QStringLiteral("organize/_organize_list.xml"),
            QStringLiteral("test_data/_test_data_list.xml"),
            QStringLiteral("graph/_graph_list.xml"),
            QStringLiteral("groups.xml"),
            QStringLiteral("strata.xml"),
            QStringLiteral("calc/_calc_list.xml")};
}

bool TDataManager::LoadFromFile(const QString& path)
{
    // A file that does not open as a project is named with why.
    quarn::TRefusalNotice notice(path);
    return notice.Tell(loadFromFile(path));
}

bool TDataManager::loadFromFile(const QString& path)
{
    if (!archive_->Open(path, 0))
        return false;
    const QStringList known = ProjectFileEntries();
    if (std::none_of(known.begin(), known.end(), [&](const QString& entry) { return archive_->Contains(entry); }))
        quarn::AddErrorMessage(QStringLiteral("プロジェクトファイルではありません(プロジェクトの項目がありません)"));
    // The registries read entry after entry: the archive's directory is read
    // once, not again for each of them.
    archive_->HoldArchiveOpen(true);
    idManager_->ClearSorted();
    // A document made for loading is in loading mode already; switching it on
    // again would drop the objects its registries made while they wait for
    // their ids.
    if (!idManager_->IsLoading())
        idManager_->SetLoading(true);

    loadWarnings_.clear();
    namedEntries_ = std::make_unique<QSet<QString>>();
    // Every reader runs, whatever the results before it.
    bool ok = options_.ReadXml(this);
    loadWarnings_ += options_.GetLoadWarnings();
    ok = idManager_->ReadXml() && ok;
    ok = projectSiteManager_->ReadXml() && ok;
    ok = sampleIdManager_->ReadXml() && ok;
    ok = originalManager_->Load() && ok;
    ok = organizeManager_->LoadFromArchive() && ok;
    ok = testDataManager_->ReadXml() && ok;
    ok = graphManager_->Load() && ok;
    ok = groupManager_->Load() && ok;
    ok = stratagraphyManager_->ReadXml() && ok;
    ok = calcManager_->LoadAll() && ok;
    warnUnnamedEntries();
    if (ok)
        warnUnreadableBoringLogs();

    archive_->Close(false);
    idManager_->SetLoading(false);
    if (ok) {
        graphManager_->ResolveReferences();
        originalManager_->EnsureFirstProject(projectSiteManager_.get());
        path_ = path;
    }
    // A test or sheet kept unread names objects by their stored ids.
    idManager_->EndLoading(organizeManager_->HoldsUnreadEntries() || calcManager_->HoldsUnreadEntries());
    if (ok) {
        // With the ids settled the relations of projects and sites are
        // checked again: sites stored without an id are listed under their
        // new ones, and an id that two entries of a damaged file claimed
        // (the later object takes it) fails the load. A first project stored
        // without an id gets its record only now.
        ok = projectSiteManager_->CheckRelations();
        originalManager_->EnsureFirstProject(projectSiteManager_.get());
    }
    testDataManager_->Refresh();
    return ok;
}

void TDataManager::NoteNamedEntry(const QString& entry)
{
    if (namedEntries_)
        namedEntries_->insert(entry);
}

void TDataManager::warnUnnamedEntries()
{
    // Stored originals are named by the file list in ways (folders of a
    // delivery) that are not all read at open; only the registries' side is
    // counted, and folder records that other zip tools write are not
    // entries. Unused entries stay in the file and are saved again.
    const QString originals = original::RootFolder();
    qsizetype unnamed = 0;
    for (const auto& entry : archive_->Entries()) {
        if (entry->state != quarn::TZipFileIo::deleted && !entry->name.startsWith(originals) &&
            !entry->name.endsWith(u'/') && !namedEntries_->contains(entry->name))
            ++unnamed;
    }
    namedEntries_.reset();
    if (unnamed > 0)
        loadWarnings_.append(
            QStringLiteral("プロジェクトファイルに使われていない項目が %1 個ありました(保存してもそのまま残ります)")
                .arg(unnamed));
}

void TDataManager::warnUnreadableBoringLogs()
{
    // Every use of a stored log (layer information, water levels, the tests'
    // refresh, the maps) passes over one that does not read, without a word:
    // it is named once here instead. Without the reader (a document on its
    // own) nothing can be told.
    const TImportHooks& hooks = GetImportHooks();
    if (!hooks.ReadBoringLogBytes)
        return;
    for (int p = 0; p < originalManager_->GetProjectCount(); ++p) {
        const original::TProject* project = originalManager_->GetProject(p);
        for (int b = 0; b < project->GetBoringCount(); ++b) {
            const original::TBoring* boring = project->GetBoring(b);
            const QString entry = boring->GetXmlEntry();
            const quarn::TZipFileIo::TArchiveFile* stored = entry.isEmpty() ? nullptr : archive_->FindEntry(entry);
            // A missing entry is the file list's to tell.
            if (!stored || stored->state == quarn::TZipFileIo::deleted)
                continue;
            const std::size_t xmlFrom = quarn::XmlErrorList().size();
            const std::size_t from = quarn::ErrorList().size();
            bool read = false;
            QStringList said;
            {
                // What the reader would show goes into the warning.
                quarn::TRefusalTakeOver quiet;
                QByteArray bytes;
                quarn::TBoringLog log;
                read = archive_->ReadEntry(entry, bytes, true) && hooks.ReadBoringLogBytes(entry, bytes, log);
                said = quiet.Take();
            }
            if (read)
                continue;
            QStringList reasons;
            // A zip tool's encryption is no damage of the log: said as such.
            if (archive_->IsEntryEncrypted(entry))
                reasons.append(QStringLiteral("暗号化されています"));
            AppendReadReasons(reasons, xmlFrom, from, said);
            QString warning = QStringLiteral("ボーリング「%1」の保存されている柱状図 %2 を読み込めません")
                                  .arg(boring->GetName(), entry);
            if (!reasons.isEmpty())
                warning += u'(' + reasons.join(QStringLiteral("、")) + u')';
            loadWarnings_.append(warning);
        }
    }
}

bool TDataManager::SaveToFile(const QString& path)
{
    saveFailure_.clear();
    bool ok = options_.WriteXml(this);
    ok = idManager_->WriteXml() && ok;
    ok = projectSiteManager_->WriteXml() && ok;
    ok = sampleIdManager_->WriteXml() && ok;
    ok = originalManager_->Save() && ok;
    ok = organizeManager_->SaveToArchive() && ok;
    ok = testDataManager_->WriteXml() && ok;
    ok = graphManager_->Save() && ok;
    ok = groupManager_->Save() && ok;
    ok = stratagraphyManager_->WriteXml() && ok;
    ok = calcManager_->SaveAll() && ok;

    // The archive's saver keeps the previous file (and its backup) until the
    // complete new file stands. A workbook saved as "site.xlsx" beside
    // "site.gxr" backs up to "site.bak" too: such a backup is the program's,
    // kept without a word.
    archive_->otherKindEntries = {QStringLiteral("xl/workbook.xml")};
    const bool wroteArchive = ok;
    if (ok)
        ok = archive_->Save(path, true);
    // One entry that can no longer be copied (damaged, or too large to ever
    // be read back) would otherwise block every save: the user may leave it
    // out, one entry at a time, and keep the rest. Declined, nothing is saved.
    QStringList leaveOut;
    while (!ok && !archive_->UncopyableEntry().isEmpty() && !leaveOut.contains(archive_->UncopyableEntry())) {
        const QString entry = archive_->UncopyableEntry();
        if (!quarn::platform::messageService().askYesNo(entry +
                                                        QStringLiteral("を保存できません。この項目を除いて保存しますか?")))
            break;
        leaveOut.append(entry);
        ok = archive_->Save(path, true, leaveOut);
    }
    if (ok) {
        path_ = path;
        modified_ = false;
    } else if (wroteArchive) {
        saveFailure_ = archive_->SaveFailure();
    }
    archive_->Close(false);
    return ok;
}

quarn::TXmlNode* TDataManager::ReadXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document,
                                            const QString& topElement)
{
    // An entry too large is told at once, as it always was; a parse beyond
    // its nodes has its record in the XML error list already.
    QString limit;
    return ReadXmlEntry(folder, name, document, topElement, limit, true);
}

quarn::TXmlNode* TDataManager::ReadXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document,
                                            const QString& topElement, QString& limit, bool told)
{
    limit.clear();
    const QString entry = quarn::JoinArchivePath(folder, name);
    NoteNamedEntry(entry);
    if (!archive_ || !archive_->Contains(entry))
        return nullptr;
    QByteArray bytes;
    // A registry's entry is read once, into its objects: its content is not
    // kept beside them (a large project's would hold hundreds of MB).
    if (!readRegistryEntry(*archive_, entry, bytes, true, told ? nullptr : &limit, false)) {
        // An entry a zip tool encrypted is whole: only its password is
        // missing, and calling it damaged would send the user the wrong way.
        if (archive_->IsEntryEncrypted(entry))
            quarn::AddErrorMessage(QStringLiteral("プロジェクトファイルの %1 は暗号化されているため読み込めません。"
                                                  "暗号化していないプロジェクトファイルを開いてください")
                                       .arg(entry));
        else
            quarn::AddErrorMessage(QStringLiteral("プロジェクトファイルの %1 が壊れています").arg(entry));
        return nullptr;
    }
    // The entry's own ceiling, the one its save was checked against.
    document.SetNodeCeiling(g_entryMaxNodes);
    const std::size_t xmlFrom = quarn::XmlErrorList().size();
    QBuffer stream(&bytes);
    const auto load = [&] {
        return stream.open(QIODevice::ReadOnly) && quarn::LoadXmlFromStream(stream, document, quarn::XmlEncodingUtf8);
    };
    bool loaded = false;
    QStringList said;
    if (told) {
        loaded = load();
    } else {
        // The parser's own box is held: an entry beyond the ceiling is the
        // caller's to name, once, with the figure.
        quarn::TRefusalTakeOver held;
        loaded = load();
        said = held.Take();
    }
    if (!loaded)
        limit = parseLimitSince(xmlFrom);
    if (limit.isEmpty()) {
        for (const QString& text : said)
            quarn::ShowErrorMessage(text);
    }
    if (!loaded) {
        // An entry past a ceiling of the parse is named as such: the figure
        // stands in the parser's record, the entry here, and the box that
        // names the file shows both.
        if (!parseLimitSince(xmlFrom).isEmpty())
            quarn::AddErrorMessage(
                QStringLiteral("プロジェクトファイルの %1 は読み込める限度を超えているため読み込めません").arg(entry));
        else
            quarn::AddErrorMessage(QStringLiteral("プロジェクトファイルの %1 を読み込めません").arg(entry));
        return nullptr;
    }
    quarn::TXmlNode* root = document.GetRoot()->FindChild(topElement);
    if (!root)
        quarn::AddErrorMessage(
            QStringLiteral("プロジェクトファイルの %1 に %2 要素がありません").arg(entry, topElement));
    return root;
}

bool TDataManager::WriteXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document)
{
    return WriteXmlEntry(folder, name, document, QString());
}

bool TDataManager::WriteXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document,
                                 const QString& what)
{
    if (!archive_)
        return false;
    // The bytes go to the archive as they are, not through a stream's copy.
    QByteArray bytes;
    if (!quarn::SaveXmlToBytes(bytes, document, kEntryEncoding, kEntryShortEmpty))
        return false;
    const QString entry = quarn::JoinArchivePath(folder, name);
    // What the open would refuse is not written: the save fails with the
    // file on disk as it was, rather than succeed and lose the entry at the
    // next open. The figures are the open's own.
    QString refusal;
    const QLocale grouped(QLocale::English);
    if (bytes.size() > g_entryMaxBytes) {
        refusal = QStringLiteral("%1 の大きさ %2 が読み込める上限の %3 を超えます")
                      .arg(entry, quarn::platform::sizeLimitText(bytes.size()),
                           quarn::platform::sizeLimitText(g_entryMaxBytes));
    } else {
        const quarn::TXmlMeasure measure = quarn::MeasureWrittenXml(bytes);
        const qint64 budget = quarn::XmlNodeBudget(measure.units, g_entryMaxNodes);
        if (measure.nodes > budget)
            refusal = QStringLiteral("%1 の要素 %2 個が読み込める上限の %3 個を超えます")
                          .arg(entry, grouped.toString(measure.nodes), grouped.toString(budget));
    }
    if (!refusal.isEmpty()) {
        const QString subject = what.isEmpty() ? QString() : what + QStringLiteral("は保存できません。");
        quarn::ShowErrorMessage(subject + refusal + QStringLiteral("(前に保存したファイルはそのまま残ります)"));
        return false;
    }
    return archive_->WriteEntry(entry, bytes, true);
}

void TDataManager::SetRegistryEntryCeilings(qint64 bytes, qint64 nodes)
{
    g_entryMaxBytes = bytes > 0 ? bytes : quarn::limits::RegistryEntryMaxBytes;
    g_entryMaxNodes = nodes > 0 ? nodes : quarn::limits::RegistryEntryMaxNodes;
}

qint64 TDataManager::RegistryEntryMaxBytes()
{
    return g_entryMaxBytes;
}

qint64 TDataManager::RegistryEntryMaxNodes()
{
    return g_entryMaxNodes;
}

void TDataManager::BeginXmlEntry(quarn::TXmlData& document)
{
    quarn::BeginSaveXmlToBytes(document, kEntryEncoding, kEntryShortEmpty);
}

bool TDataManager::DeleteEntry(const QString& entry)
{
    return archive_ && archive_->DeleteEntry(entry);
}

namespace {

qint64 g_storedFileBudget = quarn::limits::TakeInStoredMaxBytes;

// The ceiling of a delivered file by its kind, which its extension tells.
qint64 deliveredFileCeiling(const QString& filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().toUpper();
    if (suffix == u"XML")
        return quarn::limits::DeliveredXmlMaxBytes;
    if (suffix == u"PDF")
        return quarn::limits::DeliveredPdfMaxBytes;
    if (suffix == u"BDF")
        return quarn::limits::ContainerFileMaxBytes;
    return quarn::limits::StoredFileMaxBytes;
}

} // namespace

void TDataManager::SetStoredFileBudget(qint64 bytes)
{
    g_storedFileBudget = bytes;
}

qint64 TDataManager::StoredFileBudget()
{
    return g_storedFileBudget;
}

bool TDataManager::AddFileEntry(const QString& entry, const QString& filePath, bool overwrite, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    // An empty name or a folder name would be written as a broken entry that
    // fails every later save.
    if (!archive_ || entry.isEmpty() || entry.endsWith(u'/'))
        return false;
    // A delivered file above its kind's ceiling, or one that would take the
    // take-in past its total, is refused before a byte of it is read. Once
    // the total is reached every further file of the delivery is refused:
    // the take-in tells them all in one message, each with its own reason.
    const qint64 ceiling = deliveredFileCeiling(filePath);
    const quarn::platform::InputFileStatus status = quarn::platform::checkInputFile(filePath, ceiling);
    const bool overCeiling = status == quarn::platform::InputFileStatus::tooLarge;
    if (overCeiling || (status == quarn::platform::InputFileStatus::ok &&
                        storedFileBytes_ + QFileInfo(filePath).size() > g_storedFileBudget)) {
        if (overCeiling)
            TStoredSizeRefusals::RefuseOverCeiling(filePath, ceiling);
        else
            TStoredSizeRefusals::RefuseOverTotal(filePath);
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    // An entry deleted since the last save is gone for the user: a file taken
    // in again under its name is written as a new one.
    const quarn::TZipFileIo::TArchiveFile* existing = archive_->FindEntry(entry);
    if (existing && existing->state == quarn::TZipFileIo::deleted) {
        overwrite = true;
        existing = nullptr;
    }
    // The bytes held before, to tell whether the file brings anything new:
    // the same file written again leaves its rows as the user left them.
    QByteArray before;
    const bool held = existing && overwrite && archive_->ReadEntry(entry, before, true);
    if (!archive_->WriteEntryFile(entry, filePath, overwrite, ceiling))
        return false;
    if (const quarn::TZipFileIo::TArchiveFile* written = archive_->FindEntry(entry)) {
        storedFileBytes_ += written->data.size();
        if (!held || written->data != before) {
            // The bytes held when the take-in began are what the user's rows
            // were read from: a file written twice in one take-in is compared
            // with those, and one it wrote first is new, not replaced.
            if (held && !entriesTakenIn_.contains(entry))
                heldBeforeTakeIn_.insert(entry, before);
            entriesTakenIn_.insert(entry);
        }
    }
    return true;
}

bool TDataManager::PutEntryBytes(const QString& entry, const QByteArray& bytes)
{
    const quarn::TZipFileIo::TArchiveFile* existing = archive_ ? archive_->FindEntry(entry) : nullptr;
    return existing && existing->state != quarn::TZipFileIo::deleted && archive_->WriteEntry(entry, bytes, true);
}

bool TDataManager::ExtractEntryToTemp(const QString& entry, QString& path)
{
    path.clear();
    const QString name = extractionName(entry);
    QTemporaryDir* folder = extractionFolder();
    if (name.isEmpty() || !folder)
        return false;
    path = folder->filePath(name);
    QByteArray bytes;
    if (!archive_ || !archive_->ReadEntry(entry, bytes, true))
        return false;
    // An earlier extraction of the same name is replaced; the file is made
    // new, so no link in its place is followed.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written)
        QFile::remove(path);
    return written;
}

namespace {

// A stored delivered file as XML, its encoding detected. One without any
// element (empty, or cut down to its declaration) parses but holds nothing
// to read: a failed read, with its reason in the XML error list, so that
// no reader takes it for a sheet that has nothing to say.
bool parseStoredXml(QByteArray& bytes, quarn::TXmlData& document)
{
    QBuffer stream(&bytes);
    if (!stream.open(QIODevice::ReadOnly) || !quarn::LoadXmlFromStream(stream, document, quarn::XmlEncodingNone))
        return false;
    const quarn::TXmlNode* root = document.GetRoot();
    for (int i = 0; i < root->GetCount(); ++i)
        if (root->GetChild(i)->kind == quarn::XmlKindElement)
            return true;
    return quarn::AddXmlErrorMessage(QStringLiteral("XMLファイルが空か途中で切れています"));
}

} // namespace

bool TDataManager::ParseXmlEntry(const QString& entry, quarn::TXmlData& document)
{
    QByteArray bytes;
    return archive_ && readRegistryEntry(*archive_, entry, bytes, false) && parseStoredXml(bytes, document);
}

std::shared_ptr<quarn::TXmlData> TDataManager::ParsedXmlEntry(const QString& entry)
{
    // The bytes are read every time, as ParseXmlEntry reads them (with its
    // message on an entry too large): only the parse is saved.
    QByteArray bytes;
    if (!archive_ || !readRegistryEntry(*archive_, entry, bytes, false))
        return nullptr;
    return treeOfEntry(entry, bytes, true);
}

std::shared_ptr<quarn::TXmlData> TDataManager::treeOfEntry(const QString& entry, QByteArray& bytes, bool keep)
{
    if (std::shared_ptr<quarn::TXmlData> kept = parsedEntries_->FindXml(entry, bytes))
        return kept;
    auto document = std::make_shared<quarn::TXmlData>();
    TReadReport report;
    if (!parseStoredXml(bytes, *document))
        return nullptr;
    if (keep && report.Finish())
        parsedEntries_->KeepXml(entry, bytes, document, report);
    return document;
}

// The texts of the first descendants named by names, from a kept tree or a
// parse that is not kept (only the texts are); false, with texts untouched,
// when the entry cannot be read or parsed.
bool TDataManager::readEntryTexts(const QString& entry, const QStringList& names, QStringList& texts)
{
    QByteArray bytes;
    if (!archive_ || !readRegistryEntry(*archive_, entry, bytes, false))
        return false;
    if (parsedEntries_->FindTexts(entry, bytes, names, texts))
        return true;
    // Made before a kept tree replays its report, so that the texts keep it.
    TReadReport report;
    const std::shared_ptr<quarn::TXmlData> document = treeOfEntry(entry, bytes, false);
    if (!document)
        return false;
    QStringList found;
    found.reserve(names.size());
    for (const QString& name : names) {
        const quarn::TXmlNode* node = document->GetRoot()->FindDescendant(name);
        found.append(node ? node->text : QString());
    }
    if (report.Finish())
        parsedEntries_->KeepTexts(entry, bytes, names, found, report);
    texts = std::move(found);
    return true;
}

QString TDataManager::ReadEntryElementText(const QString& entry, const QString& elementName)
{
    QStringList texts;
    return readEntryTexts(entry, QStringList{elementName}, texts) ? texts.constFirst() : QString();
}

bool TDataManager::ReadEntryList(const QString& entry, const QStringList& elementNames, QStringList& texts)
{
    return readEntryTexts(entry, elementNames, texts);
}

bool TDataManager::ReadBoringLogEntry(const QString& entry, quarn::TBoringLog& log)
{
    return archive_ && GetImportHooks().ReadBoringLogFromZip(*archive_, entry, log);
}

std::shared_ptr<const quarn::TBoringLog> TDataManager::ReadSharedBoringLogEntry(const QString& entry)
{
    // Read as the reader behind ReadBoringLogEntry reads it.
    QByteArray bytes;
    if (!archive_ || entry.isEmpty() || !archive_->ReadEntry(entry, bytes, true))
        return nullptr;
    if (std::shared_ptr<const quarn::TBoringLog> kept = parsedEntries_->FindBoringLog(entry, bytes))
        return kept;
    auto log = std::make_shared<quarn::TBoringLog>();
    TReadReport report;
    const TImportHooks& hooks = GetImportHooks();
    const bool read = hooks.ReadBoringLogBytes ? hooks.ReadBoringLogBytes(entry, bytes, *log)
                                               : hooks.ReadBoringLogFromZip(*archive_, entry, *log);
    if (!read)
        return nullptr;
    if (report.Finish())
        parsedEntries_->KeepBoringLog(entry, bytes, log, report);
    return log;
}
