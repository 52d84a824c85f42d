#pragma once
// What a take-in brought, handed to each organized test's refresh
// (TBasicDocumentTest::TakeInFromOriginals): the rows it made and the stored
// files it wrote new or with other bytes, with the bytes each replaced file
// held before. A refresh reads again the rows this names and no other, so
// that a value the user typed or ticked, a remark or a reject on a row the
// take-in did not touch stays. The file reads themselves always answer what
// the project keeps.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>

class TOriginalManager;

class TTakeInBrought {
public:
    // Every row is read again: the refresh after an open or an edit, and
    // every refresh outside a take-in.
    static TTakeInBrought Everything();

    // idsBefore: the largest id before the take-in began (a larger one is of
    // an object it made). written: the entries stored new or with other
    // bytes; heldBefore: of those the replaced ones, with their earlier
    // bytes. originals: the document's registry, to find a row's files.
    TTakeInBrought(const TOriginalManager* originals, int32_t idsBefore, QSet<QString> written,
                   QHash<QString, QByteArray> heldBefore);

    bool IsMade(int32_t id) const;
    // Whether the take-in stored the entry new or with other bytes.
    bool Wrote(const QString& entry) const;
    // The entries the take-in replaced, with the bytes they held before (an
    // entry kept as it was, or new, is not among them).
    const QHash<QString, QByteArray>& Replaced() const { return heldBefore_; }

    // Whether the row of the site, by its id, is read again: one the take-in
    // made, one whose own stored sheet it wrote, or one without a sheet of
    // its own whose boring's log it wrote.
    bool ReadsRow(int32_t siteId, int32_t rowId) const;
    // Whether the rows a boring's log gives (by site) are read again.
    bool ReadsLogOf(int32_t siteId) const;
    // Whether the row is read again only because a file it was read from
    // before was replaced: it then takes the new file's values only where
    // they differ from the old file's, and keeps what the user set over the
    // rest. False for a row the take-in made or one a new file reaches.
    bool ReplacesFilesOf(int32_t siteId, int32_t rowId) const;

private:
    TTakeInBrought() = default;
    // The entries the row is read from: its own sheet, else its site's log.
    QString sheetOf(int32_t siteId, int32_t rowId) const;
    QString logOf(int32_t siteId) const;

    bool everything_ = false;
    const TOriginalManager* originals_ = nullptr;
    int32_t idsBefore_ = 0;
    QSet<QString> written_;
    QHash<QString, QByteArray> heldBefore_;
};
