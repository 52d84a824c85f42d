#pragma once
// What the main-window tests share: a document that records what the window
// asks of it, a window that counts its tab refreshes, and a fixture with a
// private setting folder, the scripted message service and scripted modal
// forms.

#include "app/Pelorummainfrm.h"
#include "app/Projectdocument.h"
#include "common/Testsupport.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace apptest {

class FakeDocument : public TProjectDocument {
public:
    bool Open(const QString& path) override;
    bool SaveToFile(const QString& path) override;
    bool Clear() override;
    QString GetPath() const override { return path; }

    TProjectOptionValues GetOptions() const override { return options; }
    void SetCompliantStandard(int value) override { options.compliantStandard = value; }
    void SetRoundMethod(int value) override { options.roundMethod = value; }
    void SetSptLengthMm(bool value) override { options.sptLengthMm = value; }
    void SetDensityUnit(int value) override { options.densityUnit = value; }
    void SetDeformationModulusUnit(int value) override { options.deformationModulusUnit = value; }
    void SetPermeabilityUnit(int value) override { options.permeabilityUnit = value; }
    void SetShearResistanceName(int value) override { options.shearResistanceName = value; }

    bool IsModified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }
    QStringList GetLoadWarnings() const override { return loadWarnings; }
    QString GetSaveFailure() const override { return saveFailure; }

    // "Open(path)", "SaveToFile(path)", "Clear()" in order.
    QStringList calls;
    QString path;
    TProjectOptionValues options;
    bool modified = false;
    // Files whose open fails (the document stays as it was).
    QSet<QString> unreadable;
    bool saveSucceeds = true;
    // The cause a failed save gives.
    QString saveFailure;
    // Run at the start of Open; may throw.
    std::function<void()> beforeOpen;
    QStringList loadWarnings;
};

// Counts the refreshes of each tab.
class CountingMainForm : public TPelorumMainForm {
public:
    void RefreshTakeInTab() override;
    void RefreshGraphList() override;
    void RefreshStrataTab() override;
    int RefreshCalcSheetList() override;

    // "takein graph strata calc" per refresh of all tabs, in call order.
    QStringList refreshes;
};

quarn::platform::ScriptedModalRunner& dialogs();

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    quarn::platform::RecordingMessageService& messages() const { return pelorum::test::messages(); }
    // A window on the fake document that does not start up by itself.
    CountingMainForm& window();
    // The setting folder's history file.
    QString historyFile() const;
    // A new file (empty unless content is given) in the test's folder; its
    // absolute path.
    QString makeFile(const QString& name, const QByteArray& content = {}) const;
    QString tempPath(const QString& name) const;
    QByteArray readBytes(const QString& path) const;

    QTemporaryDir dir_;
    FakeDocument document_;
    std::unique_ptr<CountingMainForm> window_;
};

} // namespace apptest
