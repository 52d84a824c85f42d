/*
 * Holds the display settings of the N-value graph, loads and saves them as JSON or XML, and turns
 * a test record into its N-value text under them. Loading and saving go through one numbered
 * member list, so both formats cover the same settings in the same order. The text function only
 * reads the settings and the record, and returns an empty text where no value can be given.
 */
#include "boringlog/draw/Sptgraphsetting.h"

#include "boringlog/Boringtestrecords.h"
#include "values/Numformat.h"

namespace quarn {

namespace {

// Must equal the number of cases in member(): a larger count would make the loops below call
// through a null pointer, a smaller one would leave the last settings out of both formats.
constexpr int kMemberCount = 11;

} // namespace

// The defaults are repeated in Reset, and the two must agree for a reset object to equal a new
// one.
TSPTGraphSetting::TSPTGraphSetting()
    : TBasicObjectParam(QStringLiteral("graph_setting")), color(QStringLiteral("color"), 0),
      round_conversion(QStringLiteral("round_conversion"), false),
      show_conversion(QStringLiteral("show_conversion"), true),
      always_denominator(QStringLiteral("always_denominator"), false),
      show_sucide(QStringLiteral("show_sucide"), false), show_no_length(QStringLiteral("show_no_length"), true),
      sixty_line(QStringLiteral("sixty_line"), ecSPT60Line::just50),
      over50(QStringLiteral("over50"), ecSPTOver50::normal), arrow(QStringLiteral("arrow"), ecSPTArrow::inside),
      fix_pitch(QStringLiteral("fix_pitch"), NoValueInt), circle_size(QStringLiteral("circle_size"), 50)
{
}

// Runs the default constructor first so that every parameter has its key, then takes over the
// values through the assignment, which is the one place that lists what is copied.
TSPTGraphSetting::TSPTGraphSetting(const TSPTGraphSetting& other) : TSPTGraphSetting()
{
    *this = other;
}

TSPTGraphSetting& TSPTGraphSetting::operator=(const TSPTGraphSetting& other)
{
    if (this == &other)
        return *this;
    TBasicObjectParam::operator=(other);
    color = other.color;
    round_conversion = other.round_conversion;
    show_conversion = other.show_conversion;
    always_denominator = other.always_denominator;
    show_sucide = other.show_sucide;
    show_no_length = other.show_no_length;
    sixty_line = other.sixty_line;
    over50 = other.over50;
    arrow = other.arrow;
    fix_pitch = other.fix_pitch;
    circle_size = other.circle_size;
    return *this;
}

TSPTGraphSetting::~TSPTGraphSetting() = default;

// Assigns values only; the keys given at construction stay.
void TSPTGraphSetting::Reset()
{
    color = 0;
    round_conversion = false;
    show_conversion = true;
    always_denominator = false;
    show_sucide = false;
    show_no_length = true;
    sixty_line = ecSPT60Line::just50;
    over50 = ecSPTOver50::normal;
    arrow = ecSPTArrow::inside;
    fix_pitch = NoValueInt;
    circle_size = 50;
}

param::TBasicParam* TSPTGraphSetting::member(int index)
{
    switch (index) {
    case 0:
        return &color;
    case 1:
        return &round_conversion;
    case 2:
        return &show_conversion;
    case 3:
        return &always_denominator;
    case 4:
        return &show_sucide;
    case 5:
        return &show_no_length;
    case 6:
        return &sixty_line;
    case 7:
        return &over50;
    case 8:
        return &arrow;
    case 9:
        return &fix_pitch;
    case 10:
        return &circle_size;
    default:
        return nullptr;
    }
}

// Succeeds for any object, whatever became of the single members, unlike LoadBody.
bool TSPTGraphSetting::LoadJsonBody(TJsonObject* object)
{
    if (!object)
        return false;
    // Every member is tried; a damaged one keeps its value.
    for (int i = 0; i < kMemberCount; ++i)
        member(i)->LoadJson(object, false);
    return true;
}

bool TSPTGraphSetting::SaveJsonBody(TJsonObject* object)
{
    if (!object)
        return false;
    for (int i = 0; i < kMemberCount; ++i)
        member(i)->SaveJson(object);
    return true;
}

// Stops at the first member that fails, so those before it already hold their new values when
// false is returned.
bool TSPTGraphSetting::LoadBody(TXmlNode* element)
{
    if (!element)
        return false;
    for (int i = 0; i < kMemberCount; ++i) {
        if (!member(i)->Load(element, false))
            return false;
    }
    return true;
}

bool TSPTGraphSetting::SaveBody(TXmlNode* element)
{
    if (!element)
        return false;
    // On failure the members already saved remain in the element.
    for (int i = 0; i < kMemberCount; ++i) {
        if (!member(i)->Save(element))
            return false;
    }
    return true;
}

QString MakeSPTLengthText(int32_t length, bool inMillimetres)
{
    if (inMillimetres)
        return FormatFloat(QStringLiteral("000"), length);
    // Whole centimetres, the remainder dropped: 305 mm gives 30.
    return IntToDisplayText(length / 10);
}

QString MakeSPTNValueText(const TSPT& record, bool lengthInMillimetres, const TSPTGraphSetting& setting)
{
    const int32_t blows = record.Total.First.GetRawValue();
    const int32_t length = record.Total.Second.GetRawValue();
    // Both are checked apart because a missing length still allows a text made of the blow count
    // alone, while a missing count does not.
    const bool noBlows = IsNoValue(blows);
    const bool noLength = IsNoValue(length);

    // The no-value marker is a large negative number: it counts as a length
    // below 10 here, as the delivered "貫入不能" records without length need.
    if (length < 10 && blows > 0 && setting.show_no_length.GetValue())
        return QStringLiteral("貫入不能");
    // Placeholder records of deliveries hold no blow count: the marker must
    // never reach the text as a number.
    if (noBlows)
        return {};

    QString text;
    // Without conversion the text is the measured pair: 50 blows in 200 mm give 50/20 in
    // centimetres, and a full 300 mm gives the count alone unless the denominator is always
    // wanted.
    if (!setting.show_conversion.GetValue()) {
        text = IntToDisplayText(blows);
        if (!noLength && (length != 300 || setting.always_denominator.GetValue()))
            text += QLatin1Char('/') + MakeSPTLengthText(length, lengthInMillimetres);
    } else {
        // Guards the division below; the return also skips the remark note.
        if (length == 0 || noLength)
            return {};
        // The count scaled to 300 mm, in floating point so that 7 blows in 280 mm keep their 7.5.
        const double n = 300.0 * blows / length;
        if (setting.round_conversion.GetValue() || n >= 10.0) {
            text = FormatFloat(QStringLiteral("0"), n);
        } else {
            text = FormatFloat(QStringLiteral("0.0"), n);
            // Drops a zero decimal: 3 blows in 300 mm give 3.0 and are shown as 3.
            if (text.size() >= 3 && text.at(2) == QLatin1Char('0'))
                text = text.left(1);
        }
    }

    if (setting.show_sucide.GetValue() && !record.Remark.isEmpty()) {
        QString note;
        // Each match replaces the one before, so a remark holding several of these phrases shows
        // the one tested last.
        if (record.Remark.contains(QStringLiteral("モンケン自沈")))
            note = QStringLiteral("モンケン自沈");
        if (record.Remark.contains(QStringLiteral("ハンマー自沈")))
            note = QStringLiteral("ハンマー自沈");
        if (record.Remark.contains(QStringLiteral("ロッド自沈")))
            note = QStringLiteral("ロッド自沈");
        if (!note.isEmpty()) {
            if (!text.isEmpty())
                text += QStringLiteral("・");
            text += note;
        }
    }
    return text;
}

} // namespace quarn
