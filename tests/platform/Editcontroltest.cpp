#include "platform/widgets/Editcontrol.h"
#include "platform/widgets/Richeditwriter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Calls the helper from the key-down of every control it watches, as a
// window's key handlers do, and eats the keys it zeroes.
class KeyHook : public QObject {
public:
    explicit KeyHook(quarn::TEditControl& helper) : helper_(helper) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return helper_.KeyDown(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    quarn::TEditControl& helper_;
};

// A control that is no edit: it only notes the keys it gets.
class KeyRecorder : public QWidget {
public:
    struct Seen {
        int key;
        bool paste, copy, cut;
    };
    std::vector<Seen> presses;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        presses.push_back(
            {e->key(), e->matches(QKeySequence::Paste), e->matches(QKeySequence::Copy), e->matches(QKeySequence::Cut)});
    }
};

struct Form {
    QWidget window;
    QLineEdit* first = new QLineEdit;
    QComboBox* combo = new QComboBox;
    QLineEdit* last = new QLineEdit;
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(combo);
        layout->addWidget(last);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::InsertAtBottom);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
};

void press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &e);
}

} // namespace

TEST(EditControl, EnterMovesAlongTheFocusChain)
{
    Form form;
    quarn::TEditControl helper(&form.window);
    KeyHook hook(helper);
    form.first->installEventFilter(&hook);
    form.combo->installEventFilter(&hook);
    form.combo->lineEdit()->installEventFilter(&hook);

    form.first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form.first->hasFocus());
    press(form.first, Qt::Key_Return);
    EXPECT_TRUE(form.combo->hasFocus());

    form.combo->setEditText(QStringLiteral("typed"));
    const int items = form.combo->count();
    press(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(form.first->hasFocus());
    EXPECT_EQ(form.combo->count(), items); // the combo box never saw the Enter
}

TEST(EditControl, EnterReachesTheEditWhenTheFlagIsCleared)
{
    Form form;
    quarn::TEditControl helper(&form.window);
    helper.enterMovesFocus = false;
    KeyHook hook(helper);
    form.first->installEventFilter(&hook);
    int returns = 0;
    QObject::connect(form.first, &QLineEdit::returnPressed, [&] { ++returns; });
    form.first->setFocus();
    QApplication::processEvents();
    press(form.first, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(form.first->hasFocus());

    int key = Qt::Key_Return;
    EXPECT_TRUE(helper.EditKeyPress(form.first, key, Qt::NoModifier));
    EXPECT_EQ(key, Qt::Key_Return);
    helper.enterMovesFocus = true;
    key = Qt::Key_A;
    EXPECT_TRUE(helper.EditKeyPress(form.first, key, Qt::NoModifier));
    EXPECT_EQ(key, Qt::Key_A);
}

TEST(EditControl, ClipboardAndDeleteByKindOfControl)
{
    Form form;
    quarn::TEditControl helper(&form.window);
    QApplication::clipboard()->setText(QStringLiteral("貼付"));

    form.first->setText(QStringLiteral("abcdef"));
    form.first->setSelection(1, 2);
    helper.Cut(form.first);
    EXPECT_EQ(form.first->text(), QStringLiteral("adef"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bc"));
    form.first->setSelection(0, 1);
    helper.Paste(form.first);
    EXPECT_EQ(form.first->text(), QStringLiteral("bcdef"));
    form.first->setSelection(3, 2);
    helper.Delete(form.first);
    EXPECT_EQ(form.first->text(), QStringLiteral("bcd"));
    form.first->deselect();
    form.first->setCursorPosition(0);
    helper.Delete(form.first); // nothing selected: nothing deleted
    EXPECT_EQ(form.first->text(), QStringLiteral("bcd"));

    form.combo->setEditText(QStringLiteral("xyz"));
    form.combo->lineEdit()->selectAll();
    helper.Copy(form.combo);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("xyz"));

    KeyRecorder grid;
    helper.Paste(&grid);
    helper.Copy(&grid);
    helper.Cut(&grid);
    helper.Delete(&grid);
    ASSERT_EQ(grid.presses.size(), 4u);
    EXPECT_TRUE(grid.presses[0].paste);
    EXPECT_TRUE(grid.presses[1].copy);
    EXPECT_TRUE(grid.presses[2].cut);
    EXPECT_EQ(grid.presses[3].key, Qt::Key_Delete);
}

TEST(RichEditWriter, SizesFollowTheBaseSize)
{
    struct Case {
        int base, up, down, small;
    };
    for (const Case c : {Case{11, 4, -3, 8}, Case{9, 4, -2, 6}, Case{12, 5, -3, 9}}) {
        QTextEdit edit;
        QFont font = edit.font();
        font.setPointSize(c.base);
        edit.setFont(font);
        TRichEditWriter writer(&edit);
        EXPECT_EQ(writer.GetBaseSize(), c.base);
        EXPECT_EQ(writer.GetSuperscriptOffset(), c.up) << c.base;
        EXPECT_EQ(writer.GetSubscriptOffset(), c.down) << c.base;
        EXPECT_EQ(writer.GetSmallSize(), c.small) << c.base;
    }
    QTextEdit edit;
    TRichEditWriter writer(&edit);
    writer.SetSize(11);
    EXPECT_EQ(writer.GetSuperscriptOffset(), 4);
    EXPECT_EQ(edit.currentCharFormat().fontPointSize(), 11.0);
}

TEST(RichEditWriter, RunsCarryTheirOffsetsAndSizes)
{
    QTextEdit edit;
    TRichEditWriter writer(&edit);
    writer.SetSize(12);
    writer.Normal();
    const QTextCharFormat before = edit.currentCharFormat();
    writer.AddSuperscript(QString());
    writer.AddSubscript(QString());
    writer.Add(QString());
    EXPECT_EQ(edit.currentCharFormat(), before);
    EXPECT_TRUE(edit.toPlainText().isEmpty());

    writer.Add(QStringLiteral("E"));
    writer.AddSubscript(QStringLiteral("50"));
    writer.Add(QStringLiteral(" m"));
    writer.AddSuperscript(QStringLiteral("2"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("E50 m2"));
    auto formatAt = [&](int pos) {
        QTextCursor c(edit.document());
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    EXPECT_EQ(formatAt(0).property(TRichEditWriter::OffsetProperty).toInt(), 0);
    EXPECT_EQ(formatAt(0).fontPointSize(), 12.0);
    EXPECT_EQ(formatAt(1).property(TRichEditWriter::OffsetProperty).toInt(), -3);
    EXPECT_EQ(formatAt(1).fontPointSize(), 9.0);
    EXPECT_EQ(formatAt(4).fontPointSize(), 12.0);
    EXPECT_EQ(formatAt(5).property(TRichEditWriter::OffsetProperty).toInt(), 5);
    EXPECT_EQ(edit.currentCharFormat().fontPointSize(), 12.0);
}
