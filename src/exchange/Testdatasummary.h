#pragma once
// The summary of a soil-test data-sheet file or a soil-test list: the title
// block (test, survey, dates, tester, company, orderer), the site (name,
// folder, latitude and longitude with method, precision and geodetic system,
// elevation, local coordinates) and, for data sheets, the sample (number,
// serial, sampling flag, depths). The root is the first top-level element
// with a non-empty "DTD_version"; the version that decides the angle form is
// that of "標題情報" (400 without one; 100 means decimal degrees).
//
// Every failure is a false result (a document that does not parse is
// reported by the XML loader); the summary may then be partly filled. A
// missing "標題情報" or "位置情報" is recorded in the error list; so, while a
// file is loaded (LoadTestDataSummary, LoadTestDataSummaryXml), is every
// other required element that is missing ("'試験コード'がありません"), so that
// the refusal naming the file gives its cause. A file that cannot be read
// gives false. Invalid dates, numbers, depths and angles leave 0 (dates) or
// no value. Nothing here throws.

#include <QString>

namespace quarn {

class TTestDataIndex;
class TXmlData;
class TXmlElementReader;
class TXmlNode;

// The full form on a parsed document.
bool ReadTestDataSummary(TXmlData& document, TTestDataIndex& summary);
// Loads and parses the file, then the full form; the document is dropped.
bool LoadTestDataSummary(const QString& path, TTestDataIndex& summary);
// Loads and parses the file into the caller's document, then the list form
// (title and site only; "調査名" in place of the data sheets' title rows).
// A soil-test list of the older form (OlderSoilTestListVersion) is refused
// as one: "土質試験一覧の形式(DTD 2.10)は読み込めません(path)".
bool LoadTestDataSummaryXml(const QString& path, TTestDataIndex& summary, TXmlData& document);
// The "DTD_version" of a "SOILTESTLIST" root of a form before 3 (the 2.10
// lists keep the site and sample under each "試験情報", which the list reader
// does not read); empty for any other document.
QString OlderSoilTestListVersion(TXmlData& document);
// Why the list take-in (LoadTestDataSummaryXml) refuses the soil-test list at
// path for its form, in its refusal's words ("土質試験一覧の形式(DTD 2.10)は
// 読み込めません"); empty when the form is one it reads, and when the file
// does not load at all (the take-in names that cause itself). Says nothing
// to the user.
QString SoilTestListFormRefusal(const QString& path);
// The list form on a parsed document.
bool ReadTestDataListSummary(TXmlData& document, TTestDataIndex& summary);

// The "標題情報" element of the root, or null; sets summary.dtd_version.
TXmlNode* FindSummaryTitle(TXmlNode* documentNode, TTestDataIndex& summary);

// The title rows, reading with the title's reader; false at the first
// required element that is missing.
bool ReadDataSheetTitle(TXmlElementReader& title, TTestDataIndex& summary);
bool ReadListTitle(TXmlElementReader& title, TTestDataIndex& summary);
// The site rows of "位置情報".
bool ReadSummaryPosition(TXmlElementReader& position, TTestDataIndex& summary);
bool ReadSummaryLatLong(TXmlElementReader& position, TTestDataIndex& summary);
bool ReadLocalCoordinates(TXmlElementReader& position, TTestDataIndex& summary);
// The sample rows of "位置情報" (full form).
bool ReadSummarySample(TXmlElementReader& position, TTestDataIndex& summary);

} // namespace quarn
