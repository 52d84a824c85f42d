#include "document/Perfilemessages.h"

#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

// The order of the kinds in the box and in the warning.
constexpr std::array<TPerFileKind, 3> kKinds{TPerFileKind::NotRead, TPerFileKind::Repeat, TPerFileKind::Note};

} // namespace

QString TPerFileMessages::Finish()
{
    if (!BeginFinish())
        return QString();
    const QList<std::pair<TPerFileKind, QString>> all = std::exchange(State(), {});
    if (all.size() <= ShownAtOnce)
        return QString();
    // The held-back ones by kind: their first lines, and how many there are.
    std::array<QStringList, kKinds.size()> firstLines;
    std::array<QStringList, kKinds.size()> texts;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const auto& [kind, text] = all[i];
        const size_t k = static_cast<size_t>(kind);
        texts[k].append(text);
        if (i >= ShownAtOnce)
            firstLines[k].append(text.section(u'\n', 0, 0));
    }
    // The box names Listed lines in all, shared out one by one so that a
    // kind of a few is not crowded out by one of thousands.
    std::array<qsizetype, kKinds.size()> named{};
    for (int left = Listed; left > 0;) {
        bool gave = false;
        for (size_t k = 0; k < kKinds.size() && left > 0; ++k) {
            if (named[k] < firstLines[k].size()) {
                ++named[k];
                --left;
                gave = true;
            }
        }
        if (!gave)
            break;
    }
    QStringList box;
    QStringList warning;
    for (size_t k = 0; k < kKinds.size(); ++k) {
        if (!firstLines[k].isEmpty())
            box.append(RestHeading(kKinds[k]) + u'\n' +
                       quarn::platform::listWithRest(firstLines[k].mid(0, named[k]),
                                                     firstLines[k].size() - named[k]));
        if (!texts[k].isEmpty())
            warning.append(WarningHeading(kKinds[k]) + u'\n' + texts[k].join(u'\n'));
    }
    quarn::platform::messageService().showMessage(box.join(QStringLiteral("\n\n")));
    return warning.join(QStringLiteral("\n\n"));
}

void TPerFileMessages::Show(const QString& text, TPerFileKind kind)
{
    if (!IsOpen()) {
        quarn::platform::messageService().showMessage(text);
        return;
    }
    auto& all = State();
    if (all.size() < ShownAtOnce)
        quarn::platform::messageService().showMessage(text);
    all.append({kind, text});
}

namespace {

// What a heading says of the files of its kind; the box and the warning
// each put their own lead before it.
QString headingOf(TPerFileKind kind)
{
    switch (kind) {
    case TPerFileKind::Repeat:
        return QStringLiteral("次のファイルは、取り込み済みのものと同じでした");
    case TPerFileKind::Note:
        return QStringLiteral("次のファイルについて確認してください");
    case TPerFileKind::NotRead:
        break;
    }
    return QStringLiteral("次のファイルを読み込めませんでした");
}

} // namespace

QString TPerFileMessages::RestHeading(TPerFileKind kind)
{
    return QStringLiteral("ほかにも") + headingOf(kind);
}

QString TPerFileMessages::WarningHeading(TPerFileKind kind)
{
    return QStringLiteral("この取り込みで") + headingOf(kind);
}
