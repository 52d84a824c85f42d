#include "organize/Roomcbrtest.h"

#include "dataio/Xmldocument.h"
#include "organize/Basicdata.h"
#include "organize/Deliveredvalue.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 8> kKeys{{
    {u"試験方法", u"room_cbr_test_method", 0, -1, 0, false, nullptr, 0.0, 100.0, 10.0, false, ecValiantType::text, 0, 0,
     nullptr, nullptr},
    {u"2.5mm CBR", u"CBR_2_5mm", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0, nullptr,
     nullptr},
    {u"5.0mm CBR", u"CBR_5_0mm", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0, nullptr,
     nullptr},
    {u"CBR", u"room_CBR", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0, nullptr,
     nullptr},
    {u"締固め度1", u"room_compactness1", 1, -1, 0, false, u"回", 0.0, 20.0, 2.0, false, ecValiantType::numeric, 0, 0,
     nullptr, nullptr},
    {u"修正CBR1", u"room_fix_cbr1", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, nullptr},
    {u"締固め度2", u"room_compactness2", 1, -1, 0, false, u"回", 0.0, 20.0, 2.0, false, ecValiantType::numeric, 0, 0,
     nullptr, nullptr},
    {u"修正CBR2", u"room_fic_cbr2", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, nullptr},
}};

} // namespace

TRoomCBRTest::TRoomCBRTest()
    : TSimpleTest(QStringLiteral("room_cbr_test"), QStringLiteral("CBR試験"), QStringLiteral("A1211"),
                  QStringLiteral("room_cbr_data"), QStringLiteral("室内CBR試験"))
{
}

TRoomCBRTest::TRoomCBRTest(const TRoomCBRTest& source) : TSimpleTest(source) {}

TRoomCBRTest::~TRoomCBRTest() = default;

TSimpleTestTable TRoomCBRTest::Table()
{
    return kKeys;
}

bool TRoomCBRTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TRoomCBRTest::DefineValueFormats(TSimpleData* row)
{
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TRoomCBRTest::Clone() const
{
    return std::make_shared<TRoomCBRTest>(*this);
}

bool TRoomCBRTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

namespace {

constexpr int kMethod = FirstTestValueIndex;
constexpr int kCbr25 = FirstTestValueIndex + 1;
constexpr int kCompactness1 = FirstTestValueIndex + 4;

QString childText(quarn::TXmlNode* parent, const QString& name)
{
    quarn::TXmlNode* child = parent->FindChild(name);
    return child ? child->text : QString();
}

// CBR values and degrees of compaction are never negative: a -1 on the
// sheet is no value. (The swelling dial readings, which may be negative,
// are not read.)
QString givenText(quarn::TXmlNode* parent, const QString& name)
{
    const QString text = childText(parent, name);
    return IsDeliveredNoValueText(text) ? QString() : text;
}

} // namespace

bool TRoomCBRTest::TakeInRows(const TTakeInBrought& brought)
{
    bool allRead = true;
    for (int i = 0; i < GetDataCount(); ++i) {
        TSimpleData* row = GetSimpleData(i);
        const std::shared_ptr<quarn::TXmlData> sheet = SheetToReadAgain(row, brought);
        if (!sheet)
            continue;
        quarn::TXmlNode* element = sheet->GetDocumentElement();
        if (!element)
            continue;
        // One sheet without its groups must not keep the later rows from
        // being read.
        if (!ReadSheetValues(row, element))
            allRead = false;
    }
    return allRead;
}

bool TRoomCBRTest::ReadSheetValues(TSimpleData* row, quarn::TXmlNode* element)
{
    if (!row || !element)
        return false;
    quarn::TXmlNode* info = element->FindChild(QStringLiteral("試験情報"));
    if (!info)
        return false;
    quarn::TXmlNode* conditions = info->FindChild(QStringLiteral("試験条件"));
    if (!conditions)
        return false;
    if (quarn::TXmlNode* method = conditions->FindChild(QStringLiteral("試験方法")))
        row->SetValueText(kMethod, method->text.trimmed() == u"1" ? QStringLiteral("締め固めた土")
                                                                  : QStringLiteral("乱さない土"));
    if (quarn::TXmlNode* cbr = info->FindChild(QStringLiteral("CBR試験"))) {
        quarn::TXmlNode* average = cbr->FindChild(QStringLiteral("平均値"));
        if (!average)
            return false;
        row->SetDeliveredText(kCbr25, givenText(average, QStringLiteral("貫入量2.5mmCBR平均値")));
        row->SetDeliveredText(kCbr25 + 1, givenText(average, QStringLiteral("貫入量5.0mmCBR平均値")));
        row->SetDeliveredText(kCbr25 + 2, givenText(average, QStringLiteral("平均CBR")));
    }
    int group = 0;
    for (quarn::TXmlNode* modified = info->FindChild(QStringLiteral("修正CBR試験")); modified && group < 2;
         modified = info->FindNextSibling(), ++group) {
        // Read the texts first: the look-ups below move the group's cursor,
        // not the one that walks the groups.
        const QString compactness = givenText(modified, QStringLiteral("締固め度"));
        const QString value = givenText(modified, QStringLiteral("修正CBR"));
        row->SetDeliveredText(kCompactness1 + 2 * group, compactness);
        row->SetDeliveredText(kCompactness1 + 2 * group + 1, value);
    }
    return true;
}

std::shared_ptr<TBasicTest> CreateRoomCBRTest()
{
    return std::make_shared<TRoomCBRTest>();
}

} // namespace organize
