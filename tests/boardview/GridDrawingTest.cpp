// The grid's lines, pixel by pixel and in the order they are drawn.
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include "boardview/SquareGrid.h"

namespace {

// Records the rectangles a painter fills, in order.
class TRecordingEngine : public QPaintEngine {
public:
    // With all features claimed, QPainter hands the fills over as they are instead of emulating
    // what an engine lacks.
    TRecordingEngine() : QPaintEngine(AllFeatures) {}
    // QPainter draws nothing on an engine whose begin returns false.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Both overloads append to the one list, so the order holds whether the grid fills with whole
    // or fractional rectangles.
    void drawRects(const QRectF* Rects, int Count) override { Filled.insert(Filled.end(), Rects, Rects + Count); }
    void drawRects(const QRect* Rects, int Count) override
    {
        for (int i = 0; i < Count; ++i)
            Filled.push_back(QRectF(Rects[i]));
    }
    Type type() const override { return User; }

    std::vector<QRectF> Filled;
};

class TRecordingDevice : public QPaintDevice {
public:
    // paintEngine is const but has to return a pointer that can be written through, hence the
    // mutable Engine.
    QPaintEngine* paintEngine() const override { return &Engine; }
    mutable TRecordingEngine Engine;

protected:
    int metric(PaintDeviceMetric Metric) const override
    {
        switch (Metric) {
        case PdmWidth:
        // Any size that holds the whole grid, 283 pixels for the board, will do.
        case PdmHeight: return 400;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this answer by the same scale, which gives a ratio of exactly 1, so recorded
        // coordinates are the ones DrawGrid used.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth: return 32;
        default: return 96;
        }
    }
};

TSquareGrid MakeGrid(std::int32_t CellSize, std::int32_t LineWidth)
{
    TSquareGrid G;
    G.SetLineWidth(LineWidth);
    G.SetPenColor(clWhite);
    G.SetCellSize(CellSize);
    return G;
}

struct TLineCase {
    std::int32_t CellSize, LineWidth, X, Y;
};

// Which pixels the lines cover, from the line positions of the grid's
// description: line centres at X + HalfLineWidth + k * pitch, a pen of
// LineWidth centred on them, end points excluded.
bool OnHorizontalLine(const TLineCase& C, int Px, int Py)
{
    const int Pitch = C.CellSize + C.LineWidth, Half = C.LineWidth / 2;
    const int Width = Pitch * 8 + C.LineWidth;
    for (int i = 0; i <= 8; ++i) {
        const int Centre = C.Y + Half + i * Pitch;
        // Half is rounded down, so a line of even width reaches one pixel less past its centre:
        // width 2 with its centre at 1 covers rows 0 and 1.
        const int Top = Centre - Half;
        if (Py >= Top && Py < Top + C.LineWidth && Px >= C.X && Px < C.X + Width)
            return true;
    }
    return false;
}

bool OnVerticalLine(const TLineCase& C, int Px, int Py)
{
    const int Pitch = C.CellSize + C.LineWidth, Half = C.LineWidth / 2;
    const int Height = Pitch * 8 + C.LineWidth;
    for (int j = 0; j <= 8; ++j) {
        const int Centre = C.X + Half + j * Pitch;
        const int Left = Centre - Half;
        // Unlike the horizontal lines, which start at X itself, these start Half further on and so
        // end Half beyond the last horizontal band.
        if (Px >= Left && Px < Left + C.LineWidth && Py >= C.Y + Half && Py < C.Y + Half + Height)
            return true;
    }
    return false;
}

TEST(GridDrawing, LinesCoverExactlyTheirBands)
{
    // Odd, even and one-pixel line widths, at the corner and moved away from it. The largest reach
    // is 7 + 1 + 283 = 291, inside the image of 320.
    const TLineCase Cases[] = {{32, 3, 0, 0}, {32, 3, 5, 7}, {24, 2, 0, 0}, {10, 4, 3, 1}, {10, 1, 0, 0}};
    for (const TLineCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "cell " << C.CellSize << " line " << C.LineWidth << " at (" << C.X << ", "
                                        << C.Y << ")");
        const TSquareGrid G = MakeGrid(C.CellSize, C.LineWidth);
        QImage Image(320, 320, QImage::Format_RGB32);
        Image.fill(Qt::black);
        {
            QPainter DC(&Image);
            G.DrawGrid(DC, C.X, C.Y);
        }
        int Wrong = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                const bool Expected = OnHorizontalLine(C, X, Y) || OnVerticalLine(C, X, Y);
                const bool Drawn = Image.pixel(X, Y) == qRgb(255, 255, 255);
                // Wrong goes up only on a mismatch, as && skips it otherwise. The first five are
                // reported one by one; the rest only add to the count.
                if (Expected != Drawn && ++Wrong <= 5)
                    ADD_FAILURE() << "pixel (" << X << ", " << Y << ") " << (Drawn ? "drawn" : "not drawn");
            }
        EXPECT_EQ(Wrong, 0);
    }
}

TEST(GridDrawing, BoardLinesRunWhereTheBoardExpectsThem)
{
    const TSquareGrid G = MakeGrid(32, 3);
    QImage Image(300, 300, QImage::Format_RGB32);
    Image.fill(Qt::black);
    {
        QPainter DC(&Image);
        G.DrawGrid(DC, 0, 0);
    }
    const QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0);
    for (int i = 0; i <= 8; ++i) {
        const int Centre = 1 + 35 * i;
        SCOPED_TRACE(i);
        // Horizontal line i: from x 0 up to, not including, 283.
        EXPECT_EQ(Image.pixel(0, Centre), White);
        EXPECT_EQ(Image.pixel(282, Centre), White);
        EXPECT_EQ(Image.pixel(283, Centre), Black);
        // Vertical line j: from y 1 up to, not including, 284.
        EXPECT_EQ(Image.pixel(Centre, 283), White);
        // The last horizontal band covers rows 280 to 282, so row 283 is white only under the
        // vertical lines, which stand out one row below it.
        EXPECT_EQ(Image.pixel(Centre, 284), Black);
    }
    // The middle of a cell stays untouched.
    EXPECT_EQ(Image.pixel(3 + 16, 3 + 16), Black);
}

TEST(GridDrawing, AllHorizontalLinesComeBeforeAnyVerticalLine)
{
    // All lines have one colour, so an image can't show which was drawn first. The recording
    // device can.
    const TSquareGrid G = MakeGrid(32, 3);
    TRecordingDevice Device;
    {
        QPainter DC(&Device);
        G.DrawGrid(DC, 0, 0);
    }
    const std::vector<QRectF>& Filled = Device.Engine.Filled;
    // Nine lines each way, one rectangle per line. ASSERT, because the loop below reads up to
    // index 17.
    ASSERT_EQ(Filled.size(), 18u);
    for (int i = 0; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Filled[i], QRectF(0, 35 * i, 283, 3)) << "horizontal line " << i << ", top to bottom";
        EXPECT_EQ(Filled[9 + i], QRectF(35 * i, 1, 3, 283)) << "vertical line " << i << ", left to right";
    }
}

} // namespace
