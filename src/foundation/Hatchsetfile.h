#pragma once
// The hatch-set file (".vrhach"): a JSON file of file type "VR_HACH_SET",
// written in version 102 and read in versions 100 to 102, holding "maker_id"
// (the edition of the set) and the array "hachs" of every entry of the four
// categories. The reading and writing members of TBoringHachData are defined
// in Hatchsetfile.cpp; this header gives the names and paths around them and
// the member writers the entry writer uses.
//
// Bad files (damaged or edited by users) never throw: a read reports false
// and leaves the set as TBoringHachData::Load describes.

#include "foundation/Boringhachdata.h"

#include <QString>
#include <cstdint>

namespace quarn {
class TBasicJsonArray;
}

inline constexpr int32_t HachFileVersion = 102;
QString HachFileType();  // "VR_HACH_SET"

// "default.vrhach", or "default_e.vrhach" for the English set.
QString GetHachFileName(bool english);
// The default-file path in the user folder (after asking the settings to
// bring the user's copy up to date; that result is not used) and the update
// path, which is always empty: no update location is defined. True.
bool GetHachFilePaths(bool english, QString& defaultPath, QString& updatePath);
// The program's own copy of the set, shipped beside it: what stands in for a
// user's file that cannot be read. Empty when there is no shipped folder.
QString GetBuiltInHachFilePath(bool english);

// A named integer, text or boolean item added to the container. True in
// every case.
bool AddIntegerMember(quarn::TBasicJsonArray& container, const QString& key, int32_t value);
bool AddStringMember(quarn::TBasicJsonArray& container, const QString& key, const QString& value);
bool AddBooleanMember(quarn::TBasicJsonArray& container, const QString& key, bool value);
