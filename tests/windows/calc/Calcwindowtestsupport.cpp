#include "windows/calc/Calcwindowtestsupport.h"

#include "document/Groupmanager.h"
#include "windows/calc/Calcwindowsinstall.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>

namespace calcwindowtest {

namespace {

class InstallWindows : public ::testing::Environment {
public:
    void SetUp() override { calc::InstallCalcWindows(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new InstallWindows);

} // namespace

quarn::platform::ScriptedModalRunner& dialogs()
{
    static quarn::platform::ScriptedModalRunner runner;
    return runner;
}

void Expose(QWidget* widget)
{
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
}

void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

bool ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
    return true;
}

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

void CalcWindowTest::SetUp()
{
    calctest::CalcTest::SetUp();
    dialogs().clear();
    dialogs().install();
    document()->SetModified(false);
}

void CalcWindowTest::TearDown()
{
    EXPECT_EQ(dialogs().unscripted(), 0) << "a form came that no step expected";
    quarn::platform::setModalRunner({});
    calctest::CalcTest::TearDown();
}

void CalcWindowTest::ThreeDataSets()
{
    WholeGroup()->SetName(QStringLiteral("A"));
    AddGroup(QStringLiteral("B"));
    AddGroup(QStringLiteral("C"));
}

group::TGroup* CalcWindowTest::Group(int index) const
{
    return document()->GetGroupManager()->GetGroup(index);
}

} // namespace calcwindowtest
