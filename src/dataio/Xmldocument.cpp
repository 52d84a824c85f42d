#include "dataio/Xmldocument.h"
#include "dataio/Xmlname.h"

#include <utility>

namespace quarn {

namespace {

// Copies the descendants of source under target without recursion, in
// document order at every level. keepKinds selects AssignTree's copy (kinds
// kept) over AddTree's (every copied node is an element).
void copyChildren(const TXmlNode& source, TXmlNode& target, bool keepKinds)
{
    std::vector<std::pair<const TXmlNode*, TXmlNode*>> pending;
    pending.emplace_back(&source, &target);
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        const int count = from->GetCount();
        for (int i = 0; i < count; ++i) {
            const TXmlNode* child = from->GetChild(i);
            TXmlNode* copy = to->AddChild(child->name);
            copy->kind = keepKinds ? child->kind : XmlKindElement;
            copy->text = child->text;
            copy->attributes = child->attributes;
            pending.emplace_back(child, copy);
        }
    }
}

} // namespace

TXmlNode::TXmlNode(TXmlNode* parent) : parent_(parent) {}

TXmlNode::TXmlNode(const TXmlNode& other)
{
    Assign(other);
}

TXmlNode& TXmlNode::operator=(const TXmlNode& other)
{
    Assign(other);
    return *this;
}

void TXmlNode::Assign(const TXmlNode& other)
{
    if (&other == this)
        return;
    kind = other.kind;
    name = other.name;
    text = other.text;
    attributes = other.attributes;
    parent_ = other.parent_;
    children_ = other.children_;
    if (other.cursor_ < 0) {
        ResetCursor();
    } else {
        cursor_ = other.cursor_;
        beforeFirst_ = false;
    }
}

TXmlNode::~TXmlNode()
{
    // A hostile file may nest very deep; releasing the tree by recursion would
    // overflow the stack. Nodes held only here hand their children to the
    // work list before they go, so no destructor below this one has anything
    // left to release.
    std::vector<std::shared_ptr<TXmlNode>> pending = std::move(children_);
    while (!pending.empty()) {
        std::shared_ptr<TXmlNode> node = std::move(pending.back());
        pending.pop_back();
        if (node && node.use_count() == 1) {
            for (std::shared_ptr<TXmlNode>& child : node->children_)
                pending.push_back(std::move(child));
            node->children_.clear();
        }
    }
}

void TXmlNode::reestablishCursor(qsizetype index)
{
    if (index >= 0 && index < static_cast<qsizetype>(children_.size())) {
        cursor_ = index;
        beforeFirst_ = false;
    } else {
        ResetCursor();
    }
}

TXmlNode* TXmlNode::AddChild(const QString& childName)
{
    const qsizetype index = cursor_;
    auto node = std::make_shared<TXmlNode>(this);
    node->name = childName;
    TXmlNode* added = node.get();
    children_.push_back(std::move(node));
    reestablishCursor(index);
    return added;
}

TXmlNode* TXmlNode::AddTextChild(const QString& childName, const QString& childText)
{
    TXmlNode* node = AddChild(childName);
    node->text = childText;
    return node;
}

TXmlNode* TXmlNode::InsertChild(int index, const QString& childName)
{
    const qsizetype cursor = cursor_;
    auto node = std::make_shared<TXmlNode>(this);
    node->name = childName;
    children_.insert(children_.begin() + index, node);
    reestablishCursor(cursor);
    return node.get();
}

TXmlNode* TXmlNode::AddChildNode(std::unique_ptr<TXmlNode> node)
{
    const qsizetype index = cursor_;
    std::shared_ptr<TXmlNode> held(std::move(node));
    held->parent_ = this;
    children_.push_back(held);
    reestablishCursor(index);
    return held.get();
}

TXmlNode* TXmlNode::AddTree(const TXmlNode& source)
{
    // Built apart first: source may be this node or one of its ancestors.
    auto copy = std::make_unique<TXmlNode>(nullptr);
    copy->name = source.name;
    copy->text = source.text;
    copy->attributes = source.attributes;
    copyChildren(source, *copy, false);
    return AddChildNode(std::move(copy));
}

void TXmlNode::AssignTree(const TXmlNode& source)
{
    if (&source == this)
        return;
    // Built apart first: source may be one of the children released below.
    TXmlNode copy(nullptr);
    copyChildren(source, copy, true);
    kind = source.kind;
    name = source.name;
    text = source.text;
    attributes = source.attributes;
    children_ = std::move(copy.children_);
    copy.children_.clear();
    for (std::shared_ptr<TXmlNode>& child : children_)
        child->parent_ = this;
    ResetCursor();
}

void TXmlNode::DeleteChild(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // Moved out first, so the cursor is settled before the child goes.
    std::shared_ptr<TXmlNode> removed = std::move(children_[static_cast<size_t>(index)]);
    children_.erase(children_.begin() + index);
    if (cursor_ < 0 || cursor_ == index)
        ResetCursor();
    else if (index < cursor_)
        reestablishCursor(cursor_ - 1);
    else
        reestablishCursor(cursor_);
}

void TXmlNode::ClearChildren()
{
    std::vector<std::shared_ptr<TXmlNode>> removed = std::move(children_);
    children_.clear();
    cursor_ = -1;
}

void TXmlNode::ResetCursor()
{
    cursor_ = -1;
    beforeFirst_ = true;
}

TXmlNode* TXmlNode::FindChild(const QString& childName)
{
    ResetCursor();
    const qsizetype count = static_cast<qsizetype>(children_.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (XmlNamesEqual(children_[static_cast<size_t>(i)]->name, childName)) {
            cursor_ = i;
            beforeFirst_ = false;
            return children_[static_cast<size_t>(i)].get();
        }
    }
    return nullptr;
}

TXmlNode* TXmlNode::FindNextSibling()
{
    if (cursor_ < 0)
        return nullptr;
    const QString& current = children_[static_cast<size_t>(cursor_)]->name;
    const qsizetype count = static_cast<qsizetype>(children_.size());
    for (qsizetype i = cursor_ + 1; i < count; ++i) {
        if (XmlNamesEqual(children_[static_cast<size_t>(i)]->name, current)) {
            cursor_ = i;
            return children_[static_cast<size_t>(i)].get();
        }
    }
    return nullptr;
}

TXmlNode* TXmlNode::NextChild()
{
    if (beforeFirst_) {
        if (!children_.empty()) {
            cursor_ = 0;
            beforeFirst_ = false;
        }
    } else if (cursor_ >= 0) {
        ++cursor_;
        if (cursor_ >= static_cast<qsizetype>(children_.size()))
            cursor_ = -1;
    }
    return cursor_ < 0 ? nullptr : children_[static_cast<size_t>(cursor_)].get();
}

TXmlNode* TXmlNode::FindDescendant(const QString& childName)
{
    // The direct children of a node are searched before the subtree of its
    // first child; an explicit stack keeps deep trees off the call stack.
    struct Frame {
        TXmlNode* node;
        int next; // -1: FindChild not yet tried here
    };
    std::vector<Frame> stack{{this, -1}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < 0) {
            if (TXmlNode* found = top.node->FindChild(childName))
                return found;
            top.next = 0;
        }
        if (top.next < top.node->GetCount()) {
            TXmlNode* child = top.node->GetChild(top.next++);
            stack.push_back({child, -1});
        } else {
            stack.pop_back();
        }
    }
    return nullptr;
}

TXmlData::TXmlData() : root_(nullptr) {}

TXmlData::TXmlData(bool declaration) : TXmlData()
{
    if (declaration)
        SetDeclaration(1, 1, XmlEncodingUtf8);
}

TXmlData::~TXmlData() = default;

void TXmlData::SetDeclaration(int major, int minor, int encoding)
{
    encoding_ = encoding;
    TXmlNode* node = nullptr;
    if (root_.GetCount() > 0 && root_.GetChild(0)->name == u"xml")
        node = root_.GetChild(0);
    else
        node = root_.InsertChild(0, QStringLiteral("xml"));
    QString codeName;
    switch (encoding) {
    case XmlEncodingUtf16Be:
        codeName = QStringLiteral("utf-16be");
        break;
    case XmlEncodingUtf8:
        codeName = QStringLiteral("utf-8");
        break;
    case XmlEncodingUtf7:
        codeName = QStringLiteral("utf-7");
        break;
    case XmlEncodingShiftJis:
        codeName = QStringLiteral("shift_jis");
        break;
    case XmlEncodingIso2022Jp:
        codeName = QStringLiteral("jis");
        break;
    case XmlEncodingEucJp:
        codeName = QStringLiteral("euc_jp");
        break;
    default:
        codeName = QStringLiteral("utf-16");
    }
    node->kind = XmlKindInstruction;
    node->attributes.SetText(u"version=\"" + QString::number(major) + u'.' + QString::number(minor) +
                             u"\" encoding=\"" + codeName + u'"');
}

void TXmlData::Assign(const TXmlData& other)
{
    if (&other == this)
        return;
    root_.AssignTree(other.root_);
    indentUnit_ = other.indentUnit_;
    shortEmptyElements_ = other.shortEmptyElements_;
    encoding_ = other.encoding_;
}

TXmlNode* TXmlData::FindDoctype()
{
    const int count = root_.GetCount();
    for (int i = 0; i < count; ++i) {
        TXmlNode* node = root_.GetChild(i);
        if (node->kind == XmlKindDeclaration && node->name.toUpper() == u"DOCTYPE")
            return node;
    }
    return nullptr;
}

QString TXmlData::GetDoctypeName()
{
    const TXmlNode* doctype = FindDoctype();
    if (!doctype)
        return QString();
    QStringList tokens;
    doctype->attributes.Split(tokens);
    return tokens.isEmpty() ? QString() : tokens.first();
}

TXmlNode* TXmlData::GetDocumentElement()
{
    const QString name = GetDoctypeName();
    if (name.isEmpty())
        return nullptr;
    const int count = root_.GetCount();
    for (int i = 0; i < count; ++i) {
        TXmlNode* node = root_.GetChild(i);
        if (node->kind == XmlKindElement && node->name == name)
            return node;
    }
    return nullptr;
}

} // namespace quarn
