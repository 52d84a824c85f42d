// An audit of every public BORING folder: each delivered field permeability
// coefficient, borehole loading depth and water level, and engineering
// classification of the result sheets must reach a row of its kind for the
// sheet's site, with the delivered digits. The sheets are read here on their
// own (a plain scan of the element texts), not through the program's readers,
// so that a reader that skips an element or rounds a value is caught.

#include "Takeintestsupport.h"

#include "common/Testsupport.h"
#include "dataio/Xmlfile.h"
#include "document/Datamanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Lugeontest.h"
#include "organize/Organizemanager.h"
#include "organize/Permeabilitytest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Simpletest.h"
#include "organize/Sitetest.h"
#include "platform/Messageservice.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace takeintest;

namespace {


// One delivered sheet as this audit reads it: the DTD it names (its code and
// version, "B1314_03") and every leaf element's name and text, in order.
struct Leaf {
    QString name;
    QString text;
    QString parent;
    int group = 0; // the serial of the parent element in the file
};

struct Sheet {
    QString path;
    QString dtd;
    std::vector<Leaf> leaves;

    QString first(const QString& name) const
    {
        for (const Leaf& leaf : leaves) {
            if (leaf.name == name)
                return leaf.text;
        }
        return QString();
    }

    // The leaves of every element named parent, one list per element.
    std::vector<std::vector<Leaf>> groups(const QString& parent) const
    {
        std::map<int, std::vector<Leaf>> bySerial;
        for (const Leaf& leaf : leaves) {
            if (leaf.parent == parent)
                bySerial[leaf.group].push_back(leaf);
        }
        std::vector<std::vector<Leaf>> result;
        for (auto& [serial, group] : bySerial)
            result.push_back(std::move(group));
        return result;
    }
};

QString textOf(const std::vector<Leaf>& group, const QString& name)
{
    for (const Leaf& leaf : group) {
        if (leaf.name == name)
            return leaf.text;
    }
    return QString();
}

Sheet readSheet(const QString& path)
{
    Sheet sheet;
    sheet.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sheet;
    const QByteArray bytes = file.readAll();
    static const QRegularExpression system(QStringLiteral("SYSTEM\\s+\"([^\"]+)\\.DTD\""),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = system.match(QString::fromLatin1(bytes.left(600)));
    if (match.hasMatch())
        sheet.dtd = match.captured(1).toUpper();
    // The encoding as the delivery declares or shows it (many are Shift_JIS).
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QString text;
    int encoding = 0;
    if (!quarn::ReadTextWithEncoding(buffer, text, encoding))
        return sheet;
    // The declaration would make the reader expect bytes of its encoding.
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    text.remove(declaration);
    QXmlStreamReader xml(text);
    QString name;
    QString chars;
    bool leaf = false;
    int serial = 0;
    std::vector<std::pair<QString, int>> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            name = xml.name().toString();
            open.emplace_back(name, ++serial);
            chars.clear();
            leaf = true;
            break;
        case QXmlStreamReader::Characters:
            chars += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            if (leaf && !chars.trimmed().isEmpty()) {
                Leaf l{name, chars.trimmed(), QString(), 0};
                if (!open.empty()) {
                    l.parent = open.back().first;
                    l.group = open.back().second;
                }
                sheet.leaves.push_back(std::move(l));
            }
            leaf = false;
            chars.clear();
            break;
        default:
            break;
        }
    }
    return sheet;
}

// Equal at the delivered digits: the row's number is the delivered one.
bool sameNumber(const QString& delivered, double row)
{
    bool ok = false;
    const double d = delivered.toDouble(&ok);
    if (!ok)
        return false;
    return d == row || std::fabs(d - row) <= 1e-9 * std::max(std::fabs(d), std::fabs(row));
}

// The sites a sheet or log may belong to: every site of its name (a boring
// and a test site may share one).
struct Sites {
    std::set<int32_t> ids;
    bool holds(int32_t id) const { return ids.count(id) != 0; }
    explicit operator bool() const { return !ids.empty(); }
};

Sites sitesNamed(TDataManager* document, const QString& name)
{
    Sites sites;
    TProjectSiteManager* all = document->GetProjectSiteManager();
    for (int i = 0; !name.isEmpty() && i < all->GetSiteCount(); ++i) {
        if (all->GetSite(i)->GetName() == name)
            sites.ids.insert(all->GetSite(i)->GetId());
    }
    return sites;
}

// Delivered values that do not reach a row, each named by its folder, sheet
// (relative to the folder) and element, with the reason it is left.
struct Exemption {
    const char* folder;
    const char* sheet;
    const char* element;
    const char* why;
};

// None is left: every delivered value of the public folders reaches its row
// with its digits. A case found later goes here with its reason ("*" as the
// sheet stands for every sheet of the folder, as the element for both
// elements of the classification, its name and its symbol).
const std::vector<Exemption> kExemptions = {};

const Exemption* exemptionOf(const QString& folder, const QString& sheet, const QString& element)
{
    for (const Exemption& e : kExemptions) {
        const QString exemptSheet = QString::fromUtf8(e.sheet);
        const QString exemptElement = QString::fromUtf8(e.element);
        const bool anyClass = exemptElement == u"*" && (element == u"地盤材料の分類名" ||
                                                         element == u"地盤材料の分類" || element == u"分類記号");
        if (folder == QString::fromUtf8(e.folder) && (exemptSheet == u"*" || sheet == exemptSheet) &&
            (anyClass || element == exemptElement))
            return &e;
    }
    return nullptr;
}

class Audit {
public:
    Audit(TDataManager* document, const QString& folder, const QString& id)
        : document_(document), folder_(folder), id_(id)
    {
    }

    QStringList mismatches;
    std::vector<const Exemption*> usedExemptions;
    int checked = 0;

    void sheet(const Sheet& s)
    {
        const QString code = s.dtd.left(5);
        const Sites site = siteOf(s);
        if (code == u"B1314")
            permeability(s, site);
        else if (code == u"B1421" || code == u"B1531")
            poreLoading(s, site);
        else if (code == u"B0051")
            classification(s, site);
    }

    // A boring log's in-situ records: the permeability, Lugeon and borehole
    // loading records, each a row of that boring at the record's depths with
    // the record's values.
    void log(const Sheet& s)
    {
        const Sites site = sitesNamed(document_, s.first(QStringLiteral("ボーリング名")));
        TOrganizeManager* tests = GetOrganizeManager(document_);
        if (!tests)
            return;
        const auto siteRows = [&](organize::TSiteTest* test) {
            std::vector<organize::TBasicData*> rows;
            for (int i = 0; test && site && i < test->GetDataCount(); ++i) {
                if (site.holds(test->GetSiteTestData(i)->GetSiteKey()))
                    rows.push_back(test->GetSiteTestData(i));
            }
            return rows;
        };
        const auto inRange = [](const QString& top, const QString& bottom) {
            return [top, bottom](organize::TBasicData* row) {
                quarn::TDepth from;
                quarn::TDepth to;
                static_cast<organize::TSiteTestData*>(row)->GetDepthRange(from, to);
                return sameNumber(top, from.GetValue()) && sameNumber(bottom, to.GetValue());
            };
        };
        const auto permeability = siteRows(tests->GetTestAs<organize::TPermeabilityTest>(QStringLiteral("B1314")));
        // Logs of formats before 3.01 give the coefficient in cm/s, the rows
        // hold m/s.
        const bool centimetres = s.dtd.startsWith(u"BED") && s.dtd.mid(3).toInt() < 301;
        for (const auto& g : s.groups(QStringLiteral("透水試験"))) {
            const QString p = QStringLiteral("透水試験");
            const QString top = textOf(g, p + QStringLiteral("_上端深度"));
            const QString bottom = textOf(g, p + QStringLiteral("_下端深度"));
            // A sheet over the same section makes the one row of that test,
            // with the sheet's coefficient.
            QStringList accepted;
            if (site) {
                for (const SheetCoefficient& c : sheetCoefficients_) {
                    if (site.holds(c.siteId) && c.top == top && c.bottom == bottom)
                        accepted << c.value;
                }
            }
            record(s, site, g, permeability, inRange(top, bottom), {{p + QStringLiteral("_透水係数"), "permeability"}},
                   p + QStringLiteral("_上端深度"), p + QStringLiteral("_下端深度"), centimetres ? 0.01 : 1.0, accepted);
        }
        const auto lugeon = siteRows(tests->GetTestAs<organize::TLugeonTest>(QStringLiteral("B1323")));
        for (const auto& g : s.groups(QStringLiteral("ルジオン試験"))) {
            const QString p = QStringLiteral("ルジオン試験");
            // Class 1 is the Lugeon value itself, class 2 one converted from a
            // test that did not reach the standard pressure.
            const bool converted = textOf(g, p + QStringLiteral("_ルジオン値区分")) != u"1";
            record(s, site, g, lugeon,
                   inRange(textOf(g, p + QStringLiteral("_上端深度")), textOf(g, p + QStringLiteral("_下端深度"))),
                   {{p + QStringLiteral("_ルジオン値"), converted ? "co_lugeon_value" : "lugeon_value"},
                    {p + QStringLiteral("_限界圧力"), "limit_pressure"}},
                   p + QStringLiteral("_上端深度"), p + QStringLiteral("_下端深度"));
        }
        auto* pore = tests->GetTestAs<organize::TPoreLoadingTest>(QStringLiteral("B1531"));
        std::vector<organize::TBasicData*> poreRows;
        for (int i = 0; pore && site && i < pore->GetDataCount(); ++i) {
            if (site.holds(pore->GetPoreLoadingData(i)->GetSiteId()))
                poreRows.push_back(pore->GetPoreLoadingData(i));
        }
        // Format 2 names the record "孔内水平載荷試験", later ones "孔内載荷試験".
        for (const QString& p : {QStringLiteral("孔内水平載荷試験"), QStringLiteral("孔内載荷試験")}) {
            for (const auto& g : s.groups(p)) {
                const QString depth = textOf(g, p + QStringLiteral("_試験深度"));
                record(s, site, g, poreRows,
                       [depth](organize::TBasicData* row) {
                           return sameNumber(depth, static_cast<organize::TPoreLoadingData*>(row)->GetTestDepth().GetValue());
                       },
                       {{p + QStringLiteral("_降伏圧"), "yield_pressure"},
                        {p + QStringLiteral("_変形係数"), "deformation_coefficient"},
                        {p + QStringLiteral("_初期圧"), "initial_pressure"}},
                       p + QStringLiteral("_試験深度"), QString());
            }
        }
    }

private:
    // One record: a row at its depths, then each of its values in such a row.
    void record(const Sheet& s, const Sites& site, const std::vector<Leaf>& g, const std::vector<organize::TBasicData*>& rows,
                const std::function<bool(organize::TBasicData*)>& atDepth,
                const std::vector<std::pair<QString, const char*>>& values, const QString& topName,
                const QString& bottomName, double scale = 1.0, const QStringList& alsoAccepted = {})
    {
        const QString where = textOf(g, topName) + (bottomName.isEmpty() ? QString() : u'-' + textOf(g, bottomName));
        QStringList seen;
        std::vector<organize::TBasicData*> here;
        for (organize::TBasicData* row : rows) {
            QStringList parts;
            for (const auto& [element, key] : values)
                parts << row->GetValueText(row->FindValueIndex(QString::fromLatin1(key)));
            if (atDepth(row))
                here.push_back(row);
            else
                parts.prepend(QStringLiteral("other depth"));
            seen << u'[' + parts.join(u' ') + u']';
        }
        const QString rowsText = site ? (seen.isEmpty() ? QStringLiteral("none") : seen.join(u' '))
                                      : QStringLiteral("no site named ") + s.first(QStringLiteral("ボーリング名"));
        ++checked;
        if (here.empty()) {
            report(s, topName, where, rowsText);
            return;
        }
        for (const auto& [element, key] : values) {
            const QString delivered = textOf(g, element);
            if (delivered.isEmpty())
                continue;
            ++checked;
            const bool found = std::any_of(here.begin(), here.end(), [&](organize::TBasicData* row) {
                const quarn::TValiant v = row->GetValue(row->FindValueIndex(QString::fromLatin1(key)));
                if (v.IsEmpty())
                    return false;
                if (sameNumber(delivered, v.ToDouble() / scale))
                    return true;
                return std::any_of(alsoAccepted.begin(), alsoAccepted.end(),
                                   [&](const QString& a) { return sameNumber(a, v.ToDouble()); });
            });
            if (!found)
                report(s, element, delivered + QStringLiteral(" at ") + where, rowsText);
        }
    }

    void report(const Sheet& s, const QString& element, const QString& delivered, const QString& rows)
    {
        const QString relative = QDir(folder_).relativeFilePath(s.path);
        if (const Exemption* e = exemptionOf(id_, relative, element)) {
            usedExemptions.push_back(e);
            return;
        }
        QString told;
        for (const QString& warning : document_->GetLoadWarnings()) {
            if (warning.contains(QFileInfo(s.path).fileName()))
                told += QStringLiteral(" (told: ") + warning.left(160) + u')';
        }
        mismatches << QStringLiteral("%1 %2 %3: delivered %4; rows %5%6").arg(id_, relative, element, delivered, rows, told);
    }

    void permeability(const Sheet& s, const Sites& site)
    {
        TOrganizeManager* tests = GetOrganizeManager(document_);
        auto* test = tests ? tests->GetTestAs<organize::TPermeabilityTest>(QStringLiteral("B1314")) : nullptr;
        QStringList seen;
        std::vector<double> values;
        for (int i = 0; test && site && i < test->GetDataCount(); ++i) {
            organize::TSiteTestData* row = test->GetSiteTestData(i);
            if (!site.holds(row->GetSiteKey()))
                continue;
            const quarn::TValiant k = row->GetValue(row->FindValueIndex(QStringLiteral("permeability")));
            if (k.IsEmpty())
                continue;
            values.push_back(k.ToDouble());
            seen << QString::number(k.ToDouble(), 'g', 6);
        }
        for (const Leaf& l : s.leaves) {
            const QString& name = l.name;
            const QString& text = l.text;
            if (!name.endsWith(u"_透水係数"))
                continue;
            ++checked;
            if (site)
                sheetCoefficients_.push_back({*site.ids.begin(), s.first(QStringLiteral("上端深度")),
                                              s.first(QStringLiteral("下端深度")), text});
            const bool found =
                std::any_of(values.begin(), values.end(), [&](double v) { return sameNumber(text, v); });
            if (!found)
                report(s, name, text, site ? (seen.isEmpty() ? QStringLiteral("none") : seen.join(u' '))
                                           : QStringLiteral("no site named ") + s.first(QStringLiteral("地点名")));
        }
    }

    void poreLoading(const Sheet& s, const Sites& site)
    {
        TOrganizeManager* tests = GetOrganizeManager(document_);
        auto* test = tests ? tests->GetTestAs<organize::TPoreLoadingTest>(QStringLiteral("B1531")) : nullptr;
        std::vector<organize::TPoreLoadingData*> rows;
        for (int i = 0; test && site && i < test->GetDataCount(); ++i) {
            if (site.holds(test->GetPoreLoadingData(i)->GetSiteId()))
                rows.push_back(test->GetPoreLoadingData(i));
        }
        const auto depthOf = [](organize::TBasicData* row, const char* key) {
            const quarn::TValiant v = row->GetValue(row->FindValueIndex(QString::fromLatin1(key)));
            return v.IsEmpty() ? quarn::TDepth() : v.ToDepth();
        };
        const auto numberOf = [](organize::TBasicData* row, const char* key, bool* has) {
            const quarn::TValiant v = row->GetValue(row->FindValueIndex(QString::fromLatin1(key)));
            *has = !v.IsEmpty();
            return *has ? v.ToDouble() : 0.0;
        };
        QStringList seen;
        for (organize::TPoreLoadingData* row : rows) {
            bool has = false;
            const double level = numberOf(row, "water_level", &has);
            seen << QStringLiteral("[%1 %2-%3 w%4]")
                        .arg(row->GetTestDepth().GetText(), depthOf(row, "section_top_depth").GetText(),
                             depthOf(row, "section_bottom_depth").GetText(),
                             has ? QString::number(level) : QStringLiteral("-"));
        }
        const QString rowsText = site ? (seen.isEmpty() ? QStringLiteral("none") : seen.join(u' '))
                                      : QStringLiteral("no site named ") + s.first(QStringLiteral("地点名"));
        // The sheet's own depth: the measuring depth where it gives one (version
        // 02), else its section; a row of that site must have it, and the water
        // level in the hole with it.
        const QString measured = s.first(QStringLiteral("測定深度"));
        const QString top = s.first(QStringLiteral("上端深度"));
        const QString bottom = s.first(QStringLiteral("下端深度"));
        const QString level = s.first(QStringLiteral("孔内水位"));
        std::vector<organize::TPoreLoadingData*> atDepth;
        for (organize::TPoreLoadingData* row : rows) {
            bool match = true;
            if (!measured.isEmpty())
                match = sameNumber(measured, row->GetTestDepth().GetValue());
            // A section of no length is a point: the row's test depth.
            if (!top.isEmpty() && top == bottom)
                match = match && sameNumber(top, row->GetTestDepth().GetValue());
            else if (!top.isEmpty())
                match = match && sameNumber(top, depthOf(row, "section_top_depth").GetValue());
            if (!bottom.isEmpty() && top != bottom)
                match = match && sameNumber(bottom, depthOf(row, "section_bottom_depth").GetValue());
            if (match)
                atDepth.push_back(row);
        }
        ++checked;
        if (atDepth.empty()) {
            report(s, QStringLiteral("測定深度/上端深度/下端深度"),
                   QStringLiteral("%1 %2-%3").arg(measured.isEmpty() ? QStringLiteral("-") : measured, top, bottom),
                   rowsText);
            return;
        }
        if (level.isEmpty())
            return;
        ++checked;
        const bool levelFound = std::any_of(atDepth.begin(), atDepth.end(), [&](organize::TPoreLoadingData* row) {
            bool has = false;
            const double value = numberOf(row, "water_level", &has);
            return has && sameNumber(level, value);
        });
        if (!levelFound)
            report(s, QStringLiteral("孔内水位"), level, rowsText);
    }

    void classification(const Sheet& s, const Sites& site)
    {
        organize::TSimpleTest* test = simpleTest(document_, QStringLiteral("B0051"));
        QStringList classes;
        QStringList symbols;
        for (int i = 0; test && site && i < static_cast<int>(test->Rows().size()); ++i) {
            const auto& row = test->Rows()[static_cast<size_t>(i)];
            if (!site.holds(row->GetSiteId()))
                continue;
            classes << row->GetValueText(row->FindValueIndex(QStringLiteral("ground_material_class")));
            symbols << row->GetValueText(row->FindValueIndex(QStringLiteral("classification_symbol")));
        }
        const QString noSite = QStringLiteral("no site named ") + s.first(QStringLiteral("地点名"));
        // Version 02 names the class "地盤材料の分類", later ones
        // "地盤材料の分類名"; the symbol comes with it.
        for (const Leaf& l : s.leaves) {
            const QString& name = l.name;
            const QString& text = l.text;
            const bool isClass = name == u"地盤材料の分類名" || name == u"地盤材料の分類";
            if (!isClass && name != u"分類記号")
                continue;
            ++checked;
            const QStringList& values = isClass ? classes : symbols;
            if (!values.contains(text))
                report(s, name, text,
                       site ? (values.isEmpty() ? QStringLiteral("none") : values.join(u' ')) : noSite);
        }
    }

    struct SheetCoefficient {
        int32_t siteId;
        QString top;
        QString bottom;
        QString value;
    };

    // The site of a sheet: the one of its own name, else the boring whose
    // log has the folder's number (BRG0003 and BED0003).
    Sites siteOf(const Sheet& s)
    {
        if (Sites sites = sitesNamed(document_, s.first(QStringLiteral("地点名"))))
            return sites;
        const QString folder = QFileInfo(QFileInfo(s.path).absolutePath()).fileName().toUpper();
        if (!folder.startsWith(u"BRG"))
            return {};
        const QString log = deliveredFile(folder_ + QStringLiteral("/DATA"), QStringLiteral("BED") + folder.mid(3) + ".XML");
        return log.isEmpty() ? Sites{} : sitesNamed(document_, readSheet(log).first(QStringLiteral("ボーリング名")));
    }

    TDataManager* document_;
    QString folder_;
    QString id_;
    std::vector<SheetCoefficient> sheetCoefficients_;
};

} // namespace

// Under the sanitizers the whole set takes minutes: every fourth folder is
// audited unless PELORUM_REALDATA_ALL is set.
TEST(InsituAudit, EveryDeliveredResultReachesARowWithItsDigits)
{
    PELORUM_REQUIRE_REALDATA(realData);
    YesAnswerService messages;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&messages);
    TDataManager* document = GetDefaultDataManager();
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const bool all = qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL");
    QStringList mismatches;
    std::vector<const Exemption*> used;
    int checked = 0;
    int audited = 0;
    for (int n = 0; n < names.size(); ++n) {
        if (!all && n % 4 != 0)
            continue;
        const QString folder = base + u'/' + names[n];
        std::vector<Sheet> sheets;
        std::vector<Sheet> logs;
        for (const QFileInfo& file :
             QDir(folder + QStringLiteral("/DATA")).entryInfoList(QDir::Files, QDir::Name)) {
            if (file.suffix().toUpper() == u"XML")
                logs.push_back(readSheet(file.absoluteFilePath()));
        }
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!path.toUpper().endsWith(u".XML") || !path.toUpper().contains(u"/TEST/"))
                continue;
            Sheet sheet = readSheet(path);
            const QString code = sheet.dtd.left(5);
            if (code == u"B1314" || code == u"B1421" || code == u"B1531" || code == u"B0051")
                sheets.push_back(std::move(sheet));
        }
        if (sheets.empty() && logs.empty())
            continue;
        std::sort(sheets.begin(), sheets.end(), [](const Sheet& a, const Sheet& b) { return a.path < b.path; });
        document->Clear();
        messages.clear();
        takeInDelivery(document, folder);
        Audit audit(document, folder, names[n]);
        for (const Sheet& sheet : sheets)
            audit.sheet(sheet);
        for (const Sheet& log : logs)
            audit.log(log);
        mismatches << audit.mismatches;
        used.insert(used.end(), audit.usedExemptions.begin(), audit.usedExemptions.end());
        checked += audit.checked;
        ++audited;
    }
    document->Clear();
    quarn::platform::setMessageService(previous);
    std::printf("[ audit    ] %d folders with in-situ or classification sheets, %d values checked, %zu exempted\n",
                audited, checked, used.size());
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.size() << " delivered values without their row:\n"
                                      << qPrintable(mismatches.join(u'\n'));
    // An exemption that no folder uses any more is stale: its case is mended.
    if (all) {
        for (const Exemption& e : kExemptions) {
            EXPECT_NE(std::find(used.begin(), used.end(), &e), used.end())
                << "unused exemption " << e.folder << ' ' << e.sheet << ' ' << e.element;
        }
    }
}
