#pragma once
// "標準貫入試験詳細データ": the SPT rows of one boring with the driving
// record behind each, step by step, as a table and as a blow-penetration
// diagram. A ticked step is rejected (every row of the record whose range
// the step touches is derived again, in any layer); a comment is written
// per row. Every change goes into the document at once and marks it; the
// window is modal, made per call, and has no undo and no cancel.

#include "organize/Sptdata.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAdvStringGrid;

namespace quarn {
class TDrawIF;
}

namespace organize {
class TSpt;
class TSptData;
class TSptTestData;
} // namespace organize

// What the count-length diagram shows, in the picture's pixels: the plot
// frame runs from (40, 35) to (340, 335), blows to the right, penetration
// downwards.
struct TCountLengthPlot {
    int blowMax = 50;
    int lengthMax = 300;
    double xScale = 6.0;
    double yScale = 1.0;
    bool anyRejected = false;
    bool lengthMm = true;
    std::vector<int> blowLabels;
    std::vector<QString> lengthLabels;
    QString lengthTitle;
    struct Segment {
        QPoint from;
        QPoint to;
        bool solid = false;
        QColor color;
    };
    struct Point {
        QPoint at;
        QColor color;
        int step = -1;
    };
    // Per curve: the test curve first, then the corrected one.
    struct Curve {
        QColor color;
        bool corrected = false;
        std::vector<Segment> segments;
        std::vector<Point> points;
    };
    std::vector<Curve> curves;
};

// The diagram of the steps for a row lying topOffset..bottomOffset mm below
// the record's top, with the step of the detail grid row selected (header
// counted; 0 or below draws no curve).
TCountLengthPlot BuildCountLengthPlot(const std::vector<organize::TSptDetail>& details, int topOffset, int bottomOffset,
                                      int selectedGridRow, bool lengthMm);
// Draws it through the drawing interface onto a paper of the picture's size,
// 35 device units a pixel (the interface's pens are no thinner than 9).
void DrawCountLengthPlot(quarn::TDrawIF& draw, const TCountLengthPlot& plot, const QSize& size);
// Draws it into a metafile and stretches that onto a white picture of the given size (364 x 355 in the window).
QImage PaintCountLengthPlot(const TCountLengthPlot& plot, const QSize& size);

// The soil class text of a row ("粘性土", "砂質土" ... "不明").
QString SptSoilClassText(const organize::TSptData& row);

class TSptDetailDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSptDetailDialog(QWidget* owner);
    ~TSptDetailDialog() override;

    bool Setup(int32_t layerId, int dataIndex);
    void FillSptSheet(int32_t siteId);
    void ShowDetail(int dataRow);
    void ApplyReject(int stepIndex, bool state);
    void DrawCountLengthGraph(int selectedGridRow);

    void BoringComboChange(int index);
    void SptSheetSelectCell(int gridRow);
    void DetailSheetSelectCell(int gridRow);
    void DetailSheetCheckBoxChange(int gridRow, bool state);
    void CommentEditChange();

    const std::vector<int32_t>& SiteIds() const { return siteIds_; }
    const std::vector<int>& RowIndices() const { return rowIndices_; }
    const TCountLengthPlot& Plot() const { return plot_; }
    organize::TSptTestData* TestData() const { return testData_; }

    QComboBox* BoringCombo = nullptr;
    TAdvStringGrid* SptSheet = nullptr;
    TAdvStringGrid* DetailSheet = nullptr;
    QLabel* CountLengthGraph = nullptr;
    QLineEdit* CommentEdit = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    QString sptRowText(int col, const organize::TSptData& row) const;
    void markModified();

    bool updating_ = false;
    organize::TSpt* spt_ = nullptr;
    int32_t layerId_;
    std::vector<int32_t> siteIds_;
    std::vector<int> rowIndices_;
    organize::TSptTestData* testData_ = nullptr;
    std::vector<organize::TSptDetail> details_;
    int topOffset_ = 0;
    int bottomOffset_ = 0;
    // The SPT sheet row whose detail shows (-1 none).
    int shownRow_ = -1;
    TCountLengthPlot plot_;
};

// Runs the window modally; false when there is nothing to show (after a
// message) and for every ordinary close.
bool ShowSptDetailDialog(QWidget* owner, int32_t layerId, int dataIndex);
