#pragma once
// The stored data sheets that the tests read after a project's load (the
// checks of an older project, rows of a stand-in filled as a take-in fills
// them). Each read of a damaged sheet would show a box of its own, without
// the sheet's name: a hundred damaged sheets gave a hundred boxes. While a
// report is open (TDataManager::Open makes one around those reads), a sheet
// that does not read is named instead, once, with its site and what the
// readers said of it, in the document's load warnings, which the open shows
// in its one box.
//
// Outside a report a read shows what it shows as before (a take-in gathers
// its messages its own way). Only the outermost report collects; an inner
// one does nothing. Everything runs on the user-interface thread.

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

class TDataManager;

namespace original {
class TTest;
}

namespace quarn {
class TRefusalTakeOver;
}

// The messages the readers filed in the XML and the general error lists
// since the positions given, then those of said, each once and after the
// reasons already there: what a failed read of a stored file tells.
void AppendReadReasons(QStringList& reasons, std::size_t xmlFrom, std::size_t from, const QStringList& said = {});

class TStoredSheetReport {
public:
    // Opens a report into the load warnings of document; none for null.
    explicit TStoredSheetReport(TDataManager* document);
    ~TStoredSheetReport();
    TStoredSheetReport(const TStoredSheetReport&) = delete;
    TStoredSheetReport& operator=(const TStoredSheetReport&) = delete;

    // The warning that names a stored sheet of a site with the readers'
    // reasons (none: the line alone); with read, the sheet was read and
    // the reasons are what its read said.
    static QString Warning(const QString& siteName, const QString& fileName, const QStringList& reasons,
                           bool read = false);

private:
    friend class TStoredSheetRead;
    // The open report, or null.
    static TStoredSheetReport*& Open();

    TDataManager* document_ = nullptr;
    bool collects_ = false;
    // The entries named so far: a sheet read twice is named once.
    QSet<QString> named_;
};

// One read of a stored sheet, from construction to Finish. While a report
// is open, every box the read would show is held; Finish names the sheet in
// the report when the read failed or said something.
class TStoredSheetRead {
public:
    explicit TStoredSheetRead(const original::TTest* test);
    ~TStoredSheetRead();
    TStoredSheetRead(const TStoredSheetRead&) = delete;
    TStoredSheetRead& operator=(const TStoredSheetRead&) = delete;

    // ok, as given.
    bool Finish(bool ok);

private:
    const original::TTest* test_;
    TStoredSheetReport* report_;
    std::unique_ptr<quarn::TRefusalTakeOver> quiet_;
    std::size_t xmlFrom_ = 0;
    std::size_t from_ = 0;
};
