#pragma once
// The system's own XML document model: a tree of TXmlNode owned by a
// TXmlData. The parser fills it from text (Xmlparser.cpp), the writer turns it
// back into text (Xmlwriter.cpp), Xmlfile.h reads and writes it in its byte
// encodings.
//
// Children are held by shared ownership; every pointer an operation returns
// is non-owning and stays valid while a sequence holds the node. A shallow
// copy shares the children. Each node has a child cursor that the walking
// operations (FindChild, FindNextSibling, NextChild) use and move; readers of
// delivered files walk with it.
//
// Destruction, deep copies, FindDescendant and the writer work without
// recursion, so a tree of any depth neither overflows the stack nor needs a
// depth check here; the parser refuses absurd nesting on its own.
//
// The nodes added under a document's root are made in room the document
// takes in large pieces (a node pool): a parse or a save makes and releases
// millions of nodes, and one allocation and one free each cost more than the
// rest of the work. A pooled node keeps its pool alive, so a node shared out
// of a document stays valid after the document; the room of a node deleted
// from a living document is taken by the next node made there, the room of
// child lists is given back only with the whole pool. Nodes made
// on their own (and their children) use the heap as before. The pool is not
// locked: the nodes of one document are changed from one thread at a time.

#include "dataio/Xmlentity.h"
#include "dataio/Xmlname.h"
#include "platform/Inputlimits.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {

class TXmlNode;
class TXmlNodePool;

// The part of a document's node room that the walks read on every step: the
// epoch under which a cursor counts as set (TXmlData::ResetCursors starts a
// new one). Kept apart so that the walks are inlined into the readers.
class TXmlCursorClock {
public:
    uint32_t CursorEpoch() const noexcept { return cursorEpoch_; }
    void NewCursorEpoch() noexcept { ++cursorEpoch_; }

private:
    uint32_t cursorEpoch_ = 0;
};

// What writes a document as it is built (TXmlData::WriteAsBuilt).
class TXmlAsBuiltWriter {
public:
    virtual ~TXmlAsBuiltWriter() = default;
    // Everything of the document before the end of open's children so far.
    virtual void WriteOut(const TXmlNode& open) = 0;
};

// What reads the elements of one depth while the parse makes them
// (TXmlData::ReadAsParsed): a large entry's rows go into their objects one
// at a time, so that the tree of all of them is never held at once.
class TXmlAsParsedReader {
public:
    virtual ~TXmlAsParsedReader() = default;
    // The depth of the elements given: the top element's is 1.
    virtual int Depth() const = 0;
    // A parse begins (again): whatever was taken before goes.
    virtual void Restart() = 0;
    // element and everything in it is parsed, its parent and what follows
    // are not yet. True when it has been read and is to be dropped from the
    // tree; false leaves it where it is. Must not throw.
    virtual bool TakeElement(TXmlNode& element) noexcept = 0;
};

// Encoding codes of a document (and of Xmlfile.h). 0 asks for detection when
// reading and means "the document's own code" when writing.
enum : int {
    XmlEncodingNone = 0,
    XmlEncodingUtf16Le = 1,
    XmlEncodingUtf16Be = 2,
    XmlEncodingUtf8 = 3,
    XmlEncodingUtf7 = 4,
    XmlEncodingShiftJis = 5,
    XmlEncodingIso2022Jp = 6,
    XmlEncodingEucJp = 7,
};

// Node kinds.
enum : int {
    XmlKindElement = 0,     // also the document node
    XmlKindInstruction = 1, // <?name ...?>, the XML declaration among them
    XmlKindDeclaration = 2, // <!name ...>, DOCTYPE and what the parser takes for one
};

class TXmlNode {
public:
    explicit TXmlNode(TXmlNode* parent = nullptr);
    // Shallow copies: the children are shared, the sequences are not.
    TXmlNode(const TXmlNode& other);
    TXmlNode& operator=(const TXmlNode& other);
    void Assign(const TXmlNode& other);
    // Not virtual, as nothing derives from a node: a large project parses
    // millions of them, and every byte of one counts at an open.
    ~TXmlNode();

    QString name; // compared exactly
    QString text; // decoded character content
    TXmlAttribute attributes;

    TXmlNode* GetParent() const { return parent_; }

    int GetCount() const { return static_cast<int>(childCount_); }
    // index must be in [0, GetCount()).
    TXmlNode* GetChild(int index) const { return children_[index]; }

    TXmlNode* AddChild(const QString& name);
    TXmlNode* AddChild(QString&& name);
    TXmlNode* AddTextChild(const QString& name, const QString& text);
    // index must be in [0, GetCount()].
    TXmlNode* InsertChild(int index, const QString& name);
    // Takes ownership of node and makes this node its parent.
    TXmlNode* AddChildNode(std::unique_ptr<TXmlNode> node);
    // Appends a deep copy of source (names, attribute texts and texts; every
    // node of the copy has kind 0).
    TXmlNode* AddTree(const TXmlNode& source);
    // Deep copy assignment: this node takes kind, name, text and attributes
    // of source and copies of all its descendants; the parent stays.
    void AssignTree(const TXmlNode& source);
    // Out-of-range indexes are ignored.
    void DeleteChild(int index);
    void ClearChildren();

    // Inline, as the look-ups and steps below: readers make an element
    // reader, look up and step some hundred times per file.
    void ResetCursor()
    {
        // The epoch stays: a cursor set under an older one counts as reset
        // as well, and every operation that sets the cursor takes the
        // current epoch first.
        cursor_ = -1;
        beforeFirst_ = true;
    }
    // First child named name (cursor on it), or null (cursor reset).
    TXmlNode* FindChild(const QString& name);
    // Next child after the cursor with the name of the child under it.
    TXmlNode* FindNextSibling();
    // The child after the cursor (the first one when the cursor is reset).
    TXmlNode* NextChild();
    // FindChild here, else FindDescendant in each child in order.
    TXmlNode* FindDescendant(const QString& name);

    // Hints for a walk over a large tree, a few nodes ahead: the node
    // itself, then (once it has arrived) the texts and the child list it
    // points to. Null is ignored.
    static void PrefetchNode(const TXmlNode* node);
    static void PrefetchParts(const TXmlNode* node);

    // Tells a document that is written as it is built (TXmlData::
    // WriteAsBuilt) that the children this node has so far are complete,
    // and so is everything before them: they may be written and released
    // now. Children may still be added to this node and to the nodes it
    // descends from, but nothing written may change, nor the names,
    // attribute texts and texts of those nodes. Elsewhere nothing happens.
    void WriteOutChildren();

    // For the node room only: a node made in a document's room, its child
    // list in the same room from the start.
    class TPooled {
        friend class TXmlNode;
        explicit TPooled(TXmlNodePool* p) : pool(p) {}
        TXmlNodePool* pool;
    };
    TXmlNode(TXmlNode* parent, TPooled pooled);

private:
    friend class TXmlData;
    void reestablishCursor(qsizetype index);
    // A cursor set before its pool's latest ResetCursors counts as reset.
    bool cursorIsStale() const { return pool_ && cursorEpoch_ != pool_->CursorEpoch(); }
    // A stale cursor becomes reset under the current epoch, so that it may
    // be set.
    void syncCursor()
    {
        if (cursorIsStale()) {
            cursor_ = -1;
            beforeFirst_ = true;
            cursorEpoch_ = pool_->CursorEpoch();
        }
    }
    // Room in the child list for one more.
    void makeRoomForChild();
    // A new node with this node as parent, held once (by the list it goes
    // into next).
    TXmlNode* makeChild();
    void usePool(TXmlNodePool* pool);
    // Room for a child list of count entries: the pool's for a node made in
    // one (taken again by its next list of that room once released, and
    // given back with the pool), the heap's otherwise.
    TXmlNode** allocateList(uint32_t count);
    void freeList() noexcept;
    // The hold of a list on node ends; the last one destroys it, and with it
    // the children only it held.
    static void release(TXmlNode* node) noexcept;
    // Ends the hold on every child, without recursion; the list's room stays.
    void releaseChildren() noexcept;
    static void destroy(TXmlNode* node) noexcept;
    static constexpr uint32_t kFirstChildRoom = 4;

    TXmlNode* parent_ = nullptr;
    // Where this node's children and its child list are made (a
    // TXmlNodePool); null for the heap. Not copied: a copy of a node is made
    // on its own.
    TXmlCursorClock* pool_ = nullptr;
    // The children in order. Each entry holds its node once: a node lives
    // while a list holds it (shallow copies share nodes). The count is kept
    // in the node, not in a separate block: a large parse makes and
    // releases hundreds of thousands of nodes, and each block of its own is
    // one more allocation and a few more cache lines each way.
    TXmlNode** children_ = nullptr;
    uint32_t childCount_ = 0;
    uint32_t childRoom_ = 0;
    int32_t cursor_ = -1; // index, or -1 for the end position
    uint32_t cursorEpoch_ = 0; // of the pool, when the cursor was last set
    uint32_t holders_ = 0;     // the lists that hold this node
    bool beforeFirst_ = true;

public:
    // Last, beside the flag above, in room the alignment leaves.
    uint8_t kind = XmlKindElement;
};

inline TXmlNode* TXmlNode::FindChild(const QString& childName)
{
    cursor_ = -1;
    beforeFirst_ = true;
    TXmlNode* const* const list = children_;
    const uint32_t count = childCount_;
    for (uint32_t i = 0; i < count; ++i) {
        if (XmlNamesEqual(list[i]->name, childName)) {
            if (pool_)
                cursorEpoch_ = pool_->CursorEpoch();
            cursor_ = static_cast<int32_t>(i);
            beforeFirst_ = false;
            return list[i];
        }
    }
    return nullptr;
}

inline TXmlNode* TXmlNode::FindNextSibling()
{
    syncCursor();
    if (cursor_ < 0)
        return nullptr;
    const QString& current = children_[cursor_]->name;
    const int32_t count = static_cast<int32_t>(childCount_);
    for (int32_t i = cursor_ + 1; i < count; ++i) {
        if (XmlNamesEqual(children_[i]->name, current)) {
            cursor_ = i;
            return children_[i];
        }
    }
    return nullptr;
}

inline TXmlNode* TXmlNode::NextChild()
{
    syncCursor();
    if (beforeFirst_) {
        if (childCount_ != 0) {
            cursor_ = 0;
            beforeFirst_ = false;
        }
    } else if (cursor_ >= 0) {
        ++cursor_;
        if (cursor_ >= static_cast<int32_t>(childCount_))
            cursor_ = -1;
    }
    return cursor_ < 0 ? nullptr : children_[cursor_];
}

// A text handed to TXmlData::ParseInPieces a part at a time, each part as it
// is decoded: a text of tens of megabytes is then parsed while each part is
// still in the cache, and is never held whole.
class TXmlTextPieces {
public:
    virtual ~TXmlTextPieces() = default;
    // Appends the next part of the text to text, and sets last with the
    // final one. A part may end anywhere. False when the text cannot be
    // given this way after all.
    virtual bool AppendNext(QString& text, bool& last) = 0;
    // A length the whole text has at least: the nodes it may make follow
    // from its length.
    virtual qsizetype LeastLength() const = 0;
};

enum class XmlPieceParse {
    Parsed,
    Failed,   // as Parse fails, with its message
    Abandoned // nothing said: the whole text is to be parsed at once
};

class TXmlData {
public:
    TXmlData();
    // With declaration true the document starts with <?xml version="1.1"
    // encoding="utf-8"?> and has encoding code 3.
    explicit TXmlData(bool declaration);
    TXmlData(const TXmlData&) = delete;
    TXmlData& operator=(const TXmlData&) = delete;
    virtual ~TXmlData();

    // Sets the encoding code and writes version and encoding name into the
    // declaration node (the root's first child when named "xml", else a new
    // one at index 0).
    void SetDeclaration(int major, int minor, int encoding);
    TXmlNode* GetRoot() { return &root_; }
    const TXmlNode* GetRoot() const { return &root_; }
    // Deep copy of the other document's tree and settings.
    void Assign(const TXmlData& other);
    // Resets the child cursor of the root and of every node made in this
    // document's room at once, without a walk: for a parsed tree, every node
    // of it. (A node made on its own and added later keeps its cursor.)
    void ResetCursors();

    // Reads the whole text into the tree; false at the first error, with its
    // message in the XML error list (Errorlist.h). Keeps what was built before
    // the error. The encoding code is only stored.
    bool Parse(const QString& text, int encoding);
    // Parse of the text pieces gives, part after part, with the tree and
    // messages Parse gives for the whole text. Abandoned (with no message)
    // when pieces cannot give it all, or when the nodes made go beyond what
    // LeastLength allows before the length is known: the text is then to be
    // parsed whole.
    XmlPieceParse ParseInPieces(TXmlTextPieces& pieces, int encoding);
    // Parse of the text of bytes, which must be well-formed UTF-8 with every
    // line end as CR LF and a final one (what the file layer hands on), of
    // units UTF-16 units (-1: not known, counted when the node budget needs
    // it): the same tree and messages, without the decoded text.
    bool ParseUtf8(QByteArrayView bytes, qsizetype units, int encoding);
    // Writes the tree with CR LF after every line and indent once per level;
    // false only when memory runs out.
    bool Serialize(QString& output, const QString& indent, bool shortEmptyElements);
    // The same text as UTF-8 bytes with every line end as CR LF, as
    // JoinLinesCrLf and QString::toUtf8 would make of Serialize's text
    // (a lone surrogate becomes "?"), without the text in between; appended
    // to what output holds.
    bool SerializeUtf8(QByteArray& output, const QString& indent, bool shortEmptyElements);
    // For a document written once and then dropped: the next Serialize
    // (only that one) releases the children of each element as soon as they
    // are written, while they are still in the cache, and leaves the
    // document empty. The nodes are changed, so a node shared out of the
    // document loses its children too.
    void ReleaseTreeOnceWritten() { releaseOnceWritten_ = true; }
    // For a document saved once as it is built, row after row (a test of
    // thousands of rows): from here on each WriteOutChildren of one of its
    // nodes writes what is complete, as SerializeUtf8 with indent and
    // shortEmptyElements writes it, and releases it while it is still in
    // the cache. The next SerializeUtf8, with the same indent and form,
    // writes the rest after it and leaves the document empty; a Serialize
    // to text fails (what was written out is gone from the tree). A parse
    // or an Assign ends it. lead is what the output of that SerializeUtf8
    // will hold already (a byte-order mark): given, the bytes written are
    // handed over whole instead of copied after it.
    void WriteAsBuilt(const QString& indent, bool shortEmptyElements, const QByteArray& lead = {});
    // The text of node and its subtree at the given indentation, with the
    // document's indent unit and empty-element form.
    QString WriteNode(const TXmlNode& node, const QString& indentation) const;

    // The first root child of kind 2 whose upper-cased name is "DOCTYPE".
    TXmlNode* FindDoctype();
    // The first token of the DOCTYPE's attribute text, or empty text.
    QString GetDoctypeName();
    // The top-level element named by the first word of the DOCTYPE, or null
    // without a DOCTYPE or such an element.
    TXmlNode* GetDocumentElement();

    // The most nodes a parse into this document may make, whatever the
    // text's length (XmlNodeBudget): limits::XmlMaxNodes, the ceiling of a
    // delivered file, unless set (a project's registry entries take their
    // own, shared with the save that writes them).
    void SetNodeCeiling(qint64 nodes) { nodeCeiling_ = nodes; }
    // From the next parse on, the elements of reader's depth go to reader
    // as each is complete (null: none). The node ceiling still counts every
    // node parsed. reader must outlive the parses.
    void ReadAsParsed(TXmlAsParsedReader* reader) { asParsed_ = reader; }

    int GetEncoding() const { return encoding_; }
    void SetEncoding(int encoding) { encoding_ = encoding; }
    const QString& GetIndentUnit() const { return indentUnit_; }
    bool GetShortEmptyElements() const { return shortEmptyElements_; }

    // Parser steps, exposed for tests.
    // The tag that begins at the "<" at pos; pos is left on its closing ">".
    // ok becomes false (and the message is recorded) when no ">" ends it.
    static QString ReadTag(const QString& text, qsizetype& pos, qsizetype length, bool& ok);
    // Name and attribute text of a tag text from "<" to ">".
    static void SplitTag(const QString& tag, QString& name, QString& attributes);
    static QString GetTagName(const QString& tag);
    // Runs of blanks and tabs reduced to their first character, then trimmed.
    static QString NormalizeText(QStringView segment);

private:
    void renewPool();
    // What a parse does first, whole or in parts: the old tree and its room
    // go, the encoding code is stored.
    void beginParse(int encoding);
    XmlPieceParse parsePieces(TXmlTextPieces& pieces);
    // The writer WriteOutChildren reaches through the document's room; null
    // ends the writing as built.
    void attachAsBuilt(std::unique_ptr<TXmlAsBuiltWriter> writer);

    // Declared before the root, so that it outlives the root's release.
    std::shared_ptr<TXmlNodePool> pool_;
    TXmlNode root_;
    std::unique_ptr<TXmlAsBuiltWriter> asBuilt_;
    QString indentUnit_;
    bool shortEmptyElements_ = true;
    bool releaseOnceWritten_ = false;
    int encoding_ = XmlEncodingUtf16Le;
    qint64 nodeCeiling_ = limits::XmlMaxNodes;
    TXmlAsParsedReader* asParsed_ = nullptr;
};

} // namespace quarn
