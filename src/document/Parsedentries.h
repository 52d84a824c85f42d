#pragma once
// Parsed forms of the delivered files kept in a document's archive. Every
// take-in re-reads every stored data sheet and boring log of the whole
// document, so without this a project of many folders parsed each file again
// at every take-in. A parsed form is kept together with the bytes it was made
// from and is used only while the entry still holds exactly those bytes, so a
// replaced or deleted entry never answers with its old content. A document
// and its take-in copy share one set: their unchanged entries are the same.
//
// Only reads that reported nothing are kept (see TQuietRead): a read that
// wrote to the error lists or showed a message runs again every time, and
// tells the user again, as before.
//
// A parsed tree takes about five times the bytes of its file. What is kept is
// bounded by the bytes it was parsed from: once the bound is reached, later
// files are parsed at every read as before. The files kept first stay, since
// every take-in reads them all in the same order and a set that dropped its
// oldest would lose each one just before it is read again.

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstddef>
#include <memory>

class TParsedEntries {
public:
    // The tree parsed from content for entry, or null when there is none for
    // those bytes. The tree is shared: a caller reads it and must not change
    // it. Its child cursors are reset, as after a fresh parse.
    std::shared_ptr<quarn::TXmlData> FindXml(const QString& entry, const QByteArray& content) const;
    void KeepXml(const QString& entry, const QByteArray& content, std::shared_ptr<quarn::TXmlData> tree);

    // The boring log read from content for entry, or null.
    std::shared_ptr<const quarn::TBoringLog> FindBoringLog(const QString& entry, const QByteArray& content) const;
    void KeepBoringLog(const QString& entry, const QByteArray& content, std::shared_ptr<const quarn::TBoringLog> log);

    void Clear();
    std::size_t Count() const { return static_cast<std::size_t>(xml_.size() + logs_.size()); }
    qint64 KeptBytes() const { return keptBytes_; }

    // Of the files the parsed forms were made from.
    static constexpr qint64 kKeptBytesLimit = qint64(32) << 20;

private:
    template <typename T> struct TKept {
        QByteArray content;
        std::shared_ptr<T> parsed;
    };
    QHash<QString, TKept<quarn::TXmlData>> xml_;
    QHash<QString, TKept<const quarn::TBoringLog>> logs_;
    qint64 keptBytes_ = 0;

    template <typename T>
    void keep(QHash<QString, TKept<T>>& kept, const QString& entry, const QByteArray& content,
              std::shared_ptr<T> parsed);
};

// Tells whether a read stayed quiet: no record added to either error list
// and no message or question through the message service while it lived.
class TQuietRead {
public:
    TQuietRead();
    ~TQuietRead();
    TQuietRead(const TQuietRead&) = delete;
    TQuietRead& operator=(const TQuietRead&) = delete;
    bool Quiet() const;

private:
    std::size_t xmlErrors_;
    std::size_t errors_;
    std::size_t told_;
};
