#pragma once
// What a BORING-folder take-in left out, told once, after the take-in, among
// the load warnings: per boring or test site a line naming it and why
// something of it was not read, then the files that line concerns, one a
// line and indented, so that every file stands under its own boring:
//
//   R2B-11: 柱状図(BED0002.XML)がないため、試験 40 件を読みません
//     TS001001.XML
//     ...
//   R2B-12: 試験ファイル 10 件が見つかりません
//     TS001005.XML
//
// Groups are listed in the order of the borings in the index, test sites
// after them in the order they were met. The lines of what was not read
// stand under one heading, those of files taken in another way than their
// delivery asks (by the sheet's own test code, stored without a row, as a
// site without its log) under another.

#include <QString>
#include <QStringList>

#include <vector>

namespace takein {

class TSkipList {
public:
    // The borings of the index in index order: the order of the list.
    void SetBoringOrder(const QStringList& names);

    // A boring of the index whose exchange file exists neither where the
    // index says nor in "DATA"; exchange is the name as the index gives it.
    void AddMissingLog(const QString& boring, const QString& exchange);
    // A boring of the index whose exchange file is there but no regular file
    // (a pipe, a device, a folder): listed and found again as a missing one
    // is, with the reason "柱状図(BED0002.XML)が通常のファイルではないため".
    void AddNotRegularLog(const QString& boring, const QString& exchange);

    // A boring skipped for its missing exchange file, found by a
    // ground-test index entry's exchange-file name, else by its site name:
    // its name in the index and the reason phrase
    // ("柱状図(BED0002.XML)がないため"). False when there is none.
    bool FindMissingLog(const QString& siteName, const QString& exchange, QString& boring, QString& reason) const;

    // The exchange file a boring skipped for its log is listed with, as the
    // index gives it; empty when the boring is not among those.
    QString MissingLogFile(const QString& boring) const;
    // The tests of a boring without its log were taken in under a site of
    // its name: its line says so (none taken in leaves the line as it was).
    // logNotRegular: the log is there but no regular file, for a boring the
    // line of whose log was not made before (one the ground-test index
    // alone lists).
    void AddTakenInWithoutLog(const QString& boring, const QString& exchange, int count, bool logNotRegular = false);

    // The tests of a site that are not read, all for one reason (a phrase
    // ending in "ため"): one line with the count and every file under it; a
    // skipped boring's own line is replaced by it.
    void AddNotRead(const QString& site, const QString& reason, const QStringList& files);
    // Listed tests whose files are not in the delivery.
    void AddMissingFiles(const QString& site, const QStringList& files);
    // Listed sheets of a test kind the program does not organize.
    void AddUnsupported(const QString& site, const QStringList& files);
    // Listed tests that name no file.
    void AddUnnamed(const QString& site, int count);
    // Files in a site's folder that the ground-test index does not list and
    // that do not read as a result sheet of that folder.
    void AddUnlisted(const QString& site, const QStringList& files);
    // Sheets whose own test code is not the one the ground-test index gives
    // them, taken in by their own: each a line "name(一覧 code、ファイル code)".
    void AddCodeDisagreements(const QString& site, const QStringList& files);
    // Sheets kept without a row of their own, as each holds the same test
    // data as another sheet of the site: each a line "name(other と同じ試験
    // データ)".
    void AddRepeats(const QString& site, const QStringList& files);
    // Soil-laboratory test lists of the test folder that the take-in does
    // not read, for the reason given (a phrase that leads into "土質試験
    // 結果一覧表"): one line under "TEST" saying how to take them in.
    void AddUnreadLists(const QString& reason, const QStringList& files);
    // Soil-laboratory test lists of a form the list take-in refuses: one
    // line under "TEST" with that refusal's words, and no way to take them
    // in that would refuse them too.
    void AddUnreadableLists(const QString& refusal, const QStringList& files);

    bool IsEmpty() const { return groups_.empty(); }
    // The lines of the list, groups in order.
    QStringList Lines() const;
    // Each heading and its lines: the load warning.
    QString Warning() const;

    // Over the lines of what was not read.
    static QString Heading();
    // Over the lines of files taken in another way.
    static QString TakenInHeading();
    // Indent of the file lines under their boring's line.
    static QString FileIndent();

private:
    struct TGroup {
        QString site;
        QString line;
        QStringList files;
        // A boring skipped for its log: the upper-cased file name of its
        // exchange file and the reason phrase; empty otherwise.
        QString exchangeKey;
        QString missingLogReason;
        QString exchange;
        // The log is there but no regular file.
        bool logNotRegular = false;
        // The line tells of files taken in, not of files left out.
        bool takenIn = false;
    };
    QStringList lines(const bool* takenIn) const;
    void addLogLeftOut(const QString& boring, const QString& exchange, const QString& reason, bool notRegular);
    TGroup& add(const QString& site, const QString& line, const QStringList& files);
    const TGroup* findMissingLog(const QString& siteName, const QString& exchange) const;

    QStringList order_;
    std::vector<TGroup> groups_;
};

} // namespace takein
