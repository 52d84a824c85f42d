/*
 * Wraps XML fragments in a log-body element, parses them and hands the resulting node to one
 * section reader or to the whole master. Both calls empty the global error list before parsing,
 * and errorTexts() then copies its messages, so it must be called before the next read.
 */
#include "Sectiontestutil.h"

#include "Exchangetestutil.h"
#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"

namespace pelorum::test {

namespace {

const QString kBodyName = QStringLiteral("コア情報");

// The body points into the document, so this object must live until the reader has finished. It
// stays null when parsing fails.
struct ParsedBody {
    quarn::TXmlData document;
    quarn::TXmlNode* body = nullptr;

    explicit ParsedBody(const QString& children)
    {
        const QString text =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + xmlElement(kBodyName, children);
        if (parseXml(text, document))
            body = document.GetRoot()->FindChild(kBodyName);
    }
};

} // namespace

QString xmlElement(const QString& name, const QString& content)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, content);
}

QString group(const QString& name, std::initializer_list<Child> children)
{
    QString content;
    for (const Child& child : children) {
        // In the group "色調", "_色調名" becomes "色調_色調名".
        const QString childName = child.first.startsWith(u'_') ? name + child.first : child.first;
        content += xmlElement(childName, child.second);
    }
    return xmlElement(name, content);
}

bool runSection(SectionReader reader, const QString& children, int version, quarn::TBoringLogRecords& records,
                bool expanded)
{
    quarn::ClearErrorLists();
    ParsedBody parsed(children);
    // False can thus also mean that the fragment did not parse and no reader ran.
    if (!parsed.body)
        return false;
    quarn::TBoringVersion formatVersion(version);
    quarn::TBedReadContext context(records, formatVersion, expanded);
    quarn::TXmlElementReader parent(parsed.body);
    return reader(context, parent);
}

void readLogBody(const QString& children, int version, quarn::TBoringLogRecords& records, bool expanded)
{
    quarn::ClearErrorLists();
    ParsedBody parsed(children);
    quarn::TBoringVersion formatVersion(version);
    quarn::ReadBoringLogSections(parsed.body, records, formatVersion, expanded);
}

QStringList errorTexts()
{
    QStringList texts;
    for (const quarn::TErrorObject& error : quarn::ErrorList())
        texts.append(error.message);
    return texts;
}

} // namespace pelorum::test
