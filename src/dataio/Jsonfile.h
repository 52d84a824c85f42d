#pragma once
// A JSON document bound to a file (the hatch-set files and other settings).
// The root object is filled from a file and written to one through a
// temporary file that keeps the previous version as ".bak".
//
// File form as written: UTF-8 without byte-order mark, CR LF line ends, no
// line break after the final brace, two spaces of indentation per level,
// every member and element on its own line, "name": value with one space, an
// empty object or array as {} or [] after its name. Integers as decimal
// integers; reals with at most 15 significant digits and "." (2.0 as 2; an
// integral real outside the 32-bit range in exponent form, so that it reads
// back as a real), NaN and infinities as the bare words NaN, Infinity and
// -Infinity. No null is ever written.
//
// Reading follows a byte-order mark (UTF-8, UTF-16 LE or BE) and takes UTF-8
// otherwise; comments are skipped, nulls dropped, members of one name all
// kept in file order, integers outside the 32-bit range become the no-value
// integer, reals are read with 15 significant digits. Text that is no
// well-formed JSON, or nests deeper than MaxDepth, makes the load return
// false with the root unchanged.

#include "dataio/Jsonitem.h"

#include <QByteArray>
#include <QString>

namespace quarn {

class TJsonParse {
public:
    static constexpr int MaxDepth = 512;

    TJsonParse();
    virtual ~TJsonParse();

    TJsonParse(const TJsonParse&) = delete;
    TJsonParse& operator=(const TJsonParse&) = delete;

    // True when the file exists, is well-formed JSON and its top level is an
    // object, whose members are then appended to the root.
    bool LoadFromFile(const QString& path);
    // The same for the bytes of a file.
    bool LoadFromBytes(const QByteArray& bytes);
    // Writes the root through a temporary file, keeping the previous file as
    // ".bak" (a ".bak" that is no JSON document stays, and the backup takes a
    // free name: TSaveByTempFile). False on any failure, with the file and its ".bak" untouched.
    // The name the previous version was kept under goes to backupName when
    // given (empty when none was kept).
    bool SaveToFile(const QString& path, QString* backupName = nullptr) const;
    // The root in the file form.
    QByteArray SaveToBytes() const;

    // Appends "file_type" (text) and then "file_version" (integer).
    void SetHeader(const QString& fileType, int32_t version);
    // True when the root's first "file_type" member is a text equal to the
    // expected text (case-sensitive).
    bool CheckFileType(const QString& expected) const;
    // The root's first "file_version" member when it is an integer item,
    // else its first "version" member when that is one, else -1.
    int32_t GetFileVersion() const;

    TJsonObject root;
};

} // namespace quarn
