/*
 * Builds the control group used by the batch dialogs and converts between its grid and lists of
 * (id, value). Grid rows hold names only; the id of a row comes from its position, so the fill
 * functions and the id functions walk the same registries in the same order. The grid therefore
 * has to be refilled whenever the combo's choice changes, before ReadEntries is called. Sizes pass
 * through here as whole hundredths.
 */
#include "windows/diagram/Batchgroup.h"

#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "strata/Stratagraphymanager.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace diagramwindows {

namespace {

// Null when there is no current strata manager; callers then act as if there were no layers.
TLayerManager* Layers()
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    return strata ? &strata->GetLayerManager() : nullptr;
}

// Old cells are cleared before the row count changes. With no names one blank row stays below the
// title and the grid is disabled, so the row count alone does not tell how many items there are.
void FillNames(TAdvStringGrid* grid, const QStringList& names)
{
    grid->ClearNormalCells();
    if (names.isEmpty()) {
        grid->SetRowCount(grid->FixedRows() + 1);
        grid->setEnabled(false);
        return;
    }
    grid->SetRowCount(grid->FixedRows() + static_cast<int>(names.size()));
    grid->setEnabled(true);
    for (int i = 0; i < names.size(); ++i)
        grid->SetCells(0, grid->FixedRows() + i, names.at(i));
}

} // namespace

bool TBatchGroup::ByLayer() const
{
    // Index 0 is the per-site entry added first in MakeBatchGroup; that order must be kept. Every
    // other index counts as per layer.
    return Combo->currentIndex() != 0;
}

int TBatchGroup::ItemRows() const
{
    // Counted from the registry and not from the grid, so the blank row of an empty list gives 0.
    return static_cast<int>(ByLayer() ? LayerIds().size() : SiteIds().size());
}

TBatchGroup MakeBatchGroup(QWidget* parent, const QString& caption, const QString& objectName,
                           const QString& valueTitle)
{
    // The struct holds plain pointers and may be copied freely. The widgets belong to the group
    // box, and that to parent, so the pointers last only as long as the box does.
    TBatchGroup group;
    group.Group = new QGroupBox(caption, parent);
    group.Group->setObjectName(objectName + QStringLiteral("Group"));
    auto* layout = new QVBoxLayout(group.Group);
    group.ComboLabel = new QLabel(QStringLiteral("基準とする区分"), group.Group);
    group.Combo = new QComboBox(group.Group);
    group.Combo->setObjectName(objectName + QStringLiteral("Combo"));
    group.Combo->addItems({QStringLiteral("地点・孔番"), QStringLiteral("層区分")});
    group.ListLabel = new QLabel(QStringLiteral("区分毎の指定"), group.Group);
    group.List = new TAdvStringGrid(group.Group);
    group.List->setObjectName(objectName + QStringLiteral("List"));
    group.List->SetColCount(2);
    group.List->SetRowCount(2);
    group.List->SetFixedRows(1);
    group.List->SetFixedCols(0);
    group.List->SetEditing(true);
    quarn::advstringgrid::SetStandardLook(group.List, parent->font());
    group.List->SetCells(0, 0, QStringLiteral("区分"));
    group.List->SetCells(1, 0, valueTitle);
    group.RestoreButton = new QPushButton(QStringLiteral("標準設定に戻す"), group.Group);
    layout->addWidget(group.ComboLabel);
    layout->addWidget(group.Combo);
    layout->addWidget(group.ListLabel);
    // The stretch of 1 gives spare height to the grid alone.
    layout->addWidget(group.List, 1);
    layout->addWidget(group.RestoreButton);
    return group;
}

std::vector<int32_t> SiteIds()
{
    std::vector<int32_t> ids;
    if (TProjectSiteManager* sites = GetCurrentProjectSiteManager()) {
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            ids.push_back(sites->GetSite(i)->GetId());
    }
    return ids;
}

std::vector<int32_t> LayerIds()
{
    std::vector<int32_t> ids;
    if (TLayerManager* layers = Layers()) {
        for (int i = 0; i < layers->GetLayerCount(); ++i)
            ids.push_back(layers->GetLayer(i)->GetId());
    }
    return ids;
}

void FillSiteList(TAdvStringGrid* grid)
{
    QStringList names;
    if (TProjectSiteManager* sites = GetCurrentProjectSiteManager()) {
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            names << sites->GetSite(i)->GetName();
    }
    FillNames(grid, names);
}

void FillLayerList(TAdvStringGrid* grid)
{
    QStringList names;
    if (TLayerManager* layers = Layers()) {
        for (int i = 0; i < layers->GetLayerCount(); ++i)
            names << layers->GetLayer(i)->GetName();
    }
    FillNames(grid, names);
}

// Pairs ids and rows by position: with one title row, ids {7, 3} take the values of rows 1 and 2.
// The value callback receives the grid row, title included, and decides how its cell is read.
std::vector<std::pair<int32_t, int32_t>> ReadEntries(const TBatchGroup& group,
                                                     const std::function<int32_t(int row)>& value)
{
    std::vector<std::pair<int32_t, int32_t>> entries;
    const std::vector<int32_t> ids = group.ByLayer() ? LayerIds() : SiteIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        const int row = group.List->FixedRows() + static_cast<int>(i);
        // A grid shorter than the registry ends the list early; the remaining ids get no entry,
        // and LookUp then returns its fallback for them.
        if (row >= group.List->RowCount())
            break;
        entries.emplace_back(ids[i], value(row));
    }
    return entries;
}

// A linear search in which the first match wins if an id occurs twice.
int32_t LookUp(const std::vector<std::pair<int32_t, int32_t>>& entries, int32_t key, int32_t fallback)
{
    for (const auto& [id, value] : entries) {
        if (id == key)
            return value;
    }
    return fallback;
}

// "2.5" gives 250 and "0.125" gives 13. The decimal point is normalized before parsing. Zero also
// stands for unusable text, so a caller cannot tell it from a typed 0.
int32_t SizeTextToHundredths(const QString& text)
{
    const double value = quarn::TextToFloat(quarn::NormalizeDecimalPoint(text), quarn::NoValueDouble);
    if (quarn::IsNoValueDouble(value))
        return 0;
    // The range test that follows is written as a negated "<=" so that NaN, which fails every
    // comparison, is rejected too. The largest size that passes is about 21.47 million.
    const double hundredths = std::round(value * 100.0);
    // A huge number would overflow the stored integer: counted as none.
    if (!(std::fabs(hundredths) <= static_cast<double>(std::numeric_limits<int32_t>::max() - 16)))
        return 0;
    return static_cast<int32_t>(hundredths);
}

// The reverse of SizeTextToHundredths for display: 250 becomes "2.50" and 0 becomes "0.00".
QString HundredthsToText(int32_t size)
{
    return quarn::FormatFloat(QStringLiteral("0.00"), size * 0.01);
}

} // namespace diagramwindows
