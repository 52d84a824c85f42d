// A project whose entries cannot be parsed for want of memory: the open says
// so, whichever entry it was and wherever in it the memory ran out, and the
// open document stays as it was.
//
// The memory runs out at a point the test controls: this program's aligned
// allocations (the parser's node pool takes its blocks so, and nothing else
// of an open does) fail once a given number of them has been made.

#include "Documenttestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Aligned allocations left before they fail; below zero, they never fail.
std::atomic<long> g_alignedLeft{-1};
std::atomic<long> g_alignedMade{0};

void* alignedAllocation(std::size_t size, std::align_val_t alignment)
{
    const long left = g_alignedLeft.load();
    if (left == 0)
        throw std::bad_alloc();
    if (left > 0)
        g_alignedLeft.store(left - 1);
    g_alignedMade.fetch_add(1);
    void* room = nullptr;
    const std::size_t align = std::max(std::size_t(alignment), sizeof(void*));
    if (posix_memalign(&room, align, size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return room;
}

// Aligned allocations fail after the given number while it is held.
class TMemoryRunsOut {
public:
    explicit TMemoryRunsOut(long after) { g_alignedLeft.store(after); }
    ~TMemoryRunsOut() { g_alignedLeft.store(-1); }
    TMemoryRunsOut(const TMemoryRunsOut&) = delete;
    TMemoryRunsOut& operator=(const TMemoryRunsOut&) = delete;
};

} // namespace

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return alignedAllocation(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return alignedAllocation(size, alignment);
}

void operator delete(void* room, std::align_val_t) noexcept
{
    std::free(room);
}

void operator delete(void* room, std::size_t, std::align_val_t) noexcept
{
    std::free(room);
}

void operator delete[](void* room, std::align_val_t) noexcept
{
    std::free(room);
}

void operator delete[](void* room, std::size_t, std::align_val_t) noexcept
{
    std::free(room);
}

using namespace doctest;

class OutOfMemoryTest : public DocumentTest {};

TEST_F(OutOfMemoryTest, AnEntryParsedWithoutMemoryIsNamedAsSuch)
{
    // Sites enough that their entry takes several blocks of nodes: the
    // memory then also runs out half-way through one.
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TProject* project = registry->AddProject();
    project->SetName(QStringLiteral("調査A"));
    for (int i = 0; i < 60; ++i)
        registry->AddSite(project->GetId())->SetName(QStringLiteral("B-%1").arg(i + 1));
    const QString path = tempPath(QStringLiteral("sites.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QString base = tempPath(QStringLiteral("base.gxr"));
    ASSERT_TRUE(document()->SaveToFile(base));

    // What a whole open takes.
    const long before = g_alignedMade.load();
    ASSERT_TRUE(document()->Open(path));
    const long needed = g_alignedMade.load() - before;
    ASSERT_GT(needed, 11) << "the parse takes its nodes from aligned blocks";
    ASSERT_TRUE(document()->Open(base));

    const QString memory = QStringLiteral("ファイルが大きすぎます(読み込むためのメモリを確保できません)");
    for (long after = 0; after < needed; ++after) {
        SCOPED_TRACE(after);
        const QString snapshot = Snapshot(document());
        messages().clear();
        bool opened = false;
        {
            TMemoryRunsOut out(after);
            opened = document()->Open(path);
        }
        ASSERT_FALSE(opened);
        // One box: the file, that a limit was met, which one, and the entry;
        // never that the content is wrong.
        ASSERT_EQ(messages().messages().size(), 1);
        const QStringList lines = messages().messages()[0].split(u'\n');
        EXPECT_TRUE(lines.contains(memory)) << messages().messages()[0].toStdString();
        EXPECT_FALSE(messages().messages()[0].contains(QStringLiteral("内容が正しくない")));
        EXPECT_TRUE(
            lines.contains(QStringLiteral("ファイルが読み込める限度を超えているため読み込めません(%1)").arg(path)));
        EXPECT_EQ(Snapshot(document()), snapshot);
        EXPECT_EQ(document()->GetPath(), base);
    }
    // With the memory back the same file opens.
    messages().clear();
    EXPECT_TRUE(document()->Open(path));
    EXPECT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 60);
}
