#include "dataio/Xmlwriter.h"

#include <new>

namespace quarn {

namespace {

class Writer {
public:
    Writer(QString& out, const QString& indentation, const QString& unit, bool shortEmpty)
        : out_(out), indentation_(indentation), unit_(unit), shortEmpty_(shortEmpty)
    {
    }

    void write(const TXmlNode& top)
    {
        begin(top, 0);
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            const TXmlNode* node = frame.node;
            const int depth = frame.depth;
            if (frame.next < node->GetCount()) {
                const TXmlNode* child = node->GetChild(frame.next++);
                begin(*child, depth + 1); // may grow the stack; frame is not used after this
            } else {
                indent(depth);
                out_ += u"</" + node->name + u">\r\n";
                stack_.pop_back();
            }
        }
    }

private:
    struct Frame {
        const TXmlNode* node;
        int depth;
        int next;
    };

    void indent(int depth)
    {
        out_ += indentation_;
        if (unit_.isEmpty())
            return;
        for (int i = 0; i < depth; ++i)
            out_ += unit_;
    }

    void begin(const TXmlNode& node, int depth)
    {
        indent(depth);
        out_ += u'<';
        if (node.kind == XmlKindInstruction)
            out_ += u'?';
        else if (node.kind == XmlKindDeclaration)
            out_ += u'!';
        out_ += node.name;
        if (!node.attributes.IsEmpty())
            out_ += u' ' + node.attributes.GetText();
        if (node.GetCount() > 0) {
            out_ += u">\r\n";
            if (!node.text.isEmpty()) {
                indent(depth + 1);
                out_ += EscapeXml(node.text) + u"\r\n";
            }
            stack_.push_back({&node, depth, 0});
            return;
        }
        if (node.kind == XmlKindInstruction)
            out_ += u"?>\r\n";
        else if (node.kind == XmlKindDeclaration)
            out_ += u">\r\n";
        else if (node.text.isEmpty() && shortEmpty_)
            out_ += u" />\r\n";
        else
            out_ += u'>' + EscapeXml(node.text) + u"</" + node.name + u">\r\n";
    }

    QString& out_;
    const QString& indentation_;
    const QString& unit_;
    bool shortEmpty_;
    std::vector<Frame> stack_;
};

} // namespace

bool TXmlData::Serialize(QString& output, const QString& indent, bool shortEmptyElements)
{
    indentUnit_ = indent;
    shortEmptyElements_ = shortEmptyElements;
    output.clear();
    try {
        const QString none;
        Writer writer(output, none, indentUnit_, shortEmptyElements_);
        const int count = root_.GetCount();
        for (int i = 0; i < count; ++i)
            writer.write(*root_.GetChild(i));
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
    return out;
}

} // namespace quarn
