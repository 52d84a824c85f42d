#pragma once
// What the strata tests share: the organized-test and strata frameworks and
// a reader of stored boring logs installed for the whole run, a fixture on
// the cleared default document, and builders of sites, boundaries, stored
// logs and standard penetration rows.

#include "common/Savedentries.h"
#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Registryseam.h"
#include "platform/Messageservice.h"
#include "strata/Layerinformation.h"
#include "strata/Stratagraphymanager.h"
#include "values/Numeric.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

class TLayer;
class TSite;

namespace stratatest {

// Reads a boring log stored in an archive as a take-in stores it: the
// entry's bytes, a .BDF container unless the name ends in ".XML".
bool ReadStoredBoringLog(quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog& log);
// Installs the reader above as the document's hook.
void InstallStoredLogReader();

// A boring-log exchange document (format 400) whose body holds the colour
// records (lower depth, name) and the observed articles (upper, lower, text).
struct ColorRecord {
    QString lower;
    QString name;
};
struct ArticleRecord {
    QString upper;
    QString lower;
    QString text;
};
QByteArray BoringLogXml(const std::vector<ColorRecord>& colors, const std::vector<ArticleRecord>& articles);

// Calls of the recording calculation registry, as "BroadcastLayerChanged(1,5)".
std::vector<std::string>& calcCalls();
// Installs a calculation registry that records its layer and data-set
// announcements (documents made from now on); Remove puts the stand-in back.
void InstallRecordingCalc();
void RemoveRecordingCalc();

// The default document takes over a fresh one (registries of the factories
// installed now).
void RenewDefaultDocument();

class StrataTest : public ::testing::Test {
protected:
    StrataTest();
    void SetUp() override;
    void TearDown() override;

    TDataManager* document() const { return GetDefaultDataManager(); }
    TStratagraphyManager* strata() const { return GetCurrentStratagraphyManager(); }
    stratagraphy::TLayerInformation* information() const { return strata()->GetLayerInformation(); }
    quarn::platform::RecordingMessageService& messages() const { return pelorum::test::messages(); }
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

    // A site of the first project, without original record.
    TSite* AddSite(const QString& name, const QString& elevation = QString(), double angle = quarn::NoValueDouble);
    // A boring of the first project whose exchange file (the bytes) is
    // stored in the archive as a take-in stores it.
    TSite* AddBoringSite(const QString& name, const QByteArray& logXml, const QString& elevation = QString(),
                         double angle = quarn::NoValueDouble);
    // Layer boundaries appended: (layer id, lower depth text).
    void AddLayerDepths(TSite* site, const std::vector<std::pair<int32_t, QString>>& boundaries);
    // Rock/soil boundaries appended: (name, lower depth text).
    void AddRockSoils(TSite* site, const std::vector<std::pair<QString, QString>>& boundaries);
    // A row of the standard penetration test ("A1219") of the site; empty
    // texts leave a value empty.
    void AddSpt(TSite* site, const QString& top, const QString& bottom, const QString& count, const QString& length);
    // The data of the layer in the whole data set, collected now (an object
    // for the whole data set is made when there is none).
    stratagraphy::TLayerInformationData* CollectWhole(TLayer* layer);

    QTemporaryDir dir_;
};

// The first element of the parsed text (null when it does not parse).
quarn::TXmlNode* ParseElement(const QString& text, quarn::TXmlData& document);
// The text of an element as the writer lays it out.
QString ElementText(quarn::TXmlNode* element);
using testsupport::EntryBytes;
using testsupport::ReplaceEntry;

} // namespace stratatest
