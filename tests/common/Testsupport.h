#pragma once
// What every test binary shares: the scripted message service, the fixture
// folder and the public delivered data beside the repository.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace quarn::platform {
class RecordingMessageService;
}

namespace pelorum::test {

// The message service installed for the whole test run. Tests that expect
// messages clear it first.
quarn::platform::RecordingMessageService& messages();

// tests/data of the source tree.
QString testDataDir();

// ../shared/realdata beside the repository (or $PELORUM_REALDATA); empty when
// it is not there.
QString realDataDir();

// Runs body in a forked child in which no file can grow beyond limit bytes,
// so that a write past it fails as it does on a full disk. The child's exit
// code is body's result; -1 when the child could not run or did not end by
// itself. What body changes in memory stays in the child.
int runWithFileSizeLimit(qint64 limit, const std::function<int()>& body);

}  // namespace pelorum::test

// Skips the current test when the public delivered data is absent.
#define PELORUM_REQUIRE_REALDATA(dirVar)                                                   \
    const QString dirVar = ::pelorum::test::realDataDir();                                 \
    if (dirVar.isEmpty())                                                                  \
    GTEST_SKIP() << "shared/realdata not found beside the repository; set PELORUM_REALDATA"
