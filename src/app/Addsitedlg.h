#pragma once
// "地点・ボーリングの追加": registers a new site under a project of the
// current document, picking the project or typing a new one (added at once
// after a question), refusing a site name the project has. "設定" is enabled
// once both entries are acceptable: when a control is left, a project is
// picked, or typing pauses for 800 ms.

#include "foundation/Delayevaluation.h"

#include <QDialog>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {
class TEditControl;
}

class TAddSiteDialog : public QDialog {
    Q_OBJECT
public:
    explicit TAddSiteDialog(QWidget* owner);
    ~TAddSiteDialog() override;

    // True with the new site's id and name; false when cancelled or when the
    // site could not be registered ("登録に失敗しました").
    static bool Run(QWidget* owner, int32_t& siteId, QString& siteName);

    void FillProjects();
    void CheckEntries();
    bool Register(int32_t& siteId, QString& siteName);

    void ProjectComboChange();
    void ProjectComboExit();
    void ProjectComboSelect();
    void ProjectComboKeyDown(int& key, Qt::KeyboardModifiers shift);
    void ProjectComboKeyPress(QChar& key);
    void SiteEditChange();
    void SiteEditExit();
    void SiteEditKeyDown(int& key, Qt::KeyboardModifiers shift);
    void SiteEditKeyPress(QChar& key);

    QLabel* MsgLabel;
    QLabel* ProjectLabel;
    QComboBox* ProjectCombo;
    QLabel* SiteLabel;
    QLineEdit* SiteEdit;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<quarn::TEditControl> editControl_;
    TDelayEvaluation delay_;
    bool filling_ = false;
};
