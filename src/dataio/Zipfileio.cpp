#include "dataio/Zipfileio.h"

#include "dataio/Errorlist.h"
#include "dataio/Savebytempfile.h"
#include "platform/Atomicwrite.h"
#include "platform/Inputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <libdeflate.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

namespace quarn {

// The archive file opened for reading. One handle is shared by every copy of
// an archive, so that closing it through one copy closes it for all.
//
// An open handle holds the directory read at open. It stays true to the file
// only while the file is the one it was opened on: the handle remembers the
// file's identity (device, inode, size, modification and change times) and
// isCurrent() compares it with the file now at the path, so that a file
// replaced or rewritten in the meantime is opened again, never read through
// the old directory.
//
// The handle also keeps the content of entries read from its file, for as long as the file keeps the identity it had when they were
// read; it outlives the closing of the file between two operations.
class TZipHandle {
public:
    ~TZipHandle() { close(); }

    bool open(const QString& path)
    {
        close();
        openError = 0;
        // A zip archive holds at least its 22-byte end record; libzip would
        // take some shorter files as empty archives.
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || info.size() < 22) {
            openError = ZIP_ER_NOZIP;
            dropKept();
            return false;
        }
        const QByteArray encoded = QFile::encodeName(path);
        // The identity is taken before and after the open: a file replaced
        // while libzip read it is opened again, once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            TIdentity before;
            int error = 0;
            if (identityOf(encoded, before))
                archive = zip_open(encoded.constData(), ZIP_RDONLY, &error);
            if (!archive) {
                openError = error;
                break;
            }
            TIdentity after;
            if (identityOf(encoded, after) && after == before) {
                openedPath = encoded;
                identity = before;
                // What was kept from another file, or from this path before
                // it changed, is never served.
                if (keptPath != encoded || !(keptIdentity == identity))
                    dropKept();
                keptPath = encoded;
                keptIdentity = identity;
                return true;
            }
            close();
        }
        dropKept();
        return false;
    }

    void close()
    {
        if (archive) {
            zip_discard(archive);
            archive = nullptr;
        }
        openedPath.clear();
    }

    // True while the handle is open on the file that is at its path now.
    bool isCurrent() const
    {
        TIdentity now;
        return archive && identityOf(openedPath, now) && now == identity;
    }

    // libzip's error code of the last open that failed (ZIP_ER_NOZIP also for
    // a file too short to be an archive); 0 otherwise.
    int openError = 0;

    // The size of the open file.
    qint64 fileSize() const { return archive ? qint64(identity.size) : 0; }

    // The inflated content of the entry of that name read before from this
    // same file, when its directory record (index, sizes, method, CRC) is the
    // one given; else false. Only for an open handle, whose file the caller
    // has found unchanged.
    bool findKept(const QString& name, const zip_stat_t& st, QByteArray& out) const
    {
        if (!archive)
            return false;
        const auto found = kept.constFind(name);
        if (found == kept.constEnd() || !found->sameRecord(st))
            return false;
        out = found->content;
        return true;
    }

    // The kept content of the entry of that name while the file at path is
    // still, by its identity, the one it was kept from: served without
    // opening the file and reading its directory again. Its size is checked
    // against the ceiling as the directory's would be.
    enum class TKeptAnswer { none, served, tooLarge };
    TKeptAnswer serveKept(const QByteArray& path, const QString& name, qint64 maxBytes, QByteArray& out) const
    {
        if (kept.isEmpty() || path != keptPath)
            return TKeptAnswer::none;
        const auto found = kept.constFind(name);
        TIdentity now;
        if (found == kept.constEnd() || !identityOf(path, now) || !(now == keptIdentity))
            return TKeptAnswer::none;
        if (found->size > zip_uint64_t(std::min(maxBytes, TZipFileIo::MaxEntrySize)))
            return TKeptAnswer::tooLarge;
        out = found->content;
        return TKeptAnswer::served;
    }

    // Keeps what a read of the entry inflated and checked, while the room
    // allows. Only a file whose last change lies well back is kept from: any
    // later change of it then gets another change time, however coarse the
    // file system's clock, and is noticed.
    void keep(const QString& name, const zip_stat_t& st, const QByteArray& content)
    {
        if (!archive || kept.contains(name))
            return;
        if (keptBytes + content.size() > TZipFileIo::KeptContentBudget)
            return;
        timespec now{};
        if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
            return;
        const qint64 age = (qint64(now.tv_sec) - qint64(identity.changed.tv_sec)) * 1000 +
                           (qint64(now.tv_nsec) - qint64(identity.changed.tv_nsec)) / 1000000;
        if (age < settledMilliseconds)
            return;
        TKept record;
        record.index = st.index;
        record.size = st.size;
        record.compressedSize = st.comp_size;
        record.crc = st.crc;
        record.method = st.comp_method;
        record.content = content;
        kept.insert(name, record);
        keptBytes += content.size();
    }

    void dropKept()
    {
        kept.clear();
        keptBytes = 0;
        keptPath.clear();
        keptIdentity = TIdentity();
    }

    qint64 keptContentBytes() const { return keptBytes; }

    zip_t* archive = nullptr;

private:
    struct TIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const TIdentity& other) const
        {
            return device == other.device && inode == other.inode && size == other.size &&
                   modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
                   changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
        }
    };

    static bool identityOf(const QByteArray& path, TIdentity& out)
    {
        struct stat st {};
        if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
            return false;
        out.device = st.st_dev;
        out.inode = st.st_ino;
        out.size = st.st_size;
        out.modified = st.st_mtim;
        out.changed = st.st_ctim;
        return true;
    }

    struct TKept {
        zip_uint64_t index = 0;
        zip_uint64_t size = 0;
        zip_uint64_t compressedSize = 0;
        zip_uint32_t crc = 0;
        zip_uint16_t method = 0;
        QByteArray content;
        bool sameRecord(const zip_stat_t& st) const
        {
            return st.index == index && st.size == size && st.comp_size == compressedSize && st.crc == crc &&
                   st.comp_method == method;
        }
    };

    // A change written within a tick of the file system's clock after the
    // previous one would keep the change time: a file changed this recently
    // is read from disk every time.
    static constexpr qint64 settledMilliseconds = 200;

    QByteArray openedPath;
    TIdentity identity;
    // What is kept belongs to the file of this path and identity.
    QByteArray keptPath;
    TIdentity keptIdentity;
    QHash<QString, TKept> kept;
    qint64 keptBytes = 0;
};

namespace {

constexpr qint64 copyBufferSize = qint64(1) << 20;

// The entry inflated by libzip as a stream (sizes, method and CRC checked).
bool streamArchiveEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, QByteArray& out)
{
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return false;
    // Inflated straight into the content, whose room doubles as it fills, up
    // to the declared size and one byte more (to see an overrun): a copy
    // through a buffer of its own would cost one more pass over every byte,
    // long out of the cache for a large entry.
    const zip_uint64_t room = st.size + 1;
    QByteArray content(qsizetype(std::min<zip_uint64_t>(room, copyBufferSize)), Qt::Uninitialized);
    zip_uint64_t got = 0;
    bool ok = true;
    for (;;) {
        if (got == zip_uint64_t(content.size()))
            content.resize(qsizetype(std::min<zip_uint64_t>(room, got * 2)));
        const zip_int64_t n = zip_fread(file, content.data() + got, zip_uint64_t(content.size()) - got);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (got + zip_uint64_t(n) > st.size) {
            ok = false;
            break;
        }
        got += zip_uint64_t(n);
    }
    if (zip_fclose(file) != 0)
        ok = false;
    if (!ok || got != st.size)
        return false;
    content.truncate(qsizetype(got));
    out = std::move(content);
    return true;
}

// Entries up to this size are inflated in one call into room of their
// declared size; larger ones stream, so that a lying directory
// never makes a read allocate much before the data show the lie.
constexpr zip_uint64_t oneCallMaxBytes = zip_uint64_t(64) << 20;
// A deflate stream yields at most this many bytes for each byte of it.
constexpr zip_uint64_t deflateMaxRatio = 1032;

// The content of a deflated entry inflated by zlib in one call from its raw
// data, checked as the streamed read checks it (method, no encryption, the
// whole stream ending exactly at its compressed size, exactly the declared
// size, the CRC), without the streamed read's layers and passes over the
// bytes. The decoder is the one the streamed read uses, so it accepts and
// yields exactly what that read does. False for anything else, leaving the
// decision to the streamed read, whose failures (and their messages) stay
// as they are.
bool inflateInOneCall(zip_t* archive, const zip_stat_t& st, qint64 fileSize, QByteArray& out)
{
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                                ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_INDEX;
    if ((st.valid & needed) != needed || st.comp_method != ZIP_CM_DEFLATE || st.encryption_method != ZIP_EM_NONE ||
        st.size == 0 || st.size > oneCallMaxBytes || st.comp_size == 0 || st.comp_size > zip_uint64_t(fileSize) ||
        st.comp_size > oneCallMaxBytes || st.size / deflateMaxRatio > st.comp_size)
        return false;
    zip_file_t* file = zip_fopen_index(archive, st.index, ZIP_FL_COMPRESSED);
    if (!file)
        return false;
    QByteArray packed(qsizetype(st.comp_size), Qt::Uninitialized);
    zip_uint64_t got = 0;
    bool ok = true;
    while (ok && got < st.comp_size) {
        const zip_int64_t n = zip_fread(file, packed.data() + got, st.comp_size - got);
        if (n <= 0)
            ok = false;
        else
            got += zip_uint64_t(n);
    }
    char probe = 0;
    if (ok && zip_fread(file, &probe, 1) != 0)
        ok = false;
    if (zip_fclose(file) != 0 || !ok)
        return false;

    QByteArray content(qsizetype(st.size), Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_in = uInt(st.comp_size);
    zs.next_out = reinterpret_cast<Bytef*>(content.data());
    zs.avail_out = uInt(st.size);
    const int result = inflate(&zs, Z_FINISH);
    const bool whole = result == Z_STREAM_END && zs.total_in == st.comp_size && zs.total_out == st.size;
    inflateEnd(&zs);
    if (!whole || libdeflate_crc32(0, content.constData(), size_t(st.size)) != st.crc)
        return false;
    out = std::move(content);
    return true;
}

// The whole uncompressed content of the entry of that name. libzip checks the
// sizes, the compression method and the CRC; any fault gives false. The
// buffer grows with what is actually inflated, so a declared size is never
// trusted for an allocation beyond what its compressed data could yield.
// Content kept by the handle from an earlier read of the same file and
// directory record is served without inflating it again.
bool readArchiveEntry(TZipHandle& handle, const QString& name, QByteArray& out, qint64 maxBytes, bool* tooLarge,
                      bool keepContent)
{
    out.clear();
    zip_t* archive = handle.archive;
    const QByteArray key = name.toUtf8();
    const zip_int64_t index = zip_name_locate(archive, key.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    if (st.size > zip_uint64_t(std::min(maxBytes, TZipFileIo::MaxEntrySize))) {
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    if (handle.findKept(name, st, out))
        return true;
    QByteArray content;
    if (!inflateInOneCall(archive, st, handle.fileSize(), content) &&
        !streamArchiveEntry(archive, zip_uint64_t(index), st, content))
        return false;
    if (keepContent)
        handle.keep(name, st, content);
    out = std::move(content);
    return true;
}

bool readWholeDevice(QIODevice& device, QByteArray& out)
{
    if (!device.isOpen() || !device.isReadable())
        return false;
    if (!device.isSequential()) {
        if (device.size() > TZipFileIo::MaxEntrySize || !device.seek(0))
            return false;
    }
    QByteArray content;
    QByteArray buffer(qsizetype(copyBufferSize), Qt::Uninitialized);
    for (;;) {
        // read() tells an error (-1) from the end (0); a file that cannot be
        // read must not pass for an empty one.
        const qint64 n = device.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (content.size() + n > TZipFileIo::MaxEntrySize)
            return false;
        content.append(buffer.constData(), qsizetype(n));
    }
    out = std::move(content);
    return true;
}

// The content of an entry of the previous archive file for a save: inflated
// and checked by libzip (sizes, CRC) and, besides, cut off with an error
// as soon as it passes the size the directory lists. A lying directory
// would otherwise carry a small-looking entry of any size into the new file,
// which the reader then refuses, and the project would not open again.
struct TCopySource {
    zip_t* archive = nullptr;
    zip_uint64_t index = 0;
    zip_uint64_t size = 0; // listed in the directory
    zip_uint64_t done = 0;
    zip_file_t* file = nullptr;
    zip_error_t error;
    QString name;           // the entry's name in the new file
    QString* failed = nullptr; // set to name on the first error
};

// The error of a copy, and the entry it belongs to for the save to name.
zip_int64_t copyFailed(TCopySource* source, int code)
{
    zip_error_set(&source->error, code, 0);
    if (source->failed && source->failed->isEmpty())
        *source->failed = source->name;
    return -1;
}

zip_int64_t copySourceCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<TCopySource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->done = 0;
        source->file = zip_fopen_index(source->archive, source->index, 0);
        if (!source->file)
            return copyFailed(source, ZIP_ER_OPEN);
        return 0;
    case ZIP_SOURCE_READ: {
        if (!source->file)
            return copyFailed(source, ZIP_ER_INTERNAL);
        const zip_int64_t n = zip_fread(source->file, data, length);
        if (n < 0)
            return copyFailed(source, ZIP_ER_READ);
        source->done += zip_uint64_t(n);
        if (source->done > source->size || (n == 0 && source->done != source->size))
            return copyFailed(source, ZIP_ER_INCONS);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (source->file) {
            const int closed = zip_fclose(source->file);
            source->file = nullptr;
            if (closed != 0)
                return copyFailed(source, ZIP_ER_READ);
        }
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = source->size;
        st->valid = ZIP_STAT_SIZE;
        return 0;
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        if (source->file)
            zip_fclose(source->file);
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_source_t* makeCopySource(zip_t* target, zip_t* previous, zip_uint64_t index, zip_uint64_t size,
                             const QString& name, QString* failed)
{
    auto* state = new TCopySource;
    state->archive = previous;
    state->index = index;
    state->size = size;
    state->name = name;
    state->failed = failed;
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(target, copySourceCallback, state);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

// A zip file stores names as C strings: a U+0000 would cut the name short
// and the entry would come back under another one.
bool validEntryName(const QString& name)
{
    return !name.contains(QChar(u'\0'));
}

// What zip_close would not write: an archive without entries (libzip removes
// the file instead).
bool writeEmptyArchive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray record(22, '\0');
    record[0] = 'P';
    record[1] = 'K';
    record[2] = 5;
    record[3] = 6;
    return file.write(record) == record.size() && file.flush();
}

} // namespace

bool TZipFileIo::TArchiveFile::LoadFromStream(QIODevice& stream)
{
    QByteArray content;
    if (!readWholeDevice(stream, content))
        return false;
    data = std::move(content);
    held = true;
    return true;
}

bool TZipFileIo::TArchiveFile::SaveToStream(QByteArray& out) const
{
    out = data;
    return true;
}

namespace {

// Unique over every archive of the process: a journal is never taken for
// another's, also where one archive takes the place of another in memory.
quint64 nextJournalId()
{
    static std::atomic<quint64> journals{0};
    return ++journals;
}

} // namespace

TZipFileIo::TZipFileIo() : zipFile(std::make_shared<TZipHandle>()), journalId(nextJournalId()) {}

TZipFileIo::~TZipFileIo()
{
    // The handle's kept contents stay for the copies that share it (a
    // take-in's copy of the document goes, the document stays).
    resetState();
}

TZipFileIo::TZipFileIo(const TZipFileIo& other) : zipFile(std::make_shared<TZipHandle>())
{
    Assign(other);
}

TZipFileIo& TZipFileIo::operator=(const TZipFileIo& other)
{
    Assign(other);
    return *this;
}

void TZipFileIo::Assign(const TZipFileIo& other)
{
    if (&other == this)
        return;
    fileName = other.fileName;
    openMode = other.openMode;
    zipFile = other.zipFile;
    std::vector<std::shared_ptr<TArchiveFile>> copies;
    copies.reserve(other.entries.size());
    for (const auto& entry : other.entries)
        copies.push_back(std::make_shared<TArchiveFile>(*entry));
    setEntries(std::move(copies));
}

void TZipFileIo::Reset()
{
    if (zipFile)
        zipFile->dropKept();
    resetState();
}

void TZipFileIo::resetState()
{
    fileName.clear();
    openMode = 1;
    CloseArchiveFile();
    setEntries({});
    holdOpen = false;
}

namespace {

// The file begins with a zip entry's local header.
bool startsAsArchive(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

} // namespace

bool TZipFileIo::Open(const QString& path, int mode)
{
    if (!platform::checkInputFileOrTell(path, limits::ProjectFileMaxBytes))
        return false;
    if (!OpenArchiveFile(path)) {
        // Why, for whoever names the file.
        switch (zipFile->openError) {
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_NOENT:
            break;
        case ZIP_ER_NOZIP:
            // libzip finds no end record in a cut archive either: one that
            // starts as an archive does is a damaged one.
            if (!startsAsArchive(path)) {
                AddErrorMessage(QStringLiteral("zip形式のファイルではありません"));
                break;
            }
            [[fallthrough]];
        default:
            AddErrorMessage(QStringLiteral("zipファイルが壊れています(途中で切れているか、中の一覧が壊れています)"));
            break;
        }
        return false;
    }
    if (mode != 0 || path != fileName)
        setEntries({});
    fileName = path;
    openMode = mode;
    ListEntries();
    TSaveByTempFile::RemoveLeftoverTemps(path);
    return true;
}

bool TZipFileIo::Close(bool reset)
{
    holdOpen = false;
    CloseArchiveFile();
    if (reset) {
        if (zipFile)
            zipFile->dropKept();
        fileName.clear();
        openMode = 1;
        setEntries({});
    }
    return true;
}

bool TZipFileIo::IsArchiveOpen() const
{
    return zipFile && zipFile->archive;
}

qint64 TZipFileIo::KeptContentBytes() const
{
    return zipFile ? zipFile->keptContentBytes() : 0;
}

TZipFileIo::TArchiveFile* TZipFileIo::findEntry(const QString& name) const
{
    return byName.value(name, nullptr);
}

void TZipFileIo::setEntries(std::vector<std::shared_ptr<TArchiveFile>> list)
{
    journalId = nextJournalId();
    changes.clear();
    entries = std::move(list);
    byName.clear();
    byName.reserve(qsizetype(entries.size()));
    for (const auto& entry : entries) {
        if (!byName.contains(entry->name))
            byName.insert(entry->name, entry.get());
    }
}

void TZipFileIo::appendEntry(std::shared_ptr<TArchiveFile> entry)
{
    if (!byName.contains(entry->name))
        byName.insert(entry->name, entry.get());
    entries.push_back(std::move(entry));
}

const TZipFileIo::TArchiveFile* TZipFileIo::FindEntry(const QString& name) const
{
    return findEntry(name);
}

bool TZipFileIo::Contains(const QString& name) const
{
    return findEntry(name) != nullptr;
}

bool TZipFileIo::OpenArchiveFile(const QString& path)
{
    if (!zipFile)
        zipFile = std::make_shared<TZipHandle>();
    return zipFile->open(path);
}

void TZipFileIo::CloseArchiveFile()
{
    if (zipFile)
        zipFile->close();
}

void TZipFileIo::ListEntries()
{
    if (!IsArchiveOpen())
        return;
    zip_t* archive = zipFile->archive;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > 0) {
        entries.reserve(entries.size() + size_t(count));
        byName.reserve(qsizetype(entries.size() + size_t(count)));
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        // A second entry of one name can never be reached by name, and a zip
        // writer refuses to store it twice: listing it would only make every
        // later save fail. Names already held (a reopen) stay as they are.
        if (findEntry(name))
            continue;
        auto entry = std::make_shared<TArchiveFile>();
        entry->sourceName = name;
        entry->name = name;
        entry->state = kept;
        appendEntry(std::move(entry));
    }
}

bool TZipFileIo::ReadFromArchive(const TArchiveFile& entry, QByteArray& out, qint64 maxBytes, bool* tooLarge,
                                 bool keepContent)
{
    if (entry.held)
        return entry.SaveToStream(out);
    // A handle held open (a project being opened, a take-in) serves only the
    // file it was opened on: a file changed or replaced since is opened again.
    bool reused = IsArchiveOpen();
    if (reused && !zipFile->isCurrent()) {
        CloseArchiveFile();
        zipFile->dropKept();
        reused = false;
    }
    // Content kept from the file as it still is needs no directory: a
    // take-in whose reads are all kept does not open the file at all.
    if (!reused) {
        switch (zipFile->serveKept(QFile::encodeName(fileName), entry.sourceName, maxBytes, out)) {
        case TZipHandle::TKeptAnswer::served:
            return true;
        case TZipHandle::TKeptAnswer::tooLarge:
            if (tooLarge)
                *tooLarge = true;
            return false;
        case TZipHandle::TKeptAnswer::none:
            break;
        }
    }
    if (!IsArchiveOpen() && !OpenArchiveFile(fileName))
        return false;
    bool ok = readArchiveEntry(*zipFile, entry.sourceName, out, maxBytes, tooLarge, keepContent);
    // A file rewritten in place within the resolution of its time stamps, to
    // the same size, keeps its identity: a read through the kept directory
    // that fails is tried once more on the file opened again.
    if (!ok && reused && !(tooLarge && *tooLarge)) {
        CloseArchiveFile();
        zipFile->dropKept();
        if (OpenArchiveFile(fileName))
            ok = readArchiveEntry(*zipFile, entry.sourceName, out, maxBytes, tooLarge, keepContent);
    }
    // Between operations the file is not held open, so that a save can
    // rename it.
    if (!holdOpen)
        CloseArchiveFile();
    return ok;
}

bool TZipFileIo::IsEntryEncrypted(const QString& name)
{
    const TArchiveFile* entry = findEntry(name);
    if (!entry || entry->held || fileName.isEmpty())
        return false;
    const bool wasOpen = IsArchiveOpen();
    if (!wasOpen && !OpenArchiveFile(fileName))
        return false;
    bool encrypted = false;
    const QByteArray key = entry->sourceName.toUtf8();
    const zip_int64_t index = zip_name_locate(zipFile->archive, key.constData(), ZIP_FL_ENC_GUESS);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index >= 0 && zip_stat_index(zipFile->archive, zip_uint64_t(index), 0, &st) == 0)
        encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    if (!wasOpen && !holdOpen)
        CloseArchiveFile();
    return encrypted;
}

bool TZipFileIo::ReadEntry(const QString& name, QByteArray& out, bool noCache)
{
    return ReadEntry(name, out, noCache, MaxEntrySize);
}

bool TZipFileIo::ReadEntry(const QString& name, QByteArray& out, bool noCache, qint64 maxBytes, bool* tooLarge,
                           bool keepContent)
{
    out.clear();
    if (tooLarge)
        *tooLarge = false;
    TArchiveFile* entry = findEntry(name);
    if (!entry)
        return false;
    // Written entries are held, an empty one included; the archive file has
    // nothing (or only an older version) for them.
    if (entry->held) {
        if (entry->data.size() > maxBytes) {
            if (tooLarge)
                *tooLarge = true;
            return false;
        }
        return entry->SaveToStream(out);
    }
    // With the initial mode, entries that are not held can be served only
    // while the file opened by Open is still open.
    if (!IsArchiveOpen() && openMode == 1)
        return false;
    QByteArray content;
    if (!ReadFromArchive(*entry, content, maxBytes, tooLarge, keepContent))
        return false;
    if (!noCache) {
        entry->data = content;
        entry->held = true;
    }
    out = std::move(content);
    return true;
}

bool TZipFileIo::WriteEntry(const QString& name, const QByteArray& content, bool overwrite)
{
    return writeEntry(name, content, overwrite, QString());
}

bool TZipFileIo::writeEntry(const QString& name, const QByteArray& content, bool overwrite, const QString& source)
{
    if (!validEntryName(name) || content.size() > MaxEntrySize)
        return false;
    if (TArchiveFile* entry = findEntry(name)) {
        if (!overwrite)
            return false;
        entry->data = content;
        entry->held = true;
        entry->state = changed;
        changes.push_back({name, source});
        return true;
    }
    auto entry = std::make_shared<TArchiveFile>();
    entry->name = name;
    entry->state = added;
    entry->data = content;
    entry->held = true;
    appendEntry(std::move(entry));
    changes.push_back({name, source});
    return true;
}

bool TZipFileIo::WriteEntry(const QString& name, QIODevice& stream, bool overwrite)
{
    if (!validEntryName(name) || (!overwrite && findEntry(name)))
        return false;
    QByteArray content;
    if (!readWholeDevice(stream, content))
        return false;
    return WriteEntry(name, content, overwrite);
}

bool TZipFileIo::WriteEntryFile(const QString& name, const QString& filePath, bool overwrite, qint64 maxBytes)
{
    if (filePath.isEmpty() || !validEntryName(name) || (!overwrite && findEntry(name)))
        return false;
    // The new bytes are loaded before the entry is touched: a file that cannot
    // be read leaves the entry as it was.
    QByteArray content;
    if (!platform::readInputFileOrTell(filePath, std::min(maxBytes, MaxEntrySize), content))
        return false;
    return writeEntry(name, content, overwrite, QFileInfo(filePath).absoluteFilePath());
}

bool TZipFileIo::DeleteEntry(const QString& name)
{
    TArchiveFile* entry = findEntry(name);
    if (!entry)
        return false;
    entry->state = deleted;
    entry->data.clear();
    entry->held = false;
    changes.push_back({name, QString()});
    return true;
}

bool TZipFileIo::ExtractEntry(const QString& name, const QString& filePath)
{
    const TArchiveFile* entry = findEntry(name);
    if (!entry || !IsSafeArchiveName(name) || filePath.isEmpty())
        return false;
    QByteArray content;
    if (entry->held)
        entry->SaveToStream(content);
    else if (!ReadEntry(name, content, true))
        return false;
    return platform::writeFileAtomically(filePath, content);
}

bool TZipFileIo::ExtractEntryToFolder(const QString& name, const QString& folder, QString* writtenPath)
{
    if (!findEntry(name))
        return false;
    const QString path = ArchiveEntryDiskPath(folder, name);
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!ExtractEntry(name, path))
        return false;
    if (writtenPath)
        *writtenPath = path;
    return true;
}

namespace {

// Whether the file at path is a zip archive that holds one of names (with
// emptyCounts, also one of no entry at all).
bool archiveHoldsOneOf(const QString& path, const QSet<QString>& names, bool emptyCounts)
{
    if (QFileInfo(path).size() < 22)
        return false;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    bool holds = emptyCounts && count == 0;
    for (zip_int64_t i = 0; i < count && !holds; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        holds = name && names.contains(QString::fromUtf8(name));
    }
    zip_discard(archive);
    return holds;
}

// A backup this archive's saves made: a zip archive that holds one of the
// entries being saved (a project's registries, a workbook's content types),
// or no entry at all (what an empty save writes; it holds nothing to lose).
// Anything else at the ".bak" name is the user's, unless it is the backup of
// another of the program's kinds (otherKindEntries).
bool isOwnArchiveBackup(const QString& path, const QSet<QString>& names)
{
    return archiveHoldsOneOf(path, names, true);
}

} // namespace

namespace {

// The cause of a libzip failure: the system's error where it has one (a full
// disk, a file removed under it), else libzip's own kind.
QString zipErrorText(const zip_error_t* error)
{
    const int code = zip_error_code_zip(error);
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        return SaveErrorText(zip_error_code_system(error));
    switch (code) {
    case ZIP_ER_MEMORY:
        return QStringLiteral("メモリが足りません");
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("元のファイルの内容が壊れています");
    default:
        return QStringLiteral("zip書き込みのエラー %1").arg(code);
    }
}

} // namespace

bool TZipFileIo::Save(const QString& targetPath, bool keepBackup, const QStringList& leaveOut)
{
    uncopyableEntry.clear();
    saveFailure.clear();
    // The file is replaced (or, on failure, left for one that may be): what
    // was kept from it is read again.
    if (zipFile)
        zipFile->dropKept();
    const auto skipped = [&](const TArchiveFile& entry) {
        return entry.state == deleted || (!leaveOut.isEmpty() && leaveOut.contains(entry.name));
    };
    TSaveByTempFile::RemoveLeftoverTemps(targetPath);
    TSaveByTempFile saver;
    QSet<QString> savedNames;
    for (const auto& entry : entries) {
        if (!skipped(*entry))
            savedNames.insert(entry->name);
    }
    saver.isOwnBackup = [&savedNames](const QString& path) { return isOwnArchiveBackup(path, savedNames); };
    const QSet<QString> otherKind(otherKindEntries.begin(), otherKindEntries.end());
    if (!otherKind.isEmpty())
        saver.isOtherProgramBackup = [&otherKind](const QString& path) {
            return archiveHoldsOneOf(path, otherKind, false);
        };
    if (!saver.Begin(targetPath, false)) {
        saveFailure = saver.failure;
        return false;
    }

    // Kept entries whose bytes are not held come from the previous archive
    // file. When it is gone or unreadable they cannot be written, and the
    // save must fail rather than drop them.
    bool needPrevious = false;
    for (const auto& entry : entries) {
        if (entry->state == kept && !entry->held && !skipped(*entry))
            needPrevious = true;
    }
    bool ok = true;
    zip_t* previous = nullptr;
    if (needPrevious) {
        if (OpenArchiveFile(fileName)) {
            previous = zipFile->archive;
        } else {
            ok = false;
            saveFailure = QStringLiteral("保存されている項目を元のファイル %1 から読み込めません")
                              .arg(QDir::toNativeSeparators(fileName));
        }
    }

    int written = 0;
    zip_t* target = nullptr;
    if (ok) {
        int error = 0;
        target = zip_open(QFile::encodeName(saver.tempName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ok = target != nullptr;
        if (!ok) {
            zip_error_t opened;
            zip_error_init_with_code(&opened, error);
            saveFailure = QStringLiteral("一時ファイルを開けません(%1)").arg(zipErrorText(&opened));
            zip_error_fini(&opened);
        }
    }
    const time_t now = std::time(nullptr);
    for (const auto& entry : entries) {
        if (!ok)
            break;
        if (skipped(*entry))
            continue;
        zip_source_t* source = nullptr;
        if (entry->state == kept && !entry->held) {
            const QByteArray sourceKey = entry->sourceName.toUtf8();
            const zip_int64_t index = zip_name_locate(previous, sourceKey.constData(), ZIP_FL_ENC_GUESS);
            zip_stat_t st;
            zip_stat_init(&st);
            // The copy is inflated, checked (CRC, and exactly the listed size)
            // and deflated again like every entry, so a damaged entry of the
            // previous file fails the save instead of being copied on. It
            // streams; the cap only keeps out what no reader would accept.
            if (index >= 0 && zip_stat_index(previous, zip_uint64_t(index), 0, &st) == 0 &&
                (st.valid & ZIP_STAT_SIZE) && st.size <= zip_uint64_t(MaxEntrySize))
                source = makeCopySource(target, previous, zip_uint64_t(index), st.size, entry->name, &uncopyableEntry);
            if (!source)
                uncopyableEntry = entry->name;
        } else {
            source = zip_source_buffer(target, entry->data.constData(), zip_uint64_t(entry->data.size()), 0);
        }
        if (!source) {
            ok = false;
            break;
        }
        const QByteArray key = entry->name.toUtf8();
        const zip_int64_t index = zip_file_add(target, key.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        const auto at = zip_uint64_t(index);
        if (zip_set_file_compression(target, at, ZIP_CM_DEFLATE, 0) != 0 ||
            zip_file_set_external_attributes(target, at, 0, ZIP_OPSYS_DOS, 0) != 0 ||
            zip_file_set_mtime(target, at, now, 0) != 0) {
            ok = false;
            break;
        }
        ++written;
    }
    if (target) {
        if (ok && written > 0) {
            // Everything is read and written here: a full disk, a damaged
            // entry of the previous file or a vanished file all end up as a
            // failed close.
            if (zip_close(target) != 0) {
                saveFailure =
                    QStringLiteral("zipファイルを書き込めません(%1)").arg(zipErrorText(zip_get_error(target)));
                zip_discard(target);
                ok = false;
            }
        } else {
            zip_discard(target);
            if (ok) {
                errno = 0;
                ok = writeEmptyArchive(saver.tempName);
                if (!ok)
                    saveFailure =
                        QStringLiteral("zipファイルを書き込めません(%1)").arg(SaveErrorText(errno != 0 ? errno : EIO));
            }
        }
    }
    CloseArchiveFile();

    if (!ok) {
        // An entry that cannot be copied is the cause, whatever else failed
        // with it.
        if (!uncopyableEntry.isEmpty())
            saveFailure = QStringLiteral("保存されている項目 %1 を元のファイルから写せません(壊れているか、"
                                         "大きすぎます)")
                              .arg(uncopyableEntry);
        else if (saveFailure.isEmpty())
            saveFailure = QStringLiteral("zipファイルを書き込めません");
        saver.DiscardTemp();
        return false;
    }
    uncopyableEntry.clear();
    if (!saver.Commit(keepBackup)) {
        saveFailure = saver.failure;
        return false;
    }

    std::vector<std::shared_ptr<TArchiveFile>> remaining;
    remaining.reserve(entries.size());
    for (auto& entry : entries) {
        if (skipped(*entry))
            continue;
        entry->sourceName = entry->name;
        entry->state = kept;
        remaining.push_back(entry);
    }
    setEntries(std::move(remaining));
    fileName = targetPath;
    return true;
}

QString JoinArchivePath(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return folder;
    const QString rest = name.startsWith(u'/') ? name.mid(1) : name;
    if (folder.isEmpty())
        return rest;
    if (folder.endsWith(u'/'))
        return folder + rest;
    return folder + u'/' + rest;
}

QString ArchiveFolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return {};
    return path.left(slash);
}

QString ArchiveNameOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

bool IsSafeArchiveName(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(u'\0')))
        return false;
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    if (name.size() >= 2 && name.at(1) == u':') {
        const char16_t c = name.at(0).unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return false;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name.at(i) == u'/' || name.at(i) == u'\\') {
            if (QStringView(name).mid(start, i - start) == u"..")
                return false;
            start = i + 1;
        }
    }
    return true;
}

QString ArchiveEntryDiskPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !IsSafeArchiveName(name))
        return {};
    QString relative = name;
    relative.replace(u'\\', u'/');
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + u'/' + relative);
    const QString inside = base.endsWith(u'/') ? base : base + u'/';
    if (!path.startsWith(inside) || path.size() <= inside.size())
        return {};
    return path;
}

} // namespace quarn
