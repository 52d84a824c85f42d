#pragma once
// The window "計算方法": the generated report on how the design values were
// obtained (Expofcalcmethodtext.h), one data set per tab, in a read-only
// rich edit; saved as rich text (".rtf" in any letter case) or as plain
// text, printed, copied. Modeless, at most one; the text is rebuilt when the
// tab changes. It closes when the data sets change and before the document
// is cleared or replaced.

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QMenuBar;
class QPrinter;
class QTabBar;
class QTextEdit;
class TDocumentWatch;

class TExpOfCalcMethodDialog : public QWidget {
public:
    explicit TExpOfCalcMethodDialog(QWidget* owner);
    ~TExpOfCalcMethodDialog() override;

    static bool Show(QWidget* owner);
    static TExpOfCalcMethodDialog* Instance();
    // Sets up the printer for a print; false when the user cancels. The
    // program's runs the print dialog; tests print into files.
    static std::function<bool(QPrinter&, QWidget* parent)>& PrinterChooser();

    bool Setup();
    void BuildGroupTabs();
    void BuildText();

    void GroupTabsChange();
    void mfSaveClick();
    void mfPrintClick();
    void mfCloseClick();
    void meSheetCopyClick();
    void meCopyAllClick();
    void mhManualClick();

    QTabBar* GroupTabs;
    QTextEdit* TextMemo;
    QMenuBar* DialogMenu;
    QAction* mfSave;
    QAction* mfPrint;
    QAction* mfClose;
    QAction* meSheetCopy;
    QAction* meCopyAll;
    QAction* mhManual;

private:
    std::unique_ptr<TDocumentWatch> watch_;
};
