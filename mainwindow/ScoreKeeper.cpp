/*
 * A flag that BeginGame clears and EnterGame sets lets the ranking take a game's score once,
 * however often its end is reported; saves go to the path Open chose.
 */
#include "mainwindow/ScoreKeeper.h"

#include "mainwindow/RankFile.h"
#include "mainwindow/RankPlace.h"

QStringList TScoreKeeper::Open(const QByteArray& ExecutablePath)
{
    const TRankPlace Place = ChooseRankPlace(ExecutablePath);
    FFileName = Place.FileName;
    QStringList Texts;
    // The path to read is worked out separately from FFileName, the one Save writes to.
    const QString Error = FRanking.Load(RankFileToRead(ExecutablePath, FFileName));
    if (!Error.isEmpty())
        Texts << Error;
    if (!Place.Problem.isEmpty()) {
        FRanking.KeepNoFile(Place.Problem);
        Texts << Place.Problem;
    }
    return Texts;
}

void TScoreKeeper::BeginGame()
{
    Entered = false;
    FRanking.SaveRankPositions();
}

bool TScoreKeeper::EnterGame(std::int32_t Score, std::int32_t Level, const QDateTime& Now, const QLocale& Locale)
{
    if (Entered)
        return false;
    Entered = true;
    FRanking.AddScore(Score, Level, Now, Locale);
    // Also true when a full ranking drops the score at once, as with 5 points below ten better
    // entries.
    return Score > 0;
}

QString TScoreKeeper::Save(std::chrono::milliseconds LockWait) { return FRanking.Save(FFileName, LockWait); }

QString TScoreKeeper::Close(std::int32_t Score, std::int32_t Level, bool ClockRanOut, const QDateTime& Now,
                            const QLocale& Locale)
{
    // The result is not needed: the save below runs either way.
    if (ClockRanOut)
        static_cast<void>(EnterGame(Score, Level, Now, Locale));
    return Save(ClosingLockWait);
}
