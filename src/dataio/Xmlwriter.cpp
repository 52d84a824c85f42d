#include "dataio/Xmlwriter.h"

#include <algorithm>
#include <new>
#include <utility>

namespace quarn {

namespace {

class Writer {
public:
    Writer(QString& out, const QString& indentation, const QString& unit, bool shortEmpty)
        : out_(out), used_(out.size()), indentation_(indentation), unit_(unit), shortEmpty_(shortEmpty)
    {
    }

    // Called with each node whose children are all written, after its end
    // tag.
    void setWritten(void (*written)(const TXmlNode&)) { written_ = written; }

    void write(const TXmlNode& top)
    {
        begin(top, 0);
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            const TXmlNode* node = frame.node;
            const int depth = frame.depth;
            if (frame.next < node->GetCount()) {
                fetchAhead(*node, frame.next);
                const TXmlNode* child = node->GetChild(frame.next++);
                begin(*child, depth + 1); // may grow the stack; frame is not used after this
            } else {
                indent(depth);
                put(u"</");
                put(node->name);
                put(u">\r\n");
                stack_.pop_back();
                if (written_)
                    written_(*node);
            }
        }
    }

    // Cuts the output to what was written; once at the end.
    void finish() { out_.truncate(used_); }

private:
    struct Frame {
        const TXmlNode* node;
        int depth;
        int next;
    };

    // A large tree is long out of the cache when it is written, and each
    // node is found only through its parent: the siblings next in line, and
    // then the texts and lists of the nearer ones, are fetched ahead, so that
    // their loads overlap instead of waiting one after another.
    static void fetchAhead(const TXmlNode& parent, int next)
    {
        constexpr int nodesAhead = 4;
        constexpr int partsAhead = 2;
        const int count = parent.GetCount();
        if (next + nodesAhead < count)
            TXmlNode::PrefetchNode(parent.GetChild(next + nodesAhead));
        if (next + partsAhead < count)
            TXmlNode::PrefetchParts(parent.GetChild(next + partsAhead));
    }

    // A save writes millions of short pieces: each is copied into room made
    // ahead (the output grows by doubling and is cut at the end), not
    // appended through a temporary string.
    void put(QStringView piece)
    {
        const qsizetype n = piece.size();
        if (out_.size() - used_ < n)
            grow(n);
        std::copy_n(piece.data(), n, data_ + used_);
        used_ += n;
    }

    void put(QChar c)
    {
        if (out_.size() == used_)
            grow(1);
        data_[used_++] = c;
    }

    void grow(qsizetype n)
    {
        out_.resize(std::max(used_ + n, 2 * out_.size() + 256));
        data_ = out_.data();
    }

    void putEscaped(const QString& text)
    {
        const auto special = [](QChar c) { return c == u'"' || c == u'&' || c == u'\'' || c == u'<' || c == u'>'; };
        if (std::none_of(text.begin(), text.end(), special))
            put(text);
        else
            put(EscapeXml(text));
    }

    void indent(int depth)
    {
        put(indentation_);
        if (unit_.isEmpty())
            return;
        for (int i = 0; i < depth; ++i)
            put(unit_);
    }

    void begin(const TXmlNode& node, int depth)
    {
        indent(depth);
        put(u'<');
        if (node.kind == XmlKindInstruction)
            put(u'?');
        else if (node.kind == XmlKindDeclaration)
            put(u'!');
        put(node.name);
        if (!node.attributes.IsEmpty()) {
            put(u' ');
            put(node.attributes.GetText());
        }
        if (node.GetCount() > 0) {
            put(u">\r\n");
            if (!node.text.isEmpty()) {
                indent(depth + 1);
                putEscaped(node.text);
                put(u"\r\n");
            }
            stack_.push_back({&node, depth, 0});
            return;
        }
        if (node.kind == XmlKindInstruction) {
            put(u"?>\r\n");
        } else if (node.kind == XmlKindDeclaration) {
            put(u">\r\n");
        } else if (node.text.isEmpty() && shortEmpty_) {
            put(u" />\r\n");
        } else {
            put(u'>');
            putEscaped(node.text);
            put(u"</");
            put(node.name);
            put(u">\r\n");
        }
    }

    QString& out_;
    QChar* data_ = nullptr;
    qsizetype used_;
    const QString& indentation_;
    const QString& unit_;
    bool shortEmpty_;
    void (*written_)(const TXmlNode&) = nullptr;
    std::vector<Frame> stack_;
};

} // namespace

bool TXmlData::Serialize(QString& output, const QString& indent, bool shortEmptyElements)
{
    indentUnit_ = indent;
    shortEmptyElements_ = shortEmptyElements;
    const bool release = std::exchange(releaseOnceWritten_, false);
    output.clear();
    try {
        const QString none;
        Writer writer(output, none, indentUnit_, shortEmptyElements_);
        // The tree is the document's own: what is written may go.
        if (release)
            writer.setWritten([](const TXmlNode& node) { const_cast<TXmlNode&>(node).ClearChildren(); });
        const int count = root_.GetCount();
        for (int i = 0; i < count; ++i)
            writer.write(*root_.GetChild(i));
        writer.finish();
        if (release)
            root_.ClearChildren();
    } catch (const std::bad_alloc&) {
        output.clear();
        return false;
    }
    return true;
}

QString TXmlData::WriteNode(const TXmlNode& node, const QString& indentation) const
{
    QString out;
    Writer writer(out, indentation, indentUnit_, shortEmptyElements_);
    writer.write(node);
    writer.finish();
    return out;
}

} // namespace quarn
