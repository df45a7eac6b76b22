#pragma once
// The scores of this copy of the program: its ranking, the file that keeps
// it, and when a game's score is entered and written. The main window only
// asks: it shows the ranking and the keeper's texts, and says when a game
// begins, ends and when the program closes.
#include <cstdint>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "mainwindow/Ranking.h"

class QDateTime;
class QLocale;

class TScoreKeeper {
public:
    // Chooses where the ranking file lives and reads it; returns the texts
    // for the player, one box each, none when all went well.
    QStringList Open(const QByteArray& ExecutablePath);
    // A game begins: its score may be entered once, and the list's status
    // marks compare with the ranking as it stands now.
    void BeginGame();
    // The game is over: its score is entered, dated Now, unless it already
    // was or there was no game. Returns whether the ranking took a score
    // that must be written at once, so that no crash can take it.
    [[nodiscard]] bool EnterGame(std::int32_t Score, std::int32_t Level, const QDateTime& Now, const QLocale& Locale);
    // Writes the ranking; the text for the player, empty when all went well.
    [[nodiscard]] QString Save(std::chrono::milliseconds LockWait = PlayingLockWait);
    // The program closes: a game whose clock had run out is over even if its
    // end was never shown, and its score is entered; then the ranking is
    // written, waiting longer for another copy that is saving, since no one
    // waits on this save. The text for the player, empty when all went well.
    [[nodiscard]] QString Close(std::int32_t Score, std::int32_t Level, bool ClockRanOut, const QDateTime& Now,
                                const QLocale& Locale);

    const TRanking& Ranking() const { return FRanking; }
    const QByteArray& FileName() const { return FFileName; }

private:
    TRanking FRanking;
    QByteArray FFileName;
    // Whether the current game's score has gone to the ranking; before the
    // first game there is none to enter.
    bool Entered = true;
};
