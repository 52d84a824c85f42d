/*
 * Loads a boring index in three steps. The document is fetched as plain XML or out of a container,
 * its declaration and root settle version, agency and whether the index is extended, and
 * readContent then fills the record group by group. Target, version and extended flag travel
 * together in a TBmdReadContext, which also goes to ReadBmdBoring for the single borings. Refusals
 * come before the content is read; after that, a missing group just leaves its fields alone.
 * Linked log files are looked up last, as this needs the finished entries.
 */
#include "exchange/Boringxml.h"

#include "boringlog/Bedmanagerdata.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlfile.h"
#include "exchange/Beddocument.h"
#include "exchange/Bmdboring.h"
#include "exchange/Doctypeversion.h"
#include "platform/Deliveredpath.h"
#include "platform/Textutil.h"

#include <QFileInfo>

namespace quarn {

namespace {

// The codes 1, 2 and 3 are also the ones loadBoringXml derives from a declared version; 9998 and
// 9999 come only from this attribute. The comparison is exact, so another letter case gives -1,
// which does not refuse the index.
int32_t agencyFromAttribute(const QString& value)
{
    if (value == u"MlitAndMoA" || value == u"MlitAndMaff")
        return 1;
    if (value == u"Mlit")
        return 2;
    if (value == u"MoA" || value == u"Maff")
        return 3;
    if (value == u"Program")
        return 9998;
    if (value == u"Other")
        return 9999;
    return -1;
}

// Gives LogVersion its first value. For 150 the result 210 is provisional, as readContent may
// change it to 300. An extended index can state a number outside this table, such as 160; it is
// still read, with log version 0.
int32_t logVersionFromIndexVersion(int32_t version)
{
    switch (version) {
    case 120:
        return 110;
    case 130:
        return 200;
    case 140:
        return 201;
    case 150:
        return 210;
    case 200:
        return 400;
    default:
        return 0;
    }
}

// Simple judgement tables: every element named name is one row.
void readSimpleTable(TXmlElementReader& core, const QString& name, std::vector<TBoringLogTable>& table)
{
    while (core.FindChild(name)) {
        TXmlElementReader row(core.GetCurrent());
        TBoringLogTable record;
        // A row without its code or symbol ends the table: the rows before it stay, it and those
        // after it are not added. Class and description may be absent.
        if (!row.FindChild(name + u"_コード"))
            break;
        record.Code = row.GetInt(NoValueInt);
        if (!row.FindChild(name + u"_記号"))
            break;
        record.Symbol = row.GetText();
        if (row.FindChild(name + u"_区分"))
            record.Class = row.GetText();
        if (row.FindChild(name + u"_説明"))
            record.Description = row.GetText();
        table.push_back(record);
    }
}

// Item judgement tables: every element named name is one table of item names
// and judgements.
void readItemTable(TXmlElementReader& core, const QString& name, std::vector<TJudgementTable>& tables)
{
    while (core.FindChild(name)) {
        TXmlElementReader reader(core.GetCurrent());
        TJudgementTable table;
        while (reader.FindChild(name + u"_項目名"))
            table.ItemNames << reader.GetText();
        while (reader.FindChild(name + u"_判定")) {
            TXmlElementReader judgement(reader.GetCurrent());
            TJudgementRow row;
            // A judgement lacking code or symbol leaves the function before the push_back of its
            // table, so that table is dropped whole. If this happens in the second of three
            // tables, only the first is kept.
            if (!judgement.FindChild(name + u"_コード"))
                return;
            row.Code = judgement.GetInt(NoValueInt);
            if (!judgement.FindChild(name + u"_記号"))
                return;
            row.Symbol = judgement.GetText();
            while (judgement.FindChild(name + u"_説明"))
                row.Descriptions << judgement.GetText();
            table.Rows.push_back(row);
        }
        tables.push_back(table);
    }
}

// Two independent conditions choose the groups: the version decides about 基礎情報, the extended flag
// about the survey, company and judgement table groups. Borings and comments are read from every
// index.
void readContent(TBmdReadContext& context, TXmlNode* root)
{
    TBedManagerSubData& index = context.index;
    TXmlElementReader reader(root);
    const int32_t v = context.version;

    // "ソフトウェア情報" and "ソフトメーカー用TAG" are known and carry nothing read.
    if (v >= 150 && reader.ReadChild(QStringLiteral("基礎情報"))) {
        TXmlElementReader basics(reader.GetCurrent());
        // Refines the 210 that was set from the version: the exact text 土木200812-01 gives 300, and
        // without the element 210 stays.
        if (v == 150 && basics.FindChild(QStringLiteral("適用要領基準")))
            index.LogVersion = basics.GetText() == u"土木200812-01" ? 300 : 210;
        if (context.extended && basics.FindChild(QStringLiteral("公開フラグ"))) {
            TXmlElementReader flag(basics.GetCurrent());
            if (flag.FindChild(QStringLiteral("公開フラグ_コード")))
                index.Published = flag.GetInt(NoValueInt) == 1;
            if (flag.FindChild(QStringLiteral("公開フラグ_備考")))
                index.PublishedRemark = flag.GetText();
        }
    }

    if (context.extended) {
        if (reader.ReadChild(QStringLiteral("調査基本情報"))) {
            TXmlElementReader survey(reader.GetCurrent());
            if (survey.FindChild(QStringLiteral("事業工事名")))
                index.ProjectName = survey.GetText();
            if (survey.FindChild(QStringLiteral("調査名")))
                index.InvestigationName = survey.GetText();
            index.BoringCount = survey.FindChild(QStringLiteral("ボーリング総数")) ? survey.GetInt(NoValueInt) : 0;
            if (survey.FindChild(QStringLiteral("総数はユーザー設定")))
                index.CountIsUserSet = survey.GetText() == u"true";
        }
        if (reader.ReadChild(QStringLiteral("発注機関"))) {
            TXmlElementReader orderer(reader.GetCurrent());
            if (orderer.FindChild(QStringLiteral("発注機関名称")))
                index.OrdererName = orderer.GetText();
            if (orderer.FindChild(QStringLiteral("テクリスコード")))
                index.TecrisCode.SetText(orderer.GetText());
        }
        if (reader.ReadChild(QStringLiteral("調査会社"))) {
            TXmlElementReader company(reader.GetCurrent());
            if (company.FindChild(QStringLiteral("調査会社_名称")))
                index.CompanyName = company.GetText();
            if (company.FindChild(QStringLiteral("調査会社_TEL")))
                index.CompanyPhone = company.GetText();
        }
        if (reader.ReadChild(QStringLiteral("ボーリング基本情報"))) {
            TXmlElementReader basics(reader.GetCurrent());
            if (basics.FindChild(QStringLiteral("基準標高")))
                index.ReferenceElevation = basics.GetMeter();
            if (basics.FindChild(QStringLiteral("基準標高名")))
                index.ReferenceElevationName = basics.GetText();
        }
        if (reader.ReadChild(QStringLiteral("ローカル座標定義"))) {
            TXmlElementReader definitions(reader.GetCurrent());
            while (definitions.FindChild(QStringLiteral("座標定義")))
                index.CoordinateDefinitions << definitions.GetText();
        }
    }

    while (reader.FindChild(QStringLiteral("ボーリング情報")))
        ReadBmdBoring(context, reader.GetCurrent());
    while (reader.FindChild(QStringLiteral("コメント")))
        index.Comments << reader.GetText();

    if (context.extended && reader.ReadChild(QStringLiteral("コア情報"))) {
        TXmlElementReader core(reader.GetCurrent());
        readSimpleTable(core, QStringLiteral("硬軟区分判定表"), index.HardnessCodes);
        readSimpleTable(core, QStringLiteral("ボーリングコアの形状区分判定表"), index.CoreShapeCodes);
        readSimpleTable(core, QStringLiteral("割れ目の状態区分判定表"), index.CrackStateCodes);
        readSimpleTable(core, QStringLiteral("風化の程度区分判定表"), index.WeatheringCodes);
        readSimpleTable(core, QStringLiteral("熱水変質の程度区分判定表"), index.AlterationCodes);
        readItemTable(core, QStringLiteral("破砕度判定表"), index.FractureDegreeJudgements);
        readItemTable(core, QStringLiteral("岩級区分判定表"), index.RockClassJudgements);
    }

    // Has to follow the reading of the borings, since it asks the index for their number. A total
    // of 0 is kept only when it is marked as set by the user.
    if (!index.CountIsUserSet && index.BoringCount == 0)
        index.BoringCount = index.GetBoringCount();
}

// Extended indexes link each boring's log file; a link from a Windows
// medium is resolved inside the index's folder, never as it stands.
void checkLogFiles(const QString& indexPath, TBedManagerSubData& index, bool tellMissing)
{
    const QString folder = QFileInfo(indexPath).absolutePath();
    int missing = 0;
    for (TBedManagerData& entry : index.Borings) {
        QString found = platform::resolveDeliveredPath(folder, entry.FileName);
        if (!QFileInfo(found).isFile()) {
            const QString name = platform::deliveredFileName(entry.FileName);
            // A link ending in "." or ".." names a folder, not a file; it becomes the empty path,
            // which the next test counts as missing.
            found = name == u"." || name == u".." ? QString() : platform::resolveDeliveredPath(folder, name);
        }
        entry.FileNameFound = !found.isEmpty() && QFileInfo(found).isFile();
        // FileName changes only on success, so a missing log keeps the link as the index wrote it.
        if (entry.FileNameFound)
            entry.FileName = found;
        else
            ++missing;
    }
    if (missing > 0 && tellMissing)
        ShowErrorMessage(QStringLiteral("いくつかの関連付けられた柱状図ファイルが見つかりません。\n"
                                        "ファイルの関連付けを見直ししてください"));
}

const QString& indexKind()
{
    static const QString kind = QStringLiteral("ボーリング索引ファイル(BORING.XML)");
    return kind;
}

// Writes nothing to index until every check has passed, so a refusal leaves it as the caller made
// it.
bool loadBoringXml(const QString& path, TBedManagerSubData& index, bool tellMissingLogs)
{
    TXmlData document;
    bool fromContainer = false;
    if (!LoadBmdFile(path, document, fromContainer))
        return false;
    // Stands before the version checks, so that what RecordUnreadForm adds there is not cleared
    // away again.
    ClearErrorLists();

    TXmlNode* root = document.GetRoot()->FindChild(QStringLiteral("BORING"));
    if (!root)
        return ShowErrorMessage(QStringLiteral("'BORING'がありません"));

    // A version not read heads the refusal that names the file; the box of
    // a reading outside one keeps the reader's words.
    TDoctypeVersion declared;
    // This comes before the look at "expand", so an extended index needs a readable declaration
    // too, although its version is then taken from the root.
    if (!ReadDoctypeVersion(document, declared)) {
        RecordUnreadForm(indexKind(), nullptr);
        return ShowErrorMessage(QStringLiteral("現在読み込み可能なバージョンではありません"));
    }
    // 0130N and 0140N pass; 0150N has to stop here, because the switch below does not look at the
    // variant for 150.
    if (declared.variant && declared.number != 130 && declared.number != 140) {
        RecordUnreadForm(indexKind(), &declared);
        return ShowErrorMessage(QStringLiteral("農林水産省のDTDバージョンとしては異常です"));
    }

    // A container alone makes the index extended but leaves version and agency to the declaration;
    // expand="true" moves both to the root's attributes.
    bool extended = fromContainer;
    int32_t version = 0;
    int32_t agency = -1;
    if (root->attributes.GetValue(QStringLiteral("expand")) == u"true") {
        extended = true;
        // A version attribute that is no number counts as 200. Other numbers are accepted as they
        // stand, while the switch for declared versions refuses what it does not list.
        version =
            platform::toInt32Def(platform::trimControl(root->attributes.GetValue(QStringLiteral("version"))), 200);
        agency = agencyFromAttribute(root->attributes.GetValue(QStringLiteral("agency")));
    } else {
        version = declared.number;
        switch (version) {
        case 120:
            agency = 1;
            break;
        case 130:
        case 140:
            agency = declared.variant ? 3 : 2;
            break;
        case 150:
            agency = 1;
            break;
        case 200:
            agency = 2;
            break;
        default:
            RecordUnreadForm(indexKind(), &declared);
            return ShowErrorMessage(QStringLiteral("現在読み込み可能なバージョンではありません"));
        }
    }
    index.LogVersion = logVersionFromIndexVersion(version);
    index.Agency = agency;

    TBmdReadContext context(index, version, extended);
    readContent(context, root);
    if (extended)
        checkLogFiles(path, index, tellMissingLogs);
    return true;
}

} // namespace

bool LoadBmdFile(const QString& path, TXmlData& document, bool& fromContainer)
{
    fromContainer = false;
    if (BedFileExtension(path).toUpper() == u".XML")
        return LoadXmlFromFile(path, document, XmlEncodingNone);
    return LoadNewestContainerEntry(path, document, fromContainer);
}

bool LoadBoringXml(const QString& path, TBedManagerSubData& index, bool tellMissingLogs)
{
    // Created outside the try block so that the handler can still use it.
    TRefusalNotice notice(path);
    try {
        return notice.Tell(loadBoringXml(path, index, tellMissingLogs));
    } catch (...) {
        // An exception becomes an ordinary refusal. As index is filled in place, it may then hold
        // only part of the content.
        return notice.Tell(false);
    }
}

} // namespace quarn
