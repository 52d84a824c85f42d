#pragma once
// The one table from the Windows face names the drawings carry to the fonts
// installed here (the IPA fonts). Records and files keep the original names;
// only what draws or measures glyphs asks this table.

#include <QString>

namespace quarn::draw {

// "ＭＳ 明朝" -> IPAMincho, "ＭＳ ゴシック" -> IPAGothic, "ＭＳ Ｐ明朝" ->
// IPAPMincho, "ＭＳ Ｐゴシック" -> IPAPGothic; a leading "@" (vertical
// writing) is ignored; any other face comes back as it is.
QString QtFamilyForFace(const QString& face);

// A face name cut to the 31 UTF-16 units a logical font holds, never
// splitting a surrogate pair.
QString CutFaceName(const QString& face);

} // namespace quarn::draw
