/*
 * Builds borehole exchange documents as strings and passes them to the XML loader or to disk. The
 * version number in the form decides element names, date layout and element order of the title.
 * That title, or one the caller supplies, is then wrapped in declaration, document type and root.
 * Nothing here checks that the document type and the title belong to the same version, so a test
 * has to pass a matching pair itself.
 */
#include "Exchangetestutil.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pelorum::test {

namespace {

// Neither argument is escaped, so a text holding an ampersand or an angle bracket goes into the
// document as markup.
QString element(const QString& name, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, text);
}

} // namespace

QString titleXml(const TitleForm& form)
{
    const int v = form.version;
    QString out;
    // Version 300 and up get this block. The public flag inside it comes with 400, or with 300
    // when expanded is set; below 300 expanded has no effect.
    if (v > 299) {
        out += QStringLiteral("<基礎情報><適用規格>JIS A 0205-2008</適用規格>");
        if (v > 399 || form.expanded)
            out += QStringLiteral("<公開フラグ><公開フラグ_コード>1</公開フラグ_コード></公開フラグ>");
        out += QStringLiteral("</基礎情報>");
    }
    out += QStringLiteral("<標題情報>");
    // The attributes may stand only in the opening tag, so purposeTag fills that one and the
    // closing tag is spelled out without them.
    const QString purposeTag = form.purposeAttributes.isEmpty() ? QStringLiteral("調査目的")
                                                                : QStringLiteral("調査目的 ") + form.purposeAttributes;
    out += QStringLiteral("<調査基本情報><事業工事名>工事</事業工事名><調査名>調査</調査名>") +
           QStringLiteral("<%1>%2</調査目的>").arg(purposeTag, form.purpose) +
           QStringLiteral("<調査対象>1</調査対象><ボーリング名>B-1</ボーリング名>"
                          "<ボーリング総数>2</ボーリング総数><ボーリング連番>1</ボーリング連番></調査基本情報>");
    out += QStringLiteral("<経度緯度情報><経度_度>135</経度_度><経度_分>30</経度_分><経度_秒>15.5</経度_秒>"
                          "<緯度_度>35</緯度_度><緯度_分>0</緯度_分><緯度_秒>0</緯度_秒>"
                          "<取得方法コード>1</取得方法コード><読取精度コード>2</読取精度コード><測地系>1</測地系>"
                          "</経度緯度情報>");
    out += QStringLiteral("<調査位置><調査位置住所>福井県</調査位置住所><コード1次>5335</コード1次>"
                          "<コード2次>13</コード2次><コード3次>88</コード3次></調査位置>");
    // The two agency elements change over different ranges: with moa, version 200 renames both,
    // 201 renames only the code, and other versions ignore the flag.
    const bool moa = form.moa;
    out +=
        QStringLiteral("<発注機関>") +
        element(moa && v == 200 ? QStringLiteral("発注者機関事務所名") : QStringLiteral("発注機関名称"),
                QStringLiteral("福井県")) +
        element(moa && (v == 200 || v == 201) ? QStringLiteral("発注者機関コード") : QStringLiteral("テクリスコード"),
                QStringLiteral("21801169")) +
        QStringLiteral("</発注機関>");
    // Version 110 splits each date into year, month and day elements; later versions write one ISO
    // date per element.
    if (v > 110)
        out += QStringLiteral("<調査期間><調査期間_開始年月日>2013-01-29</調査期間_開始年月日>"
                              "<調査期間_終了年月日>2013-02-01</調査期間_終了年月日></調査期間>");
    else
        out += QStringLiteral("<調査期間><調査期間_開始年>2005</調査期間_開始年><調査期間_開始月>3</調査期間_開始月>"
                              "<調査期間_開始日>10</調査期間_開始日><調査期間_終了年>2005</調査期間_終了年>"
                              "<調査期間_終了月>4</調査期間_終了月><調査期間_終了日>1</調査期間_終了日></調査期間>");
    out += QStringLiteral("<調査会社><調査会社_名称>株式会社</調査会社_名称><調査会社_TEL>0778</調査会社_TEL>");
    // The suffix starts above 300, so version 300 still writes 調査会社_主任技師 where 400 writes
    // 調査会社_主任技師_氏名.
    for (const char16_t* role : {u"主任技師", u"現場代理人", u"コア鑑定者", u"ボーリング責任者"}) {
        const QString name =
            QStringLiteral("調査会社_") + QString::fromUtf16(role) + (v > 300 ? QStringLiteral("_氏名") : QString());
        out += element(name, QString::fromUtf16(role) + QStringLiteral("氏"));
    }
    out += QStringLiteral("</調査会社>");
    // Version 300 keeps the older drilling length name and style code 1 although it already has
    // the 基礎情報 block; both change only above 300.
    out += QStringLiteral("<ボーリング基本情報><孔口標高>146.78</孔口標高>") +
           element(v > 300 ? QStringLiteral("総削孔長") : QStringLiteral("総掘進長"), QStringLiteral("26.00")) +
           element(v == 110 ? QStringLiteral("地質柱状図様式") : QStringLiteral("柱状図様式"),
                   v > 300 ? QStringLiteral("12") : QStringLiteral("1")) +
           QStringLiteral("<地盤勾配>20.00</地盤勾配></ボーリング基本情報>");
    out += QStringLiteral("<試錐機><試錐機_名称>YBM</試錐機_名称></試錐機>");
    // Built once because only its place differs: before the hammer in general, but after the N
    // value recorder in version 110.
    const QString engine = QStringLiteral("<エンジン><エンジン_名称>GX</エンジン_名称></エンジン>");
    if (v != 110)
        out += engine;
    const QString hammer = v == 110 ? QStringLiteral("ハンマ落下用具") : QStringLiteral("ハンマー落下用具");
    // A single arg call replaces all occurrences of the marker, so the outer element and its
    // children keep the same prefix.
    out += QStringLiteral("<%1><%1_コード>2</%1_コード><%1_名称>半自動</%1_名称></%1>").arg(hammer);
    out += QStringLiteral("<N値記録用具><N値記録用具_コード>2</N値記録用具_コード>"
                          "<N値記録用具_名称>野帳</N値記録用具_名称></N値記録用具>");
    if (v == 110)
        out += engine;
    out += QStringLiteral("<ポンプ><ポンプ_名称>MS</ポンプ_名称></ポンプ>");
    out += QStringLiteral("</標題情報>");
    return out;
}

QString bedXml(const QString& systemId, const QString& rootAttributes, const QString& title, const QString& body,
               const QString& beforeDoctype)
{
    // beforeDoctype lands between the XML declaration and the document type, so it must be
    // something XML allows there, unless the test wants a malformed prolog.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + beforeDoctype;
    if (!systemId.isEmpty())
        out += QStringLiteral("<!DOCTYPE ボーリング情報 SYSTEM \"%1\">\r\n").arg(systemId);
    // The separating space is added only when there are attributes, which leaves a bare root tag
    // otherwise.
    out += QStringLiteral("<ボーリング情報%1%2>")
               .arg(rootAttributes.isEmpty() ? QString() : QStringLiteral(" "), rootAttributes);
    // The fallback is a version 400 title whatever systemId says.
    out += title.isEmpty() ? titleXml(TitleForm()) : title;
    out += body;
    out += QStringLiteral("</ボーリング情報>\r\n");
    return out;
}

bool parseXml(const QString& text, quarn::TXmlData& document)
{
    QBuffer buffer;
    // The data has to be set before opening, because QBuffer ignores setData while it is open.
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadWrite);
    return quarn::LoadXmlFromStream(buffer, document, quarn::XmlEncodingNone);
}

QString writeFile(const QString& dir, const QString& relativePath, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(relativePath);
    // Creates missing parents too, so a relative path such as sub/STB0001.XML works in a fresh
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    // The path is returned even if the file could not be opened. On success the bytes are flushed
    // when file goes out of scope, before the caller can use the path.
    return QFileInfo(path).absoluteFilePath();
}

} // namespace pelorum::test
