// The hatch set in memory: command words, special ground kinds and the code
// tree over one category.

#include "foundation/Boringhachdata.h"

#include "Qtprint.h"

#include <gtest/gtest.h>

#include <functional>

using quarn::TBoringHachTree;

namespace {

// Fields without an argument keep the values of a fresh entry, so the result has no patterns.
THachEntry entry(int32_t code, const QString& name = QString(), int32_t codeType = hctRock)
{
    THachEntry e;
    e.code = code;
    e.name = name;
    e.codeType = codeType;
    return e;
}

// Every node's children strictly ascending, each child one level deeper,
// its code the prefix of its own code at the parent's level, parent set.
void expectWellFormed(const TBoringHachTree& node)
{
    for (size_t i = 0; i < node.children.size(); ++i) {
        const TBoringHachTree& child = *node.children[i];
        EXPECT_EQ(child.level, node.level + 1);
        EXPECT_EQ(child.parent, &node);
        // PrefixOf cuts the child's code to as many digits as the parent's level: a child
        // 531100000 under a node of level 3 gives 531000000, which has to be the parent's code.
        EXPECT_EQ(TBoringHachTree::PrefixOf(child.code, node.level), node.code);
        // Strictly less also rules out two siblings with one code, which a repeated entry could
        // otherwise leave behind.
        if (i > 0) {
            EXPECT_LT(node.children[i - 1]->code, child.code);
        }
        expectWellFormed(child);
    }
}

}  // namespace

TEST(HachCommand, WordsAndKinds)
{
    // The position carries the meaning: the word at index i belongs to kind i + 1, so "circle" at
    // index 2 is kind 3.
    const char* words[] = {"move", "line", "circle", "triangle", "rectangle", "vline", "hline", "sline"};
    for (int kind = 1; kind <= 8; ++kind) {
        const QString word = QString::fromLatin1(words[kind - 1]);
        EXPECT_EQ(THachPatternCommand(kind).name, word);
        EXPECT_EQ(THachPatternCommand(word).kind, kind);
        // Parameters start at zero because a command read from a file may give only some of them,
        // and the rest have to count as 0.
        for (int32_t p : THachPatternCommand(word).parameters)
            EXPECT_EQ(p, 0);
    }
    // Exact, case-sensitive words; a kind outside 1 to 8 keeps its number
    // and has no word.
    EXPECT_EQ(THachPatternCommand(QStringLiteral("Move")).kind, 0);
    // An unknown word is kept as the name although its kind is 0, so a non-empty name does not
    // prove that the word is known.
    EXPECT_EQ(THachPatternCommand(QStringLiteral("Move")).name, QStringLiteral("Move"));
    EXPECT_EQ(THachPatternCommand(QStringLiteral("move ")).kind, 0);
    EXPECT_EQ(THachPatternCommand(QString()).kind, 0);
    EXPECT_EQ(THachPatternCommand(9).kind, 9);
    EXPECT_TRUE(THachPatternCommand(9).name.isEmpty());
    EXPECT_TRUE(THachPatternCommand(0).name.isEmpty());
}

TEST(HachEntry, ConstructedValuesAndSpecialKinds)
{
    const THachEntry fresh;
    EXPECT_EQ(fresh.codeType, 1);
    EXPECT_EQ(fresh.code, 0);
    EXPECT_FALSE(fresh.hasColor);
    // The colour field is white even without an own colour, so hasColor has to be asked first.
    EXPECT_EQ(fresh.color, 0xFFFFFF);
    EXPECT_EQ(fresh.arrange, 0);
    EXPECT_EQ(fresh.GetPatternCount(), 0);

    // The kind depends on code and code type together. 534000000 gives 3 under each type listed,
    // even 7, while 599200003 gives 2 under type 2 but 0 under types 1 and 4. The whole code has
    // to match: 534000001 gives 0.
    struct Case {
        int32_t codeType;
        int32_t code;
        int32_t kind;
    } cases[] = {
        {1, 534000000, 3}, {2, 534000000, 3}, {3, 534000000, 3}, {4, 534000000, 3}, {7, 534000000, 3},
        {2, 599200001, 1}, {2, 599200002, 1}, {1, 599200002, 0}, {2, 599200003, 2}, {1, 599200003, 0},
        {4, 599200003, 0}, {2, 599200004, 0}, {1, 534000001, 0}, {1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry(c.code, QString(), c.codeType).GetSpecialKind(), c.kind) << c.codeType << " " << c.code;
}

TEST(HachData, CategoriesByCodeType)
{
    TBoringHachData set;
    EXPECT_EQ(set.makerId, 0);
    // GetCategory gives the address of the set's own list, so the pointer is good only as long as
    // the set lives. Null stands for a type without a category and has to be checked for.
    EXPECT_EQ(set.GetCategory(1), &set.rock);
    EXPECT_EQ(set.GetCategory(2), &set.form);
    EXPECT_EQ(set.GetCategory(3), &set.mrock);
    EXPECT_EQ(set.GetCategory(4), &set.mform);
    EXPECT_EQ(set.GetCategory(0), nullptr);
    EXPECT_EQ(set.GetCategory(5), nullptr);
    EXPECT_EQ(set.GetCategory(-1), nullptr);
}

TEST(HachTree, LevelsAndPrefixes)
{
    // The level is the number of digits up to the last non-zero one in a nine-digit code:
    // 534000000 ends in six zeros, so its level is 3. Level 0 marks numbers that get no place in
    // the tree, such as 0 and the ten-digit 1000000000.
    const std::pair<uint32_t, int32_t> levels[] = {{500000000, 1}, {534000000, 3}, {531112000, 6},
                                                   {599200001, 9}, {0, 0},         {1000000000, 0}};
    for (const auto& [code, level] : levels)
        EXPECT_EQ(TBoringHachTree::LevelOf(code), level) << code;
    EXPECT_EQ(TBoringHachTree::PrefixOf(531112345, 4), 531100000u);
    // A zero among the kept digits gives a code that looks shallower: two digits of 501000000 make
    // 500000000, for which LevelOf answers 1.
    EXPECT_EQ(TBoringHachTree::PrefixOf(501000000, 2), 500000000u);
}

TEST(HachTree, ChainOfGroupingNodesAndLookUps)
{
    // Nodes point at the elements of this list, so it has to outlive the tree and must not be
    // resized meanwhile.
    const THachEntries list = {entry(531000000, QStringLiteral("a")), entry(531112000, QStringLiteral("b"))};
    TBoringHachTree root;
    TBoringHachTree::Build(root, list);
    expectWellFormed(root);

    // 500000000 -> 530000000 -> 531000000 (a) -> 531100000 -> 531110000 -> 531112000 (b)
    const uint32_t chain[] = {500000000, 530000000, 531000000, 531100000, 531110000, 531112000};
    const TBoringHachTree* node = &root;
    for (uint32_t code : chain) {
        ASSERT_EQ(node->children.size(), 1u) << code;
        node = node->children.front().get();
        EXPECT_EQ(node->code, code);
        const bool carries = code == 531000000 || code == 531112000;
        EXPECT_EQ(node->entry != nullptr, carries) << code;
    }
    EXPECT_EQ(node->entry, &list[1]);

    TBoringHachTree* found = TBoringHachTree::Find(root, 531112345);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->entry, &list[1]);
    // The path ends at the grouping node 531110000, and 531100000 above it has no entry either, so
    // the search falls back to 531000000.
    found = TBoringHachTree::Find(root, 531115000);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->code, 531000000u);
    EXPECT_EQ(found->entry, &list[0]);
    // An exact grouping node is the answer, without an entry.
    found = TBoringHachTree::Find(root, 531100000);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->code, 531100000u);
    EXPECT_EQ(found->entry, nullptr);
    // Off the path: no node with an entry above it.
    EXPECT_EQ(TBoringHachTree::Find(root, 532000000), nullptr);
    EXPECT_EQ(TBoringHachTree::Find(root, 221000000), nullptr);
}

TEST(HachTree, EmptyAndZeroListsGiveNoNodes)
{
    for (const THachEntries& list : {THachEntries{}, THachEntries{entry(0), entry(0)}}) {
        TBoringHachTree root;
        TBoringHachTree::Build(root, list);
        EXPECT_TRUE(root.children.empty());
        EXPECT_EQ(TBoringHachTree::Find(root, 531112000), nullptr);
        EXPECT_EQ(TBoringHachTree::Find(root, 0), nullptr);
    }
}

TEST(HachTree, FirstEntryOfACodeKeepsTheNodeAndLateEntriesFillGroups)
{
    const THachEntries list = {entry(531112000, QStringLiteral("deep")), entry(531200000, QStringLiteral("first")),
                               entry(531200000, QStringLiteral("second")), entry(531100000, QStringLiteral("group"))};
    TBoringHachTree root;
    TBoringHachTree::Build(root, list);
    expectWellFormed(root);
    TBoringHachTree* sand = TBoringHachTree::Find(root, 531200000);
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(sand->entry, &list[1]);
    // 531100000 was a grouping node of 531112000 before its own entry came.
    TBoringHachTree* gravel = TBoringHachTree::Find(root, 531100000);
    ASSERT_NE(gravel, nullptr);
    EXPECT_EQ(gravel->entry, &list[3]);
    // Filling the group keeps its subtree, so 531110000 is still below it.
    ASSERT_EQ(gravel->children.size(), 1u);
    EXPECT_EQ(TBoringHachTree::Find(root, 531150000)->entry, &list[3]);
}

TEST(HachTree, ChildrenAscendWhateverTheListOrder)
{
    // 100000400 has level 7 with zeros inside, so the nodes above it at levels 1 to 6 share the
    // code 100000000 and differ by level alone.
    const THachEntries list = {entry(599200003), entry(111200002), entry(531211000), entry(221151000),
                               entry(534000000), entry(531111000), entry(111300002), entry(219122200),
                               entry(599200001), entry(531120000), entry(531200000), entry(312010000),
                               entry(510000000), entry(540120000), entry(999030002), entry(100000400)};
    TBoringHachTree root;
    TBoringHachTree::Build(root, list);
    expectWellFormed(root);
    // Every entry is found exactly.
    for (const THachEntry& e : list) {
        TBoringHachTree* node = TBoringHachTree::Find(root, uint32_t(e.code));
        ASSERT_NE(node, nullptr) << e.code;
        // Comparing addresses works because the codes in the list are all different; a repeated
        // code would find the first entry.
        EXPECT_EQ(node->entry, &e);
    }
}

TEST(HachTree, CodesOutsideNineDigitsStayOutOfTheTree)
{
    // An edited file may carry any number; a multiple of 10^9 used to make
    // grouping nodes without end.
    const THachEntries list = {entry(1000000000), entry(2000000000), entry(-5), entry(int32_t(0x80000008)),
                               entry(1234567890), entry(531211000, QStringLiteral("sand"))};
    TBoringHachTree root;
    TBoringHachTree::Build(root, list);
    expectWellFormed(root);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children.front()->code, 500000000u);
    EXPECT_EQ(TBoringHachTree::Find(root, 1000000000), nullptr);
    EXPECT_EQ(TBoringHachTree::Find(root, 2000000000), nullptr);
    // This is -5 seen as an unsigned 32-bit number: 4294967296 - 5.
    EXPECT_EQ(TBoringHachTree::Find(root, 4294967291u), nullptr);
    EXPECT_EQ(TBoringHachTree::Find(root, 531211000)->entry, &list[5]);

    // A node that cannot lie below the one it is given is dropped.
    TBoringHachTree node(3, 531000000, nullptr);
    TBoringHachTree::Insert(node, std::make_shared<TBoringHachTree>(2, 530000000, nullptr));
    TBoringHachTree::Insert(node, std::make_shared<TBoringHachTree>(0, 0, nullptr));
    TBoringHachTree::Insert(node, nullptr);
    EXPECT_TRUE(node.children.empty());
}
