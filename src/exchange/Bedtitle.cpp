#include "exchange/Bedtitle.h"

#include "boringlog/Boringinfo.h"
#include "boringlog/Boringversion.h"
#include "boringlog/Coodinate.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <initializer_list>

namespace quarn {

namespace {

int32_t readInt(const TXmlElementReader& reader)
{
    return reader.GetInt(NoValueInt);
}

// An optional child that some versions require: absent there, its name
// followed by "は必須です" is recorded and reading goes on.
bool findOrReport(TXmlElementReader& reader, const QString& name, bool required)
{
    if (reader.FindChild(name))
        return true;
    if (required)
        reader.ReportRequired(name);
    return false;
}

} // namespace

int TTitleReadContext::Version() const
{
    return version.number;
}

int TTitleReadContext::Agency() const
{
    return version.agency;
}

bool ReadBedTitle(TXmlNode* node, TBoringInfo& info, TBoringVersion& version, bool expanded)
{
    TTitleReadContext context(info, version, expanded);
    return ReadTitleInformation(context, node);
}

bool ReadTitleInformation(TTitleReadContext& context, TXmlNode* node)
{
    const int v = context.Version();
    if (v > 299) {
        if (!ReadTitleBasicInfo(context, node))
            return false;
        // The title follows "基礎情報"; moving the root's cursor onto it also
        // tells the caller where the log body begins.
        TXmlNode* parent = node->GetParent();
        node = parent ? parent->NextChild() : nullptr;
    }

    TXmlElementReader title(node);
    if (!title.Open(QStringLiteral("標題情報")))
        return false;

    // A required group is handed over also when missing: its reader then
    // records the name followed by "がありません" and the title goes on.
    auto required = [&title](const QString& name) -> TXmlNode* {
        return title.ReadChild(name) ? title.GetCurrent() : nullptr;
    };

    ReadTitleSurveyInfo(context, required(QStringLiteral("調査基本情報")));

    const QString latLong = QStringLiteral("経度緯度情報");
    if (!context.expanded) {
        ReadTitleLatLong(context, required(latLong));
    } else {
        while (title.FindChild(latLong))
            ReadTitleLatLong(context, title.GetCurrent());
    }

    context.info.local_coordinates.clear();
    const QString local = QStringLiteral("ローカル座標");
    if (title.FindChild(local)) {
        ReadTitleLocalCoordinates(context, title.GetCurrent());
        if (v > 209) {
            while (title.FindChild(local))
                ReadTitleLocalCoordinates(context, title.GetCurrent());
        }
    }

    ReadTitlePosition(context, required(QStringLiteral("調査位置")));
    ReadTitleOrderer(context, required(QStringLiteral("発注機関")));
    ReadTitlePeriod(context, required(QStringLiteral("調査期間")));
    ReadTitleCompany(context, required(QStringLiteral("調査会社")));
    ReadTitleBoringBasics(context, required(QStringLiteral("ボーリング基本情報")));
    ReadTitleMachine(context, required(QStringLiteral("試錐機")));
    if (v != 110)
        ReadTitleEngine(context, required(QStringLiteral("エンジン")));

    if (v < 400 || context.expanded) {
        // Both spellings of the hammer group occur in every version; the group
        // is read under the name it was found by.
        QString hammer = QStringLiteral("ハンマー落下用具");
        bool found = title.FindChild(hammer);
        if (!found) {
            hammer = QStringLiteral("ハンマ落下用具");
            found = title.FindChild(hammer);
        }
        if (found)
            ReadTitleHammer(context, title.GetCurrent(), hammer);
        else if (v <= 201)
            return AddErrorMessage(QStringLiteral("標題情報でハンマー落下用具が存在しません"));

        if (title.FindChild(QStringLiteral("N値記録用具")))
            ReadTitleRecorder(context, title.GetCurrent());
        else if (v <= 201)
            return AddErrorMessage(QStringLiteral("標題情報でN値記録用具が存在しません"));
    }

    if (v == 110)
        ReadTitleEngine(context, required(QStringLiteral("エンジン")));
    ReadTitlePump(context, required(QStringLiteral("ポンプ")));

    const QString tower = v <= 201 ? QStringLiteral("港湾局指定コード") : QStringLiteral("櫓種類");
    if (title.FindChild(tower)) {
        if (context.Agency() == 3 && v >= 200 && v <= 210) {
            ShowErrorMessage(QStringLiteral("読み込みしたバージョンにおいて") + tower +
                             QStringLiteral("は定義されていません"));
            return true;
        }
        ReadTitleTower(context, title.GetCurrent(), tower);
    }

    if (title.ReadChild(QStringLiteral("クオーン拡張")))
        ReadTitleMakerExtension(context, title.GetCurrent());
    return title.Close();
}

bool ReadTitleBasicInfo(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("基礎情報")))
        return false;
    if (!reader.ReadChild(QStringLiteral("適用規格")))
        return false;
    if (context.Version() > 399 || context.expanded) {
        if (!reader.ReadChild(QStringLiteral("公開フラグ")))
            return false;
        TXmlElementReader flag(reader.GetCurrent());
        if (!flag.ReadChild(QStringLiteral("公開フラグ_コード")))
            return false;
        context.info.publish_code = readInt(flag);
        if (flag.FindChild(QStringLiteral("公開フラグ_備考")))
            context.info.publish_remark = flag.GetText();
    }
    return reader.Close();
}

bool ReadTitleSurveyInfo(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("調査基本情報")))
        return false;
    TBoringInfo& info = context.info;
    const int v = context.Version();

    if (reader.FindChild(QStringLiteral("事業工事名")))
        info.works_name = reader.GetText();
    else if (v <= 200)
        AddErrorMessage(QStringLiteral("事業工事名がありません"));

    if (!reader.ReadChild(QStringLiteral("調査名")))
        return false;
    info.survey_name = reader.GetText();

    if (!reader.ReadChild(QStringLiteral("調査目的")))
        return false;
    TInt purpose = reader.GetTInt(NoValueInt);
    if (context.Agency() == 3 && (v == 200 || v == 201)) {
        // The agriculture ministry's purposes are delivered as 1 to 49 and
        // stand as 51 to 99 in the record.
        if (purpose.GetRawValue() != 99)
            purpose = purpose.Add(50);
    } else if (context.Agency() != 3 && v >= 200 && reader.GetCurrent()->attributes.IsEmpty()) {
        // A purpose element without attributes says by its code whose rules
        // the document follows.
        context.version.agency = (!purpose.IsNoValue() && purpose.GetRawValue() > 50) ? 3 : 2;
    }
    info.purpose_code = purpose;

    if (!reader.ReadChild(QStringLiteral("調査対象")))
        return false;
    info.target_code = reader.GetTInt(NoValueInt);
    if (!reader.ReadChild(QStringLiteral("ボーリング名")))
        return false;
    info.name = reader.GetText();
    if (!reader.ReadChild(QStringLiteral("ボーリング総数")))
        return false;
    info.boring_total = reader.GetTInt(NoValueInt);
    if (!reader.ReadChild(QStringLiteral("ボーリング連番")))
        return false;
    info.serial = reader.GetTInt(NoValueInt);
    return reader.Close();
}

bool ReadTitleAngle(TTitleReadContext&, TXmlElementReader& group, TCoodinate& coordinate, const QString& name)
{
    if (!group.ReadChild(JoinedName(name, u"_度")))
        return false;
    coordinate.degree_text = group.GetText();
    if (!group.ReadChild(JoinedName(name, u"_分")))
        return false;
    coordinate.minute_text = group.GetText();
    if (!group.ReadChild(JoinedName(name, u"_秒")))
        return false;
    coordinate.second_text = group.GetText();
    coordinate.Parse();
    return true;
}

bool ReadTitleLatLong(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("経度緯度情報")))
        return false;
    TLatLong pair;
    pair.format_version = context.version.GetNumber();
    if (!ReadTitleAngle(context, reader, pair.longitude, QStringLiteral("経度")))
        return false;
    if (!ReadTitleAngle(context, reader, pair.latitude, QStringLiteral("緯度")))
        return false;
    if (!reader.ReadChild(QStringLiteral("取得方法コード")))
        return false;
    pair.method_code = CodeFromList(readInt(reader), {1, 2, 3, 9});
    if (reader.FindChild(QStringLiteral("取得方法説明"))) {
        if (context.Version() <= 201)
            reader.ReportUndefined();
        else
            pair.method_text = reader.GetText();
    }
    if (!reader.ReadChild(QStringLiteral("読取精度コード")))
        return false;
    pair.precision_code = readInt(reader);
    if (!reader.ReadChild(QStringLiteral("測地系")))
        return false;
    pair.geodetic_system = CodeFromList(readInt(reader), {0, 1, 2, 99});

    context.info.lat_longs.clear();
    context.info.lat_longs.push_back(pair);
    return reader.Close();
}

bool ReadTitleLocalCoordinates(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("ローカル座標")))
        return false;
    std::vector<TTextPair>& list = context.info.local_coordinates;
    const int v = context.Version();
    const QString axes[] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    if (v <= 200) {
        for (const QString& axis : axes) {
            TTextPair pair;
            if (!reader.ReadChild(axis + u"座標定義"))
                return false;
            pair.first = reader.GetText();
            if (!reader.ReadChild(axis + u"座標"))
                return false;
            pair.second = reader.GetText();
            list.push_back(pair);
        }
    } else if (v == 201) {
        // Every child is optional here; a coordinate without definition is
        // named by its element.
        for (const QString& axis : axes) {
            TTextPair pair;
            if (reader.FindChild(axis + u"座標定義"))
                pair.first = reader.GetText();
            const QString coordinateName = axis + u"座標";
            if (reader.FindChild(coordinateName)) {
                pair.second = reader.GetText();
                if (pair.first.isEmpty())
                    pair.first = coordinateName;
            }
            list.push_back(pair);
        }
    } else {
        TTextPair pair;
        if (!reader.ReadChild(QStringLiteral("座標定義")))
            return false;
        pair.first = reader.GetText();
        if (!reader.ReadChild(QStringLiteral("座標")))
            return false;
        pair.second = reader.GetText();
        list.push_back(pair);
    }
    return reader.Close();
}

bool ReadTitlePosition(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("調査位置")))
        return false;
    TBoringInfo& info = context.info;
    if (!reader.ReadChild(QStringLiteral("調査位置住所")))
        return false;
    info.address = reader.GetText();
    int32_t* const codes[] = {&info.location_code1, &info.location_code2, &info.location_code3};
    const QString names[] = {QStringLiteral("コード1次"), QStringLiteral("コード2次"), QStringLiteral("コード3次")};
    for (int i = 0; i < 3; ++i) {
        if (!reader.ReadChild(names[i]))
            return false;
        *codes[i] = readInt(reader);
    }
    return reader.Close();
}

bool ReadTitleOrderer(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("発注機関")))
        return false;
    const int v = context.Version();
    const bool moa = context.Agency() == 3;
    if (!reader.ReadChild(moa && v == 200 ? QStringLiteral("発注者機関事務所名") : QStringLiteral("発注機関名称")))
        return false;
    context.info.orderer_name = reader.GetText();
    if (!reader.ReadChild(moa && (v == 200 || v == 201) ? QStringLiteral("発注者機関コード")
                                                        : QStringLiteral("テクリスコード")))
        return false;
    context.info.tecris_code = reader.GetTInt(NoValueInt);
    return reader.Close();
}

bool ReadTitlePeriod(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("調査期間")))
        return false;
    TBoringInfo& info = context.info;
    if (context.Version() > 110) {
        if (!reader.ReadChild(QStringLiteral("調査期間_開始年月日")))
            return false;
        info.start_date = reader.GetText();
        if (!reader.ReadChild(QStringLiteral("調査期間_終了年月日")))
            return false;
        info.end_date = reader.GetText();
        return reader.Close();
    }
    // Version 110 delivers year, month and day apart; they are joined as
    // delivered, without leading zeros added.
    auto joined = [&reader](const QString& prefix, QString& target) {
        QStringList parts;
        for (const char16_t* part : {u"年", u"月", u"日"}) {
            if (!reader.ReadChild(prefix + QStringView(part)))
                return false;
            parts << reader.GetText();
        }
        target = parts.join(u'-');
        return true;
    };
    if (!joined(QStringLiteral("調査期間_開始"), info.start_date))
        return false;
    if (!joined(QStringLiteral("調査期間_終了"), info.end_date))
        return false;
    return reader.Close();
}

bool ReadTitleCompany(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("調査会社")))
        return false;
    TBoringInfo& info = context.info;
    if (!reader.ReadChild(QStringLiteral("調査会社_名称")))
        return false;
    info.company_name = reader.GetText();
    if (!reader.ReadChild(QStringLiteral("調査会社_TEL")))
        return false;
    info.company_tel = reader.GetText();

    struct Person {
        const char16_t* role;
        QString* name;
        QString* registration;
    };
    const Person people[] = {
        {u"主任技師", &info.chief_engineer, &info.chief_engineer_reg},
        {u"現場代理人", &info.site_agent, &info.site_agent_reg},
        {u"コア鑑定者", &info.core_appraiser, &info.core_appraiser_reg},
        {u"ボーリング責任者", &info.boring_manager, &info.boring_manager_reg},
    };
    const QString prefix = QStringLiteral("調査会社_");
    if (context.Version() > 300) {
        for (const Person& person : people) {
            const QString base = prefix + QStringView(person.role);
            if (!reader.ReadChild(JoinedName(base, u"_氏名")))
                return false;
            *person.name = reader.GetText();
            if (reader.FindChild(JoinedName(base, u"_地質調査技士登録番号")))
                *person.registration = reader.GetText();
        }
        if (reader.FindChild(QStringLiteral("調査会社_電子納品管理者_氏名")))
            info.delivery_manager = reader.GetText();
        if (reader.FindChild(QStringLiteral("調査会社_電子納品管理者_地質情報管理士登録番号")))
            info.delivery_manager_reg = reader.GetText();
    } else {
        for (const Person& person : people) {
            if (!reader.ReadChild(prefix + QStringView(person.role)))
                return false;
            *person.name = reader.GetText();
        }
    }
    return reader.Close();
}

int LogKindFromTitleCode(int code, int version, bool expanded)
{
    // Old layout: 1 soil (32 + 16 + 2), 2 rock (32 + 8 + 1), 3 landslide
    // (32 + 8 + 4), 9 other. New layout: 11 soil all-core (64 + 8 + 2), 12 soil
    // standard penetration (64 + 16 + 2), 21 rock (64 + 8 + 1), 31 and 32 the
    // landslide forms, 99 other. The expanded form knows both.
    struct Row {
        int code;
        int kind;
        bool newLayout;
    };
    static constexpr Row rows[] = {
        {1, 50, false}, {2, 41, false}, {3, 44, false}, {9, 2048, false}, {11, 74, true},
        {12, 82, true}, {21, 73, true}, {31, 76, true}, {32, 84, true},   {99, 2048, true},
    };
    for (const Row& row : rows) {
        if (row.code == code)
            return (expanded || row.newLayout == (version > 300)) ? row.kind : 0;
    }
    return 0;
}

bool ReadTitleBoringBasics(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("ボーリング基本情報")))
        return false;
    TBoringInfo& info = context.info;
    const int v = context.Version();

    if (!reader.ReadChild(QStringLiteral("孔口標高")))
        return false;
    info.collar_elevation = reader.GetMeter();
    if (reader.FindChild(QStringLiteral("高さ")))
        info.height = reader.GetMeter();
    if (reader.FindChild(QStringLiteral("TPへの補正量")))
        info.tp_correction = reader.GetMeter();
    if (reader.FindChild(QStringLiteral("高さ基準")))
        info.height_base = reader.GetText();
    if (!reader.ReadChild(v > 300 ? QStringLiteral("総削孔長") : QStringLiteral("総掘進長")))
        return false;
    info.drilled_length = reader.GetDepth();
    info.auto_length = reader.FindChild(QStringLiteral("削孔長の自動計算")) && reader.GetText() == u"true";
    // Deliveries of version 3.00 also name the log style by its 1.10 name, so
    // the other version's name is tried after the version's own. A title with
    // neither is reported, and the angle, azimuth and slope after it are still
    // read: dropping them left the boring without an angle.
    const QString ownStyle = v == 110 ? QStringLiteral("地質柱状図様式") : QStringLiteral("柱状図様式");
    const QString otherStyle = v == 110 ? QStringLiteral("柱状図様式") : QStringLiteral("地質柱状図様式");
    if (reader.ReadChild(ownStyle) || reader.ReadChild(otherStyle)) {
        info.log_kind = LogKindFromTitleCode(readInt(reader), v, context.expanded);
    } else {
        info.log_kind = 0;
        reader.ReportRequired(ownStyle);
    }
    if (reader.FindChild(v <= 300 ? QStringLiteral("掘進角度") : QStringLiteral("角度")))
        info.angle = reader.GetFixFloat(2);
    const QString azimuth = v == 110              ? QStringLiteral("掘進方位")
                            : v > 110 && v <= 300 ? QStringLiteral("掘進方向")
                                                  : QStringLiteral("方位");
    if (reader.FindChild(azimuth))
        info.azimuth = reader.GetFixFloat(2);
    if (findOrReport(reader, QStringLiteral("地盤勾配"), v <= 200))
        info.ground_slope = reader.GetFixFloat(2);
    return reader.Close();
}

bool ReadTitleMachine(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("試錐機")))
        return false;
    TBoringInfo& info = context.info;
    if (!reader.ReadChild(QStringLiteral("試錐機_名称")))
        return false;
    info.machine_name = reader.GetText();
    if (reader.FindChild(QStringLiteral("試錐機_能力")))
        info.machine_capacity = reader.GetText();
    info.machine_method = -1;
    if (reader.FindChild(QStringLiteral("試錐機_方法"))) {
        const int v = context.Version();
        if (context.Agency() == 3 && (v == 200 || v == 201))
            reader.ReportUndefined();
        else
            info.machine_method = CodeFromList(readInt(reader), {1, 2, 3, 4, 9});
    }
    return reader.Close();
}

bool ReadTitleEngine(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("エンジン")))
        return false;
    TBoringInfo& info = context.info;
    if (!reader.ReadChild(QStringLiteral("エンジン_名称")))
        return false;
    info.engine_name = reader.GetText();
    if (reader.FindChild(QStringLiteral("エンジン_能力")))
        info.engine_capacity = reader.GetTInt(NoValueInt);
    if (reader.FindChild(QStringLiteral("エンジン_単位")))
        info.engine_unit = reader.GetText();
    return reader.Close();
}

bool ReadTitleHammer(TTitleReadContext& context, TXmlNode* node, const QString& groupName)
{
    TBoringInfo& info = context.info;
    info.hammer_code = -1;
    TXmlElementReader reader(node);
    if (!reader.Open(groupName))
        return false;
    if (!reader.ReadChild(JoinedName(groupName, u"_コード")))
        return false;
    info.hammer_code = CodeFromList(readInt(reader), {1, 2, 3, 4, 9});
    if (findOrReport(reader, JoinedName(groupName, u"_名称"), context.Version() <= 200))
        info.hammer_name = reader.GetText();
    return reader.Close();
}

bool ReadTitleRecorder(TTitleReadContext& context, TXmlNode* node)
{
    TBoringInfo& info = context.info;
    info.recorder_code = -1;
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("N値記録用具")))
        return false;
    if (!reader.ReadChild(QStringLiteral("N値記録用具_コード")))
        return false;
    info.recorder_code = CodeFromList(readInt(reader), {1, 2, 9});
    if (findOrReport(reader, QStringLiteral("N値記録用具_名称"), context.Version() <= 200))
        info.recorder_name = reader.GetText();
    return reader.Close();
}

bool ReadTitlePump(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("ポンプ")))
        return false;
    TBoringInfo& info = context.info;
    if (!reader.ReadChild(QStringLiteral("ポンプ_名称")))
        return false;
    info.pump_name = reader.GetText();
    if (reader.FindChild(QStringLiteral("ポンプ_能力")))
        info.pump_capacity = reader.GetTInt(NoValueInt);
    if (reader.FindChild(QStringLiteral("ポンプ_単位")))
        info.pump_unit = reader.GetText();
    return reader.Close();
}

bool ReadTitleTower(TTitleReadContext& context, TXmlNode* node, const QString& groupName)
{
    TBoringInfo& info = context.info;
    info.tower_code = -1;
    TXmlElementReader reader(node);
    if (!reader.Open(groupName))
        return false;
    const int v = context.Version();
    const bool required = v <= 200;
    if (findOrReport(reader, QStringLiteral("櫓種類コード"), required))
        info.tower_code = CodeFromList(readInt(reader), {1, 2, 3, 4, 9});
    if (v <= 201) {
        struct Field {
            const char16_t* name;
            QString* target;
        };
        const Field fields[] = {
            {u"建設局", &info.construction_bureau},
            {u"都道府県", &info.prefecture},
            {u"港名", &info.port_name},
            {u"調査者", &info.investigator},
        };
        for (const Field& field : fields) {
            if (findOrReport(reader, QString::fromUtf16(field.name), required))
                *field.target = reader.GetText();
        }
    }
    if (v > 209 && reader.FindChild(QStringLiteral("櫓種類名称")))
        info.tower_name = reader.GetText();
    return reader.Close();
}

bool ReadTitleMakerExtension(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("クオーン拡張")))
        return true;
    context.info.reference_number = reader.FindChild(QStringLiteral("整理番号")) ? reader.GetText() : QString();
    reader.Close();
    return true;
}

} // namespace quarn
