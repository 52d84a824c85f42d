#pragma once
// "記号の一括設定": symbol, frame colour, fill colour and size of every point
// of a figure in one step, each given per site or per layer. The dialog
// changes no diagram: it fills a TSymbolBatchParam that the window then asks
// for each point's site and layer.

#include "foundation/Penset.h"
#include "windows/diagram/Batchgroup.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QPushButton;

struct TSymbolBatchParam {
    using TEntries = std::vector<std::pair<int32_t, int32_t>>;

    int32_t symbol = 1;
    quarn::TPenSet pen{3, 0xD7B395, quarn::TPenSet::StyleSolid};
    int32_t fill_color = 0xE4CCB8;
    int32_t size = 200;
    int32_t symbol_by_layer = 1;
    int32_t pen_color_by_layer = 1;
    int32_t fill_color_by_layer = 1;
    int32_t size_by_layer = 1;
    TEntries symbols;
    TEntries pen_colors;
    TEntries fill_colors;
    TEntries sizes;

    // Keyed by the layer id when the attribute is given per layer, else by
    // the site id; a key without an entry gives the standard value.
    int32_t GetSymbol(int32_t siteId, int32_t layerId) const;
    quarn::TPenSet GetPen(int32_t siteId, int32_t layerId) const;
    int32_t GetFillColor(int32_t siteId, int32_t layerId) const;
    int32_t GetSize(int32_t siteId, int32_t layerId) const;

    bool operator==(const TSymbolBatchParam&) const = default;
};

class TSymbolBatchDialog : public QDialog {
public:
    explicit TSymbolBatchDialog(QWidget* owner);
    ~TSymbolBatchDialog() override;

    void Setup(const TSymbolBatchParam& param);
    bool GetResult(TSymbolBatchParam& param);

    diagramwindows::TBatchGroup SymbolGroup;
    diagramwindows::TBatchGroup PenColorGroup;
    diagramwindows::TBatchGroup FillColorGroup;
    diagramwindows::TBatchGroup SymbolSizeGroup;
    QCheckBox* NoFillCheck = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void NoFillCheckClick();
    void ComboChange(diagramwindows::TBatchGroup& group);
    void SetLayerDefaultSymbolButtonClick();
    void SetLayerDefaultPenColorButtonClick();
    void SetLayerDefaultFillColorButtonClick();
    void SetLayerDefaultSizeButtonClick();
    void Restore(diagramwindows::TBatchGroup& group);
    void ColorDblClickCell(TAdvStringGrid* grid, int col, int row);

    int32_t standardSymbol_ = 1;
    quarn::TPenSet standardPen_{3, 0, quarn::TPenSet::StyleSolid};
    int32_t standardFillColor_ = 0xE4CCB8;
    int32_t standardSize_ = 150;
    std::shared_ptr<QStringList> symbols_;
};

// True on 設定 with the param's flags and lists filled; false leaves the
// param as the caller made it.
bool RunSymbolBatchDialog(QWidget* owner, TSymbolBatchParam& param);
