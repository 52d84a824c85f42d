#pragma once
// The hatch data set: for each nine-digit classification code, how an area of
// that ground is hatched in a drawn boring log (name, symbol, colour,
// arrangement word and tile patterns of simple drawing commands). The set is
// divided by code type into four ordered category lists: 1 "rock", 2 "form",
// 3 "mrock", 4 "mform". Nothing sorts the lists and a code may occur twice.
//
// The file form (".vrhach", a JSON file) is read and written by the members
// declared here and defined in Hatchsetfile.cpp; loading from the user folder
// and merging a newer edition are there as well.
//
// A pattern may refer to the patterns of another entry of its category
// (refer / referCode). Nothing here follows such references: whoever draws
// them must stop on a loop.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {
class TJsonArray;
class TJsonObject;
class TJsonParse;
}

// Command kinds; the word is the command's name in memory and in the file.
enum THachCommandKind : int32_t {
    hckNone = 0,
    hckMove = 1,
    hckLine = 2,
    hckCircle = 3,
    hckTriangle = 4,
    hckRectangle = 5,
    hckVLine = 6,
    hckHLine = 7,
    hckSLine = 8,
};

// Code types; the word is the category's name in the file.
enum THachCodeType : int32_t {
    hctRock = 1,
    hctForm = 2,
    hctMRock = 3,
    hctMForm = 4,
};

// Arrangement values of an entry ("none" 0 ... "tuffecious" 5).
enum THachArrange : int32_t {
    haNone = 0,
    haMuddy = 1,
    haSilty = 2,
    haSandy = 3,
    haGravely = 4,
    haTuffecious = 5,
};

// Special ground kinds, drawn by built-in routines instead of patterns.
enum THachSpecialKind : int32_t {
    hskNone = 0,
    hskFill = 1,     // fill or buried soil: form 599200001, 599200002
    hskTopsoil = 2,  // topsoil: form 599200003
    hskWaste = 3,    // waste: 534000000 under every code type
};

// The word of a command kind (1 to 8), empty for any other kind.
QString HachCommandWord(int32_t kind);
// The kind of an exact, case-sensitive command word; 0 for any other text.
int32_t HachCommandKindOf(const QString& word);
// "rock", "form", "mrock", "mform" for 1 to 4; empty for any other type.
QString HachCodeTypeWord(int32_t codeType);
// The code type of an exact category word; 0 for any other text.
int32_t HachCodeTypeOf(const QString& word);
// "muddy" ... "tuffecious" for 1 to 5, "none" for every other value.
QString HachArrangeWord(int32_t arrange);
// 1 to 5 for the exact words, 0 for any other text.
int32_t HachArrangeOf(const QString& word);

// One drawing command of a pattern. Parameter slots by kind (pattern units):
//   move, line         x, y
//   circle             x, y, size, fill
//   triangle/rectangle x, y, width, height, fill
//   vline, hline       d
//   sline              dx, dy, slant (percent)
// A boolean slot holds 1 or 0; unused slots stay 0.
class THachPatternCommand {
public:
    // The kind is kept as given; the name is its word (empty outside 1 to 8).
    explicit THachPatternCommand(int32_t kind);
    // The word is kept as the name; the kind is that of the word (0 when the
    // word is none of the eight).
    explicit THachPatternCommand(const QString& word);

    std::array<int32_t, 5>& GetParameters() { return parameters; }
    const std::array<int32_t, 5>& GetParameters() const { return parameters; }

    QString name;
    int32_t kind = hckNone;
    std::array<int32_t, 5> parameters{};
};

// One tile pattern. With refer set it stands for the patterns of every entry
// of the same category whose code is referCode, and holds nothing else.
class THachPattern {
public:
    int GetCommandCount() const { return int(commands.size()); }
    // index from 0, below GetCommandCount (not checked).
    const THachPatternCommand& GetCommand(int index) const { return commands[size_t(index)]; }
    THachPatternCommand& GetCommand(int index) { return commands[size_t(index)]; }
    void AddCommand(const THachPatternCommand& command) { commands.push_back(command); }

    bool refer = false;
    int32_t referCode = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t moveX = 0;
    int32_t moveY = 0;
    int32_t slide = 0;
    std::vector<THachPatternCommand> commands;
};

// The hatch of one classification code.
class THachEntry {
public:
    int GetPatternCount() const { return int(patterns.size()); }
    const THachPattern& GetPattern(int index) const { return patterns[size_t(index)]; }
    THachPattern& GetPattern(int index) { return patterns[size_t(index)]; }
    void AddPattern(const THachPattern& pattern) { patterns.push_back(pattern); }
    // Worked out from codeType and code, never stored (THachSpecialKind).
    int32_t GetSpecialKind() const;

    QString name;
    QString symbol;
    int32_t codeType = hctRock;
    int32_t code = 0;
    bool hasColor = false;
    int32_t color = 0xFFFFFF;  // 0xFFFFFF: no colour of its own
    std::vector<THachPattern> patterns;
    int32_t arrange = haNone;
};

using THachEntries = std::vector<THachEntry>;

// The set. Copying copies all four lists, entries, patterns and commands.
class TBoringHachData {
public:
    TBoringHachData() = default;
    TBoringHachData(const TBoringHachData&) = default;
    TBoringHachData& operator=(const TBoringHachData&) = default;
    virtual ~TBoringHachData() = default;

    // True when all four lists are empty.
    bool IsEmpty() const { return rock.empty() && form.empty() && mrock.empty() && mform.empty(); }
    // The list of code type 1 to 4; none for any other value.
    THachEntries* GetCategory(int32_t codeType);
    const THachEntries* GetCategory(int32_t codeType) const;

    // --- file (Hatchsetfile.cpp) ---
    // Reads the whole file. False when it is missing, cannot be parsed, is
    // another file type or version, or an entry cannot be read; what was
    // read before the failing step stays (see ReadHeader, ReadEntries).
    bool Load(const QString& path);
    // Parses the file into parser, checks "file_type" and the version (100 to
    // 102) and sets makerId (0 for version 100). The set's lists are not
    // touched; on failure makerId is not either.
    bool ReadHeader(quarn::TJsonParse& parser, const QString& path);
    // Empties the four lists and reads "hachs" into them; stops at the first
    // entry that cannot be read, keeping the entries before it.
    bool ReadEntries(const quarn::TJsonObject& root);
    bool ReadPatterns(const quarn::TJsonObject& entryObject, THachEntry& entry);
    // Writes the whole set through SaveJsonAndHideBackup (the previous file
    // stays as ".bak").
    bool Save(const QString& path) const;
    bool WriteEntries(quarn::TJsonObject& root) const;
    // One unnamed object per entry of the list, "code_type" taken from the
    // word given. True in every case.
    bool WriteCategory(const QString& codeTypeWord, const THachEntries& list,
                       quarn::TJsonArray& array) const;
    // Adds the "patterns" array of one entry. True in every case.
    bool WritePatterns(quarn::TJsonObject& entryObject, const THachEntry& entry) const;

    // --- loading and merging (Hatchsetfile.cpp) ---
    // Loads the user's "default.vrhach" (or "default_e.vrhach") after bringing
    // it up to date from the program's copy, then runs the update step when
    // the path step names an update file (it names none).
    bool LoadWithUpdate(bool english);
    // The same on given paths; an empty update path skips the update step.
    // The default file is read whole or not at all: one that is there and
    // cannot be read is named in one box with why, and the set is then the
    // built-in file's (when given), whose read failing is named as well. A
    // missing file says nothing. False unless the default file was read.
    bool LoadWithUpdatePaths(const QString& defaultPath, const QString& updatePath,
                             const QString& builtInPath = QString());
    // Merges the other set's four lists into copies of this set's lists; the
    // set changes only when all four merges succeed. makerId is not touched.
    bool Merge(const TBoringHachData& other, bool overwrite, bool replaceNames);
    // Entries of other with a code already in working update the first such
    // entry (when overwrite; its name only when replaceNames); new codes are
    // appended. False only when copying fails. Virtual: Merge and the update
    // step go through it for each category.
    virtual bool MergeCategory(THachEntries& working, const THachEntries& other, bool overwrite,
                               bool replaceNames);

    int32_t makerId = 0;
    THachEntries rock;
    THachEntries form;
    THachEntries mrock;
    THachEntries mform;
};

// The name under which the hatch correction reads the categories.
using THachCategories = TBoringHachData;

namespace quarn {

// A node of the code tree of one category. The root (level 0, code 0) is
// owned by whoever builds the tree; other nodes by their parent's list,
// ascending by code. Entry pointers point into the category list: the tree is
// valid only while that list is neither changed nor moved.
class TBoringHachTree {
public:
    TBoringHachTree() = default;
    TBoringHachTree(int32_t level, uint32_t code, const THachEntry* entry);
    ~TBoringHachTree();

    // Makes root an empty level-0 node and inserts a node for every entry of
    // the list whose code lies in 1 to 999,999,999 (code 0 means none;
    // codes outside nine digits have no place in the tree and are left out,
    // the entry staying in its list).
    static void Build(TBoringHachTree& root, const THachEntries& list);
    // Places newNode below node, making grouping nodes for missing levels. A
    // node that cannot lie below (level not above node's, or outside 1 to 9)
    // is dropped.
    static void Insert(TBoringHachTree& node, std::shared_ptr<TBoringHachTree> newNode);
    // The exact node for the code, else the deepest node on its path that
    // carries an entry, else none. An exact grouping node is returned without
    // entry.
    static TBoringHachTree* Find(TBoringHachTree& node, uint32_t code);

    // Level of a code: position of the first of 10^9 ... 10^0 that divides it.
    static int32_t LevelOf(uint32_t code);
    // The code with every digit after the first `level` cut to zero.
    static uint32_t PrefixOf(uint32_t code, int32_t level);

    int32_t level = 0;
    uint32_t code = 0;
    const THachEntry* entry = nullptr;
    TBoringHachTree* parent = nullptr;
    std::vector<std::shared_ptr<TBoringHachTree>> children;
};

}  // namespace quarn
