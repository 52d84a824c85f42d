#pragma once
// Test data-sheet files (the exchange XML of one ground test) into a
// document: the file and its PDF stored as originals of their site, the
// sample found or made, and the row of the organized test of the file's code
// that stands for it. The tests fill the row's values from the stored file.
//
// One sample rule serves every take-in that finds a sample by a delivered
// number and depth range: the site's sample of that number is used when
// either range is empty or the two overlap; otherwise the sample named
// number + "(" + top + "～" + bottom + ")" (made when missing), so that
// deliveries that give every sample the boring's name keep their samples
// apart.

#include "values/Numeric.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TDataManager;
class TSampleId;

namespace original {
class TSite;
class TTest;
} // namespace original

namespace organize {
class TBasicTest;
}

namespace quarn {
class TDepth;
class TTestDataIndex;
} // namespace quarn

namespace takein {

// The kind (the document type; "ボーリング情報" for a .BDF file) and the code
// (upper case; empty for boring logs) of a file. False for a missing file,
// another extension than ".XML" or ".BDF", an XML file that does not parse
// (the loader shows its message) or a boring log that does not read.
bool ClassifyImportFile(const QString& path, QString& kind, QString& code);

// One chosen file: project and site from its own summary.
bool ImportTestFile(const QString& path, TDataManager* document);

// While one lives (the sheets the user chose together, a TEST folder
// without its index), the sheets the test take-in stores are one command's:
// a sheet is never held for another of the same command, as the folder's
// take-in holds none of its sheets for another. Each file stays a take-in
// of its own. Scopes nest; the outermost one holds the entries.
class TSheetsChosenTogether {
public:
    TSheetsChosenTogether();
    ~TSheetsChosenTogether();
    TSheetsChosenTogether(const TSheetsChosenTogether&) = delete;
    TSheetsChosenTogether& operator=(const TSheetsChosenTogether&) = delete;
    // The XML entries stored so far by the command; null outside one.
    static QSet<QString>* Stored();

private:
    bool owner_ = false;
};
// The same for a sheet of a delivery the user agreed to read again (a TEST
// folder without its index): a sheet under the name of one its site holds
// is read again in its place, without a question of its own, as the folder
// with its index reads its sheets again.
bool ImportTestFileOfFolder(const QString& path, TDataManager* document, bool readAgain);

// 1 taken in; 2 stored without a row, as a repeat of another sheet of the
// site (FindRepeatedSheet), whose file name goes to repeatOf, or, read again
// with other bytes, a file of a test of several files that holds another's
// test data again (the test keeps its one row, which the file given last
// is read for); 0 no test code
// (message shown); -1 no record, the file could not be stored or no sample;
// -2 no organized test for the code; -3 the file is refused for its size
// (named in the take-in's message of those): skipped, nothing made; -4 the
// stored entry of the code's test was kept unread at the open (the user is
// told once): skipped, nothing made.
// storedNow, when given, holds the XML entries the take-in stored so far and
// gains this one (see FindOrAddOriginalTest).
int ImportTestDataFile(const QString& path, TDataManager* document, int32_t projectId, original::TSite* record,
                       const quarn::TTestDataIndex& summary, organize::TBasicTest*& test, bool readAgain,
                       QSet<QString>* storedNow = nullptr, QString* repeatOf = nullptr);

// Another record of the site of the test's sample and code that links a row
// (hasRow) and stores another file of the same test data: the same sample
// number and depths, and all but the title ("標題情報") equal. Null when there
// is none or the test has no sample. The records are looked up by sample,
// not walked.
const original::TTest* FindRepeatedSheet(TDataManager* document, const original::TTest* test,
                                         const std::function<bool(const original::TTest*)>& hasRow);
// "'file'は、'other'と同じ試験データのため、行を加えませんでした".
QString RepeatedSheetMessage(const QString& file, const QString& other);
// The held file itself taken in again outside a read-again of its delivery,
// giving no row: "'file'は取り込み済みのため、行を加えませんでした".
QString HeldSheetMessage(const QString& file);

// The record of the site that holds the sheet's test already: of its code
// and sample, the one storing a file of the sheet's name first, else the
// first (a record of an earlier code of the test counts only under
// summary's current code); for a sheet without a sample, one of its name or
// of its depths. Records whose entry is in storedNow are not matched; the
// entries of every record of the code and sample go to sameSampleEntries.
original::TTest* FindHeldTest(const QString& path, TDataManager* document, original::TSite* record,
                              const quarn::TTestDataIndex& summary, const QSet<QString>* storedNow,
                              QSet<QString>* sameSampleEntries);

// The single sheet's questions and messages when the site holds its test:
// "'file'は、取り込み済みの'held'と同じ試験の試験データですが、内容が異なります。…置き換えますか?"
// and, when the user says no, "'file'は取り込みませんでした。取り込み済みの'held'はそのままです".
// Where more than one project holds the test, project names the one whose
// sheet is meant: "取り込み済みの'project'の'held'".
QString ReplaceSheetQuestion(const QString& file, const QString& held, const QString& project = QString());
// A sheet of other data for a sample and code held under another file name:
// taken in as a test of its own, and said so.
QString OtherTestMessage(const QString& file, const QString& held);
QString SheetKeptMessage(const QString& file, const QString& held, const QString& project = QString());

// How many projects hold the sheet's test at a site of its site name (as
// FindHeldTestPlace looks for it).
int ProjectsHoldingTest(TDataManager* document, const QString& path, const quarn::TTestDataIndex& summary);

// Null with tooLarge set when the sheet is refused for its size (above its
// ceiling, or past the take-in's total). A record whose XML entry is in
// storedNow holds another file of this take-in and is never matched; the
// entry stored is added to it.
original::TTest* FindOrAddOriginalTest(const QString& path, TDataManager* document, original::TSite* record,
                                       const quarn::TTestDataIndex& summary, bool readAgain, bool* tooLarge = nullptr,
                                       QSet<QString>* storedNow = nullptr);

// The code a test is organized under: an earlier code of a test ("B1421")
// gives the current one ("B1531"), any other code itself, upper-cased.
QString CurrentTestCode(const QString& code);

// The stored sheet's depths equal the summary's; false when neither has a
// depth at all, so that sheets without depths are told apart by name.
bool IsSameStoredTest(TDataManager* document, const QString& entry, const quarn::TTestDataIndex& summary);

// The sample the rule above gives (made when missing); null when it cannot
// be made.
TSampleId* FindOrAddSampleByRange(TDataManager* document, int32_t siteId, const QString& number,
                                  const quarn::TDepth& top, const quarn::TDepth& bottom);
// The sample the rule gives when it exists already; null otherwise. Makes
// nothing.
TSampleId* FindSampleByRange(TDataManager* document, int32_t siteId, const QString& number, const quarn::TDepth& top,
                             const quarn::TDepth& bottom);

// A sheet's sample as its folder lists it.
struct TSheetSample {
    QString number;
    quarn::TDepth top;
    quarn::TDepth bottom;
};
// Before a folder's sheets of one site come in, in their order: the
// site's samples of their numbers that parts taken in before (a list, in
// its own order) named otherwise take the names the folder alone followed
// by its lists gives, so that the order of the take-ins does not name a
// sample. A name another sample keeps stays; rows show the new names.
void NameSamplesAsFolderAlone(TDataManager* document, int32_t siteId, const std::vector<TSheetSample>& sheets);
// The rows of the sites show their site's name again, and the rows of the
// samples (by id) the names given: after a take-in renamed them.
void RefreshRowNames(TDataManager* document, const QSet<int32_t>& sites, const QHash<int32_t, QString>& samples);

// A folder name is used as a test folder only when it is one plain
// component; otherwise the site's own "_<site id>_".
// The name a sheet was delivered under, of the name it is stored under: a
// second record's sheet of a held name is stored as "TS001001_2.XML".
QString DeliveredSheetName(const QString& storedName);
bool IsPlainFolderName(const QString& name);
QString TestFolderFor(const QString& folderName, int32_t siteId);

} // namespace takein
