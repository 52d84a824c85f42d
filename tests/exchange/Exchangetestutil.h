#pragma once
// Small exchange documents written in the tests: a title that each format
// version accepts, wrapped in a declaration, a document type and the root, so
// that a test changes only what it is about.

#include <QByteArray>
#include <QString>

namespace quarn {
class TXmlData;
}

namespace pelorum::test {

struct TitleForm {
    int version = 400;     // layout of the title: 110, 200, 201, 210, 300, 400
    bool moa = false;      // the agriculture ministry's element names (200, 201)
    bool expanded = false; // the expanded form's required parts
    QString purpose = QStringLiteral("3");
    QString purposeAttributes; // e.g. "区分=\"1\""; empty for none
};

// "<基礎情報>" (versions above 299) and "<標題情報>" with every required group.
QString titleXml(const TitleForm& form);

// A whole document: XML declaration, the DOCTYPE with systemId (omitted when
// empty), then the root "ボーリング情報" with rootAttributes holding title and
// body. Without title, titleXml of a default form is used.
QString bedXml(const QString& systemId, const QString& rootAttributes, const QString& title,
               const QString& body = QStringLiteral("<コア情報/>"), const QString& beforeDoctype = QString());

// Parses text (as UTF-8 bytes through the file loader); asserts nothing.
bool parseXml(const QString& text, quarn::TXmlData& document);

// Writes bytes into dir/relativePath, making the folders; the full path.
QString writeFile(const QString& dir, const QString& relativePath, const QByteArray& bytes);

} // namespace pelorum::test
