/*
 * Exercises how the children of an XML element are copied into a TAdditionalDataStore, which keeps
 * them under its own Node. The tests build a source tree, by parsing text or by adding nodes
 * directly, pass it to StoreNode on the shared manager instance, and then inspect the store. They
 * check order, attributes, text and nesting, independence from the source, replacement on repeated
 * calls, and very deep trees.
 */
#include "boringlog/Additionaldata.h"
#include "boringlog/Boringlog.h"

#include "dataio/Xmldocument.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quarn;

namespace {

// Scans the children of GetRoot() for the first one of element kind, so other node kinds before it
// are skipped. A failed parse is recorded but does not stop the function; with no element present
// the result is nullptr, which callers must check before use.
TXmlNode* parse(TXmlData& document, const QString& text)
{
    EXPECT_TRUE(document.Parse(text, 0));
    TXmlNode* root = document.GetRoot();
    for (int i = 0; i < root->GetCount(); ++i) {
        if (root->GetChild(i)->kind == XmlKindElement)
            return root->GetChild(i);
    }
    return nullptr;
}

} // namespace

TEST(AdditionalData, StoresCopiesOfTheChildrenInOrder)
{
    TXmlData document;
    TXmlNode* root = parse(document, QStringLiteral("<ボーリング情報 expand=\"true\"><AddOns>"
                                                    "<a id=\"1\">text a</a>"
                                                    "<b><c k=\"v\">deep</c><c/></b>"
                                                    "<a id=\"2\"/>"
                                                    "</AddOns></ボーリング情報>"));
    ASSERT_NE(root, nullptr);
    TXmlNode* addOns = root->FindChild(QStringLiteral("AddOns"));
    ASSERT_NE(addOns, nullptr);

    // Held by pointer so that reset() can destroy the log, and the store inside it, while the
    // document is still alive.
    auto log = std::make_unique<TBoringLog>();
    ASSERT_NE(TAdditionalDataManager::GetInstance(), nullptr);
    EXPECT_TRUE(TAdditionalDataManager::GetInstance()->StoreNode(*addOns, log->AdditionalData));
    // This reference points into the log, so it must not be used after log.reset().
    const TXmlNode& node = log->AdditionalData.Node;
    EXPECT_TRUE(node.name.isEmpty());
    ASSERT_EQ(node.GetCount(), 3);
    EXPECT_EQ(node.GetChild(0)->name, QStringLiteral("a"));
    EXPECT_EQ(node.GetChild(0)->attributes.GetValue(QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(node.GetChild(0)->text, QStringLiteral("text a"));
    EXPECT_EQ(node.GetChild(1)->name, QStringLiteral("b"));
    ASSERT_EQ(node.GetChild(1)->GetCount(), 2);
    EXPECT_EQ(node.GetChild(1)->GetChild(0)->text, QStringLiteral("deep"));
    EXPECT_EQ(node.GetChild(1)->GetChild(0)->attributes.GetValue(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_EQ(node.GetChild(2)->attributes.GetValue(QStringLiteral("id")), QStringLiteral("2"));
    // The copied child must link to the store's node as its parent, not to the source element.
    EXPECT_EQ(node.GetChild(1)->GetParent(), &node);

    // A copy, not a share: later changes of the source do not reach the store,
    // and the source outlives nothing of the store.
    addOns->GetChild(1)->GetChild(0)->text = QStringLiteral("changed");
    addOns->GetChild(0)->attributes.SetValue(QStringLiteral("id"), QStringLiteral("9"));
    addOns->DeleteChild(2);
    EXPECT_EQ(node.GetChild(1)->GetChild(0)->text, QStringLiteral("deep"));
    EXPECT_EQ(node.GetChild(0)->attributes.GetValue(QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(node.GetCount(), 3);
    log.reset();
    EXPECT_EQ(addOns->GetCount(), 2); // the document is not affected by the store's end
}

TEST(AdditionalData, EmptyElementAndSecondCallReplace)
{
    TXmlData document;
    TXmlNode* root = parse(document, QStringLiteral("<r><AddOns><x/><y/></AddOns><AddOns/></r>"));
    ASSERT_NE(root, nullptr);
    TXmlNode* full = root->GetChild(0);
    TXmlNode* empty = root->GetChild(1);

    TAdditionalDataStore store;
    EXPECT_EQ(store.Node.GetCount(), 0);
    EXPECT_TRUE(store.Register());
    TAdditionalDataManager* manager = TAdditionalDataManager::GetInstance();
    EXPECT_EQ(manager, TAdditionalDataManager::GetInstance());
    manager->StoreNode(*full, store);
    EXPECT_EQ(store.Node.GetCount(), 2);
    manager->StoreNode(*empty, store);
    EXPECT_EQ(store.Node.GetCount(), 0);
    // Two identical calls must leave 2 children; appending would give 4.
    manager->StoreNode(*full, store);
    manager->StoreNode(*full, store);
    EXPECT_EQ(store.Node.GetCount(), 2);

    // The store's own node as the source: replaced by copies of its children.
    manager->StoreNode(store.Node, store);
    // Source and target are the same node here, so emptying the target before copying would leave
    // 0 children instead of 2.
    ASSERT_EQ(store.Node.GetCount(), 2);
    EXPECT_EQ(store.Node.GetChild(1)->name, QStringLiteral("y"));
}

TEST(AdditionalData, DeepContentIsCopiedAndReleased)
{
    // Deep extension content: neither the copy nor the release may recurse
    // without bound.
    TXmlNode source;
    TXmlNode* addOns = source.AddChild(QStringLiteral("AddOns"));
    TXmlNode* node = addOns;
    // Each pass descends one level, giving a single chain of 100000 nested elements; AddOns itself
    // therefore has just one direct child.
    for (int depth = 0; depth < 100000; ++depth)
        node = node->AddChild(QStringLiteral("n"));
    {
        // The inner scope destroys the deep copy before the source; exhausting the stack would
        // crash the test, not fail an expectation.
        TAdditionalDataStore store;
        TAdditionalDataManager::GetInstance()->StoreNode(*addOns, store);
        ASSERT_EQ(store.Node.GetCount(), 1);
    }
    SUCCEED();
}
