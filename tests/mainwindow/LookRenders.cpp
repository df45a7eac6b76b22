// Renders the four screens a player sees (the first screen, the playing
// screen, the game-over screen with a full ranking, the info window) into
// PNG files, from fixed game states, so that runs under different desktop
// schemes, styles, fonts and scale factors can be compared pixel by pixel.
// Usage: look_renders FOLDER [Qt options such as -style Fusion]
#include <cstdio>
#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

#include "boardview/SquareGrid.h"
#include "infowindow/Info.h"
#include "mainwindow/MainUnit.h"
#include "platform/widgets/FontStandIns.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/GatedClock.h"
#include "ui_MainUnit.h"

namespace {

// Row 1 holds two 4s at columns 2 and 3, and the 4 at row 0, column 1 can drop beside them; no run
// stands yet, so nothing bursts before the picture is taken.
constexpr TBoardText PlayingBoard = {
    "14736251", "36441473", "51473625", "73625147", "25147362", "47362514", "62514736", "14736251",
};

// Ten entries, so that the ranks run to 10 and one score has moved down.
const char FullRanking[] = "9000,9,2024/01/05/09:03:07\r\n8000,8,2024/01/06/10:00:00\r\n7000,7,2024/01/07/11:00:00\r\n"
                           "6000,6,2024/01/08/12:00:00\r\n5000,5,2024/01/09/13:00:00\r\n4000,4,2024/01/10/14:00:00\r\n"
                           "3000,3,2024/01/11/15:00:00\r\n2000,2,2024/01/12/16:00:00\r\n1000,1,2024/01/13/17:00:00\r\n"
                           "500,1,2024/01/14/18:00:00\r\n";

// Stands in for live readings, which would make the info picture differ from run to run.
TStatusFigures FixedFigures()
{
    TStatusFigures F;
    // The ull suffix keeps the shifts in 64 bits: 8 << 30 would already overflow a 32-bit int.
    F.AvailPhys = 3ull << 30;
    F.TotalPhys = 8ull << 30;
    F.AvailPageFile = 5ull << 30;
    F.TotalPageFile = 10ull << 30;
    F.AvailVirtual = 100ull << 40;
    F.TotalVirtual = 128ull << 40;
    F.WorkingSetSize = 50ull << 20;
    F.PeakWorkingSetSize = 60ull << 20;
    F.PageFaultCount = 12345;
    F.PagefileUsage = 40ull << 20;
    F.KernelSeconds = 1;
    F.UserSeconds = 2;
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, so each part of the time is non-zero.
    F.ProcessSeconds = 3725;
    return F;
}

class TRenderer {
public:
    explicit TRenderer(const QString& Folder) : Folder(Folder) { SetClock(&Clock); }
    ~TRenderer() { SetClock(nullptr); }

    // A failed step does not stop the later pictures; it only turns the result false.
    bool RenderAll()
    {
        QFile::remove(RankPath());
        Open();
        Save(*Form, "first");
        const bool Playing = ShowPlaying();
        if (Playing)
            Save(*Form, "playing");
        // Closing a form writes the ranking file, so the prepared ranking can only be laid down
        // after this and before the next Open reads it.
        Close();
        WriteFullRanking();
        Open();
        Save(*Form, "ranking");
        Close();
        QFile::remove(RankPath());
        TInfoForm Info(FixedFigures);
        Info.show();
        QTest::qWait(50);
        Save(Info, "info");
        return Playing && Failures == 0;
    }

private:
    static QString RankPath() { return QCoreApplication::applicationFilePath() + QStringLiteral(".dat"); }

    void WriteFullRanking()
    {
        QFile File(RankPath());
        // sizeof counts the closing NUL, which write does not send, hence the - 1. A short write
        // counts as a failure too.
        if (!File.open(QIODevice::WriteOnly) || File.write(FullRanking) != qint64(sizeof FullRanking - 1))
            ++Failures;
    }

    void Open()
    {
        Form = std::make_unique<TMainForm>();
        TGameThread* Engine = &Form->Game();
        Clock.SetReleaseWhen([Engine] { return Engine->Terminated(); });
        Form->show();
        QTest::qWait(50);
    }

    void Close()
    {
        // The release condition must outlive the form, whose engine may still be held in a sleep.
        // Afterwards its engine pointer dangles, so it is dropped, and the clock is opened for the
        // next form.
        Form.reset();
        Clock.SetReleaseWhen(nullptr);
        Clock.Open();
    }

    // Serves both the engine's synchronized calls and the window's events, as either side may wait
    // on the other. The round limit turns a hang into false.
    bool PumpUntil(const std::function<bool()>& Done)
    {
        for (int Round = 0; Round < 200000 && !Done(); ++Round) {
            TThread::CheckSynchronize(1);
            QCoreApplication::processEvents();
        }
        return Done();
    }

    // The board laid out, one animal selected, the engine held between turns.
    bool ShowPlaying()
    {
        const Ui::MainForm& Ui = Form->Components();
        QTest::mouseClick(Ui.SpeedButton2, Qt::LeftButton);
        LayBoard(Form->Game(), PlayingBoard);
        // Held before the start button is pressed, so that the engine stops at its first sleep.
        Clock.Hold();
        QTest::mouseClick(Ui.SpeedButton3, Qt::LeftButton);
        if (!PumpUntil([&] { return Clock.Held(); }))
            return false;
        // Column first, then row: this is the 6 at row 3, column 2.
        const TRect Cell = Grid.CellRect(2, 3);
        const QPointF At(Cell.Left + 10, Cell.Top + 10);
        QMouseEvent Release(QEvent::MouseButtonRelease, At, Ui.BoxGame->mapToGlobal(At), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(Ui.BoxGame, &Release);
        // Read before Allow, as the engine may pass at once. Held alone would not do, since it is
        // still true from the sleep before.
        const int Target = Clock.Passed() + 1;
        Clock.Allow(1);
        const bool Stepped = PumpUntil([&] { return Clock.Passed() >= Target && Clock.Held(); });
        QTest::qWait(50);
        return Stepped;
    }

    void Save(QWidget& Window, const char* Name)
    {
        const QString File = QDir(Folder).filePath(QString::fromLatin1(Name) + QStringLiteral(".png"));
        if (!Window.grab().toImage().save(File)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(File));
            ++Failures;
        }
    }

    QString Folder;
    TGatedClock Clock;
    std::unique_ptr<TMainForm> Form;
    int Failures = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Takes Qt's own options out of argc and argv, so the count below sees only what is left.
    QApplication Application(argc, argv);
    RegisterFontSubstitutes();
    if (argc < 2) {
        std::fprintf(stderr, "usage: look_renders FOLDER [Qt options]\n");
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    return TRenderer(QString::fromLocal8Bit(argv[1])).RenderAll() ? 0 : 1;
}
