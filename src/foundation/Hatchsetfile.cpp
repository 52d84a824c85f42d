/*
 * Reads and writes a hatch set as JSON and picks the copy of it the program uses. Reading runs
 * from the header to the entries, then to the patterns of an entry and the commands of a pattern;
 * writing walks the same levels and builds the whole tree in memory before a file is touched. Both
 * directions share the table in membersOf, so a change to a command's members is made in one
 * place. A refusal at a lower level ends the read of the whole set. LoadWithUpdate ties it
 * together: the user's file first, the shipped copy if that fails, then a newer edition merged in
 * and saved.
 */
#include "foundation/Hatchsetfile.h"

#include "dataio/Errorlist.h"
#include "dataio/Jsonfile.h"
#include "dataio/Jsonitem.h"
#include "foundation/Boringlogsetting.h"
#include "foundation/Systemsetting.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

using quarn::TJsonArray;
using quarn::TJsonObject;
using quarn::TJsonParse;

namespace {

// One constant for reader and writer, so that the key cannot drift apart between them.
const QString kCommand = QStringLiteral("command");

// Members of a command object after "command", in written order, with the
// parameter slot (0-based) each fills. Booleans are marked.
struct MemberSlot {
    const char16_t* key;
    int slot;
    bool boolean;
};

// The list order is the order in the file, while slot is the index into the command's parameters,
// and the two differ: a circle has "fill" first in the file but in parameters[3], behind x, y and
// size in 0 to 2. A kind without members here gives an empty list, so such a command is read and
// written with its word alone.
std::vector<MemberSlot> membersOf(int32_t kind)
{
    switch (kind) {
    case hckMove:
    case hckLine:
        return {{u"x", 0, false}, {u"y", 1, false}};
    case hckCircle:
        return {{u"fill", 3, true}, {u"x", 0, false}, {u"y", 1, false}, {u"size", 2, false}};
    case hckTriangle:
    case hckRectangle:
        return {{u"fill", 4, true}, {u"x", 0, false},     {u"y", 1, false},
                {u"width", 2, false}, {u"height", 3, false}};
    case hckVLine:
    case hckHLine:
        return {{u"d", 0, false}};
    case hckSLine:
        return {{u"dx", 0, false}, {u"dy", 1, false}, {u"slant", 2, false}};
    default:
        return {};
    }
}

// The kind comes from the command word through the constructor, and it decides which members are
// looked up. A missing or unknown word refuses the command, whereas a missing member just reads as
// 0 or false. The pattern gets the command after its parameters are filled, so a refused one
// leaves the pattern unchanged.
bool readCommand(const TJsonObject& object, THachPattern& pattern)
{
    const QString word = object.GetString(kCommand, QString());
    if (word.isEmpty())
        return false;
    THachPatternCommand command(word);
    if (command.kind == hckNone)
        return false;
    for (const MemberSlot& m : membersOf(command.kind)) {
        const QString key = QString::fromUtf16(m.key);
        // Parameters are integers, so a boolean is kept as 1 or 0; WritePatterns turns any value
        // other than 0 back into true.
        command.parameters[size_t(m.slot)] =
            m.boolean ? (object.GetBoolean(key, false) ? 1 : 0) : object.GetInteger(key, 0);
    }
    pattern.AddCommand(command);
    return true;
}

void showFailure(const QString& text)
{
    quarn::platform::messageService().showMessage(text);
}

// The set of the file at path, read whole into set, or false with set as it
// was: a file that fails half-way gives none of its entries. A file there
// that cannot be read is named with why (through the innermost take-over).
bool readWholeSet(TBoringHachData& set, const QString& path)
{
    // A missing file leaves before the notice is made, so it counts as absent and not as refused:
    // nothing is told about it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    TBoringHachData read;
    quarn::TRefusalNotice notice(path);
    if (!notice.Tell(read.Load(path)))
        return false;
    set.makerId = read.makerId;
    set.rock = std::move(read.rock);
    set.form = std::move(read.form);
    set.mrock = std::move(read.mrock);
    set.mform = std::move(read.mform);
    return true;
}

}  // namespace

QString HachFileType()
{
    return QStringLiteral("VR_HACH_SET");
}

QString GetHachFileName(bool english)
{
    return QStringLiteral("default") + (english ? QStringLiteral("_e") : QString()) + QStringLiteral(".vrhach");
}

bool GetHachFilePaths(bool english, QString& defaultPath, QString& updatePath)
{
    const QString name = GetHachFileName(english);
    // Cleared before anything can throw, so that a failure below leaves empty paths and not the
    // caller's old ones.
    updatePath.clear();
    defaultPath.clear();
    try {
        quarn::TSystemSetting* setting = quarn::GetSystemSetting();
        setting->PrepareSettingFile(name, false);
        defaultPath = QDir(setting->GetUserFolder()).filePath(name);
    } catch (...) {
        // A user folder that cannot be named leaves no path; the load then
        // fails like a missing file.
    }
    return true;
}

QString GetBuiltInHachFilePath(bool english)
{
    try {
        const QString folder = quarn::GetSystemSetting()->GetShippedDataFolder();
        // Without the test for an empty folder the result would be a bare file name, looked up
        // relative to the working directory.
        return folder.isEmpty() ? QString() : QDir(folder).filePath(GetHachFileName(english));
    } catch (...) {
        return QString();
    }
}

// The item is filled first and then handed over: after the move the container owns it and item is
// null. The text and boolean writers below work the same way.
bool AddIntegerMember(quarn::TBasicJsonArray& container, const QString& key, int32_t value)
{
    auto item = std::make_unique<quarn::TJsonInteger>(key);
    item->SetValue(value);
    container.Add(std::move(item));
    return true;
}

bool AddStringMember(quarn::TBasicJsonArray& container, const QString& key, const QString& value)
{
    auto item = std::make_unique<quarn::TJsonString>(key);
    item->SetText(value);
    container.Add(std::move(item));
    return true;
}

bool AddBooleanMember(quarn::TBasicJsonArray& container, const QString& key, bool value)
{
    auto item = std::make_unique<quarn::TJsonBoolean>(key);
    item->SetValue(value);
    container.Add(std::move(item));
    return true;
}

// ---------------------------------------------------------------- reading

bool TBoringHachData::Load(const QString& path)
{
    try {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return false;
        TJsonParse parser;
        // The header comes first because it fills the parser and checks type and version; a
        // refusal here leaves the four lists as they were. A refusal in ReadEntries comes after
        // the lists were cleared, so a caller that needs its old content reads into a second
        // object, as readWholeSet does.
        if (!ReadHeader(parser, path))
            return false;
        return ReadEntries(parser.root);
    } catch (...) {
        // An edited file must never take the program down; a member the JSON
        // layer refuses to convert ends the read like any other bad member.
        return false;
    }
}

bool TBoringHachData::ReadHeader(TJsonParse& parser, const QString& path)
{
    if (!parser.LoadFromFile(path))
        return false;
    // The causes are recorded for a caller that names the file.
    if (!parser.CheckFileType(HachFileType()))
        return quarn::AddErrorMessage(QStringLiteral("ハッチデータのファイルではありません(file_type が %1 ではありません)")
                                          .arg(HachFileType()));
    const int32_t version = parser.GetFileVersion();
    if (version == 100) {
        // Version 100 is taken as edition 0 without looking for "maker_id", so an update with a
        // positive edition counts as newer.
        makerId = 0;
        return true;
    }
    if (version == 101 || version == 102) {
        makerId = parser.root.GetInteger(QStringLiteral("maker_id"), 0);
        return true;
    }
    return quarn::AddErrorMessage(
        QStringLiteral("ハッチデータのファイルの版 %1 は読み込めません(読み込めるのは 100 から 102 です)").arg(version));
}

// Kept apart from ReadHeader so that LoadWithUpdatePaths can compare editions before it reads any
// entry. On a bad entry the lists keep the entries read before it.
bool TBoringHachData::ReadEntries(const TJsonObject& root)
{
    rock.clear();
    form.clear();
    mrock.clear();
    mform.clear();
    // The array must be there, but it may be empty: that reads as a set without entries and
    // succeeds.
    const TJsonArray* hachs = root.GetArray(QStringLiteral("hachs"));
    if (!hachs)
        return quarn::AddErrorMessage(QStringLiteral("ハッチデータの一覧(hachs)がありません"));
    const auto entryFailed = [](int i) {
        return quarn::AddErrorMessage(QStringLiteral("ハッチデータの %1 番目の項目を読み込めません").arg(i + 1));
    };
    for (int i = 0; i < hachs->GetCount(); ++i) {
        const TJsonObject* object = hachs->GetItemObject(i);
        if (!object)
            return entryFailed(i);
        THachEntry entry;
        // A word that gives 0 does not refuse the entry; it keeps the code type that a new
        // THachEntry starts with.
        const int32_t type = HachCodeTypeOf(object->GetString(QStringLiteral("code_type"), QString()));
        if (type != 0)
            entry.codeType = type;
        entry.code = object->GetInteger(QStringLiteral("code"), 0);
        entry.name = object->GetString(QStringLiteral("name"), QString());
        entry.symbol = object->GetString(QStringLiteral("symbol"), QString());
        // 0xFFFFFF doubles as "no colour". A missing member and a stored 16777215 both give
        // hasColor false, while a stored 255 gives true; WriteCategory writes 0xFFFFFF back for an
        // entry without a colour.
        entry.color = object->GetInteger(QStringLiteral("color"), 0xFFFFFF);
        entry.hasColor = entry.color != 0xFFFFFF;
        // An entry of a special kind needs no "patterns". WriteCategory leaves the member out by
        // the same test, so the two conditions must stay alike.
        if (entry.GetSpecialKind() == hskNone && !ReadPatterns(*object, entry))
            return entryFailed(i);
        entry.arrange = HachArrangeOf(object->GetString(QStringLiteral("arrange"), QString()));
        // The list is chosen while codeType is still intact: std::move is just a cast, and the
        // entry is emptied inside push_back.
        GetCategory(entry.codeType)->push_back(std::move(entry));
    }
    return true;
}

// Patterns are appended as they are read, so a refusal can leave some in the entry; ReadEntries
// then drops that entry with the rest of the read.
bool TBoringHachData::ReadPatterns(const TJsonObject& entryObject, THachEntry& entry)
{
    const TJsonArray* patterns = entryObject.GetArray(QStringLiteral("patterns"));
    if (!patterns)
        return false;
    for (int i = 0; i < patterns->GetCount(); ++i) {
        const TJsonObject* object = patterns->GetItemObject(i);
        if (!object)
            return false;
        THachPattern pattern;
        // 0 or a missing member means that the pattern has its own drawing. With any other number,
        // such as 12, the pattern just points to code 12 and its remaining members are not looked
        // at.
        const int32_t refer = object->GetInteger(QStringLiteral("refer"), 0);
        if (refer != 0) {
            pattern.refer = true;
            pattern.referCode = refer;
            entry.AddPattern(pattern);
            continue;
        }
        pattern.offsetX = object->GetInteger(QStringLiteral("offsetX"), 0);
        pattern.offsetY = object->GetInteger(QStringLiteral("offsetY"), 0);
        pattern.moveX = object->GetInteger(QStringLiteral("moveX"), 0);
        // Must follow moveX, which is its default: "moveX" 40 without "moveY" gives a step of 40
        // in both directions, while a written "moveY" of 0 stays 0.
        pattern.moveY = object->GetInteger(QStringLiteral("moveY"), pattern.moveX);
        pattern.slide = object->GetInteger(QStringLiteral("slide"), 0);
        // A pattern that is no reference must have this array, though an empty one is accepted.
        const TJsonArray* commands = object->GetArray(QStringLiteral("commands"));
        if (!commands)
            return false;
        for (int c = 0; c < commands->GetCount(); ++c) {
            const TJsonObject* command = commands->GetItemObject(c);
            if (!command || !readCommand(*command, pattern))
                return false;
        }
        entry.AddPattern(pattern);
    }
    return true;
}

// ---------------------------------------------------------------- writing

bool TBoringHachData::Save(const QString& path) const
{
    TJsonParse parser;
    // The current version is written whatever version was loaded, so a set read from a version 100
    // file is saved as 102 and gains "maker_id".
    parser.SetHeader(HachFileType(), HachFileVersion);
    AddIntegerMember(parser.root, QStringLiteral("maker_id"), makerId);
    if (!WriteEntries(parser.root))
        return false;
    return SaveJsonAndHideBackup(parser, path);
}

bool TBoringHachData::WriteEntries(TJsonObject& root) const
{
    auto hachs = std::make_unique<TJsonArray>(QStringLiteral("hachs"));
    // The loop relies on the category codes running without a gap from hctRock to hctMForm. The
    // categories land in one flat array, and "code_type" sorts them back on reading.
    for (int32_t type = hctRock; type <= hctMForm; ++type) {
        if (!WriteCategory(HachCodeTypeWord(type), *GetCategory(type), *hachs))
            return false;
    }
    root.Add(std::move(hachs));
    return true;
}

// The type word comes from the list the entry stands in, not from the entry's own codeType.
bool TBoringHachData::WriteCategory(const QString& codeTypeWord, const THachEntries& list,
                                    TJsonArray& array) const
{
    for (const THachEntry& entry : list) {
        auto object = std::make_unique<TJsonObject>(QString());
        AddStringMember(*object, QStringLiteral("code_type"), codeTypeWord);
        AddIntegerMember(*object, QStringLiteral("code"), entry.code);
        AddStringMember(*object, QStringLiteral("name"), entry.name);
        AddStringMember(*object, QStringLiteral("symbol"), entry.symbol);
        AddIntegerMember(*object, QStringLiteral("color"), entry.hasColor ? entry.color : 0xFFFFFF);
        if (entry.GetSpecialKind() == hskNone && !WritePatterns(*object, entry))
            continue;
        AddStringMember(*object, QStringLiteral("arrange"), HachArrangeWord(entry.arrange));
        array.Add(std::move(object));
    }
    return true;
}

bool TBoringHachData::WritePatterns(TJsonObject& entryObject, const THachEntry& entry) const
{
    auto patterns = std::make_unique<TJsonArray>(QStringLiteral("patterns"));
    for (const THachPattern& pattern : entry.patterns) {
        auto object = std::make_unique<TJsonObject>(QString());
        // A reference is written with "refer" alone, since ReadPatterns ignores the other members
        // beside it.
        if (pattern.refer) {
            AddIntegerMember(*object, QStringLiteral("refer"), pattern.referCode);
            patterns->Add(std::move(object));
            continue;
        }
        AddIntegerMember(*object, QStringLiteral("offsetX"), pattern.offsetX);
        AddIntegerMember(*object, QStringLiteral("offsetY"), pattern.offsetY);
        AddIntegerMember(*object, QStringLiteral("moveX"), pattern.moveX);
        AddIntegerMember(*object, QStringLiteral("moveY"), pattern.moveY);
        AddIntegerMember(*object, QStringLiteral("slide"), pattern.slide);
        auto commands = std::make_unique<TJsonArray>(QStringLiteral("commands"));
        for (const THachPatternCommand& command : pattern.commands) {
            // Kinds outside the drawing commands are left out, because a single command that
            // readCommand refuses would make the whole file unreadable. The test depends on the
            // kinds lying in one run from hckMove to hckSLine.
            if (command.kind < hckMove || command.kind > hckSLine)
                continue;
            auto c = std::make_unique<TJsonObject>(QString());
            AddStringMember(*c, kCommand, command.name);
            // For a circle with parameters 10, 20, 5, 1 this writes "fill" true, "x" 10, "y" 20,
            // "size" 5.
            for (const MemberSlot& m : membersOf(command.kind)) {
                const QString key = QString::fromUtf16(m.key);
                const int32_t value = command.parameters[size_t(m.slot)];
                if (m.boolean)
                    AddBooleanMember(*c, key, value != 0);
                else
                    AddIntegerMember(*c, key, value);
            }
            commands->Add(std::move(c));
        }
        object->Add(std::move(commands));
        patterns->Add(std::move(object));
    }
    entryObject.Add(std::move(patterns));
    return true;
}

// ---------------------------------------------------------------- loading

bool TBoringHachData::LoadWithUpdate(bool english)
{
    QString defaultPath;
    QString updatePath;
    // The result needs no check: a failure shows as an empty defaultPath, which readWholeSet
    // refuses, and the shipped copy is tried.
    GetHachFilePaths(english, defaultPath, updatePath);
    return LoadWithUpdatePaths(defaultPath, updatePath, GetBuiltInHachFilePath(english));
}

bool TBoringHachData::LoadWithUpdatePaths(const QString& defaultPath, const QString& updatePath,
                                          const QString& builtInPath)
{
    try {
        bool loaded = false;
        {
            // A user's file that cannot be read is told in one box, with
            // why and what is used in its place.
            quarn::TRefusalTakeOver held;
            loaded = readWholeSet(*this, defaultPath);
            // When both paths are the same, a second try would just fail on the same file again.
            if (!loaded && !builtInPath.isEmpty() && builtInPath != defaultPath) {
                const bool builtIn = readWholeSet(*this, builtInPath);
                // Nothing is held when the user's file is simply absent, so the shipped copy then
                // steps in without a message.
                if (!held.Held().isEmpty())
                    held.Report(builtIn ? QStringLiteral("ハッチデータを読み込めないため、プログラムに付属のハッチデータを使います")
                                        : QStringLiteral("ハッチデータを読み込めません"));
            } else if (!loaded && !held.Held().isEmpty()) {
                held.Report(QStringLiteral("ハッチデータを読み込めません"));
            }
        }
        if (!loaded)
            return false;
        if (updatePath.isEmpty())
            return true;
        // The update is read into its own object, so a damaged one leaves the loaded set
        // untouched.
        TBoringHachData update;
        TJsonParse parser;
        if (!update.ReadHeader(parser, updatePath))
            return false;
        // Editions decide, and equal ones need no work: 5 against 5 stops here, 5 against 6 goes
        // on to the merge.
        if (makerId >= update.makerId)
            return true;
        if (!update.ReadEntries(parser.root)) {
            showFailure(QStringLiteral("更新されたハッチデータの読み込みに失敗しました"));
            return false;
        }
        if (!Merge(update, true, true)) {
            showFailure(QStringLiteral("ハッチデータの更新に失敗しました"));
            return false;
        }
        // Set after the merge and before the save, so that the saved file carries the new edition
        // and the same update is passed over at the next load.
        makerId = update.makerId;
        // The merged set goes to the user's path even if the update came from elsewhere. If the
        // save fails, the result is false but the merged set stays in memory.
        if (!Save(defaultPath)) {
            showFailure(QStringLiteral("ハッチデータの更新保存に失敗しました"));
            return false;
        }
        return true;
    } catch (...) {
        // Called while a document is made: nothing may escape into the
        // event loop.
        return false;
    }
}
