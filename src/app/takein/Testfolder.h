#pragma once
// The "TEST" folder of a BORING folder. With its index "GRNDTST.XML" every
// listed test is attached to the original record of its site in the
// folder's project; a site entry or test that cannot be found (a boring that
// was not taken in, a missing sub-folder or data sheet) is skipped and told,
// with its reason, in the take-in's skip list, and only a sheet that cannot
// be stored fails the folder. A listed sheet is the test its own "試験コード"
// names (the list tells where the index names another); a test site of its
// own gets a site of its own even where a boring bears its name.
// Without a usable index every XML file of the folder's sub-folders is
// taken in on its own, and those lying directly in the folder only when no
// sub-folder gave one.

#include <QString>
#include <QStringList>
#include <cstdint>

class TDataManager;
class TGroundTestRecord;
class TGroundTestSite;

namespace quarn {
class TTestDataIndex;
}

namespace takein {

class TSkipList;

bool ImportTestFolder(TDataManager* document, const QString& testFolder, int32_t projectId, bool readAgain,
                      TSkipList& skips);

// Every file of the folder matching "*.xml" (any letter case, in name order)
// through ImportTestFile; true when at least one was taken in. readAgain:
// the folder's delivery is read again, as the user agreed.
bool ImportTestFilesOfFolder(const QString& folder, TDataManager* document, bool readAgain = false);

// A delivered name that, without regard to letter case, matches several
// files of its folder (possible only on a file system that tells case apart)
// gives the file resolvedPath, the one the resolvers chose; the message names
// the twins and that one. Empty when the name matches one file only.
QString CaseTwinsMessage(const QString& given, const QString& resolvedPath);

// A delivered name that reaches a file this take-in has read already: the
// second reading is skipped and named.
QString AlreadyReadMessage(const QString& given, const QString& path);

// The summary of one listed test from the index alone; the survey name
// stays empty.
void TestSummaryFromGroundTestEntry(quarn::TTestDataIndex& summary, const TGroundTestSite& site,
                                    const TGroundTestRecord& test);

// At most this many lines of a list are shown in a box, then "ほか N 件".
inline constexpr int SkippedTestsShown = 20;

// "TESTフォルダーの次のファイルは読み込めませんでした" and the first line of each
// refusal (the one naming the file) gathered while the folder was scanned
// without its index: at most SkippedTestsShown, then "ほか N 件".
QString RefusedFilesMessage(const QStringList& refusals);

} // namespace takein
