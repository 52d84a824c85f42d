#pragma once
// Appends runs of normal, superscript and subscript text to a rich-text edit.
// Superscript runs are raised by 0.45 of the base size, subscript runs lowered
// by 0.3 of it, both set at 0.75 of it (each cut toward zero to whole
// points). The offset in points is kept on the run's character format under
// OffsetProperty, for writers of rich-text files.

class QTextEdit;
class QString;

class TRichEditWriter {
public:
    // QTextFormat::UserProperty + 1: the vertical offset of a run, in points.
    static constexpr int OffsetProperty = 0x100000 + 1;

    explicit TRichEditWriter(QTextEdit* richEdit);

    void SetSize(int points);
    void Normal();
    void Superscript();
    void Subscript();
    // Empty text does nothing; otherwise the text replaces the selection
    // (an empty selection is the insertion point) with the current attributes.
    void Add(const QString& text);
    void AddSuperscript(const QString& text);
    void AddSubscript(const QString& text);

    int GetSuperscriptOffset() const { return superscriptOffset_; }
    int GetSubscriptOffset() const { return subscriptOffset_; }
    int GetBaseSize() const { return baseSize_; }
    int GetSmallSize() const { return smallSize_; }

private:
    void Derive();
    void Apply(int offset, int size);
    void AddShifted(const QString& text, bool superscript);

    QTextEdit* richEdit_;
    int superscriptOffset_ = 0;
    int subscriptOffset_ = 0;
    int baseSize_ = 0;
    int smallSize_ = 0;
};
