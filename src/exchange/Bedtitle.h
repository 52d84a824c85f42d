#pragma once
// The title information of a boring-log exchange document ("標題情報", from
// format version 300 preceded by "基礎情報"): survey, position, orderer,
// period, company, the boring's basics and its machines, read into the boring
// information record. Element names and required children depend on the
// format version and on the expanded form.
//
// A group that is missing is reported as its name followed by "がありません"
// (error list) and the title goes on; a group without children shows its name
// followed by "中にデータが存在しません" in a message box. A group that stops
// at a missing required child keeps what it read. The title itself fails only
// when "基礎情報" cannot be read (versions above 299), when "標題情報" cannot be
// opened, or, for versions 201 and below, when the hammer or N-value recorder
// group is absent.

#include <QString>

namespace quarn {

class TBoringInfo;
class TBoringVersion;
class TCoodinate;
class TXmlElementReader;
class TXmlNode;

// One call's state. The version record is not owned: "調査目的" may change
// its agency, which the caller then keeps.
class TTitleReadContext {
public:
    TTitleReadContext(TBoringInfo& target, TBoringVersion& formatVersion, bool expandedForm)
        : info(target), version(formatVersion), expanded(expandedForm)
    {
    }
    int Version() const;
    int Agency() const;

    TBoringInfo& info;
    TBoringVersion& version;
    bool expanded;
};

// node is the root's first child. From version 300 on it must be "基礎情報"
// and the title is its next sibling: the root's child cursor is advanced onto
// it, so that the caller finds the log body after it.
bool ReadBedTitle(TXmlNode* node, TBoringInfo& info, TBoringVersion& version, bool expanded);
bool ReadTitleInformation(TTitleReadContext& context, TXmlNode* node);

// The group readers; each opens its group element (node may be null or
// another element: then "...がありません" is recorded) and returns true when
// the group was read to its end.
bool ReadTitleBasicInfo(TTitleReadContext& context, TXmlNode* node);
bool ReadTitleSurveyInfo(TTitleReadContext& context, TXmlNode* node);
bool ReadTitleLatLong(TTitleReadContext& context, TXmlNode* node);
bool ReadTitleLocalCoordinates(TTitleReadContext& context, TXmlNode* node);
bool ReadTitlePosition(TTitleReadContext& context, TXmlNode* node);
bool ReadTitleOrderer(TTitleReadContext& context, TXmlNode* node);
bool ReadTitlePeriod(TTitleReadContext& context, TXmlNode* node);
bool ReadTitleCompany(TTitleReadContext& context, TXmlNode* node);
// The log style is looked for under either version's name; with neither,
// "...は必須です" is recorded, log_kind stays 0 and the group reads on.
bool ReadTitleBoringBasics(TTitleReadContext& context, TXmlNode* node);
bool ReadTitleMachine(TTitleReadContext& context, TXmlNode* node);
bool ReadTitleEngine(TTitleReadContext& context, TXmlNode* node);
// groupName is the name under which the title found the group
// ("ハンマー落下用具" or "ハンマ落下用具"); its children carry that prefix.
bool ReadTitleHammer(TTitleReadContext& context, TXmlNode* node, const QString& groupName);
bool ReadTitleRecorder(TTitleReadContext& context, TXmlNode* node);
bool ReadTitlePump(TTitleReadContext& context, TXmlNode* node);
// groupName is "櫓種類", or "港湾局指定コード" for versions 201 and below.
bool ReadTitleTower(TTitleReadContext& context, TXmlNode* node, const QString& groupName);
bool ReadTitleMakerExtension(TTitleReadContext& context, TXmlNode* node);

// One angle from the three children name + "_度", "_分", "_秒" of the group;
// false when one is missing (the texts read before stay).
bool ReadTitleAngle(TTitleReadContext& context, TXmlElementReader& group, TCoodinate& coordinate, const QString& name);

// The "柱状図様式" code as log-kind flags (1 rock, 2 soil, 4 landslide,
// 8 all-core, 16 standard penetration test, 32 old layout, 64 new layout,
// 2048 other); 0 for a code the version does not list.
int LogKindFromTitleCode(int code, int version, bool expanded);

} // namespace quarn
