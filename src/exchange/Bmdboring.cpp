/*
 * Turns one boring element of an index document into a TBedManagerData record and appends it to
 * the index held by the read context. ReadBmdBoring walks the element with a single reader,
 * choosing child names and the angle layout by the context's version, and hands the same reader
 * and record to readExtendedGroups when the context is extended. Nested groups go through TGroup,
 * which turns an absent group or child into "leave the field alone". The agency, log version and
 * boring list of the shared index steer some steps, so these must be up to date before the call.
 */
#include "exchange/Bmdboring.h"

#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Coodinate.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <initializer_list>

namespace quarn {

namespace {

// The text of child name of the group under reader's current child, when
// both are there.
struct TGroup {
    // A missing group gives the inner reader a null node; found records this, and code that uses
    // reader directly has to test it first.
    explicit TGroup(TXmlElementReader& parent, const QString& name)
        : found(parent.FindChild(name)), reader(found ? parent.GetCurrent() : nullptr)
    {
    }
    // Returns whether the child element exists, not whether it has text: an empty element still
    // overwrites target and yields true. On false, target keeps its former value, so callers may
    // ignore the result for optional fields.
    bool read(const QString& name, QString& target)
    {
        if (!found || !reader.FindChild(name))
            return false;
        target = reader.GetText();
        return true;
    }
    // Must stay declared before reader: members are initialised in declaration order, and the
    // initialiser of reader depends on this flag.
    bool found;
    TXmlElementReader reader;
};

// Fills three texts from either layout of an angle: one decimal number, or three children whose
// names are built from the parent's. For "経度" these are "経度_度", "経度_分" and "経度_秒". If the angle
// element is absent, all three texts stay unchanged.
void readAngleTexts(TXmlElementReader& boring, const QString& name, QString& degrees, QString& minutes,
                    QString& seconds, bool decimal)
{
    if (!boring.FindChild(name))
        return;
    if (decimal) {
        // Decimal degrees split exactly; an empty or unreadable number leaves
        // three empty texts.
        DecimalDegreesToTexts(boring.GetText(), degrees, minutes, seconds);
        return;
    }
    TXmlElementReader angle(boring.GetCurrent());
    QString* const targets[] = {&degrees, &minutes, &seconds};
    const char16_t* const suffixes[] = {u"_度", u"_分", u"_秒"};
    // Stops at the first missing part, so degrees can be set while minutes and seconds keep their
    // old texts; seconds are not looked for when minutes are missing.
    for (int i = 0; i < 3; ++i) {
        if (!angle.FindChild(name + QStringView(suffixes[i])))
            return;
        *targets[i] = angle.GetText();
    }
}

// Each block opens one group in its own scope, so a missing group affects only its own fields and
// the next block still runs.
void readExtendedGroups(TBmdReadContext& context, TXmlElementReader& boring, TBedManagerData& entry)
{
    const TBedManagerSubData& index = context.index;
    {
        TGroup group(boring, QStringLiteral("調査基本情報"));
        group.read(QStringLiteral("ファイル"), entry.FileName);
        group.read(QStringLiteral("電子柱状図"), entry.LogFileName);
        group.read(QStringLiteral("電子簡略柱状図"), entry.SimpleLogFileName);
        group.read(QStringLiteral("コア写真管理"), entry.CorePhotoManagement);
        if (group.found && group.reader.FindChild(QStringLiteral("調査目的"))) {
            TInt purpose = group.reader.GetTInt(NoValueInt);
            // For agency 3 with log version 200 or 201, purpose codes are shifted up by 50, except
            // 99, which is kept: 7 is stored as 57, 99 as 99. With another agency or log version,
            // 7 stays 7.
            if (index.Agency == 3 && (index.LogVersion == 200 || index.LogVersion == 201) &&
                purpose.GetRawValue() != 99)
                purpose = purpose.Add(50);
            entry.PurposeCode = purpose;
        }
        if (group.found && group.reader.FindChild(QStringLiteral("調査対象")))
            entry.TargetCode = group.reader.GetTInt(NoValueInt);
    }
    {
        TGroup group(boring, QStringLiteral("調査期間"));
        group.read(QStringLiteral("調査期間_開始年月日"), entry.StartDate);
        group.read(QStringLiteral("調査期間_終了年月日"), entry.EndDate);
    }
    {
        TGroup group(boring, QStringLiteral("調査位置"));
        group.read(QStringLiteral("調査位置住所"), entry.Address);
    }
    {
        TGroup group(boring, QStringLiteral("経度緯度情報"));
        // The acquisition code is passed through a list of accepted values, whereas the reading
        // accuracy code below is stored just as GetInt delivers it.
        if (group.found && group.reader.FindChild(QStringLiteral("取得方法コード")))
            entry.AcquisitionCode = CodeFromList(group.reader.GetInt(NoValueInt), {1, 2, 3, 9});
        group.read(QStringLiteral("取得方法説明"), entry.AcquisitionNote);
        if (group.found && group.reader.FindChild(QStringLiteral("読取精度コード")))
            entry.ReadingAccuracyCode = group.reader.GetInt(NoValueInt);
    }
    {
        TGroup group(boring, QStringLiteral("ボーリング基本情報"));
        if (group.found) {
            TXmlElementReader& r = group.reader;
            if (r.FindChild(QStringLiteral("高さ")))
                entry.Height = r.GetMeter();
            if (r.FindChild(QStringLiteral("角度")))
                entry.Angle = r.GetFixFloat(2);
            if (r.FindChild(QStringLiteral("方位")))
                entry.Azimuth = r.GetFixFloat(2);
            if (r.FindChild(QStringLiteral("地盤勾配")))
                entry.GroundSlope = r.GetFixFloat(2);
        }
    }
    {
        TGroup group(boring, QStringLiteral("調査会社"));
        struct Field {
            const char16_t* name;
            QString* target;
        };
        // Pairs each child name with the field it fills. The last row ends in "地質情報管理士登録番号",
        // unlike the other registration rows, so the names cannot be built from a role and one
        // common suffix. The pointers refer to the caller's entry, which outlives this table.
        const Field fields[] = {
            {u"調査会社_主任技師_氏名", &entry.ChiefEngineerName},
            {u"調査会社_現場代理人_氏名", &entry.SiteAgentName},
            {u"調査会社_コア鑑定者_氏名", &entry.CoreExaminerName},
            {u"調査会社_ボーリング責任者_氏名", &entry.BoringManagerName},
            {u"調査会社_電子納品管理者_氏名", &entry.DeliveryManagerName},
            {u"調査会社_主任技師_地質調査技士登録番号", &entry.ChiefEngineerRegistration},
            {u"調査会社_現場代理人_地質調査技士登録番号", &entry.SiteAgentRegistration},
            {u"調査会社_コア鑑定者_地質調査技士登録番号", &entry.CoreExaminerRegistration},
            {u"調査会社_ボーリング責任者_地質調査技士登録番号", &entry.BoringManagerRegistration},
            {u"調査会社_電子納品管理者_地質情報管理士登録番号", &entry.DeliveryManagerRegistration},
        };
        // Results are ignored on purpose of the table: a missing person or number does not stop
        // the remaining rows.
        for (const Field& field : fields)
            group.read(QString::fromUtf16(field.name), *field.target);
    }
    {
        TGroup group(boring, QStringLiteral("ハンマー落下用具"));
        // The code element governs the group: without it the name is not read either, even if
        // present. The N-value recorder below follows the same rule.
        if (group.found && group.reader.FindChild(QStringLiteral("ハンマー落下用具_コード"))) {
            entry.HammerDropCode = CodeFromList(group.reader.GetInt(NoValueInt), {1, 2, 3, 4, 9});
            group.read(QStringLiteral("ハンマー落下用具_名称"), entry.HammerDropName);
        }
    }
    {
        TGroup group(boring, QStringLiteral("N値記録用具"));
        if (group.found && group.reader.FindChild(QStringLiteral("N値記録用具_コード"))) {
            entry.NValueRecorderCode = CodeFromList(group.reader.GetInt(NoValueInt), {1, 2, 9});
            group.read(QStringLiteral("N値記録用具_名称"), entry.NValueRecorderName);
        }
    }
    {
        TGroup group(boring, QStringLiteral("試錐機"));
        // Here the name element is the gate: when it is absent, capacity and method are skipped.
        // An empty name element still lets them through, because read tests only for presence.
        // Engine and pump work alike.
        if (group.read(QStringLiteral("試錐機_名称"), entry.RigName)) {
            group.read(QStringLiteral("試錐機_能力"), entry.RigCapacity);
            if (group.reader.FindChild(QStringLiteral("試錐機_方法")))
                entry.RigMethodCode = CodeFromList(group.reader.GetInt(NoValueInt), {1, 2, 3, 4, 9});
        }
    }
    {
        TGroup group(boring, QStringLiteral("エンジン"));
        if (group.read(QStringLiteral("エンジン_名称"), entry.EngineName)) {
            if (group.reader.FindChild(QStringLiteral("エンジン_能力")))
                entry.EnginePower = group.reader.GetInt(NoValueInt);
            group.read(QStringLiteral("エンジン_単位"), entry.EngineUnit);
        }
    }
    {
        TGroup group(boring, QStringLiteral("ポンプ"));
        if (group.read(QStringLiteral("ポンプ_名称"), entry.PumpName)) {
            if (group.reader.FindChild(QStringLiteral("ポンプ_能力")))
                entry.PumpCapacity = group.reader.GetInt(NoValueInt);
            group.read(QStringLiteral("ポンプ_単位"), entry.PumpUnit);
        }
    }
    {
        TGroup group(boring, QStringLiteral("櫓種類"));
        if (group.found && group.reader.FindChild(QStringLiteral("櫓種類コード")))
            entry.TowerKindCode = CodeFromList(group.reader.GetInt(NoValueInt), {1, 2, 3, 4, 9});
    }
    {
        TGroup group(boring, QStringLiteral("ローカル座標"));
        if (group.found) {
            // Collects repeated elements, relying on each successful FindChild moving on to the
            // next match; the loop ends when none is left.
            while (group.reader.FindChild(QStringLiteral("座標")))
                entry.LocalCoordinates << group.reader.GetText();
        }
    }
}

} // namespace

// Appends exactly one record per call and returns true even if none of the expected children was
// found; fields without an element keep the defaults of TBedManagerData.
bool ReadBmdBoring(TBmdReadContext& context, TXmlNode* element)
{
    TBedManagerData entry;
    TXmlElementReader boring(element);
    const int32_t v = context.version;

    // Name has two sources by version: "ボーリング名" from 130 on, "ボーリング番号" up to 120. The two
    // conditions exclude each other, so neither can overwrite the other's value.
    if (v >= 130 && boring.FindChild(QStringLiteral("ボーリング名")))
        entry.Name = boring.GetText();
    if (boring.FindChild(QStringLiteral("ボーリング連番")))
        entry.SerialNumber = boring.GetInt(NoValueInt);
    if (v <= 120 && boring.FindChild(QStringLiteral("ボーリング番号")))
        entry.Name = boring.GetText();

    // Version 130 still holds decimal degrees in one element; 140, for example, is read as
    // separate degree, minute and second children.
    const bool decimal = v <= 130;
    readAngleTexts(boring, QStringLiteral("経度"), entry.LongitudeDegrees, entry.LongitudeMinutes,
                   entry.LongitudeSeconds, decimal);
    readAngleTexts(boring, QStringLiteral("緯度"), entry.LatitudeDegrees, entry.LatitudeMinutes, entry.LatitudeSeconds,
                   decimal);

    // The extended form has the datum read below version 140 too. The emptiness test works because
    // this boring is appended only at the end of the function. If the first boring lacks the
    // element, later ones do not supply it, as the list is no longer empty by then.
    if ((v >= 140 || context.extended) && boring.FindChild(QStringLiteral("測地系"))) {
        // The index keeps the first boring's datum only.
        if (context.index.Borings.empty())
            context.index.GeodeticSystem = CodeFromList(boring.GetInt(NoValueInt), {0, 1, 2, 99});
    }
    if (boring.FindChild(QStringLiteral("孔口標高")))
        entry.CollarElevation = boring.GetMeter();
    // The boundary is exclusive: version 150 still uses "掘進長", and only higher versions use
    // "総削孔長". Both fill the same field.
    if (boring.FindChild(v > 150 ? QStringLiteral("総削孔長") : QStringLiteral("掘進長")))
        entry.DrilledLength = boring.GetDepth();
    if (boring.FindChild(QStringLiteral("柱状図区分")))
        entry.LogKind = LogKindFromText(boring.GetText(), v);

    // The temporary group lives until the end of the statement, long enough for the read; if the
    // group or its file name is absent, the field is left as it was.
    TGroup(boring, QStringLiteral("ボーリング交換用データ"))
        .read(QStringLiteral("ボーリング交換用データファイル名"), entry.ExchangeFileName);
    TGroup(boring, QStringLiteral("電子柱状図")).read(QStringLiteral("電子柱状図ファイル名"), entry.LogFileName);
    TGroup(boring, QStringLiteral("電子簡略柱状図"))
        .read(QStringLiteral("電子簡略柱状図ファイル名"), entry.SimpleLogFileName);

    while (boring.FindChild(QStringLiteral("ボーリングコメント")))
        entry.Comments << boring.GetText();

    // Runs after the plain file-name groups because it writes LogFileName and SimpleLogFileName
    // again: a name found under "調査基本情報" replaces the one read above, and a missing one leaves
    // that in place.
    if (context.extended)
        readExtendedGroups(context, boring, entry);

    // Stores a copy once all fields are filled; changes made to entry after this point would not
    // reach the index.
    context.index.Borings.push_back(entry);
    return true;
}

} // namespace quarn
