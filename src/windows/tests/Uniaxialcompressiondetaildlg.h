#pragma once
// "一軸圧縮試験詳細データ": one sample of the unconfined compression test in
// detail, read only. The list of its specimens, the strain-stress points of
// the selected one, and the diagram of every specimen's curve, the selected
// one red and the others black, drawn once into a metafile through the
// window's own drawing interface and graph and shown scaled to fit (3 : 4).
//
// A point taken in without strain or stress is listed but left out of the
// axis maxima, the line and the symbols.

#include <QDialog>
#include <memory>

class QLabel;
class QWidget;
class TAdvStringGrid;

namespace organize {
class TUniaxialCompressionData;
class TUniaxialCompressionTest;
} // namespace organize

namespace quarn {
class TDrawIF;
namespace graph {
class TBasicGraph;
}
} // namespace quarn

class TUniaxialCompressionDetailDialog : public QDialog {
    Q_OBJECT
public:
    explicit TUniaxialCompressionDetailDialog(QWidget* owner);
    ~TUniaxialCompressionDetailDialog() override;

    // False after its message when the document has no such test or the
    // test no rows; an index without a row shows the first row.
    bool Setup(int dataIndex);
    void DataListSelectCell(int row);
    void GraphPanelResize();
    // The diagram for the selection recorded again and the picture repainted
    // from it; the point list is left as it is.
    void DrawDiagram();
    // The point list of the selection filled again.
    void FillPointList();

    // The specimen shown in the point list and drawn red.
    int Selected() const { return selected_; }
    quarn::TDrawIF* DrawIF() const { return drawIF_.get(); }
    quarn::graph::TBasicGraph* Graph() const { return graph_.get(); }

    QWidget* DataPanel = nullptr;
    TAdvStringGrid* DataList = nullptr;
    QLabel* SheetLabel = nullptr;
    TAdvStringGrid* SsSheet = nullptr;
    QWidget* GraphPanel = nullptr;
    QLabel* GraphLabel = nullptr;
    QLabel* GraphImage = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureGraph();
    void fitAxes();
    void drawCurves();
    void paintPicture();

    organize::TUniaxialCompressionTest* test_ = nullptr;
    organize::TUniaxialCompressionData* row_ = nullptr;
    std::unique_ptr<quarn::TDrawIF> drawIF_;
    std::unique_ptr<quarn::graph::TBasicGraph> graph_;
    int selected_ = 0;
    bool filling_ = false;
};

// Runs the window modally for the line at dataIndex; the window is gone when
// it returns. Always true.
bool ShowUniaxialCompressionDetailDialog(QWidget* owner, int dataIndex);
