// How long one board composition takes: a full board and a selection, with
// and without a chain banner, into a screen-sized back buffer.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include "boardview/BoardPainter.h"
#include "boardview/GameImages.h"
#include "boardview/SquareGrid.h"
#include "platform/widgets/FontStandIns.h"
#include "tests/support/BoardFixture.h"

namespace {

TGameState FullBoard(std::int32_t Chain)
{
    TGameState State = StateDrawnFromSeed(12345);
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
        if (IsEmptyRect(Painter.Paint(BackBuffer, State))) {
            Bench.SkipWithError("the painter skipped the frame");
            return;
        }
        // Writable access counts as a change of the buffer, so the painter
        // composes the same board again instead of skipping it.
        benchmark::DoNotOptimize(BackBuffer.bits());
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
