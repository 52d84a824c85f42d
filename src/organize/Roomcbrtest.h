#pragma once
// The laboratory CBR test (A1211). Its sheets hold nested and repeated
// groups, so it reads them with a reader of its own. The second modified
// CBR is stored as "room_fic_cbr2".

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace quarn {
class TXmlNode;
}

namespace organize {

class TRoomCBRTest : public TSimpleTest {
public:
    TRoomCBRTest();
    TRoomCBRTest(const TRoomCBRTest& source);
    ~TRoomCBRTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // The CBR sheet (its document element) into the row; false when
    // "試験情報" or "試験条件" is missing, or "CBR試験" has no "平均値".
    bool ReadSheetValues(TSimpleData* row, quarn::TXmlNode* element);

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateRoomCBRTest();

} // namespace organize
