/*
 * Shows the calculation-method report of one data set in a tool window and lets the user save,
 * print or copy it. Show creates the window once and Setup fills the tabs and the text; later
 * calls bring the open window forward. BuildText clears the edit and lets the report generator
 * write into it through a small adapter, and a tab change runs it again for the newly selected
 * group. Menu and tab signals pass through one guarded wrapper. Closing deletes the window, and
 * its destructor clears the shared pointer so that the next Show starts afresh.
 */
#include "windows/calc/Expofcalcmethoddlg.h"

#include "dataio/Savebytempfile.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "draw/Quarnfacemap.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "platform/widgets/Richeditwriter.h"
#include "platform/widgets/Richtextfile.h"
#include "sheet/Sheettextfile.h"
#include "windows/calc/Calcformutil.h"
#include "windows/calc/Calcwindowwatch.h"
#include "windows/calc/Expofcalcmethodtext.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Non-owning: Show sets it and the destructor resets it, so it does not dangle after the window
// has deleted itself on close.
TExpOfCalcMethodDialog* instance = nullptr;

const QString kMincho = QStringLiteral("ＭＳ 明朝");

// The mapped family is what Qt draws with, while FaceProperty keeps the face name as requested.
// Only the current format changes, so text already written keeps its face.
void setFace(QTextEdit* edit, const QString& face)
{
    QTextCharFormat format = edit->currentCharFormat();
    format.setFontFamilies({quarn::draw::QtFamilyForFace(face)});
    format.setProperty(FaceProperty, face);
    edit->setCurrentCharFormat(format);
}

// The report's writer over the window's rich edit.
class TRichEditExpWriter final : public TExpTextWriter {
public:
    // Both members work on the same edit, which must outlive the writer.
    explicit TRichEditExpWriter(QTextEdit* edit) : edit_(edit), writer_(edit) {}

    int GetBaseSize() const override { return writer_.GetBaseSize(); }
    void SetSize(int points) override { writer_.SetSize(points); }
    // Goes through setFace instead of writer_, so that FaceProperty is recorded together with the
    // family.
    void SetFace(const QString& face) override { setFace(edit_, face); }
    void Normal() override { writer_.Normal(); }
    void Add(const QString& text) override { writer_.Add(text); }
    void AddSuperscript(const QString& text) override { writer_.AddSuperscript(text); }
    void AddSubscript(const QString& text) override { writer_.AddSubscript(text); }
    void LineBreak() override { writer_.Add(QStringLiteral("\n")); }

private:
    QTextEdit* edit_;
    TRichEditWriter writer_;
};

// The lines the edit shows, without attributes.
QString plainLines(const QTextEdit* edit)
{
    QStringList lines;
    // One text block is one line. Blocks "A", empty and "B" give A, a blank line and B, with no
    // line break after the last.
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

TExpOfCalcMethodDialog::TExpOfCalcMethodDialog(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("ExpOfCalcMethodDialog"));
    // close() therefore ends the object's life; no pointer to the window may be used after the
    // event loop has handled the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("計算方法"));
    resize(839, 756);

    DialogMenu = new QMenuBar(this);
    QMenu* file = DialogMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mfSave = file->addAction(QStringLiteral("名前を付けて保存"));
    file->addSeparator();
    mfPrint = file->addAction(QStringLiteral("シートを印刷(&P)"));
    file->addSeparator();
    mfClose = file->addAction(QStringLiteral("閉じる(&C)"));
    QMenu* edit = DialogMenu->addMenu(QStringLiteral("編集(&E)"));
    meSheetCopy = edit->addAction(QStringLiteral("コピー(&S)"));
    meCopyAll = edit->addAction(QStringLiteral("全てを選択してコピー(&A)"));
    QMenu* help = DialogMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = help->addAction(QStringLiteral("マニュアル(&M)"));

    TextMemo = new QTextEdit(this);
    TextMemo->setObjectName(QStringLiteral("TextMemo"));
    TextMemo->setReadOnly(true);
    TextMemo->setAcceptRichText(true);
    TextMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(quarn::draw::QtFamilyForFace(kMincho));
    font.setPointSize(10);
    TextMemo->setFont(font);
    TextMemo->document()->setDefaultFont(font);
    GroupTabs = new QTabBar(this);
    GroupTabs->setShape(QTabBar::RoundedSouth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setMenuBar(DialogMenu);
    layout->addWidget(TextMemo, 1);
    layout->addWidget(GroupTabs);

    // Wraps a handler so that it runs inside runGuarded. The returned lambda takes no arguments,
    // so Qt drops the tab index or the checked state and one wrapper serves both kinds of signal.
    const auto guarded = [this](void (TExpOfCalcMethodDialog::*handler)()) {
        return [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(GroupTabs, &QTabBar::currentChanged, this, guarded(&TExpOfCalcMethodDialog::GroupTabsChange));
    connect(mfSave, &QAction::triggered, this, guarded(&TExpOfCalcMethodDialog::mfSaveClick));
    connect(mfPrint, &QAction::triggered, this, guarded(&TExpOfCalcMethodDialog::mfPrintClick));
    connect(mfClose, &QAction::triggered, this, guarded(&TExpOfCalcMethodDialog::mfCloseClick));
    connect(meSheetCopy, &QAction::triggered, this, guarded(&TExpOfCalcMethodDialog::meSheetCopyClick));
    connect(meCopyAll, &QAction::triggered, this, guarded(&TExpOfCalcMethodDialog::meCopyAllClick));
    connect(mhManual, &QAction::triggered, this, guarded(&TExpOfCalcMethodDialog::mhManualClick));

    // Held as a member, so the callback lives no longer than the window it closes.
    watch_ = std::make_unique<TDocumentWatch>([this] { close(); }, true);
}

TExpOfCalcMethodDialog::~TExpOfCalcMethodDialog()
{
    // A window constructed directly, without Show, must not clear the pointer to the shared one.
    if (instance == this)
        instance = nullptr;
}

TExpOfCalcMethodDialog* TExpOfCalcMethodDialog::Instance()
{
    return instance;
}

// Returned by reference so that a caller can put another chooser in place; the replacement stays
// in force for the rest of the run.
std::function<bool(QPrinter&, QWidget*)>& TExpOfCalcMethodDialog::PrinterChooser()
{
    static std::function<bool(QPrinter&, QWidget*)> chooser = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return chooser;
}

bool TExpOfCalcMethodDialog::Show(QWidget* owner)
{
    // Setup runs just for a new window. An open one keeps its tab and text and is merely brought
    // to the front.
    if (!instance) {
        instance = new TExpOfCalcMethodDialog(owner);
        instance->Setup();
    }
    instance->show();
    instance->raise();
    instance->activateWindow();
    return true;
}

bool TExpOfCalcMethodDialog::Setup()
{
    BuildGroupTabs();
    return true;
}

void TExpOfCalcMethodDialog::BuildGroupTabs()
{
    // The text is built explicitly afterwards, so the first report does not depend on the tab bar
    // sending a change signal.
    FillAllGroupTabs(GroupTabs);
    BuildText();
}

void TExpOfCalcMethodDialog::BuildText()
{
    TGroupManager* groups = GetCurrentGroupManager();
    const int count = groups ? groups->GetGroupCount() : 0;
    int index = GroupTabs->currentIndex();
    // With no tab selected (-1), or an index beyond the groups, the first group is used.
    if (index < 0 || index >= count) {
        index = 0;
        // Without the blocker, setCurrentIndex would signal GroupTabsChange and run BuildText
        // again from inside itself.
        const QSignalBlocker block(GroupTabs);
        if (GroupTabs->count() > 0)
            GroupTabs->setCurrentIndex(0);
    }
    TextMemo->clear();
    // The size is set before the face: setCurrentCharFormat replaces the whole format, while
    // setFace adds to the current one. Swapped, the face would be lost. Both follow clear(), which
    // can reset the current format.
    QTextCharFormat base;
    base.setFontPointSize(10);
    TextMemo->setCurrentCharFormat(base);
    setFace(TextMemo, kMincho);
    // Without groups the edit stays blank, and GetGroup is not called with an index that has no
    // group.
    if (count == 0)
        return;
    TRichEditExpWriter writer(TextMemo);
    TExpOfCalcMethodText text(writer, GetCurrentOptions());
    // The tab position serves directly as the group index, so the tabs must keep the group
    // manager's order.
    text.BuildReport(groups->GetGroup(index)->GetId());
    // Writing leaves the cursor at the end; moving it back opens the report at its top.
    TextMemo->moveCursor(QTextCursor::Start);
}

void TExpOfCalcMethodDialog::GroupTabsChange()
{
    BuildText();
}

void TExpOfCalcMethodDialog::mfSaveClick()
{
    QString path;
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("名前を付けて保存"),
            QStringLiteral("リッチテキスト (*.rtf)|*.rtf|テキスト (*.txt)|*.txt|全てのファイル (*.*)|*.*"),
            QStringLiteral("rtf"), path))
        return;
    bool saved = false;
    // The suffix of the final path decides the format, not the filter picked in the dialog:
    // "report.doc", or a name without suffix, is written as plain text.
    if (QFileInfo(path).suffix().toUpper() == QLatin1String("RTF"))
        saved = quarn::SaveBytesByTempFile(path, RichTextOf(*TextMemo->document()), QStringLiteral("rtf"));
    else
        // Code page 932 where every character survives it, else UTF-8 with
        // a byte-order mark: no character is lost to the code page.
        saved = quarn::SaveTextLinesToFile(path, plainLines(TextMemo));
    if (!saved)
        quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
}

void TExpOfCalcMethodDialog::mfPrintClick()
{
    QPrinter printer;
    // An empty chooser function is treated like a cancelled dialog, since calling it would throw.
    if (!PrinterChooser() || !PrinterChooser()(printer, this))
        return;
    printer.setDocName(QString());
    TextMemo->print(&printer);
    // The printer's state is read after printing, because print() returns no result.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        quarn::platform::messageService().showMessage(QStringLiteral("印刷に失敗しました"));
}

void TExpOfCalcMethodDialog::mfCloseClick()
{
    close();
}

void TExpOfCalcMethodDialog::meSheetCopyClick()
{
    // Copies the user's selection; with nothing selected the clipboard is left as it was.
    TextMemo->copy();
}

void TExpOfCalcMethodDialog::meCopyAllClick()
{
    // selectAll replaces the user's selection, so the cursor is saved with its anchor and put back
    // after copying.
    const QTextCursor kept = TextMemo->textCursor();
    TextMemo->selectAll();
    TextMemo->copy();
    TextMemo->setTextCursor(kept);
}

void TExpOfCalcMethodDialog::mhManualClick()
{
    OpenManual(1);
}
