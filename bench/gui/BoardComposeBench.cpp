// How long one board composition takes: a full board, a selection and a
// chain banner, into a screen-sized back buffer.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include "AppServices.h"
#include "BoardPainter.h"
#include "GameImages.h"
#include "SquareGrid.h"
#include "mt19937ar.h"

namespace {

TGameState FullBoard()
{
    TGameState State;
    init_genrand(12345);
    for (auto& Row : State.Cells)
        for (std::int32_t& Kind : Row)
            Kind = DrawKind();
    State.Marks[3][2] = State.Marks[3][3] = State.Marks[3][4] = cmMatched;
    State.Selected = {5, 5};
    State.Chain = 2;
    return State;
}

void ComposeBoard(benchmark::State& Bench)
{
    const TGameImages Images;
    TSquareGrid BoardGrid;
    SetUpBoardGrid(BoardGrid, Images.ListIcon.Width());
    TBoardPainter Painter(BoardGrid, Images.ListIcon, Images.ListIcon2);
    QFont WindowFont(QStringLiteral("Century Gothic"));
    WindowFont.setBold(true);
    Painter.SetBannerFont(BannerFontFrom(WindowFont));

    QImage BackBuffer(1920, 1080, static_cast<QImage::Format>(Bench.range(0)));
    const TGameState State = FullBoard();
    for (auto _ : Bench) {
        Painter.Paint(BackBuffer, State);
        benchmark::DoNotOptimize(BackBuffer.constBits());
    }
}
// The back buffer in either of the formats the raster painter copies fastest.
BENCHMARK(ComposeBoard)
    ->Arg(QImage::Format_ARGB32_Premultiplied)
    ->Arg(QImage::Format_RGB32)
    ->Unit(benchmark::kMicrosecond);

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
