#pragma once
// The two dialogs that define a new named diagram: "深度分布図初期設定"
// (the property of the X axis) and "分散図初期設定" (the properties of X and
// Y). The combos list the document's test-data items in the registry's
// order. "作成" is enabled only for a name that is neither empty nor borne
// by any diagram of the document and a chosen item in every combo; leaving
// the name edit shows or hides the warning. The run functions create the
// diagram, set the document's modified mark and hand its name back.

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TDiagramInitializeDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the combos; false (after the no-data message) when the document
    // has no test data.
    bool FillDataList();
    // Whether a diagram bears the edit's text; enables "作成" accordingly.
    bool CheckInput();
    // The diagram made and given the chosen data; false after the failure
    // message. name receives the edit's text exactly.
    bool CreateDiagram(QString& name);

    void NameEditExit();
    void XDataComboSelect();
    void YDataComboSelect();
    void ApplyButtonClick();

    QLabel* NameLabel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLabel* WarningLabel = nullptr;
    QGroupBox* XGroup = nullptr;
    QLabel* XDataLabel = nullptr;
    QComboBox* XDataCombo = nullptr;
    QGroupBox* YGroup = nullptr;
    QLabel* YDataLabel = nullptr;
    QComboBox* YDataCombo = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    struct Texts {
        QString objectName;
        QString caption;
        QString nameLabel;
        QString warning;
        QString noData;
        QString createFailed;
        int height;
    };
    TDiagramInitializeDialog(QWidget* owner, const Texts& texts, bool withY);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual bool MakeDiagram(const QString& name, int xIndex, int yIndex) = 0;

private:
    Texts texts_;
};

class TDepthDiagramInitializeDialog : public TDiagramInitializeDialog {
    Q_OBJECT
public:
    explicit TDepthDiagramInitializeDialog(QWidget* owner);

protected:
    bool MakeDiagram(const QString& name, int xIndex, int yIndex) override;
};

class TDispersionDiagramInitializeDialog : public TDiagramInitializeDialog {
    Q_OBJECT
public:
    explicit TDispersionDiagramInitializeDialog(QWidget* owner);

protected:
    bool MakeDiagram(const QString& name, int xIndex, int yIndex) override;
};

// True when a diagram was created and appended under name.
bool RunDepthDiagramInitialize(QWidget* owner, QString& name);
bool RunDispersionDiagramInitialize(QWidget* owner, QString& name);
