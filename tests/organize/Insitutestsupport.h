#pragma once
// What the in-situ test cases share: a fixture whose document reads stored
// boring logs as the take-in installs it (LoadBedDocument over the archive
// entry), boring sites made from a log file, and the take-in's steps for the
// standard penetration test until the take-in itself calls them.

#include "Organizetestsupport.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace organize {
class TBasicTest;
class TSpt;
}

namespace quarn {
class TXmlNode;
}

namespace quarn {
class TBoringLog;
}

namespace orgtest {

struct SptGroup {
    QString top;             // 開始深度
    QString blows[3];        // per 100 mm section; empty: left out
    QString penetration[3];  // mm
    QString totalBlows;
    QString totalPenetration;
};

// A boring log of format 4.00 holding the SPT groups (an all-empty group
// is a placeholder).
QByteArray SptLogXml(const std::vector<SptGroup>& groups);
// The test reads the element as the registry does, in loading mode.
bool ReadAsLoaded(organize::TBasicTest& test, quarn::TXmlNode* element);

// A boring log of format 4.00 with the given content of "コア情報".
QByteArray CoreLogXml(const QString& core);

class InsituTest : public OrganizeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A boring site of the first project with the file stored as its log.
    TSite* AddBoringSite(const QString& name, const QString& logPath);
    TSite* AddBoringSiteFromXml(const QString& name, const QByteArray& xml);
    // The stored log of the site.
    bool ReadLog(TSite* site, quarn::TBoringLog& log);
    organize::TSpt* Spt();
    // What the take-in does for the SPT of one boring: the records from its
    // stored log. False when the log cannot be read.
    bool TakeInSpt(TSite* site);
    QString ProjectPath() const { return tempPath(QStringLiteral("project.gxr")); }
    bool Save();
    bool Reopen();
};

} // namespace orgtest
