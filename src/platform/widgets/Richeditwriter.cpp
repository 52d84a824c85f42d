/*
 * Writes text at the caret of a rich edit by changing the current character format and then
 * inserting with it. The sizes and offsets all derive from the base size, so a change of it is
 * followed by Derive(). Without an edit the numbers are still kept, and the writing calls do
 * nothing.
 */
#include "platform/widgets/Richeditwriter.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

TRichEditWriter::TRichEditWriter(QTextEdit* richEdit) : richEdit_(richEdit)
{
    baseSize_ = richEdit_ ? richEdit_->font().pointSize() : 0;
    Derive();
}

void TRichEditWriter::Derive()
{
    // Integer arithmetic cuts toward zero exactly where a product of reals
    // could fall a hair below a whole number.
    superscriptOffset_ = baseSize_ * 45 / 100;
    // Base size 9 gives -27 / 10 = -2, with superscript offset 4 and small size 6.
    subscriptOffset_ = -(baseSize_ * 3) / 10;
    smallSize_ = baseSize_ * 3 / 4;
}

void TRichEditWriter::SetSize(int points)
{
    baseSize_ = points;
    if (richEdit_) {
        QTextCharFormat f = richEdit_->currentCharFormat();
        f.setFontPointSize(points);
        richEdit_->setCurrentCharFormat(f);
    }
    Derive();
}

void TRichEditWriter::Apply(int offset, int size)
{
    if (!richEdit_)
        return;
    QTextCharFormat f = richEdit_->currentCharFormat();
    f.setProperty(OffsetProperty, offset);
    // Qt takes the baseline offset as a percentage of the font size: offset 4 at size 7 gives
    // about 57. A size of zero or less, as from a font set in pixels, leaves size and baseline
    // alone.
    if (size > 0) {
        f.setFontPointSize(size);
        f.setBaselineOffset(offset == 0 ? 0.0 : 100.0 * offset / size);
    }
    richEdit_->setCurrentCharFormat(f);
}

void TRichEditWriter::Normal()
{
    Apply(0, baseSize_);
}

void TRichEditWriter::Superscript()
{
    Apply(superscriptOffset_, smallSize_);
}

void TRichEditWriter::Subscript()
{
    Apply(subscriptOffset_, smallSize_);
}

void TRichEditWriter::Add(const QString& text)
{
    if (text.isEmpty() || !richEdit_)
        return;
    QTextCursor cursor = richEdit_->textCursor();
    cursor.insertText(text, richEdit_->currentCharFormat());
    richEdit_->setTextCursor(cursor);
}

void TRichEditWriter::AddShifted(const QString& text, bool superscript)
{
    if (text.isEmpty() || !richEdit_)
        return;
    // The families current before the shifted run are put back after it if they changed, so that
    // the following text keeps its face.
    const QStringList families = richEdit_->currentCharFormat().fontFamilies().toStringList();
    if (superscript)
        Superscript();
    else
        Subscript();
    Add(text);
    Normal();
    QTextCharFormat f = richEdit_->currentCharFormat();
    if (f.fontFamilies().toStringList() != families) {
        f.setFontFamilies(families);
        richEdit_->setCurrentCharFormat(f);
    }
}

void TRichEditWriter::AddSuperscript(const QString& text)
{
    AddShifted(text, true);
}

void TRichEditWriter::AddSubscript(const QString& text)
{
    AddShifted(text, false);
}
