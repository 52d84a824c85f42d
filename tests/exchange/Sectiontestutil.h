#pragma once
// Log bodies written in the tests and the calls that read them: one section
// reader with a reader context of a chosen version and form, or the whole
// master. Each call clears the error lists first, so errorTexts() holds what
// that call reported.

#include "exchange/Bedsectionreaders.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <ostream>
#include <utility>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}

namespace quarn {
class TBoringLogRecords;
}

namespace pelorum::test {

using Child = std::pair<QString, QString>;

// "<name>content</name>".
QString xmlElement(const QString& name, const QString& content);
// A section group: each child whose name starts with "_" is prefixed with the
// group's name ("_下端深度" -> "色調_下端深度"); other names stand as given.
QString group(const QString& name, std::initializer_list<Child> children);

using SectionReader = bool (*)(quarn::TBedReadContext&, quarn::TXmlElementReader&);

// Runs one section reader over a log body holding `children`.
bool runSection(SectionReader reader, const QString& children, int version, quarn::TBoringLogRecords& records,
                bool expanded = false);
// Runs the whole log-body master (all steps, sorting and merges).
void readLogBody(const QString& children, int version, quarn::TBoringLogRecords& records, bool expanded = false);

// The messages of the error list, oldest first.
QStringList errorTexts();

} // namespace pelorum::test
