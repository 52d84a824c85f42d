/*
 * Collects, as groups of one line plus its files, what a folder take-in left out or took in
 * differently, and renders them as text. A boring skipped for its log gets a group that keeps the
 * reason and the exchange name; later calls find that group again and rewrite its line in place,
 * so the log has to be reported before the boring's tests are. Other reports append a group.
 * Sorting by boring order and splitting by heading happen only when the text is asked for.
 */
#include "app/takein/Skiplist.h"

#include "platform/Deliveredpath.h"

#include <algorithm>

namespace takein {

namespace {

QString missingLogReason(const QString& exchange)
{
    return QStringLiteral("柱状図(") + exchange + QStringLiteral(")がないため");
}

QString notRegularLogReason(const QString& exchange)
{
    return QStringLiteral("柱状図(") + exchange + QStringLiteral(")が通常のファイルではないため");
}

// Both the stored name and the one looked up go through this key, so "Bed0002.xml" and
// "BED0002.XML" meet. The name shown in messages stays as the index gives it.
QString exchangeKey(const QString& exchange)
{
    return quarn::platform::deliveredFileName(exchange).toUpper();
}

} // namespace

void TSkipList::SetBoringOrder(const QStringList& names)
{
    order_ = names;
}

// The reference points into groups_, and the next group added may move it, so callers set further
// fields at once and do not keep it.
TSkipList::TGroup& TSkipList::add(const QString& site, const QString& line, const QStringList& files)
{
    groups_.push_back(
        TGroup{site, site + QStringLiteral(": ") + line, files, QString(), QString(), QString(), false, false});
    return groups_.back();
}

void TSkipList::addLogLeftOut(const QString& boring, const QString& exchange, const QString& reason, bool notRegular)
{
    // A non-empty missingLogReason is what marks a group as a boring skipped for its log; the
    // lookups and the line replacements all test it. The other fields only serve once that mark is
    // set.
    TGroup& group = add(boring, reason + QStringLiteral("読みません"), {});
    group.exchangeKey = exchangeKey(exchange);
    group.missingLogReason = reason;
    group.exchange = exchange;
    group.logNotRegular = notRegular;
}

void TSkipList::AddMissingLog(const QString& boring, const QString& exchange)
{
    addLogLeftOut(boring, exchange, missingLogReason(exchange), false);
}

void TSkipList::AddNotRegularLog(const QString& boring, const QString& exchange)
{
    addLogLeftOut(boring, exchange, notRegularLogReason(exchange), true);
}

QString TSkipList::MissingLogFile(const QString& boring) const
{
    for (const TGroup& group : groups_) {
        if (!group.missingLogReason.isEmpty() && group.site == boring)
            return group.exchange;
    }
    return QString();
}

void TSkipList::AddTakenInWithoutLog(const QString& boring, const QString& exchange, int count, bool logNotRegular)
{
    if (count <= 0)
        return;
    // The wording depends on the flag passed in, because an existing group knows from its own
    // record whether the log was irregular, while a new one has to rely on the caller. arg fills
    // only the last literal, so a "%1" inside a name stays as it is.
    const auto line = [&](bool notRegular) -> QString {
        const QString why =
            notRegular ? QStringLiteral(")が通常のファイルではありません。") : QStringLiteral(")がありません。");
        return boring + QStringLiteral(": 柱状図(") + exchange + why +
               QStringLiteral("試験 %1 件は柱状図のない地点として取り込みました").arg(count);
    };
    // The boring's own line, made when its log was found missing, says it
    // now; a boring listed by the ground-test index alone gains one.
    for (TGroup& group : groups_) {
        // A group that already lists files tells of tests not read, and its line must stay. It is
        // passed over, and the tests taken in get a group of their own.
        if (group.site == boring && !group.missingLogReason.isEmpty() && group.files.isEmpty()) {
            group.line = line(group.logNotRegular);
            group.takenIn = true;
            return;
        }
    }
    // missingLogReason stays empty here, so FindMissingLog and MissingLogFile do not report this
    // boring as one skipped for its log.
    groups_.push_back(TGroup{boring, line(logNotRegular), {}, QString(), QString(), exchange, false, true});
}

// The exchange name is tried over all groups before any site name, so a matching file wins even
// when an earlier group has the matching site name. The pointer is valid only until groups_
// changes.
const TSkipList::TGroup* TSkipList::findMissingLog(const QString& siteName, const QString& exchange) const
{
    const QString key = exchangeKey(exchange);
    // An entry without a file name must not match a group whose own key is empty; it goes straight
    // to the site name.
    if (!key.isEmpty()) {
        for (const TGroup& group : groups_) {
            if (!group.missingLogReason.isEmpty() && group.exchangeKey == key)
                return &group;
        }
    }
    for (const TGroup& group : groups_) {
        if (!group.missingLogReason.isEmpty() && group.site == siteName)
            return &group;
    }
    return nullptr;
}

bool TSkipList::FindMissingLog(const QString& siteName, const QString& exchange, QString& boring, QString& reason) const
{
    const TGroup* group = findMissingLog(siteName, exchange);
    if (!group)
        return false;
    boring = group->site;
    reason = group->missingLogReason;
    return true;
}

void TSkipList::AddNotRead(const QString& site, const QString& reason, const QStringList& files)
{
    const QString line = files.isEmpty() ? reason + QStringLiteral("読みません")
                                         : reason + QStringLiteral("、試験 %1 件を読みません").arg(files.size());
    // A boring skipped for its log keeps its place and gains its tests.
    for (TGroup& group : groups_) {
        // The reason has to be the very phrase FindMissingLog handed out, or the boring ends up
        // with two lines. Once the group holds files it no longer matches, so a second call with
        // the same reason appends a group instead of overwriting the first list.
        if (group.site == site && group.missingLogReason == reason && group.files.isEmpty()) {
            group.line = site + QStringLiteral(": ") + line;
            group.files = files;
            return;
        }
    }
    add(site, line, files);
}

void TSkipList::AddMissingFiles(const QString& site, const QStringList& files)
{
    if (!files.isEmpty())
        add(site, QStringLiteral("試験ファイル %1 件が見つかりません").arg(files.size()), files);
}

void TSkipList::AddUnsupported(const QString& site, const QStringList& files)
{
    if (!files.isEmpty())
        add(site, QStringLiteral("対応していない種類の試験 %1 件を読みません").arg(files.size()), files);
}

void TSkipList::AddUnnamed(const QString& site, int count)
{
    if (count > 0)
        add(site, QStringLiteral("ファイル名のない試験 %1 件を読みません").arg(count), {});
}

void TSkipList::AddUnlisted(const QString& site, const QStringList& files)
{
    if (!files.isEmpty())
        add(site,
            QStringLiteral("試験一覧(GRNDTST.XML)にない、試験データとして読めないファイル %1 件を読みません")
                .arg(files.size()),
            files);
}

void TSkipList::AddCodeDisagreements(const QString& site, const QStringList& files)
{
    // add returns the new group, and the flag set on it moves the line under the heading for files
    // taken in another way. Without it these sheets would be listed as not read.
    if (!files.isEmpty())
        add(site,
            QStringLiteral(
                "試験一覧(GRNDTST.XML)と試験コードが異なる試験 %1 件は、ファイルの試験コードで取り込みました")
                .arg(files.size()),
            files)
            .takenIn = true;
}

void TSkipList::AddRepeats(const QString& site, const QStringList& files)
{
    if (!files.isEmpty())
        add(site,
            QStringLiteral(
                "ほかの試験ファイルと同じ試験データの試験 %1 件は、ファイルを保存しましたが、行を加えませんでした")
                .arg(files.size()),
            files)
            .takenIn = true;
}

void TSkipList::AddUnreadLists(const QString& reason, const QStringList& files)
{
    // "TEST" takes the place of a site name; unless a boring has that name, the group sorts after
    // the borings.
    if (!files.isEmpty())
        add(QStringLiteral("TEST"),
            reason + QStringLiteral("土質試験結果一覧表 %1 件は読みません(「室内土質試験一覧取り込み」で取り込めます)")
                         .arg(files.size()),
            files);
}

void TSkipList::AddUnreadableLists(const QString& refusal, const QStringList& files)
{
    if (!files.isEmpty())
        add(QStringLiteral("TEST"),
            QStringLiteral("土質試験結果一覧表 %1 件は読みません(").arg(files.size()) + refusal + u')', files);
}

QStringList TSkipList::Lines() const
{
    return lines(nullptr);
}

// The lines of the groups that tell of files taken in (or not), or of all.
QStringList TSkipList::lines(const bool* takenIn) const
{
    // Borings in index order, other sites after them; within one, in the
    // order the groups were made.
    std::vector<std::pair<qsizetype, const TGroup*>> sorted;
    sorted.reserve(groups_.size());
    for (size_t i = 0; i < groups_.size(); ++i) {
        // A null takenIn selects every group, as Lines needs; otherwise only groups whose flag
        // equals the pointed-to value pass.
        if (takenIn && groups_[i].takenIn != *takenIn)
            continue;
        // A site outside the order gets the position just past its end: with borings A and B, B
        // sorts at 1 and an unlisted site at 2. With no order set, all groups share position 0 and
        // keep the order they were made in.
        const qsizetype at = order_.indexOf(groups_[i].site);
        sorted.emplace_back(at < 0 ? order_.size() : at, &groups_[i]);
    }
    // The sort has to be stable, since groups of one site, and all unlisted sites, compare equal
    // and would otherwise lose their order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList lines;
    for (const auto& [at, group] : sorted) {
        lines.append(group->line);
        for (const QString& file : group->files)
            lines.append(FileIndent() + file);
    }
    return lines;
}

QString TSkipList::Warning() const
{
    // Each heading over its own lines only: a file taken in is never listed
    // under the words that say it was not read.
    QStringList parts;
    // What was not read comes first. A heading without lines is dropped, so an empty list gives an
    // empty warning.
    for (const bool takenIn : {false, true}) {
        if (const QStringList of = lines(&takenIn); !of.isEmpty())
            parts.append((takenIn ? TakenInHeading() : Heading()) + u'\n' + of.join(u'\n'));
    }
    return parts.join(u'\n');
}

QString TSkipList::Heading()
{
    return QStringLiteral("BORINGフォルダーの取り込みで次のものを読み込みませんでした");
}

QString TSkipList::TakenInHeading()
{
    return QStringLiteral("BORINGフォルダーの取り込みで次のものは取り込み方を変えて取り込みました");
}

QString TSkipList::FileIndent()
{
    return QStringLiteral("  ");
}

} // namespace takein
