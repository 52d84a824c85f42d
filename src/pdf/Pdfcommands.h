/*
 * Holds drawing results as small typed records that are filled once and read back later in the
 * order they were added. Each concrete class hands its own Kind up to the base class, and the
 * content writer switches on that number and casts to the matching class. State records such as
 * font, colour and dash affect the graphics recorded after them, so the order inside a container
 * is part of the drawing.
 */
#pragma once
// What a page of a PDF document records while it is drawn: one command per
// path, arc, ellipse, text and state change, in PDF user space (points, y
// upwards). A page is itself a container of commands, and the root holds the
// pages. Commands live in shared pointers only; a command's parent is a plain
// back reference.

#include "pdf/Pdfstate.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace quarn::pdf {

struct TPdfPoint {
    double x = 0.0;
    double y = 0.0;
    // Exact comparison without a tolerance: LineTo uses it to drop a point that repeats the last
    // one, while points that differ by a rounding error stay distinct.
    bool operator==(const TPdfPoint& other) const { return x == other.x && y == other.y; }
};

// 72 / 2540: hundredths of a millimetre to points.
constexpr double kPointsPerHundredthMm = 0.028346456692913385;

// Declared ahead because the base class points to its container, which is itself derived from that
// base.
class TBasicPdfContainer;

class TBasicPdfCommand {
public:
    virtual ~TBasicPdfCommand() = default;
    // The tag that writeCommand trusts for its static_cast. A class that passed another class's
    // Kind to the constructor would be read as the wrong type.
    int GetKind() const { return kind_; }
    TBasicPdfContainer* Parent() const { return parent_; }
    void SetParent(TBasicPdfContainer* parent) { parent_ = parent; }

protected:
    explicit TBasicPdfCommand(int kind) : kind_(kind) {}

private:
    // Not an owner: the container already holds the command by shared_ptr, and an owning pointer
    // back would form a cycle that never frees either. It is null until Add sets it.
    TBasicPdfContainer* parent_ = nullptr;
    int kind_;
};

// Base of the commands that put something on the page; state commands derive from TBasicPdfCommand
// directly.
class TBasicPdfGraphic : public TBasicPdfCommand {
protected:
    using TBasicPdfCommand::TBasicPdfCommand;
};

// A run of points in which curves are marked by index. Points outside a curve are line ends, apart
// from the first, which is where the path begins. A path needs a point before its first curve,
// since WritePath looks for curve starts from index 1 on.
class TPdfPath : public TBasicPdfGraphic {
public:
    static constexpr int Kind = 3;
    static std::shared_ptr<TPdfPath> Create();
    void AddPoint(const TPdfPoint& point) { points_.push_back(point); }
    void AddPoint(double x, double y) { points_.push_back({x, y}); }
    void AddBezier(const TPdfPoint& control1, const TPdfPoint& control2, const TPdfPoint& end);
    int PointCount() const { return int(points_.size()); }
    // Throws std::out_of_range for a bad index; a negative one turns into a huge std::size_t and
    // throws as well.
    const TPdfPoint& Point(int index) const { return points_.at(std::size_t(index)); }
    // The path must hold a point, since back() on an empty vector is undefined; LineTo tests
    // PointCount first.
    const TPdfPoint& LastPoint() const { return points_.back(); }
    int BezierCount() const { return int(bezierStarts_.size()); }
    int BezierStart(int index) const { return bezierStarts_.at(std::size_t(index)); }
    void SetClose(bool on) { close_ = on; }
    void SetStroke(bool on) { stroke_ = on; }
    void SetFill(bool on) { fill_ = on; }
    bool IsClose() const { return close_; }
    bool IsStroke() const { return stroke_; }
    bool IsFill() const { return fill_; }
    TPdfPath() : TBasicPdfGraphic(Kind) {}

private:
    std::vector<TPdfPoint> points_;
    // Indexes into points_ of each curve's first control point, in ascending order. The second
    // control point and the end follow directly after it.
    std::vector<int> bezierStarts_;
    bool close_ = false;
    bool stroke_ = true;
    bool fill_ = false;
};

// Centre and radii are in points, angles in degrees, running counterclockwise. An end below the
// start means that the arc passes through 0.
class TPdfArc : public TBasicPdfGraphic {
public:
    static constexpr int Kind = 5;
    static std::shared_ptr<TPdfArc> Create(const TPdfPoint& centre, double rx, double ry, double start, double end);
    TPdfArc(const TPdfPoint& centre, double rx, double ry, double start, double end)
        : TBasicPdfGraphic(Kind), centre_(centre), rx_(rx), ry_(ry), start_(start), end_(end)
    {
    }
    const TPdfPoint& Centre() const { return centre_; }
    double RadiusX() const { return rx_; }
    double RadiusY() const { return ry_; }
    double StartAngle() const { return start_; }
    double EndAngle() const { return end_; }

private:
    TPdfPoint centre_;
    double rx_, ry_, start_, end_;
};

// The outline is stroked in either case; the fill flag only adds the interior.
class TPdfEllipse : public TBasicPdfGraphic {
public:
    static constexpr int Kind = 6;
    static std::shared_ptr<TPdfEllipse> Create(const TPdfPoint& centre, double rx, double ry, bool fill);
    TPdfEllipse(const TPdfPoint& centre, double rx, double ry, bool fill)
        : TBasicPdfGraphic(Kind), centre_(centre), rx_(rx), ry_(ry), fill_(fill)
    {
    }
    const TPdfPoint& Centre() const { return centre_; }
    double RadiusX() const { return rx_; }
    double RadiusY() const { return ry_; }
    bool IsFill() const { return fill_; }

private:
    TPdfPoint centre_;
    double rx_, ry_;
    bool fill_;
};

// Text that is already encoded, with its placement. The angle is in degrees and the width ratio in
// percent, 100 being the natural width; a nonzero vertical value makes the ratio act along y
// instead of x.
class TPdfText : public TBasicPdfGraphic {
public:
    static constexpr int Kind = 8;
    // Empty when the font set cannot encode the text. When the font set
    // writes spaces as adjustments (TBasicFontSet::SpaceAdjustment) and the
    // text holds one, the operand is a TJ array, "[<hex> -500 <hex>]", and
    // the actual text carries the whole text for extraction.
    static std::shared_ptr<TPdfText> Create(const TPdfPoint& position, const TPdfFont& font, const QString& text);
    TPdfText(const TPdfPoint& position, double angle, double widthRatio, int vertical, const QByteArray& operand,
             const QByteArray& actualText = {})
        : TBasicPdfGraphic(Kind), position_(position), angle_(angle), widthRatio_(widthRatio), vertical_(vertical),
          operand_(operand), actualText_(actualText)
    {
    }
    const TPdfPoint& Position() const { return position_; }
    double Angle() const { return angle_; }
    double WidthRatio() const { return widthRatio_; }
    int Vertical() const { return vertical_; }
    // "<hex>" for Tj, or "[...]" for TJ.
    const QByteArray& Operand() const { return operand_; }
    // A plain hex string starts with '<', so the first byte is enough to choose between Tj and TJ.
    bool IsArray() const { return operand_.startsWith('['); }
    // "<FEFF...>" (UTF-16BE with its byte-order mark), or empty.
    const QByteArray& ActualText() const { return actualText_; }

private:
    TPdfPoint position_;
    double angle_, widthRatio_;
    int vertical_;
    QByteArray operand_;
    QByteArray actualText_;
};

// Selects font and size for the text that follows. It shares ownership of the font set, because
// the font resource is looked up only when the page is written.
class TPdfFontTypePoint : public TBasicPdfCommand {
public:
    static constexpr int Kind = 9;
    static std::shared_ptr<TPdfFontTypePoint> Create(const TPdfFont& font);
    TPdfFontTypePoint(std::shared_ptr<TBasicFontSet> set, double size)
        : TBasicPdfCommand(Kind), set_(std::move(set)), size_(size)
    {
    }
    const std::shared_ptr<TBasicFontSet>& FontSet() const { return set_; }
    double Size() const { return size_; }

private:
    std::shared_ptr<TBasicFontSet> set_;
    double size_;
};

class TPdfFontSpace : public TBasicPdfCommand {
public:
    static constexpr int Kind = 10;
    static std::shared_ptr<TPdfFontSpace> Create(const TPdfFont& font);
    explicit TPdfFontSpace(double spacing) : TBasicPdfCommand(Kind), spacing_(spacing) {}
    double Spacing() const { return spacing_; }

private:
    double spacing_;
};

// The line width in points, already converted by Create.
class TPdfStrokeWidth : public TBasicPdfCommand {
public:
    static constexpr int Kind = 11;
    static std::shared_ptr<TPdfStrokeWidth> Create(const TStrokeState& state);
    explicit TPdfStrokeWidth(double width) : TBasicPdfCommand(Kind), width_(width) {}
    double Width() const { return width_; }

private:
    double width_;
};

// Carries the width as well as the pattern, because a scaled pattern is multiplied by it on
// output. A later TPdfStrokeWidth does not change the dashes of a style already recorded.
class TPdfStrokeStyle : public TBasicPdfCommand {
public:
    static constexpr int Kind = 12;
    static std::shared_ptr<TPdfStrokeStyle> Create(const TStrokeState& state);
    TPdfStrokeStyle(std::shared_ptr<TBasicStrokeSet> set, double width)
        : TBasicPdfCommand(Kind), set_(std::move(set)), width_(width)
    {
    }
    const std::shared_ptr<TBasicStrokeSet>& StrokeSet() const { return set_; }
    double Width() const { return width_; }

private:
    std::shared_ptr<TBasicStrokeSet> set_;
    double width_;
};

class TPdfStrokeColor : public TBasicPdfCommand {
public:
    static constexpr int Kind = 13;
    static std::shared_ptr<TPdfStrokeColor> Create(const TStrokeState& state);
    explicit TPdfStrokeColor(int colour) : TBasicPdfCommand(Kind), colour_(colour) {}
    int Colour() const { return colour_; }

private:
    int colour_;
};

// Sets the fill colour for text and for filled shapes alike, as PDF has one nonstroking colour for
// both.
class TPdfFontFillColor : public TBasicPdfCommand {
public:
    static constexpr int Kind = 14;
    static std::shared_ptr<TPdfFontFillColor> Create(std::uint32_t colour);
    explicit TPdfFontFillColor(std::uint32_t colour) : TBasicPdfCommand(Kind), colour_(colour) {}
    std::uint32_t Colour() const { return colour_; }

private:
    std::uint32_t colour_;
};

// An ordered list of commands. Order matters, since each state command applies to what comes after
// it.
class TBasicPdfContainer : public TBasicPdfCommand {
public:
    // Sets the command's parent and appends it; allocation errors are thrown.
    bool Add(const std::shared_ptr<TBasicPdfCommand>& command);
    unsigned Count() const { return unsigned(commands_.size()); }
    // Returns a shared pointer, so the command outlives a ClearCommands call for as long as the
    // caller holds it. An index past the end throws.
    std::shared_ptr<TBasicPdfCommand> At(unsigned index) const { return commands_.at(index); }
    void ClearCommands() { commands_.clear(); }

protected:
    using TBasicPdfCommand::TBasicPdfCommand;

private:
    std::vector<std::shared_ptr<TBasicPdfCommand>> commands_;
};

class TPdfPage : public TBasicPdfContainer {
public:
    // Being a command itself, a page can be added to a TPdfRoot like any other entry.
    static constexpr int Kind = 17;
    static std::shared_ptr<TPdfPage> Create();
    TPdfPage() : TBasicPdfContainer(Kind) {}
    double width = 0.0;  // points
    double height = 0.0; // points
    int landscape = 0;
};

class TPdfRoot : public TBasicPdfContainer {
public:
    static constexpr int Kind = 18;
    TPdfRoot() : TBasicPdfContainer(Kind) {}
};

} // namespace quarn::pdf
