#pragma once
// "N値設定": the penetration unit of the document and the SPT test's
// handling of soil boundaries and gravel correction. Modal, made per call.
// "Ok" with a coefficient that is no number above 0 is refused with a
// message, the dialog stays open and nothing is stored.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TSptSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSptSetupDialog(QWidget* owner);
    ~TSptSetupDialog() override;

    void Setup();
    // True when a value changed (the document is then marked).
    bool Apply();

    // Item 0 "mm", 1 "cm"; items 0 and 1 of the soil-boundary handling.
    QButtonGroup* UnitRadios = nullptr;
    QButtonGroup* CalcLayerSptMethodRadios = nullptr;
    QRadioButton* NocorrectRadio = nullptr;
    QRadioButton* MinX3Radio = nullptr;
    QRadioButton* CoefRadio = nullptr;
    QLineEdit* CoefValueEdit = nullptr;
    QLabel* CalcMethodText = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void accept() override;
};

// True when confirmed with "Ok" (the settings are then stored).
bool ShowSptSetupDialog(QWidget* owner);
