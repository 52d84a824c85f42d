#pragma once
// The setting of the N-value graph of the standard penetration test, stored
// as the element (or JSON member) "graph_setting" with eleven members, and
// the short N-value text of one test ("12", "50/12", "125", "7.5", "貫入不能",
// "3・ロッド自沈").
//
// Reading: a missing member keeps its value. From XML the first member that
// fails ends the read with false (the members before it keep what was read);
// from JSON every member is read and the result is always true. An unknown
// enumeration text keeps the member's value and is no error.

#include "foundation/Graphparam.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Sptgraphparam.h"

#include <QString>
#include <cstdint>

namespace quarn {

class TSPT;

class TSPTGraphSetting : public param::TBasicObjectParam {
public:
    TSPTGraphSetting();
    TSPTGraphSetting(const TSPTGraphSetting& other);
    TSPTGraphSetting& operator=(const TSPTGraphSetting& other);
    ~TSPTGraphSetting() override;

    // Every member back to its default; keys stay.
    void Reset();

    bool LoadJsonBody(TJsonObject* object) override;
    bool SaveJsonBody(TJsonObject* object) override;
    bool LoadBody(TXmlNode* element) override;
    bool SaveBody(TXmlNode* element) override;

    // In member order, which is the order of reading, writing and copying.
    graph::TColorParam color;                      // pen of line, marks and arrows
    param::TParam<bool> round_conversion;          // converted N always whole
    param::TParam<bool> show_conversion;           // N converted to 300 mm
    param::TParam<bool> always_denominator;        // "/length" even for 300 mm
    param::TParam<bool> show_sucide;               // self-sinking note of the remark
    param::TParam<bool> show_no_length;            // "貫入不能" below 10 mm
    param::TBasicSetParam<ecSPT60Line> sixty_line; // drawing on a 60-blow scale
    param::TBasicSetParam<ecSPTOver50> over50;     // line at a point beyond the limit
    param::TBasicSetParam<ecSPTArrow> arrow;       // arrow at a point beyond the limit
    param::TParam<int32_t> fix_pitch;              // mm; no value counts as 0
    param::TParam<int32_t> circle_size;            // radius of a mark, 1/100 mm

private:
    param::TBasicParam* member(int index);
};

// The N-value text of a test record under the setting's switches. A record
// without a blow count gives the empty text; one without a length gives no
// "/length" part and, converted, the empty text, except that blows above 0
// with "show_no_length" give "貫入不能".
QString MakeSPTNValueText(const TSPT& record, bool lengthInMillimetres, const TSPTGraphSetting& setting);
// Whole centimetres ("12" for 125), or millimetres with at least three
// digits ("050").
QString MakeSPTLengthText(int32_t length, bool inMillimetres);

} // namespace quarn
