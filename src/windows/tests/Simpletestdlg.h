#pragma once
// The list window of the sixteen simple laboratory test kinds (water
// content, densities, limits, chemical tests ...): the list frame bound to an
// organize::TSimpleTest, whose edit window is TSimpleTestEditDialog. One
// window per kind, kept by the kind's show function.

#include "windows/tests/Testlistdlg.h"

class TSimpleTestDialog : public TTestListDialog {
    Q_OBJECT
public:
    TSimpleTestDialog(QWidget* owner, int kind, TTestWindowCloseCallback closeCallback);
    ~TSimpleTestDialog() override;

protected:
    bool AcceptsTest(organize::TBasicTest* test) const override;
    QString WrongTestMessage() const override;
    bool RunEditor(organize::TBasicTest* test) override;
};

// The show functions by kind number. With an owner, or while the kind has no
// window: the window is made (and bound) when missing, then shown and
// raised. With a null owner while the window exists: the window is
// forgotten (its close). Always true.
bool ShowSimpleTestDialog(int kind, QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog2(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog3(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog6(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog7(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog9(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog10(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog11(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog12(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog13(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog15(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog16(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog17(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog18(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog19(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog34(QWidget* owner, organize::TBasicTest* test);
bool ShowSimpleTestDialog35(QWidget* owner, organize::TBasicTest* test);

// The open list window of a simple kind, or null (tests).
TSimpleTestDialog* SimpleTestDialogOfKind(int kind);
