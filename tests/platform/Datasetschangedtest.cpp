// The data-sets-changed notice and the diagram window table.

#include "platform/Datasetschanged.h"
#include "platform/widgets/Diagramwindowhooks.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace quarn::platform;

TEST(DataSetsChanged, HandlersRunInOrderAndMayRemoveThemselves)
{
    ClearDataSetsChangedHandlers();
    QStringList calls;
    int second = 0;
    const int first = AddDataSetsChangedHandler([&] {
        calls << QStringLiteral("first");
        // A window that closes takes the next window with it.
        RemoveDataSetsChangedHandler(second);
    });
    second = AddDataSetsChangedHandler([&] { calls << QStringLiteral("second"); });
    AddDataSetsChangedHandler([&] { calls << QStringLiteral("third"); });
    EXPECT_EQ(AddDataSetsChangedHandler({}), 0);
    NotifyDataSetsChanged();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    RemoveDataSetsChangedHandler(first);
    calls.clear();
    NotifyDataSetsChanged();
    EXPECT_EQ(calls, QStringList{QStringLiteral("third")});
    ClearDataSetsChangedHandlers();
    calls.clear();
    NotifyDataSetsChanged();
    EXPECT_TRUE(calls.isEmpty());
}

TEST(DiagramWindows, HooksByGraphType)
{
    ClearDiagramWindows();
    EXPECT_FALSE(HasDiagramWindow(1));
    EXPECT_FALSE(ShowDiagramWindow(nullptr, 1, 0));
    int shown = -1;
    RegisterDiagramWindow(1, [&](QWidget*, int index) {
        shown = index;
        return true;
    });
    EXPECT_TRUE(HasDiagramWindow(1));
    EXPECT_FALSE(HasDiagramWindow(2));
    EXPECT_TRUE(ShowDiagramWindow(nullptr, 1, 3));
    EXPECT_EQ(shown, 3);
    RegisterDiagramWindow(1, {});
    EXPECT_FALSE(HasDiagramWindow(1));
}

} // namespace
