#include "dataio/Xmldocument.h"
#include "dataio/Xmlname.h"

#include <algorithm>
#include <bit>
#include <cstring>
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
//
// Cursors of the nodes made here that were last set under an older epoch of
// its clock count as reset: a whole parsed tree is reset at once.
class TXmlNodePool : public TXmlCursorClock {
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

    // The writer of the document while it is written as built, else null.
    TXmlAsBuiltWriter* AsBuilt() const noexcept { return asBuilt_; }
    void SetAsBuilt(TXmlAsBuiltWriter* writer) noexcept { asBuilt_ = writer; }

    void* Allocate(size_t size)
    {
        size = (size + kGrain - 1) & ~(kGrain - 1);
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
    // The room of a child list of room entries: lists of a power of two
    // entries (the only rooms a list grows by) are taken again once
    // released, so that a document read or written a row at a time keeps
    // to the room of a few rows.
    TXmlNode** AllocateList(uint32_t room)
    {
        const int slot = listClass(room);
        if (slot >= 0 && freeLists_[slot]) {
            TFreeNode* list = freeLists_[slot];
            freeLists_[slot] = list->next;
            return reinterpret_cast<TXmlNode**>(list);
        }
        return static_cast<TXmlNode**>(Allocate(size_t(room) * sizeof(TXmlNode*)));
    }
    void FreeList(TXmlNode** list, uint32_t room) noexcept
    {
        const int slot = listClass(room);
        if (slot < 0)
            return;
        freeLists_[slot] = ::new (static_cast<void*>(list)) TFreeNode{freeLists_[slot]};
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
    // What the pool holds (nodes and their child lists) needs no more than
    // a pointer's alignment; a node is not rounded up past its size.
    static constexpr size_t kGrain = alignof(TXmlNode*);
    static_assert(alignof(TXmlNode) <= kGrain);
    static constexpr size_t kLargestBlock = size_t(1) << 20;
    // Rooms 4, 8, ... 256 (a child list's first room is 4); others go back
    // with the pool only.
    static constexpr int kListClasses = 7;
    static int listClass(uint32_t room) noexcept
    {
        if (room < 4 || room > 256 || (room & (room - 1)) != 0)
            return -1;
        return std::countr_zero(room) - 2;
    }
    TFreeNode* freeLists_[kListClasses] = {};
    std::vector<char*> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    size_t nextBlockSize_ = 4096;
    long holders_ = 1;
    TXmlAsBuiltWriter* asBuilt_ = nullptr;
    TFreeNode* freeNodes_ = nullptr;
    size_t nodeSize_ = 0;
};

namespace {

// The room a node's clock belongs to: every clock is a pool's.
TXmlNodePool* poolOf(TXmlCursorClock* clock)
{
    return static_cast<TXmlNodePool*>(clock);
}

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
            copy->kind = keepKinds ? child->kind : static_cast<uint8_t>(XmlKindElement);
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
    // The node spans a few cache lines.
    const char* at = reinterpret_cast<const char*>(node);
    for (size_t offset = 0; offset < sizeof(TXmlNode); offset += 64)
        __builtin_prefetch(at + offset);
}

void TXmlNode::PrefetchParts(const TXmlNode* node)
{
    if (!node)
        return;
    // The headers of the texts lie just before their characters.
    __builtin_prefetch(reinterpret_cast<const char*>(node->text.constData()) - 16);
    __builtin_prefetch(reinterpret_cast<const char*>(node->name.constData()) - 16);
    if (node->childCount_ != 0)
        __builtin_prefetch(node->children_);
}

void TXmlNode::WriteOutChildren()
{
    if (pool_ && poolOf(pool_)->AsBuilt())
        poolOf(pool_)->AsBuilt()->WriteOut(*this);
}

TXmlNode::TXmlNode(TXmlNode* parent) : parent_(parent) {}

// Inline, as every node made and released passes through them.
inline TXmlNode** TXmlNode::allocateList(uint32_t count)
{
    if (pool_)
        return poolOf(pool_)->AllocateList(count);
    return static_cast<TXmlNode**>(::operator new(size_t(count) * sizeof(TXmlNode*)));
}

inline void TXmlNode::freeList() noexcept
{
    // Pooled room is taken again by the pool's next list of its size.
    if (children_) {
        if (pool_)
            poolOf(pool_)->FreeList(children_, childRoom_);
        else
            ::operator delete(children_);
    }
    children_ = nullptr;
    childRoom_ = 0;
}

TXmlNode::TXmlNode(TXmlNode* parent, TPooled pooled)
    : parent_(parent), pool_(pooled.pool), cursorEpoch_(pooled.pool->CursorEpoch())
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
    const bool cursorReset = other.cursorIsStale() || other.cursor_ < 0;
    const int32_t cursor = other.cursor_;
    kind = other.kind;
    name = other.name;
    text = other.text;
    attributes = other.attributes;
    parent_ = other.parent_;
    // The other's children are held before this node's own are released:
    // other may be one of them, or share them.
    const uint32_t count = other.childCount_;
    TXmlNode** list = count == 0 ? nullptr : allocateList(count);
    for (uint32_t i = 0; i < count; ++i) {
        list[i] = other.children_[i];
        ++list[i]->holders_;
    }
    releaseChildren();
    freeList();
    children_ = list;
    childCount_ = count;
    childRoom_ = count;
    if (cursorReset) {
        ResetCursor();
    } else {
        cursor_ = cursor;
        beforeFirst_ = false;
        if (pool_)
            cursorEpoch_ = pool_->CursorEpoch();
    }
}

TXmlNode::~TXmlNode()
{
    // Most nodes go with their children handed on already (releaseChildren).
    if (childCount_ != 0)
        releaseChildren();
    // Most nodes have no list.
    if (children_)
        freeList();
}

void TXmlNode::destroy(TXmlNode* node) noexcept
{
    TXmlNodePool* const pool = poolOf(node->pool_);
    if (!pool) {
        delete node;
        return;
    }
    // A pooled node is never anything but a TXmlNode. Its room goes back to
    // the pool for the next node, and its hold on the pool ends.
    node->TXmlNode::~TXmlNode();
    pool->FreeNode(node, sizeof(TXmlNode));
    pool->Release();
}

void TXmlNode::release(TXmlNode* node) noexcept
{
    if (--node->holders_ != 0)
        return;
    node->releaseChildren();
    destroy(node);
}

void TXmlNode::releaseChildren() noexcept
{
    // A hostile file may nest very deep; releasing the tree by recursion
    // would overflow the stack. The nodes whose last hold ends wait in a
    // list linked through their parent pointers, which nothing reads any
    // more, so the release needs no memory of its own. Each node's
    // children go on in reverse, so that the nodes go in document order:
    // the order they were made in, which walks the memory of a large tree
    // forward. A node goes with its children already handed on, so no
    // destructor below this one has anything left to release.
    const uint32_t count = childCount_;
    if (count == 0)
        return;
    childCount_ = 0;
    TXmlNode* pending = nullptr;
    const auto handOn = [&pending](TXmlNode* const* list, uint32_t n) {
        for (uint32_t i = n; i-- > 0;) {
            TXmlNode* const child = list[i];
            if (--child->holders_ == 0) {
                // A large tree is long out of the cache when it goes: the
                // texts and the list of the node, reached only through it,
                // are fetched now, while it is at hand.
                PrefetchParts(child);
                child->parent_ = pending;
                pending = child;
            }
        }
    };
    handOn(children_, count);
    while (pending) {
        TXmlNode* const node = pending;
        pending = node->parent_;
        if (node->childCount_ != 0) {
            handOn(node->children_, node->childCount_);
            node->childCount_ = 0;
        }
        destroy(node);
    }
}

void TXmlNode::reestablishCursor(qsizetype index)
{
    if (index >= 0 && index < static_cast<qsizetype>(childCount_)) {
        cursor_ = static_cast<int32_t>(index);
        beforeFirst_ = false;
    } else {
        ResetCursor();
    }
}

void TXmlNode::usePool(TXmlNodePool* pool)
{
    // Only while the list is empty: its room changes with it. The room of
    // the old pool may be gone already, so a pooled list is only forgotten.
    if (pool_) {
        children_ = nullptr;
        childRoom_ = 0;
    } else {
        freeList();
    }
    pool_ = pool;
    if (pool_)
        cursorEpoch_ = pool_->CursorEpoch();
}

TXmlNode* TXmlNode::makeChild()
{
    TXmlNode* node = nullptr;
    if (pool_) {
        TXmlNodePool* const pool = poolOf(pool_);
        void* room = pool->AllocateNode(sizeof(TXmlNode));
        node = ::new (room) TXmlNode(this, TPooled(pool));
        // The node holds its pool: a node shared out of the document keeps
        // the room it lives in.
        pool->Hold();
    } else {
        node = new TXmlNode(this);
    }
    node->holders_ = 1;
    return node;
}

void TXmlNode::makeRoomForChild()
{
    if (childCount_ < childRoom_)
        return;
    // Most elements with children hold a handful: starting with room for a
    // few spares the doubling steps 1, 2 and 4. Pooled room left behind is
    // taken again by the pool's next list of its size.
    const uint32_t room = childRoom_ == 0 ? kFirstChildRoom : 2 * childRoom_;
    TXmlNode** list = allocateList(room);
    if (childCount_ != 0)
        std::memcpy(list, children_, size_t(childCount_) * sizeof(TXmlNode*));
    freeList();
    children_ = list;
    childRoom_ = room;
}

TXmlNode* TXmlNode::AddChild(const QString& childName)
{
    return AddChild(QString(childName));
}

TXmlNode* TXmlNode::AddChild(QString&& childName)
{
    syncCursor();
    const qsizetype index = cursor_;
    makeRoomForChild();
    TXmlNode* const added = makeChild();
    added->name = std::move(childName);
    children_[childCount_++] = added;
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
    makeRoomForChild();
    TXmlNode* const node = makeChild();
    node->name = childName;
    std::memmove(children_ + index + 1, children_ + index, size_t(childCount_ - uint32_t(index)) * sizeof(TXmlNode*));
    children_[index] = node;
    ++childCount_;
    reestablishCursor(cursor);
    return node;
}

TXmlNode* TXmlNode::AddChildNode(std::unique_ptr<TXmlNode> node)
{
    syncCursor();
    const qsizetype index = cursor_;
    makeRoomForChild();
    TXmlNode* const held = node.release();
    held->parent_ = this;
    ++held->holders_;
    children_[childCount_++] = held;
    reestablishCursor(index);
    return held;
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
    // The copies are heap nodes, held once by the copy's list: the hold
    // passes to this node's list.
    const uint32_t count = copy.childCount_;
    TXmlNode** list = count == 0 ? nullptr : allocateList(count);
    if (count != 0)
        std::memcpy(list, copy.children_, size_t(count) * sizeof(TXmlNode*));
    copy.childCount_ = 0;
    releaseChildren();
    freeList();
    children_ = list;
    childCount_ = count;
    childRoom_ = count;
    for (uint32_t i = 0; i < count; ++i)
        children_[i]->parent_ = this;
    ResetCursor();
}

void TXmlNode::DeleteChild(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // Taken out first, so the cursor is settled before the child goes.
    TXmlNode* const removed = children_[index];
    std::memmove(children_ + index, children_ + index + 1,
                 size_t(childCount_ - uint32_t(index) - 1) * sizeof(TXmlNode*));
    --childCount_;
    syncCursor();
    if (cursor_ < 0 || cursor_ == index)
        ResetCursor();
    else if (index < cursor_)
        reestablishCursor(cursor_ - 1);
    else
        reestablishCursor(cursor_);
    release(removed);
}

void TXmlNode::ClearChildren()
{
    releaseChildren();
    syncCursor();
    cursor_ = -1;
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
