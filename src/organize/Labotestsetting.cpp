/*
 * Keeps the display flags of the laboratory result table in step with a constant table that gives
 * each item its key, test code, default visibility and list text. The constructor builds one
 * parameter per table row, and from then on the index links the two. Whether data exists is not
 * tracked continuously: it is asked of the owner when RefreshHaveData runs.
 */
#include "organize/Labotestsetting.h"

#include "organize/Organizemanager.h"

namespace organize {

namespace {

struct TItemRow {
    const char16_t* key;
    const char16_t* code;
    bool show;
    const char16_t* line;
};

// The position of a row is the item index used by GetItem, ItemCode and ItemLine. Codes may
// repeat: one A1225 test marks wet density, dry density, void ratio and saturation alike as having
// data. With fewer rows than ItemCount the rest would be filled with null pointers without a
// compile error.
constexpr std::array<TItemRow, TLaboTestSetting::ItemCount> kItems{{
    {u"show_wet_density", u"A1225", false, u"湿潤密度"},
    {u"show_dry_density", u"A1225", false, u"乾燥密度"},
    {u"show_density", u"A1202", true, u"土粒子の密度"},
    {u"show_water_content", u"A1203", true, u"自然含水比"},
    {u"show_void_ratio", u"A1225", false, u"間隙比"},
    {u"show_saturation", u"A1225", false, u"飽和度"},
    {u"show_particle_size", u"A1204", true, u"粒度"},
    {u"show_consistency", u"A1205", false, u"コンシステンシー特性"},
    {u"show_classification", u"B0051", true, u"分類"},
    {u"show_consolidation", u"A1217", false, u"圧密"},
    {u"show_uniaxial_compression", u"A1216", false, u"一軸圧縮"},
    {u"show_shear", u"B0560", false, u"せん断"},
    {u"show_compaction", u"A1210", false, u"締固め"},
    {u"show_cbr", u"A1211", false, u"CBR"},
    {u"show_corn", u"A1228", false, u"コーン指数"},
    {u"show_permeability", u"A1218", false, u"透水"},
}};

// TLaboTestParam has no default constructor, so the array cannot be created first and filled
// later; the index pack constructs every element in place, in table order.
template <size_t... I> std::array<TLaboTestParam, sizeof...(I)> makeItems(std::index_sequence<I...>)
{
    return {TLaboTestParam(QString::fromUtf16(kItems[I].key), kItems[I].show)...};
}

} // namespace

TLaboTestParam::TLaboTestParam(const QString& itemKey, bool showByDefault)
    : TBasicObjectParam(itemKey), name(QStringLiteral("name"), QString()),
      have_data(QStringLiteral("have_data"), false), show(QStringLiteral("show"), showByDefault)
{
}

bool TLaboTestParam::LoadBody(quarn::TXmlNode* element)
{
    // Reading stops at the first value that fails, and the values before it have been loaded by
    // then.
    return name.Load(element, false) && have_data.Load(element, false) && show.Load(element, false);
}

bool TLaboTestParam::SaveBody(quarn::TXmlNode* element)
{
    return name.Save(element) && have_data.Save(element) && show.Save(element);
}

TLaboTestSetting::TLaboTestSetting(TOrganizeManager* owner)
    : TBasicObjectParam(QStringLiteral("labo_test_setting")), owner_(owner),
      items_(makeItems(std::make_index_sequence<ItemCount>{}))
{
}

// The have_data flags come over as they stood for the source's owner; they describe the new owner
// only after RefreshHaveData.
TLaboTestSetting::TLaboTestSetting(TOrganizeManager* owner, const TLaboTestSetting& source)
    : TBasicObjectParam(source), owner_(owner), items_(source.items_)
{
}

bool TLaboTestSetting::LoadBody(quarn::TXmlNode* element)
{
    for (TLaboTestParam& item : items_) {
        if (!item.Load(element, false))
            return false;
    }
    return true;
}

bool TLaboTestSetting::SaveBody(quarn::TXmlNode* element)
{
    for (TLaboTestParam& item : items_) {
        if (!item.Save(element))
            return false;
    }
    return true;
}

void TLaboTestSetting::RefreshHaveData()
{
    // Without an owner every flag becomes false. The user's show flags are not touched.
    for (int i = 0; i < ItemCount; ++i)
        items_[static_cast<size_t>(i)].have_data = owner_ && owner_->HasTest(ItemCode(i));
}

QString TLaboTestSetting::ItemCode(int index)
{
    // The range is tested before the cast, since -1 would turn into a huge index. Index 2 gives
    // "A1202"; -1 and 16 give a null string.
    return index >= 0 && index < ItemCount ? QString::fromUtf16(kItems[static_cast<size_t>(index)].code) : QString();
}

QString TLaboTestSetting::ItemLine(int index)
{
    return index >= 0 && index < ItemCount ? QString::fromUtf16(kItems[static_cast<size_t>(index)].line) : QString();
}

} // namespace organize
