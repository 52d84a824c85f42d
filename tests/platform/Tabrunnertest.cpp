/*
 * Takes the shared table of tab runners through refusal, registration, call and removal, with
 * lambdas in place of dialogs.
 */
#include "platform/widgets/Tabrunner.h"

#include <gtest/gtest.h>

using namespace quarn::platform;

TEST(TabRunner, RegistersKnownKeysOnlyAndRunsWithModeAndName)
{
    // The table outlives a single test, so it is emptied at both ends; a runner left behind would
    // refer to locals that are gone.
    ClearTabRunners();
    EXPECT_FALSE(
        RegisterTabRunner(QStringLiteral("TUnknownDialog::Run"), [](QWidget*, int, QString&) { return true; }));
    EXPECT_FALSE(HasTabRunner(QStringLiteral("TUnknownDialog::Run")));

    int seenMode = -1;
    // The runner gets the name by reference, so what it writes reaches the caller of RunTabRunner.
    EXPECT_TRUE(
        RegisterTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), [&](QWidget*, int mode, QString& name) {
            seenMode = mode;
            name = QStringLiteral("代表N値");
            return true;
        }));
    EXPECT_TRUE(HasTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show")));
    QString name;
    EXPECT_TRUE(RunTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), nullptr, 1, name));
    EXPECT_EQ(seenMode, 1);
    EXPECT_EQ(name, QStringLiteral("代表N値"));

    // Unregistered keys run nothing; an empty runner removes the entry.
    QString untouched = QStringLiteral("x");
    EXPECT_FALSE(RunTabRunner(QStringLiteral("TLayerDialog::Run"), nullptr, 0, untouched));
    EXPECT_EQ(untouched, QStringLiteral("x"));
    // Removal also returns true.
    EXPECT_TRUE(RegisterTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), {}));
    EXPECT_FALSE(HasTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show")));
    ClearTabRunners();
}
