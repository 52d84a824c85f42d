#pragma once
// One group of the batch dialogs: a base combo ("地点・孔番" per site,
// "層区分" per layer), a two-column grid of the sites or layers with one
// value each, and the restore button "標準設定に戻す". The dialogs give each
// group its editor and how a value is shown and read.

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TAdvStringGrid;

namespace diagramwindows {

struct TBatchGroup {
    QGroupBox* Group = nullptr;
    QComboBox* Combo = nullptr;
    QLabel* ComboLabel = nullptr;
    QLabel* ListLabel = nullptr;
    TAdvStringGrid* List = nullptr;
    QPushButton* RestoreButton = nullptr;

    bool ByLayer() const;
    // Rows of the grid below the title that stand for a site or layer.
    int ItemRows() const;
};

// The group box with its controls; the grid has the standard look, one
// title row and no fixed column, the titles given.
TBatchGroup MakeBatchGroup(QWidget* parent, const QString& caption, const QString& objectName,
                           const QString& valueTitle);
// The grid's rows become the sites of the document (or the layers of the
// strata registry): names in column 0; with none, one empty disabled row.
void FillSiteList(TAdvStringGrid* grid);
void FillLayerList(TAdvStringGrid* grid);
// The ids of the sites (layers) in registry order.
std::vector<int32_t> SiteIds();
std::vector<int32_t> LayerIds();
// (id, value) of every site or layer, in order, the value read from column 1
// of its row.
std::vector<std::pair<int32_t, int32_t>> ReadEntries(const TBatchGroup& group,
                                                     const std::function<int32_t(int row)>& value);
// The value of the first entry with the key; fallback without one.
int32_t LookUp(const std::vector<std::pair<int32_t, int32_t>>& entries, int32_t key, int32_t fallback);
// A size cell's text in hundredths: rounded half away from zero; 0 for a
// text that is no number.
int32_t SizeTextToHundredths(const QString& text);
QString HundredthsToText(int32_t size);

} // namespace diagramwindows
