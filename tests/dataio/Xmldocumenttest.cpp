#include "dataio/Xmldocument.h"
#include "dataio/Xmlname.h"

#include "Xmltestutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace quarn;
using pelorum::test::dumpDocument;
using pelorum::test::dumpNode;

namespace {

// Children named by the given letters, in order.
void addChildren(TXmlNode& node, const char* names)
{
    for (const char* p = names; *p; ++p)
        node.AddChild(QString(QChar(*p)));
}

// Index of child among node's children, -1 for null.
int indexOf(const TXmlNode& node, const TXmlNode* child)
{
    for (int i = 0; i < node.GetCount(); ++i) {
        if (node.GetChild(i) == child)
            return i;
    }
    return -1;
}

} // namespace

TEST(XmlNodeCursor, FindChildAndFindNextSiblingWalkOneName)
{
    TXmlNode node;
    EXPECT_EQ(node.FindChild(QStringLiteral("a")), nullptr);
    TXmlNode* added = node.AddChild(QStringLiteral("a"));
    EXPECT_EQ(node.NextChild(), added);

    TXmlNode five;
    addChildren(five, "abaca");
    EXPECT_EQ(indexOf(five, five.FindChild(QStringLiteral("a"))), 0);
    EXPECT_EQ(indexOf(five, five.FindNextSibling()), 2);
    EXPECT_EQ(indexOf(five, five.FindNextSibling()), 4);
    EXPECT_EQ(five.FindNextSibling(), nullptr);
    EXPECT_EQ(five.FindNextSibling(), nullptr);
    // The failed sibling search left the cursor on the last a.
    EXPECT_EQ(five.NextChild(), nullptr);

    EXPECT_EQ(five.FindChild(QStringLiteral("A")), nullptr);
    EXPECT_EQ(five.FindNextSibling(), nullptr); // a failed FindChild resets the cursor
    EXPECT_EQ(indexOf(five, five.NextChild()), 0);
}

TEST(XmlNodeCursor, NextChildRunsOutAndRestartsAfterAnAddition)
{
    TXmlNode node;
    addChildren(node, "xyz");
    EXPECT_EQ(node.NextChild()->name, QStringLiteral("x"));
    EXPECT_EQ(node.NextChild()->name, QStringLiteral("y"));
    EXPECT_EQ(node.NextChild()->name, QStringLiteral("z"));
    EXPECT_EQ(node.NextChild(), nullptr);
    EXPECT_EQ(node.NextChild(), nullptr);
    node.AddChild(QStringLiteral("w"));
    EXPECT_EQ(node.NextChild()->name, QStringLiteral("x"));
}

TEST(XmlNodeCursor, ChangesKeepTheCursorIndex)
{
    TXmlNode node;
    addChildren(node, "abc");
    node.FindChild(QStringLiteral("b"));
    node.InsertChild(0, QStringLiteral("n")); // the cursor keeps index 1, now on a
    EXPECT_EQ(node.NextChild()->name, QStringLiteral("b"));

    struct Case {
        int cursorOn; // index found before the deletion
        int deleted;
        const char* next; // name NextChild gives afterwards ("" for null)
    } cases[] = {
        {2, 2, "n"},  // deleting the cursor's child resets it
        {2, 0, "c"},  // a deletion before it moves it back by one
        {1, 3, "b"},  // a deletion after it changes nothing
        {1, -1, "b"}, // out of range: nothing happens
        {1, 4, "b"},
    };
    for (const Case& c : cases) {
        TXmlNode probe;
        addChildren(probe, "nabc");
        probe.FindChild(probe.GetChild(c.cursorOn)->name);
        probe.DeleteChild(c.deleted);
        EXPECT_EQ(probe.GetCount(), c.deleted >= 0 && c.deleted < 4 ? 3 : 4);
        TXmlNode* next = probe.NextChild();
        EXPECT_EQ(next ? next->name : QString(), QString::fromLatin1(c.next))
            << "cursor " << c.cursorOn << " deleted " << c.deleted;
    }

    TXmlNode cleared;
    addChildren(cleared, "ab");
    cleared.NextChild();
    cleared.ClearChildren();
    EXPECT_EQ(cleared.GetCount(), 0);
    EXPECT_EQ(cleared.NextChild(), nullptr);
}

// A document's cursors reset at once behave, at every level, as each node's
// own reset would; a cursor set after the reset is kept.
TEST(XmlNodeCursor, ResettingADocumentResetsEveryNodeAsItsOwnResetWould)
{
    TXmlData document;
    ASSERT_TRUE(document.Parse(QStringLiteral("<r><a><x/><y/><x/></a><b/><a/></r>"), XmlEncodingUtf8));
    TXmlNode* root = document.GetRoot();
    TXmlNode* r = root->FindChild(QStringLiteral("r"));
    ASSERT_NE(r, nullptr);
    TXmlNode* a = r->FindChild(QStringLiteral("a"));
    a->FindChild(QStringLiteral("x"));
    a->FindNextSibling();
    r->NextChild(); // on b
    TXmlNode* ended = r->GetChild(1);
    addChildren(*ended, "pq");
    ended->NextChild();
    ended->NextChild();
    ended->NextChild(); // run out

    document.ResetCursors();
    EXPECT_EQ(root->NextChild(), r);
    EXPECT_EQ(a->FindNextSibling(), nullptr); // no cursor to go on from
    EXPECT_EQ(indexOf(*a, a->NextChild()), 0);
    EXPECT_EQ(indexOf(*a, a->FindNextSibling()), 2); // set after the reset: kept
    EXPECT_EQ(indexOf(*r, r->NextChild()), 0);
    EXPECT_EQ(ended->NextChild()->name, QStringLiteral("p"));

    // Changes and copies see the reset cursor too.
    r->FindChild(QStringLiteral("b"));
    document.ResetCursors();
    r->InsertChild(0, QStringLiteral("n"));
    EXPECT_EQ(r->NextChild()->name, QStringLiteral("n"));
    r->FindChild(QStringLiteral("b"));
    document.ResetCursors();
    TXmlNode copy(*r);
    EXPECT_EQ(copy.NextChild()->name, QStringLiteral("n"));
    r->FindChild(QStringLiteral("b"));
    TXmlNode kept(*r);
    EXPECT_EQ(kept.NextChild()->name, QStringLiteral("a"));

    // Twice in a row, and on a document read again.
    a->NextChild();
    document.ResetCursors();
    document.ResetCursors();
    EXPECT_EQ(indexOf(*a, a->NextChild()), 0);
    ASSERT_TRUE(document.Parse(QStringLiteral("<s><t/><u/></s>"), XmlEncodingUtf8));
    TXmlNode* s = root->FindChild(QStringLiteral("s"));
    s->NextChild();
    document.ResetCursors();
    EXPECT_EQ(s->NextChild()->name, QStringLiteral("t"));
}

namespace {

// The cursor rules written out plainly: an index (-1 for the end position)
// and the before-first flag, over a list of names.
struct TCursorModel {
    std::vector<QString> names;
    int cursor = -1;
    bool beforeFirst = true;

    void reset()
    {
        cursor = -1;
        beforeFirst = true;
    }
    void reestablish(int index)
    {
        if (index >= 0 && index < int(names.size())) {
            cursor = index;
            beforeFirst = false;
        } else {
            reset();
        }
    }
    int findChild(const QString& name)
    {
        reset();
        for (int i = 0; i < int(names.size()); ++i) {
            if (names[size_t(i)] == name) {
                cursor = i;
                beforeFirst = false;
                return i;
            }
        }
        return -1;
    }
    int findNextSibling()
    {
        if (cursor < 0)
            return -1;
        for (int i = cursor + 1; i < int(names.size()); ++i) {
            if (names[size_t(i)] == names[size_t(cursor)]) {
                cursor = i;
                return i;
            }
        }
        return -1;
    }
    int nextChild()
    {
        if (beforeFirst) {
            if (!names.empty()) {
                cursor = 0;
                beforeFirst = false;
            }
        } else if (cursor >= 0 && ++cursor >= int(names.size())) {
            cursor = -1;
        }
        return cursor;
    }
    void insert(int index, const QString& name)
    {
        const int kept = cursor;
        names.insert(names.begin() + index, name);
        reestablish(kept);
    }
    void remove(int index)
    {
        if (index < 0 || index >= int(names.size()))
            return;
        names.erase(names.begin() + index);
        if (cursor < 0 || cursor == index)
            reset();
        else
            reestablish(index < cursor ? cursor - 1 : cursor);
    }
};

} // namespace

// Long mixed sequences of walks and changes, on a parsed node (whose cursor
// a document-wide reset reaches) and on a node made on its own, give at every
// step what the plain rules give: the same child found, the same cursor.
TEST(XmlNodeCursor, MixedWalksAndChangesFollowThePlainRules)
{
    for (const bool parsed : {true, false}) {
        TXmlData document;
        ASSERT_TRUE(document.Parse(QStringLiteral("<r><a/><b/><a/><c/><a/></r>"), XmlEncodingUtf8));
        TXmlNode own;
        addChildren(own, "abaca");
        TXmlNode& node = parsed ? *document.GetRoot()->FindChild(QStringLiteral("r")) : own;
        TCursorModel model;
        for (const char* n : {"a", "b", "a", "c", "a"})
            model.names.push_back(QString::fromLatin1(n));

        uint32_t state = 12345;
        auto next = [&](uint32_t bound) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % bound;
        };
        const QString letters[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                   QStringLiteral("d")};
        for (int step = 0; step < 4000; ++step) {
            const uint32_t op = next(12);
            int got = -2;
            int want = -2;
            switch (op) {
            case 0:
            case 1: {
                const QString& name = letters[next(4)];
                got = indexOf(node, node.FindChild(name));
                want = model.findChild(name);
                break;
            }
            case 2:
                got = indexOf(node, node.FindNextSibling());
                want = model.findNextSibling();
                break;
            case 3:
            case 4:
                got = indexOf(node, node.NextChild());
                want = model.nextChild();
                break;
            case 5:
                node.ResetCursor();
                model.reset();
                break;
            case 6:
                // Reaches the parsed node only.
                document.ResetCursors();
                if (parsed)
                    model.reset();
                break;
            case 7:
                if (model.names.size() < 12) {
                    const QString& name = letters[next(4)];
                    node.AddChild(name);
                    model.insert(int(model.names.size()), name);
                }
                break;
            case 8:
                if (model.names.size() < 12) {
                    const int at = int(next(uint32_t(model.names.size()) + 1));
                    const QString& name = letters[next(4)];
                    node.InsertChild(at, name);
                    model.insert(at, name);
                }
                break;
            case 9: {
                const int at = int(next(uint32_t(model.names.size()) + 2)) - 1;
                node.DeleteChild(at);
                model.remove(at);
                break;
            }
            case 10: {
                // A copy starts where the node stands.
                TXmlNode copy(node);
                TCursorModel copied = model;
                if (copied.cursor < 0)
                    copied.reset();
                got = indexOf(copy, copy.NextChild());
                want = copied.nextChild();
                break;
            }
            default:
                if (next(8) == 0) {
                    node.ClearChildren();
                    model.names.clear();
                    model.cursor = -1;
                }
                break;
            }
            ASSERT_EQ(got, want) << (parsed ? "parsed" : "own") << " node, step " << step << ", operation " << op;
            ASSERT_EQ(node.GetCount(), int(model.names.size()));
            for (int i = 0; i < node.GetCount(); ++i)
                ASSERT_EQ(node.GetChild(i)->name, model.names[size_t(i)]);
        }
    }
}

TEST(XmlNode, ShallowCopySharesChildrenButNotTheSequence)
{
    TXmlNode source;
    source.name = QStringLiteral("s");
    source.attributes.SetText(QStringLiteral("x=\"1\""));
    addChildren(source, "ab");
    source.FindChild(QStringLiteral("b"));

    TXmlNode copy(source);
    EXPECT_EQ(dumpNode(copy), QStringLiteral("s[x=\"1\"]{a,b}"));
    EXPECT_EQ(copy.NextChild(), nullptr); // same cursor index as the source: past b
    copy.AddChild(QStringLiteral("c"));
    EXPECT_EQ(source.GetCount(), 2);
    copy.GetChild(0)->text = QStringLiteral("shared");
    EXPECT_EQ(source.GetChild(0)->text, QStringLiteral("shared"));

    TXmlNode other;
    other.Assign(source);
    other.Assign(other);
    EXPECT_EQ(dumpNode(other), dumpNode(source));
}

TEST(XmlNode, AddTreeCopiesDeepAsElementsAndAssignTreeKeepsKinds)
{
    TXmlData document(true);
    TXmlNode* root = document.GetRoot();
    TXmlNode* a = root->AddChild(QStringLiteral("a"));
    a->AddTextChild(QStringLiteral("b"), QStringLiteral("1"))->attributes.SetText(QStringLiteral("k='v'"));
    a->AddChild(QStringLiteral("c"))->AddChild(QStringLiteral("d"));

    TXmlNode target;
    TXmlNode* declaration = target.AddTree(*root->GetChild(0));
    EXPECT_EQ(declaration->kind, XmlKindElement);
    EXPECT_EQ(declaration->attributes.GetText(), QStringLiteral("version=\"1.1\" encoding=\"utf-8\""));
    TXmlNode* copy = target.AddTree(*a);
    EXPECT_EQ(copy->GetParent(), &target);
    EXPECT_EQ(copy->GetChild(1)->GetChild(0)->GetParent(), copy->GetChild(1));
    EXPECT_EQ(dumpNode(*copy), QStringLiteral("a{b[k='v']\"1\",c{d}}"));

    // A node may take a copy of itself or of its own child.
    copy->AddTree(*copy);
    EXPECT_EQ(dumpNode(*copy), QStringLiteral("a{b[k='v']\"1\",c{d},a{b[k='v']\"1\",c{d}}}"));
    copy->AssignTree(*copy->GetChild(1));
    EXPECT_EQ(dumpNode(*copy), QStringLiteral("c{d}"));
    EXPECT_EQ(copy->GetParent(), &target);
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy);

    TXmlNode assigned;
    assigned.AssignTree(*root);
    EXPECT_EQ(assigned.GetChild(0)->kind, XmlKindInstruction);
    EXPECT_EQ(dumpNode(assigned), QStringLiteral("{1:xml[version=\"1.1\" encoding=\"utf-8\"],a{b[k='v']\"1\",c{d}}}"));
}

TEST(XmlNode, FindDescendantSearchesDirectChildrenFirst)
{
    TXmlNode top;
    TXmlNode* first = top.AddChild(QStringLiteral("first"));
    TXmlNode* deep = first->AddChild(QStringLiteral("x"));
    TXmlNode* second = top.AddChild(QStringLiteral("second"));
    TXmlNode* shallow = second->AddChild(QStringLiteral("y"));
    second->AddChild(QStringLiteral("x"));
    EXPECT_EQ(top.FindDescendant(QStringLiteral("x")), deep);
    EXPECT_EQ(top.FindDescendant(QStringLiteral("y")), shallow);
    EXPECT_EQ(top.FindDescendant(QStringLiteral("second")), second);
    EXPECT_EQ(top.FindDescendant(QStringLiteral("none")), nullptr);
}

TEST(XmlData, DeclarationIsSetOnceAndDoctypeNameRead)
{
    TXmlData document(true);
    EXPECT_EQ(document.GetEncoding(), XmlEncodingUtf8);
    document.SetDeclaration(1, 0, XmlEncodingShiftJis);
    EXPECT_EQ(dumpDocument(document), QStringLiteral("1:xml[version=\"1.0\" encoding=\"shift_jis\"]"));
    EXPECT_EQ(document.GetEncoding(), XmlEncodingShiftJis);

    const struct {
        int code;
        const char* name;
    } names[] = {{1, "utf-16"}, {2, "utf-16be"}, {3, "utf-8"},  {4, "utf-7"}, {5, "shift_jis"},
                 {6, "jis"},    {7, "euc_jp"},   {0, "utf-16"}, {9, "utf-16"}};
    for (const auto& n : names) {
        TXmlData d;
        d.GetRoot()->AddChild(QStringLiteral("r"));
        d.SetDeclaration(1, 1, n.code);
        EXPECT_EQ(d.GetRoot()->GetChild(0)->attributes.GetValue(QStringLiteral("encoding")),
                  QString::fromLatin1(n.name));
        EXPECT_EQ(d.GetRoot()->GetCount(), 2);
    }

    TXmlData plain;
    EXPECT_EQ(plain.GetEncoding(), XmlEncodingUtf16Le);
    EXPECT_EQ(plain.GetRoot()->GetCount(), 0);
    EXPECT_EQ(plain.GetDoctypeName(), QString());
    TXmlNode* doctype = plain.GetRoot()->AddChild(QStringLiteral("doctype"));
    doctype->kind = XmlKindDeclaration;
    doctype->attributes.SetText(QStringLiteral("ボーリング情報 SYSTEM \"BED0400.DTD\""));
    EXPECT_EQ(plain.FindDoctype(), doctype); // the name test ignores case
    EXPECT_EQ(plain.GetDoctypeName(), QStringLiteral("ボーリング情報"));
    doctype->kind = XmlKindElement;
    EXPECT_EQ(plain.FindDoctype(), nullptr);
}

TEST(XmlData, AssignLeavesTwoIndependentTrees)
{
    TXmlData source(true);
    source.GetRoot()->AddChild(QStringLiteral("a"))->AddTextChild(QStringLiteral("b"), QStringLiteral("1"));
    QString ignored;
    source.Serialize(ignored, QStringLiteral("\t"), false);

    TXmlData copy;
    copy.Assign(source);
    copy.Assign(copy);
    EXPECT_EQ(dumpDocument(copy), dumpDocument(source));
    EXPECT_EQ(copy.GetEncoding(), XmlEncodingUtf8);
    EXPECT_EQ(copy.GetIndentUnit(), QStringLiteral("\t"));
    EXPECT_FALSE(copy.GetShortEmptyElements());

    copy.GetRoot()->GetChild(1)->GetChild(0)->text = QStringLiteral("2");
    EXPECT_EQ(source.GetRoot()->GetChild(1)->GetChild(0)->text, QStringLiteral("1"));
}

// A hostile file can nest far deeper than any real one; building, copying,
// searching, writing and destroying such a tree must not recurse per level.
TEST(XmlData, DeepTreesNeedNoCallStackPerLevel)
{
    constexpr int depth = 100000;
    auto document = std::make_unique<TXmlData>();
    TXmlNode* node = document->GetRoot();
    for (int i = 0; i < depth; ++i)
        node = node->AddChild(QStringLiteral("d"));
    node->AddChild(QStringLiteral("leaf"));

    TXmlData copy;
    copy.Assign(*document);
    TXmlNode holder;
    holder.AddTree(*document->GetRoot()->GetChild(0));
    EXPECT_NE(copy.GetRoot()->FindDescendant(QStringLiteral("leaf")), nullptr);

    QString text;
    ASSERT_TRUE(copy.Serialize(text, QString(), true)); // no indentation: the text stays linear in size
    EXPECT_TRUE(text.startsWith(u"<d>\r\n<d>\r\n"));
    EXPECT_EQ(text.count(u"<d>"), depth);
    EXPECT_TRUE(text.contains(u"<leaf />\r\n</d>"));
    document.reset();
}

// The nodes of a document live in room the document takes in large pieces.
// A node shared out of the document (a shallow copy holds its children) must
// outlive the document and a second parse of it, stay writable, and take
// new children; the sanitizer build reports any room given back too early.
TEST(XmlData, NodesSharedOutOfADocumentOutliveItsParsesAndItsEnd)
{
    auto document = std::make_unique<TXmlData>();
    ASSERT_TRUE(document->Parse(QStringLiteral("<r><a>1</a><b><c>2</c></b></r>"), XmlEncodingUtf8));
    TXmlNode kept(*document->GetRoot()->GetChild(0)); // shares a and b
    ASSERT_TRUE(document->Parse(QStringLiteral("<s><t>3</t></s>"), XmlEncodingUtf8));
    document->GetRoot()->GetChild(0)->AddTextChild(QStringLiteral("u"), QStringLiteral("5"));
    TXmlNode keptAgain(*document->GetRoot()->GetChild(0));
    kept.GetChild(1)->AddTextChild(QStringLiteral("d"), QStringLiteral("4"));
    document.reset();

    EXPECT_EQ(dumpNode(kept), QStringLiteral("r{a\"1\",b{c\"2\",d\"4\"}}"));
    kept.GetChild(0)->text = QStringLiteral("changed");
    EXPECT_EQ(kept.GetChild(0)->text, QStringLiteral("changed"));
    EXPECT_EQ(keptAgain.GetCount(), 2);
    EXPECT_EQ(keptAgain.GetChild(1)->text, QStringLiteral("5"));

    // Many nodes (more than one piece of room) deleted and added again in a
    // living document keep their texts apart.
    TXmlData big(true);
    TXmlNode* top = big.GetRoot()->AddChild(QStringLiteral("top"));
    for (int i = 0; i < 20000; ++i)
        top->AddTextChild(QStringLiteral("n"), QString::number(i));
    for (int i = 0; i < 10000; ++i)
        top->DeleteChild(0);
    for (int i = 0; i < 5000; ++i)
        top->InsertChild(0, QStringLiteral("m"))->text = QString::number(-i);
    ASSERT_EQ(top->GetCount(), 15000);
    EXPECT_EQ(top->GetChild(0)->text, QStringLiteral("-4999"));
    EXPECT_EQ(top->GetChild(4999)->text, QStringLiteral("0"));
    EXPECT_EQ(top->GetChild(5000)->text, QStringLiteral("10000"));
    EXPECT_EQ(top->GetChild(14999)->text, QStringLiteral("19999"));
    EXPECT_EQ(top->GetChild(14999)->GetParent(), top);
}

// A node lives while any child list holds it: a change of one list never
// ends a node another list still holds, and a node may take the contents of
// a node it holds itself. The sanitizer build reports a node released too
// early or never.
TEST(XmlData, NodesHeldByTwoListsLiveUntilTheLastLetsGo)
{
    struct Case {
        const char* what;
        std::function<void(TXmlNode& r, TXmlNode& kept)> change;
        const char* document; // the document's top element afterwards
        const char* kept;     // the shallow copy of it made before
    };
    const Case cases[] = {
        {"a child deleted from one list", [](TXmlNode& r, TXmlNode&) { r.DeleteChild(0); }, "r{b{c\"2\"}}",
         "r{a\"1\",b{c\"2\"}}"},
        {"the children cleared from one list", [](TXmlNode& r, TXmlNode&) { r.ClearChildren(); }, "r",
         "r{a\"1\",b{c\"2\"}}"},
        {"a node takes its own child", [](TXmlNode& r, TXmlNode&) { r.GetChild(1)->Assign(*r.GetChild(1)->GetChild(0)); },
         "r{a\"1\",c\"2\"}", "r{a\"1\",c\"2\"}"},
        {"a node takes a copy sharing its children", [](TXmlNode& r, TXmlNode& kept) { r.Assign(kept); },
         "r{a\"1\",b{c\"2\"}}", "r{a\"1\",b{c\"2\"}}"},
        {"a copy of a node added to it", [](TXmlNode& r, TXmlNode&) { r.AddChildNode(std::make_unique<TXmlNode>(r)); },
         "r{a\"1\",b{c\"2\"},r{a\"1\",b{c\"2\"}}}", "r{a\"1\",b{c\"2\"}}"},
        {"a node deep-assigned from its own child",
         [](TXmlNode& r, TXmlNode&) { r.GetChild(1)->AssignTree(*r.GetChild(1)->GetChild(0)); }, "r{a\"1\",c\"2\"}",
         "r{a\"1\",c\"2\"}"},
    };
    for (const Case& c : cases) {
        for (const bool parsed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (parsed ? ", parsed" : ", built"));
            auto document = std::make_unique<TXmlData>();
            if (parsed) {
                ASSERT_TRUE(document->Parse(QStringLiteral("<r><a>1</a><b><c>2</c></b></r>"), XmlEncodingUtf8));
            } else {
                // Made on its own, on the heap, then handed to the document.
                auto r = std::make_unique<TXmlNode>();
                r->name = QStringLiteral("r");
                r->AddTextChild(QStringLiteral("a"), QStringLiteral("1"));
                r->AddChild(QStringLiteral("b"))->AddTextChild(QStringLiteral("c"), QStringLiteral("2"));
                document->GetRoot()->AddChildNode(std::move(r));
            }
            TXmlNode* r = document->GetRoot()->GetChild(0);
            TXmlNode kept(*r);
            c.change(*r, kept);
            EXPECT_EQ(dumpNode(*r), QString::fromUtf8(c.document));
            document.reset();
            EXPECT_EQ(dumpNode(kept), QString::fromUtf8(c.kept));
        }
    }
}

TEST(XmlNames, EqualExactlyAsTextsAreEqual)
{
    // The comparison takes several characters at a time: a difference in any
    // one character, at any length and place, must still tell names apart.
    const QString base = QStringLiteral("岩石土区分_下端深度abcdefgh");
    for (qsizetype length = 0; length <= base.size(); ++length) {
        const QString name = base.left(length);
        const QString copy = QString(name.constData(), name.size()); // another buffer
        EXPECT_TRUE(XmlNamesEqual(name, copy)) << length;
        EXPECT_TRUE(XmlNamesEqual(name, name)) << length;
        for (qsizetype at = 0; at < length; ++at) {
            QString changed = copy;
            changed[at] = QChar(changed[at].unicode() ^ 0x0100);
            EXPECT_FALSE(XmlNamesEqual(name, changed)) << length << " " << at;
            EXPECT_EQ(XmlNamesEqual(name, changed), name == changed);
        }
        if (length > 0) {
            EXPECT_FALSE(XmlNamesEqual(name, base.left(length - 1)));
        }
    }
}
