#pragma once
// The validating element reader: the small object through which a reader of
// delivered files takes one XML element apart. Make one on the stack per
// element, check the element with Open, look children up with ReadChild,
// FindChild or NextChild, convert the found child's text with the getters,
// and end with Close.
//
// The walk state is the node's own child cursor, so two readers over the same
// node at the same time disturb each other. The node must outlive the reader.
//
// The reader records only what it can see itself: a missing or misnamed
// element ("...がありません", error list) and an element without children
// ("...中にデータが存在しません", message box). Whether a missing child is a
// fault depends on the file's format version; the caller reports it with
// ReportRequired or ReportUndefined. Texts that do not convert give the
// default or an empty value; nothing here throws on outside text.

#include "dataio/Xmldocument.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>

namespace quarn {

class TXmlElementReader {
public:
    // Resets the node's child cursor when node is not null.
    explicit TXmlElementReader(TXmlNode* node) : node_(node)
    {
        if (node_)
            node_->ResetCursor();
    }
    ~TXmlElementReader() = default;
    TXmlElementReader(const TXmlElementReader&) = delete;
    TXmlElementReader& operator=(const TXmlElementReader&) = delete;

    // True when the node exists, is named name and holds children.
    bool Open(const QString& name);
    // Always true; readers return it as their last step.
    bool Close();

    // First child named name, searched from the first child. The second
    // argument is not read.
    bool ReadChild(const QString& name, const QString& text = QString());
    // The next child named name: after ReadChild, or for another name than
    // the last lookup's, the first such child; otherwise the next one after
    // the node's cursor.
    bool FindChild(const QString& name, const QString& text = QString());
    // The child after the node's cursor (the first one after Open). After a
    // failed lookup it only gives the current child back once, unmoved.
    // Inline: the walks over a record's children take one step per child.
    TXmlNode* NextChild()
    {
        if (lastFound_) {
            current_ = node_ ? node_->NextChild() : nullptr;
            return current_;
        }
        lastFound_ = true;
        return current_;
    }

    TXmlNode* GetNode() const { return node_; }
    TXmlNode* GetCurrent() const { return current_; }
    const QString& GetCurrentName() const { return currentName_; }

    // Getters of the current child's text; with no current child each
    // behaves as for the empty text.
    QString GetText() const;
    // GetText without the copy: valid while the current child is held and
    // its text unchanged. For readers that only look at the text.
    const QString& CurrentText() const;
    // Trimmed; false for "false" in any letter case and for "0", true for
    // every other text, the empty text included.
    bool GetBool() const;
    // Blanks before the number, an optional sign and decimal digits; no
    // trimming after it, so "12 " gives the default.
    int32_t GetInt(int32_t defaultValue) const;
    // Kind 0x102; the default as raw value for the empty text, else the
    // integer parse of TInt ("12a" gives 12).
    TInt GetTInt(int32_t defaultValue) const;
    double GetFloat(double defaultValue) const;
    // A text that holds a point must be digits, the point and digits (blanks
    // and a sign only in front); a text without a point passes and is left to
    // the value's own parse. Digit runs of any length pass.
    static bool IsDecimalText(const QString& text);
    // Empty unless the text is a decimal text and the value's parse reads it.
    // Besides what IsDecimalText accepts, a number may start at its point
    // (".5", "-.5": nothing before the point counts as 0); "." and "-." are
    // refused.
    TFixFloat GetFixFloat(int decimals) const;
    TMeter GetMeter() const;
    TDepth GetDepth() const;
    // The mantissa's decimals the text gives, at least two (at most 8), two
    // exponent digits; the exponent must lie within ±99. The mantissa
    // follows the decimal-text rule above.
    TExponential GetExponential() const;

    // Lookup and get in one step; a missing child gives the default.
    QString ReadText(const QString& name, const QString& defaultText = QString());
    bool ReadBool(const QString& name, bool defaultValue);
    int32_t ReadInt(const QString& name, int32_t defaultValue);
    double ReadFloat(const QString& name, double defaultValue);
    // A copy of the default when the child is missing or its depth is empty.
    TDepth ReadDepth(const QString& name, const TDepth& defaultDepth);
    TDepth ReadDepth(const QString& name, int32_t defaultRaw);

    // Record the current name (the child of the last successful lookup) in
    // the error list; both return false.
    bool ReportRequired() const;
    bool ReportUndefined() const;
    // Records name + "は必須です": the name of a child that was looked for and
    // not found (the current name is then still the previous child's).
    // Returns false.
    bool ReportRequired(const QString& name) const;

    // The next FindChild starts again at the first child, even for the name
    // it found last.
    void RestartSearch() { fresh_ = true; }

private:
    bool lookup(const QString& name, bool fromFirst);
    // The current element's text, or a null text, without a copy: the Get
    // functions read millions of them, and each copy of a shared string is
    // an atomic count up and down.
    const QString& currentText() const;

    TXmlNode* node_;
    TXmlNode* current_ = nullptr;
    bool lastFound_ = true;
    QString currentName_;
    bool fresh_ = true;
};

// "1" for true, "0" for false: how writers store booleans.
QString BoolToXmlText(bool value);

} // namespace quarn
