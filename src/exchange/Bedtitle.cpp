/*
 * Reads the title part of a boring-log document into a TBoringInfo, choosing element names,
 * required children and code layouts by format version, agency and expanded form. ReadBedTitle
 * builds the context and ReadTitleInformation walks the title, handing each child group to a
 * reader of its own that works on the shared context. The survey group has to be read before the
 * orderer, machine and tower groups, because it can change the agency they test. From the survey
 * group on, a group reader's false result stops that group only: the fields it stored stay and the
 * title goes on. In versions up to 201 a missing hammer or recorder group does end the title
 * early.
 */
#include "exchange/Bedtitle.h"

#include "boringlog/Boringinfo.h"
#include "boringlog/Boringversion.h"
#include "boringlog/Coodinate.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"

#include <initializer_list>

namespace quarn {

namespace {

// Keeps the NoValueInt argument in one place for the plain int32_t fields; fields of type TInt
// call GetTInt with the same argument.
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
    // False only tells the caller to leave its field alone. The group readers that use this carry
    // on with their next child and do not fail.
    return false;
}

} // namespace

int TTitleReadContext::Version() const
{
    return version.number;
}

// Asked afresh at each use and not kept in a local at the start of the title, since
// ReadTitleSurveyInfo may replace the agency halfway through.
int TTitleReadContext::Agency() const
{
    return version.agency;
}

// The context lives for this one call. From version 300 on node has to be the "基礎情報" element,
// below that the title element itself.
bool ReadBedTitle(TXmlNode* node, TBoringInfo& info, TBoringVersion& version, bool expanded)
{
    TTitleReadContext context(info, version, expanded);
    return ReadTitleInformation(context, node);
}

// False when the basic information or the title element itself cannot be read. A group that fails
// later does not show in the result, so true does not mean that every field of the record was
// filled.
bool ReadTitleInformation(TTitleReadContext& context, TXmlNode* node)
{
    const int v = context.Version();
    if (v > 299) {
        // A failure here ends the read before the title is looked at, so a document of version 300
        // or above without usable basic information leaves the title fields of the record as they
        // were.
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
        // The group readers take the null of a missing group as their node, so the calls below
        // need no test of their own.
        return title.ReadChild(name) ? title.GetCurrent() : nullptr;
    };

    // Has to stay ahead of the orderer, machine and tower groups: it may set the agency to 2 or 3,
    // and those groups pick element names or refuse elements by it.
    ReadTitleSurveyInfo(context, required(QStringLiteral("調査基本情報")));

    const QString latLong = QStringLiteral("経度緯度情報");
    // A plain document must have this group and one is read. The expanded form may have several or
    // none, so there the search runs until no further group is found, and none is no error.
    if (!context.expanded) {
        ReadTitleLatLong(context, required(latLong));
    } else {
        while (title.FindChild(latLong))
            ReadTitleLatLong(context, title.GetCurrent());
    }

    // Cleared here and not in ReadTitleLocalCoordinates, because that reader appends and may run
    // several times for one title. Without this, coordinates of an earlier read would stay in
    // front of the new ones, also when the title has no such group.
    context.info.local_coordinates.clear();
    const QString local = QStringLiteral("ローカル座標");
    if (title.FindChild(local)) {
        ReadTitleLocalCoordinates(context, title.GetCurrent());
        // Up to version 201 one group holds X, Y and Z together, so the first group is enough.
        // From 210 on a group holds a single definition and value, and further axes come as
        // further groups.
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
    // Version 110 reads the engine further down, after the hammer and recorder groups. A 110 title
    // that lacks one of those two therefore ends before its engine is read.
    if (v != 110)
        ReadTitleEngine(context, required(QStringLiteral("エンジン")));

    // A plain document of version 400 or above skips both tool groups, even if they are present;
    // an expanded one reads them at any version.
    if (v < 400 || context.expanded) {
        // Both spellings of the hammer group occur in every version; the group
        // is read under the name it was found by.
        QString hammer = QStringLiteral("ハンマー落下用具");
        bool found = title.FindChild(hammer);
        if (!found) {
            hammer = QStringLiteral("ハンマ落下用具");
            found = title.FindChild(hammer);
        }
        // Up to version 201 a missing hammer group ends the title here, so recorder, pump, tower
        // and maker extension are not read. From 202 on its absence is accepted without a message.
        if (found)
            ReadTitleHammer(context, title.GetCurrent(), hammer);
        else if (v <= 201)
            return AddErrorMessage(QStringLiteral("標題情報でハンマー落下用具が存在しません"));

        // Same rule as for the hammer: required up to 201, where its absence ends the title before
        // the pump, and optional above.
        if (title.FindChild(QStringLiteral("N値記録用具")))
            ReadTitleRecorder(context, title.GetCurrent());
        else if (v <= 201)
            return AddErrorMessage(QStringLiteral("標題情報でN値記録用具が存在しません"));
    }

    if (v == 110)
        ReadTitleEngine(context, required(QStringLiteral("エンジン")));
    ReadTitlePump(context, required(QStringLiteral("ポンプ")));

    // The same group under two names. The name found is passed on, since ReadTitleTower opens the
    // element by it.
    const QString tower = v <= 201 ? QStringLiteral("港湾局指定コード") : QStringLiteral("櫓種類");
    if (title.FindChild(tower)) {
        // For agency 3 the group does not exist in versions 200 to 210. Its presence is shown as
        // an error and the title ends as successful; tower_code keeps its former value because
        // ReadTitleTower is not entered.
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

// Called for version 300 and above only. The publish flag inside is a further requirement from 400
// on and in the expanded form.
bool ReadTitleBasicInfo(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("基礎情報")))
        return false;
    // Only the presence of this child counts; its text is not taken over.
    if (!reader.ReadChild(QStringLiteral("適用規格")))
        return false;
    if (context.Version() > 399 || context.expanded) {
        if (!reader.ReadChild(QStringLiteral("公開フラグ")))
            return false;
        // The code and remark are children of the flag element, not of the basic information, so
        // they need a reader placed on the flag.
        TXmlElementReader flag(reader.GetCurrent());
        if (!flag.ReadChild(QStringLiteral("公開フラグ_コード")))
            return false;
        context.info.publish_code = readInt(flag);
        // Optional: without it the record keeps the remark it had.
        if (flag.FindChild(QStringLiteral("公開フラグ_備考")))
            context.info.publish_remark = flag.GetText();
    }
    return reader.Close();
}

// Gathers the children in one walk, whatever their order, and then stores them in a fixed order
// that stops at the first required one missing. If "調査対象" is missing, for example, works name,
// survey name and purpose are already stored, while target, boring name, total and serial are left
// untouched and the result is false.
bool ReadTitleSurveyInfo(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("調査基本情報")))
        return false;
    TBoringInfo& info = context.info;
    const int v = context.Version();

    // One walk over the group; the fields are then taken in the order they
    // were asked for one by one, up to the first required one missing.
    static const QString worksName = QStringLiteral("事業工事名");
    static const QString surveyName = QStringLiteral("調査名");
    static const QString purposeName = QStringLiteral("調査目的");
    static const QString targetName = QStringLiteral("調査対象");
    static const QString boringName = QStringLiteral("ボーリング名");
    static const QString totalName = QStringLiteral("ボーリング総数");
    static const QString serialName = QStringLiteral("ボーリング連番");
    // These numbers index names, found and codes alike, so the order here and in the names array
    // has to be changed together. Slots stays last, as it gives the arrays their size.
    enum { Works, Survey, Purpose, Target, Boring, Total, Serial, Slots };
    const QString* const names[Slots] = {&worksName, &surveyName, &purposeName, &targetName,
                                         &boringName, &totalName,  &serialName};
    TRecordChildNames<Slots> children(names);
    // Not initialised here; Walk is handed the array to fill, so it must not be read before the
    // walk.
    bool found[Slots];
    QString works;
    QString survey;
    QString boring;
    TInt codes[Slots];
    bool purposeWithoutAttributes = false;
    children.Walk(reader, found, [&](size_t slot) {
        switch (slot) {
        case Works:
            works = reader.GetText();
            break;
        case Survey:
            survey = reader.GetText();
            break;
        case Boring:
            boring = reader.GetText();
            break;
        case Purpose:
            // Noted during the walk, because the reader has moved on to other children by the time
            // the purpose is evaluated.
            purposeWithoutAttributes = reader.GetCurrent()->attributes.IsEmpty();
            codes[slot] = reader.GetTInt(NoValueInt);
            break;
        // Target, total and serial are plain numbers and need nothing beyond the conversion.
        default:
            codes[slot] = reader.GetTInt(NoValueInt);
            break;
        }
    });

    // A missing works name is recorded up to version 200 and passed over above. In neither case
    // does the group stop, unlike the names and codes that follow.
    if (found[Works])
        info.works_name = works;
    else if (v <= 200)
        AddErrorMessage(QStringLiteral("事業工事名がありません"));

    if (!found[Survey])
        return false;
    info.survey_name = survey;

    if (!found[Purpose])
        return false;
    TInt purpose = codes[Purpose];
    // Agency 3 in 200 and 201: a delivered 7 is stored as 57, while 99 already is its final value
    // and stays 99. The other branch leaves the code alone and sets the agency instead, so the two
    // must not both run for one document.
    if (context.Agency() == 3 && (v == 200 || v == 201)) {
        // The agriculture ministry's purposes are delivered as 1 to 49 and
        // stand as 51 to 99 in the record.
        if (purpose.GetRawValue() != 99)
            purpose = purpose.Add(50);
    } else if (context.Agency() != 3 && v >= 200 && purposeWithoutAttributes) {
        // A purpose element without attributes says by its code whose rules
        // the document follows.
        context.version.agency = (!purpose.IsNoValue() && purpose.GetRawValue() > 50) ? 3 : 2;
    }
    // In the second case above the code is stored as delivered: a bare 63 stays 63 and sets agency
    // 3, while a bare 12, or no value, sets agency 2. The groups read after this one see that new
    // agency.
    info.purpose_code = purpose;

    if (!found[Target])
        return false;
    info.target_code = codes[Target];
    if (!found[Boring])
        return false;
    info.name = boring;
    if (!found[Total])
        return false;
    info.boring_total = codes[Total];
    if (!found[Serial])
        return false;
    info.serial = codes[Serial];
    return reader.Close();
}

// Reads one angle from a group that is already open, with name as the common prefix of the three
// children. Parse runs only when all three texts are in place; on a missing part the texts read so
// far stay in coordinate, unparsed.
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

// Works on a local pair and hands it to the record only after the last required child was found. A
// group that fails therefore changes nothing in the record, where the survey group would leave its
// first fields behind.
bool ReadTitleLatLong(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("経度緯度情報")))
        return false;
    TLatLong pair;
    pair.format_version = context.version.GetNumber();

    // One walk over the group; the fields are then taken in the order they
    // were asked for one by one, up to the first required one missing.
    static const QString longitudeDegree = QStringLiteral("経度_度");
    static const QString longitudeMinute = QStringLiteral("経度_分");
    static const QString longitudeSecond = QStringLiteral("経度_秒");
    static const QString latitudeDegree = QStringLiteral("緯度_度");
    static const QString latitudeMinute = QStringLiteral("緯度_分");
    static const QString latitudeSecond = QStringLiteral("緯度_秒");
    static const QString methodCodeName = QStringLiteral("取得方法コード");
    static const QString methodTextName = QStringLiteral("取得方法説明");
    static const QString precisionName = QStringLiteral("読取精度コード");
    static const QString geodeticName = QStringLiteral("測地系");
    // Degree, minute and second of an angle must stay next to each other in this order, as the
    // loop below reaches them by adding 0, 1 and 2 to the degree's slot. The names array has to
    // follow the same order.
    enum { LonDegree, LonMinute, LonSecond, LatDegree, LatMinute, LatSecond, MethodCode, MethodText, Precision,
           Geodetic, Slots };
    const QString* const names[Slots] = {&longitudeDegree, &longitudeMinute, &longitudeSecond, &latitudeDegree,
                                         &latitudeMinute,  &latitudeSecond,  &methodCodeName,  &methodTextName,
                                         &precisionName,   &geodeticName};
    TRecordChildNames<Slots> children(names);
    bool found[Slots];
    QString texts[Slots];
    int32_t codes[Slots] = {};
    children.Walk(reader, found, [&](size_t slot) {
        // These three are numeric codes; the other slots are kept as text, the angle parts among
        // them, because the coordinate stores the delivered text and parses it itself.
        if (slot == MethodCode || slot == Precision || slot == Geodetic)
            codes[slot] = readInt(reader);
        else
            texts[slot] = reader.GetText();
    });

    TCoodinate* const angles[2] = {&pair.longitude, &pair.latitude};
    for (int a = 0; a < 2; ++a) {
        // For the latitude, a = 1, first is slot 3 and its parts are slots 3, 4 and 5. All three
        // are checked before any is copied.
        const int first = a == 0 ? LonDegree : LatDegree;
        for (int part = 0; part < 3; ++part) {
            if (!found[first + part])
                return false;
        }
        angles[a]->degree_text = texts[first];
        angles[a]->minute_text = texts[first + 1];
        angles[a]->second_text = texts[first + 2];
        // Has to follow the three assignments, since it works from the texts just set.
        angles[a]->Parse();
    }
    if (!found[MethodCode])
        return false;
    pair.method_code = CodeFromList(codes[MethodCode], {1, 2, 3, 9});
    // Versions up to 201 do not define this element: there it is reported and its text dropped.
    // Above 201 it is optional and taken when present.
    if (found[MethodText]) {
        if (context.Version() <= 201)
            ReportUndefinedElement(methodTextName);
        else
            pair.method_text = texts[MethodText];
    }
    if (!found[Precision])
        return false;
    pair.precision_code = codes[Precision];
    if (!found[Geodetic])
        return false;
    pair.geodetic_system = CodeFromList(codes[Geodetic], {0, 1, 2, 99});

    context.info.lat_longs.clear();
    context.info.lat_longs.push_back(pair);
    return reader.Close();
}

// Appends to the list that ReadTitleInformation has emptied. The version picks one of three
// layouts: three complete pairs up to 200, three loose pairs at 201, and one pair per group above.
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
            // Added only when both children were there. If the Y coordinate is missing, the X pair
            // stays in the list, Y and Z are not added and the result is false.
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
                // A group with the X coordinate 12.5 and no definition thus gives the pair "X座標"
                // and "12.5". A definition that is present but empty is replaced in the same way.
                if (pair.first.isEmpty())
                    pair.first = coordinateName;
            }
            // Added even when both children are missing, so that at version 201 the list has three
            // entries, X, Y and Z in that order.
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

// The address comes first and then the three codes; a missing one stops the group and leaves the
// later codes untouched.
bool ReadTitlePosition(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("調査位置")))
        return false;
    TBoringInfo& info = context.info;
    if (!reader.ReadChild(QStringLiteral("調査位置住所")))
        return false;
    info.address = reader.GetText();
    // Runs in parallel with names below: entry i of one belongs to entry i of the other.
    int32_t* const codes[] = {&info.location_code1, &info.location_code2, &info.location_code3};
    const QString names[] = {QStringLiteral("コード1次"), QStringLiteral("コード2次"), QStringLiteral("コード3次")};
    for (int i = 0; i < 3; ++i) {
        if (!reader.ReadChild(names[i]))
            return false;
        *codes[i] = readInt(reader);
    }
    return reader.Close();
}

// For agency 3 the name element differs in version 200 only, the code element in both 200 and 201,
// so at 201 the common name goes with the special code. The agency may have been set by the survey
// group: a version 200 document with a bare purpose code 60 is read here with the names of agency
// 3.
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
    // Both code elements end up in this one field; which of them it was can only be told from
    // version and agency.
    context.info.tecris_code = reader.GetTInt(NoValueInt);
    return reader.Close();
}

bool ReadTitlePeriod(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("調査期間")))
        return false;
    TBoringInfo& info = context.info;
    // Above 110 a date is the text of one child, stored as delivered without a check of its form.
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
        // The parts are collected first and target is written only when all three exist, so a
        // missing day leaves the old date and not half of a new one. The parts "2001", "4" and "5"
        // give "2001-4-5".
        QStringList parts;
        for (const char16_t* part : {u"年", u"月", u"日"}) {
            if (!reader.ReadChild(prefix + QStringView(part)))
                return false;
            parts << reader.GetText();
        }
        target = parts.join(u'-');
        return true;
    };
    // The start date is stored before the end date is looked at, so it stays when the end is
    // incomplete.
    if (!joined(QStringLiteral("調査期間_開始"), info.start_date))
        return false;
    if (!joined(QStringLiteral("調査期間_終了"), info.end_date))
        return false;
    return reader.Close();
}

// Company name, telephone and the four persons are required in each version; registration numbers
// and the delivery manager count only above 300 and are optional there.
bool ReadTitleCompany(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("調査会社")))
        return false;
    TBoringInfo& info = context.info;

    // One walk over the group; the fields are then taken in the order they
    // were asked for one by one, up to the first required one missing. Up to
    // 300 a person is one child; above, a name and a registration number.
    static const QString companyName = QStringLiteral("調査会社_名称");
    static const QString telName = QStringLiteral("調査会社_TEL");
    static const QString chief = QStringLiteral("調査会社_主任技師");
    static const QString agent = QStringLiteral("調査会社_現場代理人");
    static const QString appraiser = QStringLiteral("調査会社_コア鑑定者");
    static const QString manager = QStringLiteral("調査会社_ボーリング責任者");
    static const QString chiefName = QStringLiteral("調査会社_主任技師_氏名");
    static const QString agentName = QStringLiteral("調査会社_現場代理人_氏名");
    static const QString appraiserName = QStringLiteral("調査会社_コア鑑定者_氏名");
    static const QString managerName = QStringLiteral("調査会社_ボーリング責任者_氏名");
    static const QString chiefReg = QStringLiteral("調査会社_主任技師_地質調査技士登録番号");
    static const QString agentReg = QStringLiteral("調査会社_現場代理人_地質調査技士登録番号");
    static const QString appraiserReg = QStringLiteral("調査会社_コア鑑定者_地質調査技士登録番号");
    static const QString managerReg = QStringLiteral("調査会社_ボーリング責任者_地質調査技士登録番号");
    static const QString deliveryName = QStringLiteral("調査会社_電子納品管理者_氏名");
    static const QString deliveryReg = QStringLiteral("調査会社_電子納品管理者_地質情報管理士登録番号");
    QString* const personNames[4] = {&info.chief_engineer, &info.site_agent, &info.core_appraiser,
                                     &info.boring_manager};
    QString* const registrations[4] = {&info.chief_engineer_reg, &info.site_agent_reg, &info.core_appraiser_reg,
                                       &info.boring_manager_reg};
    // Slots: company, telephone, four persons, and above 300 four
    // registrations and the delivery manager's two.
    enum { Company, Tel, Person, Registration = Person + 4, Delivery = Registration + 4, Slots = Delivery + 2 };
    const bool above300 = context.Version() > 300;
    // The order must match the slots: persons start at 2, registrations at 6, the delivery manager
    // at 10, 12 in all. The last six names are listed at every version, so up to 300 such a child
    // is gathered by the walk but not stored.
    const QString* const names[Slots] = {
        &companyName, &telName,
        above300 ? &chiefName : &chief, above300 ? &agentName : &agent,
        above300 ? &appraiserName : &appraiser, above300 ? &managerName : &manager,
        &chiefReg, &agentReg, &appraiserReg, &managerReg, &deliveryName, &deliveryReg};
    TRecordChildNames<Slots> children(names);
    bool found[Slots];
    QString texts[Slots];
    children.Walk(reader, found, [&](size_t slot) { texts[slot] = reader.GetText(); });

    if (!found[Company])
        return false;
    info.company_name = texts[Company];
    if (!found[Tel])
        return false;
    info.company_tel = texts[Tel];
    // One index serves both pointer arrays and the slots: p = 2 is the core appraiser, with the
    // name in slot 4 and the registration in slot 8. A missing person stops the group, and the
    // persons before stay stored.
    for (int p = 0; p < 4; ++p) {
        if (!found[Person + p])
            return false;
        *personNames[p] = texts[Person + p];
        if (above300 && found[Registration + p])
            *registrations[p] = texts[Registration + p];
    }
    if (above300) {
        if (found[Delivery])
            info.delivery_manager = texts[Delivery];
        if (found[Delivery + 1])
            info.delivery_manager_reg = texts[Delivery + 1];
    }
    return reader.Close();
}

// Turns the title's log style code into a kind made of the bits listed below. An unknown code
// gives 0, and so does a known one that belongs to the other layout, unless the document is
// expanded.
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
    // The codes in the table are distinct, so the first match decides. In a plain document code 2
    // gives 41 at version 210 but 0 at 400, and code 11 gives 74 at 400 but 0 at 210.
    for (const Row& row : rows) {
        if (row.code == code)
            return (expanded || row.newLayout == (version > 300)) ? row.kind : 0;
    }
    return 0;
}

// Only the collar elevation and the drilled length stop the group when missing. Height, correction
// and height base are stored between the two, so they are kept when the length is missing, while
// log kind and angles are then left as they were.
bool ReadTitleBoringBasics(TTitleReadContext& context, TXmlNode* node)
{
    TXmlElementReader reader(node);
    if (!reader.Open(QStringLiteral("ボーリング基本情報")))
        return false;
    TBoringInfo& info = context.info;
    const int v = context.Version();

    // One walk over the group; the fields are then taken in the order they
    // were asked for one by one, up to the first required one missing.
    static const QString collarName = QStringLiteral("孔口標高");
    static const QString heightName = QStringLiteral("高さ");
    static const QString tpName = QStringLiteral("TPへの補正量");
    static const QString baseName = QStringLiteral("高さ基準");
    static const QString autoName = QStringLiteral("削孔長の自動計算");
    static const QString slopeName = QStringLiteral("地盤勾配");
    // From here on the names depend on the version, so they are built at each call, unlike the
    // static ones above.
    const QString lengthName = v > 300 ? QStringLiteral("総削孔長") : QStringLiteral("総掘進長");
    // Deliveries of version 3.00 also name the log style by its 1.10 name, so
    // the other version's name is tried after the version's own. A title with
    // neither is reported, and the angle, azimuth and slope after it are still
    // read: dropping them left the boring without an angle.
    const QString ownStyle = v == 110 ? QStringLiteral("地質柱状図様式") : QStringLiteral("柱状図様式");
    const QString otherStyle = v == 110 ? QStringLiteral("柱状図様式") : QStringLiteral("地質柱状図様式");
    const QString angleName = v <= 300 ? QStringLiteral("掘進角度") : QStringLiteral("角度");
    const QString azimuth = v == 110              ? QStringLiteral("掘進方位")
                            : v > 110 && v <= 300 ? QStringLiteral("掘進方向")
                                                  : QStringLiteral("方位");
    // OwnStyle and OtherStyle have slots of their own, so the walk can meet either or both and the
    // choice is made afterwards.
    enum { Collar, Height, Tp, Base, Length, Auto, OwnStyle, OtherStyle, Angle, Azimuth, Slope, Slots };
    const QString* const names[Slots] = {&collarName, &heightName, &tpName,     &baseName,  &lengthName, &autoName,
                                         &ownStyle,   &otherStyle, &angleName, &azimuth,   &slopeName};
    TRecordChildNames<Slots> children(names);
    bool found[Slots];
    // Sized by Slots so that a slot number is the index directly; only the entries of the matching
    // kind are filled.
    TMeter meters[Slots];
    QString base;
    bool autoLength = false;
    TDepth length;
    int32_t styles[Slots] = {};
    TFixFloat angles[Slots];
    children.Walk(reader, found, [&](size_t slot) {
        switch (slot) {
        case Collar:
        case Height:
        case Tp:
            meters[slot] = reader.GetMeter();
            break;
        case Base:
            base = reader.GetText();
            break;
        case Length:
            length = reader.GetDepth();
            break;
        case Auto:
            // Only the exact text "true" switches it on; "1" or "TRUE" counts as false.
            autoLength = reader.CurrentText() == u"true";
            break;
        case OwnStyle:
        case OtherStyle:
            styles[slot] = readInt(reader);
            break;
        default:
            angles[slot] = reader.GetFixFloat(2);
            break;
        }
    });

    if (!found[Collar])
        return false;
    info.collar_elevation = meters[Collar];
    if (found[Height])
        info.height = meters[Height];
    if (found[Tp])
        info.tp_correction = meters[Tp];
    if (found[Base])
        info.height_base = base;
    if (!found[Length])
        return false;
    info.drilled_length = length;
    // Written in either case, so a title without this child turns the flag off, whereas most
    // optional fields here keep their old value.
    info.auto_length = found[Auto] && autoLength;
    if (found[OwnStyle] || found[OtherStyle]) {
        // The version's own name wins when both are present, even if its code yields 0. A version
        // 300 title with code 1 under "地質柱状図様式" only is looked up through OtherStyle and gives 50,
        // since 300 still uses the old layout.
        info.log_kind = LogKindFromTitleCode(styles[found[OwnStyle] ? OwnStyle : OtherStyle], v, context.expanded);
    } else {
        // Set to 0 so that a kind from an earlier read does not pass for the one of this title.
        info.log_kind = 0;
        ReportRequiredElement(ownStyle);
    }
    if (found[Angle])
        info.angle = angles[Angle];
    if (found[Azimuth])
        info.azimuth = angles[Azimuth];
    // Optional above 200; up to 200 its absence is recorded, but the group still succeeds.
    if (found[Slope])
        info.ground_slope = angles[Slope];
    else if (v <= 200)
        ReportRequiredElement(slopeName);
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
    // Reset before the search, so -1 stands for a method that is absent or not defined for this
    // version. If the machine name is missing, this line is not reached and the old method stays.
    info.machine_method = -1;
    if (reader.FindChild(QStringLiteral("試錐機_方法"))) {
        const int v = context.Version();
        // Agency 3 does not define the method in versions 200 and 201: it is reported and the
        // value stays at -1.
        if (context.Agency() == 3 && (v == 200 || v == 201))
            reader.ReportUndefined();
        else
            info.machine_method = CodeFromList(readInt(reader), {1, 2, 3, 4, 9});
    }
    return reader.Close();
}

// Only the name is required. A missing capacity or unit leaves the field as it was, and the same
// holds for the pump.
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

// groupName is the spelling the group was found by, and its children carry the same spelling as
// their prefix: "ハンマ落下用具" is read with "ハンマ落下用具_コード". A fixed name here would miss the children of
// the other spelling.
bool ReadTitleHammer(TTitleReadContext& context, TXmlNode* node, const QString& groupName)
{
    TBoringInfo& info = context.info;
    // Reset before anything can fail, so a group without a code leaves -1 and not a former code.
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
    // As with the hammer, -1 is set first and remains when the code is missing. The name after it
    // is reported up to version 200 but does not fail the group.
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

// Once the element is open, no missing child fails the group. Up to 200 the absent ones are
// recorded, at 201 they are passed over, and above that only the tower code and, from 210, the
// tower name are looked for.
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
        // A field that is not found keeps its old value, since the target is written only on
        // success.
        for (const Field& field : fields) {
            if (findOrReport(reader, QString::fromUtf16(field.name), required))
                *field.target = reader.GetText();
        }
    }
    if (v > 209 && reader.FindChild(QStringLiteral("櫓種類名称")))
        info.tower_name = reader.GetText();
    return reader.Close();
}

// Returns true in every case, as the extension is optional. When the element can be opened but
// holds no "整理番号", the reference number is emptied; when it cannot be opened, the number stays.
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
