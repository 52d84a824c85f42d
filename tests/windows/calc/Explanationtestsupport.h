#pragma once
// A writer of the explanation texts that keeps plain lines: raised runs as
// ^{..}, lowered ones as _{..}, so that tests compare and parse the lines.

#include "windows/calc/Expofcalcmethodtext.h"

#include <QString>
#include <QStringList>

namespace calcwindowtest {

class TLineWriter final : public TExpTextWriter {
public:
    int GetBaseSize() const override { return size_; }
    void SetSize(int points) override { size_ = points; }
    void SetFace(const QString&) override {}
    void Normal() override {}
    void Add(const QString& text) override { current_ += text; }
    void AddSuperscript(const QString& text) override
    {
        if (!text.isEmpty())
            current_ += QStringLiteral("^{") + text + QLatin1Char('}');
    }
    void AddSubscript(const QString& text) override
    {
        if (!text.isEmpty())
            current_ += QStringLiteral("_{") + text + QLatin1Char('}');
    }
    void LineBreak() override
    {
        lines.append(current_);
        current_.clear();
    }
    QStringList lines;

private:
    QString current_;
    int size_ = 10;
};

} // namespace calcwindowtest
