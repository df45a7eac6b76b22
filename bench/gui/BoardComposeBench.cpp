// How long one board composition takes: a full board and a selection, with
// and without a chain banner, into a screen-sized back buffer. PlainCompose
// paints the same frame step by step (white, grid lines, selection, every
// picture through its mask, the outlined banner text) without the painter's
// prepared tiles and banners, as the measure of what those caches save.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "AppServices.h"
#include "BoardPainter.h"
#include "CellTiles.h"
#include "GameImages.h"
#include "OutlinedText.h"
#include "SquareGrid.h"
#include "mt19937ar.h"

namespace {

TGameState FullBoard(std::int32_t Chain)
{
    TGameState State;
    init_genrand(12345);
    for (auto& Row : State.Cells)
        for (std::int32_t& Kind : Row)
            Kind = DrawKind();
    State.Marks[3][2] = State.Marks[3][3] = State.Marks[3][4] = cmMatched;
    State.Selected = {5, 5};
    State.Chain = Chain;
    return State;
}

QFont BannerFont()
{
    QFont WindowFont(QStringLiteral("Century Gothic"));
    WindowFont.setBold(true);
    return BannerFontFrom(WindowFont);
}

// Arguments: the back buffer's format, and the chain (0: no banner).
void ComposeBoard(benchmark::State& Bench)
{
    const TGameImages Images;
    TSquareGrid BoardGrid;
    SetUpBoardGrid(BoardGrid, Images.ListIcon.Width());
    TBoardPainter Painter(BoardGrid, Images.ListIcon, Images.ListIcon2);
    Painter.SetBannerFont(BannerFont());

    QImage BackBuffer(1920, 1080, static_cast<QImage::Format>(Bench.range(0)));
    const TGameState State = FullBoard(static_cast<std::int32_t>(Bench.range(1)));
    for (auto _ : Bench) {
        Painter.Paint(BackBuffer, State);
        benchmark::DoNotOptimize(BackBuffer.constBits());
    }
}

// The frame painted step by step, without the painter's prepared tiles and banners.
void ComposePlain(QImage& BackBuffer, const TSquareGrid& BoardGrid, const TGameImages& Images, const QFont& Font,
                  const TGameState& State)
{
    const TRect Board{0, 0, BoardGrid.Width(), BoardGrid.Height()};
    QPainter DC(&BackBuffer);
    DC.fillRect(0, 0, Board.Right, Board.Bottom, Qt::white);
    BoardGrid.DrawGrid(DC, 0, 0);
    for (std::int32_t Col = 0; Col < BoardSize; ++Col)
        for (std::int32_t Row = 0; Row < BoardSize; ++Row) {
            const TRect R = BoardGrid.CellRect(Col, Row);
            if (State.Selected == TCell{Row, Col})
                DrawSelection(DC, R);
            const std::int32_t Kind = State.Cells[Row][Col];
            switch (State.Marks[Row][Col]) {
            case cmNormal: Images.ListIcon.Draw(DC, R.Left, R.Top, Kind); break;
            case cmMatched:
            case cmSwept: Images.ListIcon.Draw(DC, R.Left, R.Top, Kind + TGameImages::ExcitedOffset); break;
            default: Images.ListIcon2.Draw(DC, R.Left, R.Top, TGameImages::BurstIndex); break;
            }
        }
    DC.setFont(Font);
    DrawOutlinedText(DC, Board, BannerText(BannerCode(State)));
}

void PlainCompose(benchmark::State& Bench)
{
    const TGameImages Images;
    TSquareGrid BoardGrid;
    SetUpBoardGrid(BoardGrid, Images.ListIcon.Width());
    const QFont Font = BannerFont();

    QImage BackBuffer(1920, 1080, static_cast<QImage::Format>(Bench.range(0)));
    const TGameState State = FullBoard(static_cast<std::int32_t>(Bench.range(1)));
    // Without a banner both must land the same pixels, or the figures compare
    // nothing. (The prepared banner's anti-aliased edges over the animals may
    // differ from text drawn in place by a few levels.)
    if (State.Chain == 0) {
        QImage Painted(BackBuffer.size(), BackBuffer.format());
        TBoardPainter Painter(BoardGrid, Images.ListIcon, Images.ListIcon2);
        Painter.Paint(Painted, State);
        ComposePlain(BackBuffer, BoardGrid, Images, Font, State);
        const QRect Board(0, 0, BoardGrid.Width(), BoardGrid.Height());
        if (BackBuffer.copy(Board) != Painted.copy(Board)) {
            Bench.SkipWithError("the plain compose differs from the painter's frame");
            return;
        }
    }
    for (auto _ : Bench) {
        ComposePlain(BackBuffer, BoardGrid, Images, Font, State);
        benchmark::DoNotOptimize(BackBuffer.constBits());
    }
}

// The back buffer in either of the formats the raster painter copies fastest,
// each with a chain banner and without.
void Formats(benchmark::internal::Benchmark* B)
{
    for (const auto Format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
        for (const int Chain : {2, 0})
            B->Args({Format, Chain});
    B->ArgNames({"format", "chain"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(ComposeBoard)->Apply(Formats);
BENCHMARK(PlainCompose)->Apply(Formats);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    RegisterFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
