#pragma once
// What the laboratory test suites share: a fixture that stores delivered
// data sheets for rows the way a take-in leaves them (a boring record of the
// row's site, a test record naming the row, the sheet as an archive entry),
// and the project-file helpers of a saved document.

#include "Organizetestsupport.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TSampleId;
class TSite;

namespace orgtest {

class LaboTest : public OrganizeTest {
protected:
    QString ProjectPath() const { return tempPath(QStringLiteral("project.gxr")); }
    bool Save() { return document()->SaveToFile(ProjectPath()); }
    // Clears the document and opens the saved file.
    bool Reopen();

    // A row of the test made as a take-in makes it: user_input off, the
    // code, the sample, refreshed.
    organize::TSimpleData* AddDeliveredRow(organize::TSimpleTest& test, TSampleId* sample, const QString& code);
    // The sheet stored as the row's delivered test file (replacing one stored
    // before under the same name).
    void StoreSheet(const organize::TBasicData* row, const QString& code, const QByteArray& content);
    // Makes the saved project one that the builds before the form mark
    // wrote: its project entry without the mark.
    void RemoveFormatMark();
    // Rewrites one XML entry of a saved project file.
    void EditEntry(const QString& path, const QString& entry, const std::function<void(quarn::TXmlNode*)>& edit);
    // A sheet with a DOCTYPE naming its root, the given elements inside.
    static QByteArray Sheet(const QString& inner, const QString& root = QStringLiteral("データシート情報"));

private:
    int sheets_ = 0;
};

} // namespace orgtest
