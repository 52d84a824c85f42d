/*
 * Keeps one list window for each simple test kind in a table keyed by the kind number.
 * ShowSimpleTestDialog does the work of making, showing and forgetting a window, and the numbered
 * functions at the end just pass their kind to it. The window itself adds the type check, the
 * message for a wrong type and the call of the edit window for its kind.
 */
#include "windows/tests/Simpletestdlg.h"

#include "organize/Simpletest.h"
#include "windows/tests/Simpletesteditdlg.h"

#include <QPointer>
#include <map>

namespace {

std::map<int, QPointer<TSimpleTestDialog>>& windows()
{
    static std::map<int, QPointer<TSimpleTestDialog>> table;
    return table;
}

} // namespace

TSimpleTestDialog::TSimpleTestDialog(QWidget* owner, int kind, TTestWindowCloseCallback closeCallback)
    : TTestListDialog(owner, kind, std::move(closeCallback))
{
}

TSimpleTestDialog::~TSimpleTestDialog() = default;

bool TSimpleTestDialog::AcceptsTest(organize::TBasicTest* test) const
{
    return dynamic_cast<organize::TSimpleTest*>(test) != nullptr;
}

QString TSimpleTestDialog::WrongTestMessage() const
{
    return QStringLiteral("与えられたデータはTSimpleTestデータタイプではありません");
}

bool TSimpleTestDialog::RunEditor(organize::TBasicTest* test)
{
    return ShowSimpleTestEditDialog(this, test, Kind());
}

bool ShowSimpleTestDialog(int kind, QWidget* owner, organize::TBasicTest* test)
{
    // operator[] adds an empty entry for a kind seen for the first time. The reference stays valid
    // while other kinds are added, since std::map doesn't move its elements.
    QPointer<TSimpleTestDialog>& window = windows()[kind];
    if (!owner && window) {
        window = nullptr;
        return true;
    }
    if (!window) {
        // The callback captures the kind by value, so the close notice finds the same table entry
        // again.
        window = new TSimpleTestDialog(
            owner, kind, [kind](QWidget* o, organize::TBasicTest* t) { return ShowSimpleTestDialog(kind, o, t); });
        window->Setup(test);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

TSimpleTestDialog* SimpleTestDialogOfKind(int kind)
{
    // find is used so that asking about a kind never shown adds no entry. An entry whose window is
    // forgotten or destroyed also gives null.
    const auto it = windows().find(kind);
    return it == windows().end() ? nullptr : it->second.data();
}

// Gives each kind a function with the plain (owner, test) signature, the kind number being fixed
// in the name and the body.
#define PELORUM_SIMPLE_SHOW(n)                                                                                         \
    bool ShowSimpleTestDialog##n(QWidget* owner, organize::TBasicTest* test)                                           \
    {                                                                                                                  \
        return ShowSimpleTestDialog(n, owner, test);                                                                   \
    }
PELORUM_SIMPLE_SHOW(2)
PELORUM_SIMPLE_SHOW(3)
PELORUM_SIMPLE_SHOW(6)
PELORUM_SIMPLE_SHOW(7)
PELORUM_SIMPLE_SHOW(9)
PELORUM_SIMPLE_SHOW(10)
PELORUM_SIMPLE_SHOW(11)
PELORUM_SIMPLE_SHOW(12)
PELORUM_SIMPLE_SHOW(13)
PELORUM_SIMPLE_SHOW(15)
PELORUM_SIMPLE_SHOW(16)
PELORUM_SIMPLE_SHOW(17)
PELORUM_SIMPLE_SHOW(18)
PELORUM_SIMPLE_SHOW(19)
PELORUM_SIMPLE_SHOW(34)
PELORUM_SIMPLE_SHOW(35)
#undef PELORUM_SIMPLE_SHOW
