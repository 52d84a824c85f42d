// Every boring exchange file of the public delivered data, read through the
// file entry, against a digest of everything the read gave: the result, the
// version, every title field, every record table, the additional data, the
// core-photo link, both error lists and the messages shown, in order. The
// digests in tests/data/sections/realdata.digests.tsv were taken from a
// reader that was checked against the files by the other real-data tests; a
// change of the reader that changes any field of any file shows here with
// the file's name, and its full picture is left beside the build for review.
//
// PELORUM_WRITE_READ_DIGESTS=<file> writes the digests of the reader as it
// is to that file instead of comparing (the golden file is never rewritten
// here).

#include "Recorddump.h"
#include "boringlog/Boringlog.h"
#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "exchange/Beddocument.h"
#include "platform/Messageservice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

using namespace quarn;
using namespace pelorum::test;

namespace {

QString raw(int32_t value)
{
    return value == NoValueInt ? QStringLiteral("-") : QString::number(value);
}
QString num(const TBasicNumeric& value)
{
    return raw(value.GetRawValue());
}
QString text(const QString& value)
{
    return u'[' + value + u']';
}
QString coordinate(const TCoodinate& c)
{
    return (c.IsNoValue() ? QStringLiteral("-") : QString::number(c.value)) + text(c.degree_text) +
           text(c.minute_text) + text(c.second_text);
}

QString dumpInformation(const TBoringInfo& i)
{
    QString s;
    auto field = [&s](const char* name, const QString& value) {
        s += QString::fromUtf8(name) + u' ' + value + u'\n';
    };
    field("publish", raw(i.publish_code) + text(i.publish_remark));
    field("survey", text(i.survey_name) + text(i.works_name) + text(i.name));
    field("counts", num(i.serial) + u' ' + num(i.boring_total) + u' ' + num(i.purpose_code) + u' ' +
                        num(i.target_code));
    for (const TLatLong& l : i.lat_longs)
        field("latlong", raw(l.geodetic_system) + u' ' + coordinate(l.longitude) + u' ' + coordinate(l.latitude) +
                             u' ' + raw(l.method_code) + text(l.method_text) + u' ' + raw(l.precision_code) + u' ' +
                             raw(l.format_version));
    for (const TTextPair& p : i.local_coordinates)
        field("local", text(p.first) + text(p.second));
    field("address", text(i.address) + u' ' + raw(i.location_code1) + u' ' + raw(i.location_code2) + u' ' +
                         raw(i.location_code3));
    field("orderer", text(i.orderer_name) + u' ' + num(i.tecris_code));
    field("period", text(i.start_date) + text(i.end_date));
    field("company", text(i.company_name) + text(i.company_tel));
    field("people", text(i.chief_engineer) + text(i.site_agent) + text(i.core_appraiser) + text(i.boring_manager) +
                        text(i.delivery_manager));
    field("registrations", text(i.chief_engineer_reg) + text(i.site_agent_reg) + text(i.core_appraiser_reg) +
                               text(i.boring_manager_reg) + text(i.delivery_manager_reg));
    field("heights", num(i.collar_elevation) + u' ' + num(i.height) + u' ' + num(i.tp_correction) + u' ' +
                         text(i.height_base));
    field("length", num(i.drilled_length) + (i.auto_length ? u" auto" : u" given") + u' ' + raw(i.log_kind));
    field("direction", num(i.angle) + u' ' + num(i.azimuth) + u' ' + num(i.ground_slope));
    field("machine", text(i.machine_name) + text(i.machine_capacity) + u' ' + raw(i.machine_method));
    field("engine", text(i.engine_name) + u' ' + num(i.engine_capacity) + u' ' + text(i.engine_unit));
    field("hammer", raw(i.hammer_code) + text(i.hammer_name));
    field("recorder", raw(i.recorder_code) + text(i.recorder_name));
    field("pump", text(i.pump_name) + u' ' + num(i.pump_capacity) + u' ' + text(i.pump_unit));
    field("tower", raw(i.tower_code) + text(i.construction_bureau) + text(i.prefecture) + text(i.port_name) +
                       text(i.investigator) + text(i.tower_name));
    field("reference", text(i.reference_number));
    return s;
}

QString dumpErrors(const char* name, const std::vector<TErrorObject>& list)
{
    QString s = QStringLiteral("# %1 (%2)\n").arg(QString::fromUtf8(name)).arg(list.size());
    for (const TErrorObject& e : list)
        s += u"  " + text(e.message) + text(e.detail) + text(e.place) + u'\n';
    return s;
}

// Everything one read of the file gives.
QString readPicture(const QString& path)
{
    messages().clear();
    ClearErrorLists();
    TBoringLog log;
    const bool read = LoadBedFile(path, log);
    QString s = read ? QStringLiteral("read\n") : QStringLiteral("not read\n");
    s += QStringLiteral("version %1 agency %2\n").arg(log.Version.number).arg(log.Version.agency);
    s += dumpInformation(log.Information);
    s += dumpRecords(log.Records);
    const QString additional = TXmlData().WriteNode(log.AdditionalData.Node, QString());
    s += u"# additional " + text(additional) + u'\n';
    s += u"# core photo " + text(log.CorePhotoFile) + u'\n';
    s += dumpErrors("errors", ErrorList());
    s += dumpErrors("xml errors", XmlErrorList());
    s += QStringLiteral("# messages\n");
    for (const QString& message : messages().texts())
        s += u"  " + text(message) + u'\n';
    messages().clear();
    return s;
}

QString digest(const QString& picture)
{
    return QString::fromLatin1(QCryptographicHash::hash(picture.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The boring exchange files listed in MANIFEST.tsv, by their path there.
QStringList boringFiles(const QString& dir)
{
    QStringList files;
    QFile manifest(QDir(dir).filePath(QStringLiteral("MANIFEST.tsv")));
    if (!manifest.open(QIODevice::ReadOnly))
        return files;
    QTextStream in(&manifest);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u'\t');
        if (fields.size() > 5 && fields[5] == u"ボーリング情報")
            files.append(fields[0]);
    }
    return files;
}

std::map<QString, QString> readDigests(const QString& path)
{
    std::map<QString, QString> digests;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return digests;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u'\t');
        if (fields.size() == 2)
            digests[fields[0]] = fields[1];
    }
    return digests;
}

} // namespace

TEST(RealDataRead, EveryBoringFileReadsToItsRecordedPicture)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const QStringList files = boringFiles(dir);
    ASSERT_FALSE(files.isEmpty()) << "MANIFEST.tsv lists no boring exchange file";

    const QByteArray writeTo = qgetenv("PELORUM_WRITE_READ_DIGESTS");
    if (!writeTo.isEmpty()) {
        QFile out(QString::fromLocal8Bit(writeTo));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& file : files)
            out.write((file + u'\t' + digest(readPicture(QDir(dir).filePath(file))) + u'\n').toUtf8());
        return;
    }

    const std::map<QString, QString> expected =
        readDigests(QDir(testDataDir()).filePath(QStringLiteral("sections/realdata.digests.tsv")));
    ASSERT_FALSE(expected.empty()) << "no recorded digests";
    for (const QString& file : files) {
        const auto found = expected.find(file);
        if (found == expected.end())
            continue; // a file added to the data after the digests were taken
        const QString picture = readPicture(QDir(dir).filePath(file));
        if (digest(picture) == found->second)
            continue;
        QString name = file;
        name.replace(u'/', u'_');
        QFile out(QDir::temp().filePath(name + u".read.txt"));
        if (out.open(QIODevice::WriteOnly))
            out.write(picture.toUtf8());
        ADD_FAILURE() << "read differs from its recorded picture: " << file.toStdString() << " (picture left in "
                      << out.fileName().toStdString() << ")";
    }
}
