#pragma once
// The settings sheet of one graph: typed rows in a TAdvStringGrid (a fixed
// column, the caption column, the value column; one fixed row), each editing
// one setting through its definition; every accepted change calls the change
// handler so the owner redraws the diagram. A shape laid over the graph's
// picture can be dragged and resized with the mouse (to place a legend).
//
// Qt forms: the picture is a QLabel showing a pixmap, the shape any widget
// (a QFrame) over it, the colour dialog a TColorDialogIF (a QColorDialog one
// for the program, a scripted one in tests). SetGrid binds the grid's events
// to the Sheet... operations; a refused typed text puts back the text the
// cell had when it was selected. Nothing here shows a message.

#include "graph/editor/Graphitemdefine.h"
#include "graph/editor/Quarnmouse.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QObject;
class QPainter;
class QWidget;
namespace quarn::param {
template <typename T> class TParam;
class TFloatParam;
class TDepthParam;
} // namespace quarn::param

namespace quarn::graph {

class TBasicGraph;

// The colour dialog as the sheet uses it; Execute answers false when the
// user cancels.
class TColorDialogIF {
public:
    virtual ~TColorDialogIF();
    virtual void SetColor(TColor color) = 0;
    virtual TColor Color() const = 0;
    virtual bool Execute() = 0;
};

// The program's colour dialog (modal QColorDialog).
class TQtColorDialog : public TColorDialogIF {
public:
    explicit TQtColorDialog(QWidget* parent = nullptr) : parent_(parent) {}
    void SetColor(TColor color) override { color_ = color; }
    TColor Color() const override { return color_; }
    bool Execute() override;

private:
    QWidget* parent_;
    TColor color_ = 0;
};

// The screen's size in 1/100 mm and in pixels, across and down.
using TDeviceSizeFunc = std::function<bool(double& horzSize, double& horzPixels, double& vertSize, double& vertPixels)>;

using TChangeHandler = std::function<void(QObject* sender, int column, int row)>;

class TBasicGraphSettingManager {
public:
    TBasicGraphSettingManager();
    TBasicGraphSettingManager(const TBasicGraphSettingManager&) = delete;
    TBasicGraphSettingManager& operator=(const TBasicGraphSettingManager&) = delete;

    // Set-up.
    void SetGrid(TAdvStringGrid* grid);
    void SetViewImage(QLabel* image, bool fit);
    void SetShapeControl(QWidget* shape);
    void SetColorDialog(TColorDialogIF* dialog);
    void SetChangeHandler(TChangeHandler handler);
    // Replaces the screen measure (the fixed reference device by default).
    void SetDeviceSizeFunc(TDeviceSizeFunc func);

    virtual void Changed(QObject* sender, int column, int row);
    virtual void ClearSheet();
    virtual int32_t IndexToStrokeWidth(int32_t index);
    virtual int32_t StrokeWidthToIndex(int32_t width);
    virtual int32_t IndexToStrokeStyle(int32_t index);
    virtual int32_t StrokeStyleToIndex(int32_t style);
    virtual int32_t IndexToGaugeType(int32_t index);
    virtual int32_t GaugeTypeToIndex(int32_t type);
    virtual int32_t IndexToTitlePos(int32_t index);
    virtual int32_t TitlePosToIndex(int32_t position);
    virtual ~TBasicGraphSettingManager();
    virtual bool Refresh();
    virtual bool AttachGraph(TBasicGraph* graph, bool fit);
    virtual void Detach();
    virtual bool FitGraphToImage();
    virtual void SheetKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
    virtual void SheetMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    virtual void SheetMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void SheetDrawCell(QObject* sender, int column, int row, QPainter* painter, const QRect& rect);
    virtual void SheetClickCell(QObject* sender, int column, int row);
    virtual void SheetDblClickCell(QObject* sender, int column, int row);
    virtual void SheetButtonClick(QObject* sender, int column, int row);
    virtual void SheetEnter(QObject* sender);
    virtual void SheetExit(QObject* sender);
    virtual void SheetGetAlignment(QObject* sender, int column, int row, TAlignment& horizontal, TVAlignment& vertical);
    virtual void SheetGetCellColor(QObject* sender, int column, int row, int state, int& brush, int& font);
    virtual void SheetGetEditorProp(QObject* sender, int column, int row);
    virtual void SheetGetEditorType(QObject* sender, int column, int row, TEditorType& editor);
    virtual void SheetIsFixedCell(QObject* sender, int column, int row, bool& isFixed);
    virtual void SheetGetFloatFormat(QObject* sender, int column, int row, bool& isFloat, QString& format);
    virtual void SheetGridHint(QObject* sender, int column, int row, QString& hint);
    virtual void SheetSelectCell(QObject* sender, int column, int row, bool& canSelect);
    virtual void SheetComboChange(QObject* sender, int column, int row, int itemIndex, const QString& selection);
    virtual void SheetCellValidate(QObject* sender, int column, int row, QString& value, bool& valid);
    virtual void SheetColorSelected(QObject* sender, int column, int row, TColor color);
    virtual void ShapeMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void ShapeMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    virtual void ShapeMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void ShapeMouseLeave(QObject* sender);
    virtual void HideShape();

    // Rows; each adds one item at the end.
    void AddNode(int level, const QString& caption, TColor rowColor);
    void AddListItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                     std::shared_ptr<TBasicSelItemIo> io, bool allowEmpty);
    void AddListItemByFunc(int level, const QString& caption, const QString& hint, TColor rowColor, TIntGetter getter,
                           TIntSetter setter, const TItemList& choices, bool allowEmpty);
    void AddBoolItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                     quarn::param::TParam<bool>& param, const TItemList& choices);
    void AddBoolIoItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                       std::shared_ptr<TBasicSelItemIo> io);
    void AddBoolItemByFunc(int level, const QString& caption, const QString& hint, TColor rowColor, TBoolGetter getter,
                           TBoolSetter setter, const TItemList& choices);
    void AddIntItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                    quarn::param::TParam<int32_t>& param, int32_t defaultValue, int32_t minimum, int32_t maximum);
    void AddDepthItem(int level, const QString& caption, const QString& hint, TColor rowColor, TDepth* depth,
                      int32_t defaultRaw, int32_t minimumRaw, int32_t maximumRaw);
    void AddFloatItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                      quarn::param::TFloatParam& param, double defaultValue, double minimum, double maximum);
    void AddFloatIoItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                        std::shared_ptr<TBasicFloatIo> io);
    void AddFixFloatItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                         TFixFloatGetter getter, TFixFloatSetter setter, uint16_t decimals, int32_t startRaw);
    void AddFixFloatIoItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                           std::shared_ptr<TBasicFixFloatIo> io);
    void AddTextItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                     quarn::param::TParam<QString>& param, bool textOption);
    void AddColorItem(int level, const QString& caption, const QString& hint, TColor rowColor, TColor* color,
                      const TColorNames& names);
    void AddPenColorItem(int level, const QString& caption, const QString& hint, TColor rowColor, quarn::TPenSet* pen,
                         const TColorNames& names);
    void AddButtonItem(int level, const QString& caption, const QString& buttonText, TColor rowColor,
                       TButtonClick onClick);

    // The definition list.
    void RegisterItem(const TItemPtr& item);
    TItemPtr FindItem(const TBasicItemDefine* item) const;
    TBasicItemDefine* ItemAt(int row) const;
    const std::vector<TItemPtr>& Items() const { return items_; }

    bool IsShapeVisible() const;
    bool RefreshSheet();
    void WriteRows(int firstRow);
    static QString IndentCaption(int level, const QString& caption);
    bool PixelsToModel(int x, int y, int width, int height, QRect& rect) const;
    void InitColorChoices();
    void InitColorChoicesWithWhite();

    TBasicGraph* Graph() const { return graph_; }
    TAdvStringGrid* Grid() const { return grid_; }
    QWidget* Shape() const { return shape_; }
    TShapeMouse& ShapeMouse() { return shapeMouse_; }
    quarn::advstringgrid::TQuarnAdvStringGrid& GridHandler() { return gridHandler_; }
    int CaptionColumn() const { return fixedCols_; }
    int ValueColumn() const { return fixedCols_ + 1; }

    TColorNames colorChoices;
    TColorNames colorChoicesWithWhite;
    int32_t colorSelectionStyle = 1;

private:
    void runColorDialog(QObject* sender, int column, int row, TBasicItemDefine* item);

    TBasicGraph* graph_ = nullptr;
    TAdvStringGrid* grid_ = nullptr;
    QLabel* viewImage_ = nullptr;
    QWidget* shape_ = nullptr;
    TColorDialogIF* colorDialog_ = nullptr;
    TChangeHandler changeHandler_;
    std::vector<TItemPtr> items_;
    TShapeMouse shapeMouse_;
    quarn::advstringgrid::TQuarnAdvStringGrid gridHandler_;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    TDeviceSizeFunc deviceSize_;
};

} // namespace quarn::graph
