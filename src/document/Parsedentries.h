#pragma once
// Parsed forms of the delivered files kept in a document's archive. Every
// take-in re-reads every stored data sheet and boring log of the whole
// document, so without this a project of many folders parsed each file again
// at every take-in. A parsed form is kept together with the bytes it was made
// from and is used only while the entry still holds exactly those bytes, so a
// replaced or deleted entry never answers with its old content. A document
// and its take-in copy share one set: their unchanged entries are the same.
//
// A kept form also keeps what its read reported (TReadReport): the records
// it added to the error lists are added again whenever it answers a read. A
// read that said something to the user is not kept, so it runs, and tells
// the user, every time as before.
//
// The reads that want only the texts of a few elements (the simple tests'
// items) keep those texts, and not the tree: they are the most numerous
// sheets, and their trees would fill the room the large sheets need.
//
// A parsed tree takes about five times the bytes of its file. What is kept is
// bounded by the bytes it was parsed from, for the trees and the logs apart
// (the data sheets are far larger and would leave no room for the logs):
// once a bound is reached, later files are parsed at every read as before.
// The files kept first stay, since every take-in reads them all in the same
// order and a set that dropped its oldest would lose each one just before it
// is read again.

#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <vector>

// What one read reported, watched from construction to Finish.
class TReadReport {
public:
    TReadReport();
    // False when the read told the user something, or when the lists were
    // cleared meanwhile: its result must not stand in for a later read.
    bool Finish();
    // Adds the read's records to the error lists again, in their order.
    void Replay() const;

private:
    std::size_t xmlStart_;
    std::size_t start_;
    std::size_t told_;
    std::vector<quarn::TErrorObject> xmlRecords_;
    std::vector<quarn::TErrorObject> records_;
};

class TParsedEntries {
public:
    // The tree parsed from content for entry, or null when there is none for
    // those bytes; the read's report is replayed. The tree is shared: a
    // caller reads it and must not change it. Its child cursors are reset,
    // as after a fresh parse.
    std::shared_ptr<quarn::TXmlData> FindXml(const QString& entry, const QByteArray& content) const;
    void KeepXml(const QString& entry, const QByteArray& content, std::shared_ptr<quarn::TXmlData> tree,
                 const TReadReport& report);

    // The boring log read from content for entry, or null; as FindXml.
    std::shared_ptr<const quarn::TBoringLog> FindBoringLog(const QString& entry, const QByteArray& content) const;
    void KeepBoringLog(const QString& entry, const QByteArray& content, std::shared_ptr<const quarn::TBoringLog> log,
                       const TReadReport& report);

    // The texts a read of the elements named by names found in the tree of
    // content, as Keep was given them; false when there are none for those
    // bytes and names. The read's report is replayed.
    bool FindTexts(const QString& entry, const QByteArray& content, const QStringList& names, QStringList& texts) const;
    void KeepTexts(const QString& entry, const QByteArray& content, const QStringList& names, const QStringList& texts,
                   const TReadReport& report);

    qint64 KeptXmlBytes() const { return xml_.bytes; }
    qint64 KeptTextsBytes() const { return textsBytes_; }

    // Of the files the parsed forms were made from, for each of the two.
    static constexpr qint64 kKeptBytesLimit = qint64(32) << 20;

private:
    template <typename T> struct TKept {
        QByteArray content;
        std::shared_ptr<T> parsed;
        TReadReport report;
    };
    template <typename T> struct TSet {
        QHash<QString, TKept<T>> kept;
        qint64 bytes = 0;

        void Keep(const QString& entry, const QByteArray& content, std::shared_ptr<T> parsed,
                  const TReadReport& report);
        std::shared_ptr<T> Find(const QString& entry, const QByteArray& content) const;
    };
    TSet<quarn::TXmlData> xml_;
    TSet<const quarn::TBoringLog> logs_;

    struct TKeptTexts {
        QStringList texts;
        TReadReport report;
    };
    // The answers of one entry, by the names asked for, all from one content.
    struct TEntryTexts {
        QByteArray content;
        QHash<QStringList, TKeptTexts> answers;
    };
    QHash<QString, TEntryTexts> texts_;
    qint64 textsBytes_ = 0;
};
