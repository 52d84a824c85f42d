#pragma once

// Fixtures of the take-in tests, written into temporary folders by the
// tests themselves: boring logs of format 4.00 (and 3.00 for empty groups),
// "BORING.XML" indexes, "GRNDTST.XML" indexes and data sheets, all made
// here from the element names of the exchange formats.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/Messageservice.h"
#include <vector>

class TDataManager;
class TSite;

namespace organize {
class TSimpleTest;
}

namespace takeintest {

QString element(const QString& name, const QString& text);
// A boring log of format 4.00 whose core section holds body.
QByteArray bedXml(const QString& survey, const QString& boring, const QString& body);
// One group of the core section, from (child suffix, text) pairs.
QString group(const QString& name, const std::vector<std::pair<QString, QString>>& children);
QString sptGroup(const QString& top, int blows, int penetration);
QString lugeonGroup(const QString& top, const QString& bottom);
QString unitGroup(const QString& top, const QString& bottom, const QString& name);

struct IndexEntry {
    QString name;
    QString exchange;
    QString pdf;
};
QByteArray boringIndexXml(const std::vector<IndexEntry>& entries);

struct SheetFields {
    QString code;
    QString survey;
    QString site;
    QString folder;
    QString number;
    QString top;
    QString bottom;
};
QByteArray dataSheetXml(const SheetFields& sheet);

struct GroundTestSite {
    QString name;
    QString folder;
    QString exchange; // empty: a test site
    QString resultXml;
    QString resultPdf;
    std::vector<SheetFields> tests; // file names in sheetFile
    QStringList sheetFiles;
};
QByteArray groundTestXml(const std::vector<GroundTestSite>& sites);

void writeFile(const QString& path, const QByteArray& bytes);

// The document's site by name (any project), or null.
TSite* siteNamed(TDataManager* document, const QString& name);
organize::TSimpleTest* simpleTest(TDataManager* document, const QString& code);
// Rows of the test at the site; for the SPT ("A1219"), the site's driving
// records, which is what a take-in makes (the rows derive from them).
int rowsOfSite(TDataManager* document, const QString& code, TSite* site);
// The site's SPT records as (top, bottom, total blows, total mm), in order;
// a null site gives every site's.
std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> sptRecords(TDataManager* document, TSite* site);
// Every archive entry name, not deleted, in list order.
QStringList archiveNames(TDataManager* document);

// The delivered files the project keeps, each compared with the file of
// its path in the delivery folder (any letter case): every entry below the
// project's "BORING" folder. Returns the kept paths, relative to it, in
// upper case; a kept file whose bytes differ from the delivered one, or
// that has none, is named in faults.
QStringList keptDeliveredFiles(TDataManager* document, int32_t projectId, const QString& deliveryFolder,
                               QStringList& faults);

// A recording message service that answers every question yes, as a user
// taking in a delivered folder does.
class YesAnswerService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon) override;
};

// What a take-in test of delivered folders sets up while it lives: the
// yes-answering service, a list check that takes every list as it comes,
// and the default document cleared; the service, the runners and an empty
// document are put back at its end.
class DeliveryTakeInScope {
public:
    DeliveryTakeInScope();
    ~DeliveryTakeInScope();
    DeliveryTakeInScope(const DeliveryTakeInScope&) = delete;
    DeliveryTakeInScope& operator=(const DeliveryTakeInScope&) = delete;

    YesAnswerService messages;
    TDataManager* document = nullptr;

private:
    quarn::platform::MessageService* previous_ = nullptr;
};

// The failures the take-in told (texts naming 失敗), one text each.
QStringList failuresOf(const YesAnswerService& messages);

// The file of folder named name in any letter case (delivered media come
// from Windows); empty when there is none.
QString deliveredFile(const QString& folder, const QString& name);
// The boring logs of the delivery's "DATA" and the sheets of its "TEST"
// site folders (every .XML), in name order.
QStringList deliveryLogs(const QString& folder);
QStringList deliverySheets(const QString& folder);
// The file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// The folder and everything below it copied to the path (made).
void copyTree(const QString& from, const QString& to);
// The file of that relative path ("TEST/BRG0001/TS001001.XML") in the
// folder, in any letter case; empty when there is none.
QString pathIn(const QString& folder, const QString& relative);
// The file's bytes with the text of the first element of that name (its
// first occurrence "<name>text</name>") replaced; empty when it has none.
QByteArray withElementText(const QByteArray& bytes, const QString& name, const QString& text);
// A delivered folder's take-in as the user starts it: its BORING.XML where
// there is one, else each boring log of its "DATA" on its own.
bool takeInDelivery(TDataManager* document, const QString& folder);
// The rows of every test by code, site name and sample name ("?" without a
// sample): a second site of one name, in a second project of the survey,
// gives the same key, so its rows count as doubled.
std::map<QString, int> rowsBySample(TDataManager* document);

} // namespace takeintest
