#pragma once
// The list windows of the organized tests by folded kind (Testcodes.h). The
// window libraries fill the table at program start; it is empty by default,
// so model code and its tests never open a window. A stand-in test carries
// the kind of its code, so its window is found the same way.

#include <cstdint>
#include <functional>

class QWidget;

namespace organize {

class TBasicTest;

// Opens (or shows again) the test's window; false when none opened.
using TTestWindowHook = std::function<bool(QWidget* owner, TBasicTest* test)>;

// False for a kind outside the table of classes; an empty hook clears it.
bool SetTestWindowHook(int32_t foldedKind, TTestWindowHook hook);
TTestWindowHook GetTestWindowHook(int32_t foldedKind);

// The window of the test's kind; false for a null test or a kind without
// window.
bool ShowTestListWindow(QWidget* owner, TBasicTest* test);

} // namespace organize
