#pragma once
// The ground-test index "GRNDTST.XML" (root "GRNDTEST"): one group per site
// with its folder, result lists and position, and one group per laboratory
// test with the names of the test's data-sheet files. Index versions 100,
// 110 (both also as "N" variants), 120 and 200. For versions below 200, which
// name no result lists, the index's folder is searched for result lists of
// the default names.
//
// Every failure is a false result without a message of its own (a document
// that does not parse is reported by the XML loader); the take-in then reads
// the test folder file by file. A file that cannot be read and a version that
// is no number give false too. Invalid angles, depths, numbers and dates do
// not fail the reading: the field keeps no value (0 for dates). Nothing here
// throws.

#include <QString>
#include <QStringList>
#include <cstdint>

class QIODevice;
class TGroundTestData;
class TGroundTestPosition;
class TGroundTestRecord;
class TGroundTestSite;
class TTextPair;

namespace quarn {

class TXmlNode;

// Reads the index at path into data. True when it was read; data then holds
// at least one site.
bool LoadGroundTestIndex(const QString& path, TGroundTestData& data);
// Parses the stream, checks root and version and reads the root.
bool ReadGroundTestIndex(QIODevice& stream, TGroundTestData& data);

bool ReadGroundTestRoot(TXmlNode* root, TGroundTestData& data);
bool ReadGroundTestSite(TXmlNode* element, TGroundTestData& data);
bool ReadGroundTestPosition(TXmlNode* siteElement, TGroundTestPosition& position, int32_t version);
bool ReadGroundTestRecord(TXmlNode* element, TGroundTestRecord& record, int32_t version);
bool ReadSpecimenPhoto(TXmlNode* element, TTextPair& photo);
// Clears list, then adds the trimmed, non-empty text of every child of
// element named name. True.
bool ReadTextLines(TXmlNode* element, const QString& name, QStringList& list);

// For each site whose folder name has seven characters and begins with
// "BOR" or "SIT" (any case): the result-list names default to "STB" or "STS"
// and the four characters after the prefix, with ".XML" and ".PDF", when
// such files are in folder. True.
bool ResolveSiteFiles(const QString& folder, TGroundTestData& data);

// The on-disk name of the file in folder named given (any letter case), else
// of the one named defaultName, else the empty text. Only plain file names
// count: a name with a separator, "." or ".." is never looked up.
QString ChooseExistingFile(const QString& given, const QString& defaultName, const QString& folder);

} // namespace quarn
