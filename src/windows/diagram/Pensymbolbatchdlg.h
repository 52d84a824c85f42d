#pragma once
// "線・記号の一括設定": the curves' twin of the symbol batch dialog: symbol,
// line style, line colour and line width of every curve of a figure, each
// per site or per layer, into a TPenSymbolBatchParam.

#include "foundation/Penset.h"
#include "windows/diagram/Batchgroup.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QPushButton;

struct TPenSymbolBatchParam {
    using TEntries = std::vector<std::pair<int32_t, int32_t>>;

    quarn::TPenSet pen{3, 0xD7B395, quarn::TPenSet::StyleSolid};
    int32_t symbol = 1;
    int32_t pen_style_by_layer = 1;
    int32_t pen_color_by_layer = 1;
    int32_t pen_width_by_layer = 1;
    int32_t symbol_by_layer = 1;
    TEntries pen_styles;
    TEntries pen_colors;
    TEntries pen_widths;
    TEntries symbols;

    // Each attribute keyed on its own: the layer id when given per layer,
    // else the site id; without an entry the standard value.
    quarn::TPenSet GetPen(int32_t siteId, int32_t layerId) const;
    int32_t GetSymbol(int32_t siteId, int32_t layerId) const;

    bool operator==(const TPenSymbolBatchParam&) const = default;
};

class TPenSymbolBatchDialog : public QDialog {
public:
    explicit TPenSymbolBatchDialog(QWidget* owner);
    ~TPenSymbolBatchDialog() override;

    void Setup(const TPenSymbolBatchParam& param);
    bool GetResult(TPenSymbolBatchParam& param);

    diagramwindows::TBatchGroup SymbolGroup;
    diagramwindows::TBatchGroup PenStyleGroup;
    diagramwindows::TBatchGroup PenColorGroup;
    diagramwindows::TBatchGroup PenWidthGroup;
    QPushButton* ApplyButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void ComboChange(diagramwindows::TBatchGroup& group);
    void Restore(diagramwindows::TBatchGroup& group);
    void PenColorListDblClickCell(int col, int row);

    quarn::TPenSet standardPen_{3, 0, quarn::TPenSet::StyleSolid};
    int32_t standardSymbol_ = 1;
    std::shared_ptr<QStringList> styles_;
    std::shared_ptr<QStringList> widths_;
    std::shared_ptr<QStringList> symbols_;
};

bool RunPenSymbolBatchDialog(QWidget* owner, TPenSymbolBatchParam& param);
