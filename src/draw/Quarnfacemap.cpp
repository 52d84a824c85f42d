/*
 * Maps face names by exact comparison and shortens long ones, returning new strings and leaving
 * the arguments alone.
 */
#include "draw/Quarnfacemap.h"

namespace quarn::draw {

QString QtFamilyForFace(const QString& face)
{
    const QString name = face.startsWith(u'@') ? face.mid(1) : face;
    if (name == u"ＭＳ 明朝") {
        return QStringLiteral("IPAMincho");
    }
    if (name == u"ＭＳ ゴシック") {
        return QStringLiteral("IPAGothic");
    }
    if (name == u"ＭＳ Ｐ明朝") {
        return QStringLiteral("IPAPMincho");
    }
    if (name == u"ＭＳ Ｐゴシック") {
        return QStringLiteral("IPAPGothic");
    }
    return name;
}

QString CutFaceName(const QString& face)
{
    constexpr qsizetype limit = 31;
    if (face.size() <= limit) {
        return face;
    }
    qsizetype length = limit;
    // If unit 31 is the first half of a pair, its partner would be cut off, so only 30 units are
    // kept.
    if (face.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return face.left(length);
}

} // namespace quarn::draw
