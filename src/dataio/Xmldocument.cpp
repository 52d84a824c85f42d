#include "dataio/Xmldocument.h"
#include "dataio/Xmlname.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace quarn {

// Room for the nodes of one document, taken in growing blocks and given back
// all at once when the last node made in it and its document are gone.
//
// Those holders are counted here, once per node, instead of each node's
// allocator holding a shared pointer to the pool: the shared pointer's
// copies inside std::allocate_shared cost several atomic operations per
// node, more than the rest of making it.
class TXmlNodePool {
public:
    TXmlNodePool() = default;
    TXmlNodePool(const TXmlNodePool&) = delete;
    TXmlNodePool& operator=(const TXmlNodePool&) = delete;
    ~TXmlNodePool()
    {
        for (char* block : blocks_)
            ::operator delete(block, std::align_val_t(kAlignment));
    }

    // The document's own hold on a new pool.
    static std::shared_ptr<TXmlNodePool> MakeForDocument()
    {
        return std::shared_ptr<TXmlNodePool>(new TXmlNodePool, [](TXmlNodePool* pool) { pool->Release(); });
    }

    // Counted without atomic operations, two per node: like the free list
    // below, the count is only changed by the one thread that changes the
    // document's nodes at a time.
    void Hold() noexcept { ++holders_; }
    // The last holder deletes the pool.
    void Release() noexcept
    {
        if (--holders_ == 0)
            delete this;
    }

    // Cursors of the nodes made here that were last set under an older
    // epoch count as reset: a whole parsed tree is reset at once.
    uint32_t CursorEpoch() const noexcept { return cursorEpoch_; }
    void NewCursorEpoch() noexcept { ++cursorEpoch_; }

    // The writer of the document while it is written as built, else null.
    TXmlAsBuiltWriter* AsBuilt() const noexcept { return asBuilt_; }
    void SetAsBuilt(TXmlAsBuiltWriter* writer) noexcept { asBuilt_ = writer; }

    void* Allocate(size_t size)
    {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        if (size > static_cast<size_t>(end_ - next_)) {
            const size_t blockSize = std::max(size, nextBlockSize_);
            nextBlockSize_ = std::min(nextBlockSize_ * 2, kLargestBlock);
            char* block = static_cast<char*>(::operator new(blockSize, std::align_val_t(kAlignment)));
            blocks_.push_back(block);
            next_ = block;
            end_ = block + blockSize;
        }
        void* room = next_;
        next_ += size;
        return room;
    }

    // The room of a node: one released before is taken again, so that a
    // document released as it is written (TXmlData::WriteAsBuilt) builds
    // its next rows in room that is still in the cache. Every node's room
    // has one size.
    void* AllocateNode(size_t size)
    {
        if (freeNodes_ && size == nodeSize_) {
            TFreeNode* room = freeNodes_;
            freeNodes_ = room->next;
            return room;
        }
        return Allocate(size);
    }
    void FreeNode(void* room, size_t size) noexcept
    {
        if (size < sizeof(TFreeNode) || (nodeSize_ != 0 && size != nodeSize_))
            return;
        nodeSize_ = size;
        freeNodes_ = ::new (room) TFreeNode{freeNodes_};
    }

private:
    struct TFreeNode {
        TFreeNode* next;
    };
    static constexpr size_t kAlignment = alignof(std::max_align_t);
    static constexpr size_t kLargestBlock = size_t(1) << 20;
    std::vector<char*> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    size_t nextBlockSize_ = 4096;
    long holders_ = 1;
    uint32_t cursorEpoch_ = 0;
    TXmlAsBuiltWriter* asBuilt_ = nullptr;
    TFreeNode* freeNodes_ = nullptr;
    size_t nodeSize_ = 0;
};

template <typename T> T* TXmlChildListAllocator<T>::allocate(std::size_t n)
{
    if (pool_)
        return static_cast<T*>(pool_->Allocate(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
}

template <typename T> void TXmlChildListAllocator<T>::deallocate(T* p, std::size_t n) noexcept
{
    // Pooled room goes back with the pool.
    if (!pool_)
        std::allocator<T>().deallocate(p, n);
}

template class TXmlChildListAllocator<std::shared_ptr<TXmlNode>>;

namespace {

// The allocator of a pooled node's shared block: the block holds the pool
// from its making to its release, so the pool lives as long as any node made
// in it; a node's room goes back to the pool for the next node.
template <typename T> struct TPoolAllocator {
    using value_type = T;

    explicit TPoolAllocator(TXmlNodePool* p) : pool(p) {}
    template <typename U> TPoolAllocator(const TPoolAllocator<U>& other) : pool(other.pool) {}

    T* allocate(size_t n)
    {
        T* room = static_cast<T*>(pool->AllocateNode(n * sizeof(T)));
        pool->Hold();
        return room;
    }
    void deallocate(T* room, size_t n) noexcept
    {
        pool->FreeNode(room, n * sizeof(T));
        pool->Release();
    }

    template <typename U> bool operator==(const TPoolAllocator<U>& other) const { return pool == other.pool; }

    TXmlNodePool* pool;
};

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

void TXmlNode::PrefetchNode(const TXmlNode* node)
{
    if (!node)
        return;
    // The node spans a few cache lines; its shared count lies just before it.
    const char* at = reinterpret_cast<const char*>(node);
    for (size_t offset = 0; offset < sizeof(TXmlNode); offset += 64)
        __builtin_prefetch(at + offset);
    __builtin_prefetch(at - 16);
}

void TXmlNode::PrefetchParts(const TXmlNode* node)
{
    if (!node)
        return;
    // The headers of the texts lie just before their characters.
    __builtin_prefetch(reinterpret_cast<const char*>(node->text.constData()) - 16);
    __builtin_prefetch(reinterpret_cast<const char*>(node->name.constData()) - 16);
    if (!node->children_.empty())
        __builtin_prefetch(node->children_.data());
}

void TXmlNode::WriteOutChildren()
{
    if (pool_ && pool_->AsBuilt())
        pool_->AsBuilt()->WriteOut(*this);
}

TXmlNode::TXmlNode(TXmlNode* parent) : parent_(parent) {}

TXmlNode::TXmlNode(TXmlNode* parent, TPooled pooled)
    : parent_(parent), pool_(pooled.pool), children_(TXmlChildListAllocator<std::shared_ptr<TXmlNode>>(pooled.pool)),
      cursorEpoch_(pooled.pool->CursorEpoch())
{
}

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
    if (other.cursorIsStale() || other.cursor_ < 0) {
        ResetCursor();
    } else {
        cursor_ = other.cursor_;
        beforeFirst_ = false;
        if (pool_)
            cursorEpoch_ = pool_->CursorEpoch();
    }
}

TXmlNode::~TXmlNode()
{
    // A hostile file may nest very deep; releasing the tree by recursion would
    // overflow the stack. Nodes held only here hand their children to the
    // work list before they go, so no destructor below this one has anything
    // left to release.
    // The work list is taken from its back with every node's children put on
    // in reverse, so the nodes go in document order: the order they were
    // made in, which walks the memory of a large tree forward.
    std::vector<std::shared_ptr<TXmlNode>> pending;
    pending.reserve(children_.size());
    for (auto child = children_.rbegin(); child != children_.rend(); ++child)
        pending.push_back(std::move(*child));
    children_.clear();
    while (!pending.empty()) {
        // A large tree is long out of the cache when it goes, and each node
        // is found only through the one before: the nodes next in line, and
        // then their texts and lists, are fetched ahead, so that the loads
        // overlap instead of waiting one after another.
        const size_t count = pending.size();
        if (count > kFetchNodesAhead)
            PrefetchNode(pending[count - 1 - kFetchNodesAhead].get());
        if (count > kFetchPartsAhead)
            PrefetchParts(pending[count - 1 - kFetchPartsAhead].get());
        std::shared_ptr<TXmlNode> node = std::move(pending.back());
        pending.pop_back();
        if (node && node.use_count() == 1) {
            for (auto child = node->children_.rbegin(); child != node->children_.rend(); ++child)
                pending.push_back(std::move(*child));
            node->children_.clear();
        }
    }
}

bool TXmlNode::cursorIsStale() const
{
    return pool_ && cursorEpoch_ != pool_->CursorEpoch();
}

void TXmlNode::syncCursor()
{
    if (cursorIsStale())
        ResetCursor();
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

void TXmlNode::usePool(TXmlNodePool* pool)
{
    // Only while the list is empty: its room changes with it.
    pool_ = pool;
    if (pool_)
        cursorEpoch_ = pool_->CursorEpoch();
    children_ = TChildList(TXmlChildListAllocator<std::shared_ptr<TXmlNode>>(pool));
}

std::shared_ptr<TXmlNode> TXmlNode::makeChild()
{
    if (!pool_)
        return std::make_shared<TXmlNode>(this);
    return std::allocate_shared<TXmlNode>(TPoolAllocator<TXmlNode>(pool_), this, TPooled(pool_));
}

void TXmlNode::makeRoomForChild()
{
    // Most elements with children hold a handful: starting with room for a
    // few spares the doubling steps 1, 2 and 4, each an allocation and a free
    // per element of a large document.
    if (children_.capacity() == 0)
        children_.reserve(4);
}

TXmlNode* TXmlNode::AddChild(const QString& childName)
{
    return AddChild(QString(childName));
}

TXmlNode* TXmlNode::AddChild(QString&& childName)
{
    syncCursor();
    const qsizetype index = cursor_;
    std::shared_ptr<TXmlNode> node = makeChild();
    node->name = std::move(childName);
    TXmlNode* added = node.get();
    makeRoomForChild();
    children_.push_back(std::move(node));
    if (index >= 0)
        reestablishCursor(index);
    else
        beforeFirst_ = true; // what ResetCursor leaves: the rest is so already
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
    syncCursor();
    const qsizetype cursor = cursor_;
    std::shared_ptr<TXmlNode> node = makeChild();
    node->name = childName;
    children_.insert(children_.begin() + index, node);
    reestablishCursor(cursor);
    return node.get();
}

TXmlNode* TXmlNode::AddChildNode(std::unique_ptr<TXmlNode> node)
{
    syncCursor();
    const qsizetype index = cursor_;
    std::shared_ptr<TXmlNode> held(std::move(node));
    held->parent_ = this;
    makeRoomForChild();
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
    syncCursor();
    if (cursor_ < 0 || cursor_ == index)
        ResetCursor();
    else if (index < cursor_)
        reestablishCursor(cursor_ - 1);
    else
        reestablishCursor(cursor_);
}

void TXmlNode::ClearChildren()
{
    TChildList removed = std::move(children_);
    children_.clear();
    syncCursor();
    cursor_ = -1;
}

void TXmlNode::ResetCursor()
{
    cursor_ = -1;
    beforeFirst_ = true;
    if (pool_)
        cursorEpoch_ = pool_->CursorEpoch();
}

TXmlNode* TXmlNode::FindChild(const QString& childName)
{
    // ResetCursor, written out: readers look children up hundreds of times
    // per file.
    cursor_ = -1;
    beforeFirst_ = true;
    if (pool_)
        cursorEpoch_ = pool_->CursorEpoch();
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
    syncCursor();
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
    syncCursor();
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

TXmlData::TXmlData() : pool_(TXmlNodePool::MakeForDocument()), root_(nullptr)
{
    root_.usePool(pool_.get());
}

void TXmlData::renewPool()
{
    attachAsBuilt(nullptr);
    // A document read again does not keep the room of the tree it held (the
    // old pool goes with the last of its nodes).
    pool_ = TXmlNodePool::MakeForDocument();
    root_.usePool(pool_.get());
}

TXmlData::TXmlData(bool declaration) : TXmlData()
{
    if (declaration)
        SetDeclaration(1, 1, XmlEncodingUtf8);
}

TXmlData::~TXmlData()
{
    // The room may outlive the document, in the nodes shared out of it.
    attachAsBuilt(nullptr);
}

void TXmlData::attachAsBuilt(std::unique_ptr<TXmlAsBuiltWriter> writer)
{
    pool_->SetAsBuilt(writer.get());
    asBuilt_ = std::move(writer);
}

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

void TXmlData::ResetCursors()
{
    pool_->NewCursorEpoch();
    root_.ResetCursor();
}

void TXmlData::Assign(const TXmlData& other)
{
    if (&other == this)
        return;
    attachAsBuilt(nullptr);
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
