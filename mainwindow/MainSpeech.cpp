#include "mainwindow/MainSpeech.h"

#include "boardview/BoardAccessible.h"
#include "boardview/GameImages.h"
#include "engine/Wrap32.h"
#include "mainwindow/RankRecord.h"
#include "mainwindow/Ranking.h"
#include "platform/widgets/AccessibleWidgets.h"
#include "platform/widgets/TGauge.h"
#include "platform/widgets/TLabel.h"
#include "ui_MainUnit.h"

namespace {

constexpr std::int32_t LastSecondsMs = 10000;

// Kinds count from 1, so entry 0 is left out of the total.
std::int32_t Sum(const std::int32_t (&ByKind)[KindCount + 1])
{
    std::int32_t Total = 0;
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Total += ByKind[Kind];
    return Total;
}

QString LevelText(const TGameState& State) { return QStringLiteral("level %1").arg(State.Level); }

QString QuotaText(const TGameState& State) { return QStringLiteral("%1 of every animal to collect").arg(State.Quota); }

QString BonusText(const TGameState& State) { return QStringLiteral("bonus animal ") + AnimalName(State.BonusKind); }

} // namespace

void NameFigures(const Ui::MainForm& Form, const TGameState& State)
{
    Form.LblScore->setAccessibleName(QStringLiteral("score ") + ScoreText(State.Score));
    Form.LblHiScore->setAccessibleName(QStringLiteral("high score ") + Form.LblHiScore->text());
    Form.LblLevel->setAccessibleName(LevelText(State));
    Form.LblNext->setAccessibleName(QuotaText(State));
    TLabel* const Counters[KindCount] = {Form.LblKind1, Form.LblKind2, Form.LblKind3, Form.LblKind4,
                                         Form.LblKind5, Form.LblKind6, Form.LblKind7};
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Counters[Kind - 1]->setAccessibleName(
            QStringLiteral("%1 %2 of %3").arg(AnimalName(Kind)).arg(State.Collected[Kind]).arg(State.Quota));
}

void NameLevelTitle(const Ui::MainForm& Form, const TGameState& State)
{
    Form.LblLevel2->setAccessibleName(LevelText(State));
    Form.LblNext2->setAccessibleName(QuotaText(State));
    const QString Bonus = BonusText(State);
    Form.ImgBonus->setAccessibleName(Bonus);
    Form.ImgBonus2->setAccessibleName(Bonus);
    // Read with the button that has the focus on the panel.
    Form.SpeedButton3->setAccessibleDescription(LevelTitleText(State));
}

QString LevelTitleText(const TGameState& State)
{
    return QStringList{LevelText(State), QuotaText(State), BonusText(State)}.join(QStringLiteral(", "));
}

QStringList Announcements(const TGameState& Before, const TGameState& After)
{
    QStringList Said;
    // A swap clears the selection by itself, which is no news (a swap of
    // two alike animals shows no frame between); a press on a quiet board
    // that clears it is.
    if (After.Selected != Before.Selected && After.Selected != NoCell)
        Said << AnimalName(After.Cells[After.Selected.Row][After.Selected.Col]) + QStringLiteral(" selected");
    else if (After.Selected == NoCell && Before.Selected != NoCell && Before.SwapDir == sdNone &&
             Before.Phase == gpIdle && After.Phase == gpIdle)
        Said << QStringLiteral("deselected");
    // The swapped board is shown while the engine checks it; the next frame
    // either marks its runs or shows it swapped back.
    if (Before.Phase == gpCheckSwap && After.Phase == gpRemove)
        Said << QStringLiteral("swap stands");
    if ((Before.Phase == gpCheckSwap || Before.Phase == gpSwapBack) && After.Phase == gpIdle &&
        After.Score == Before.Score)
        Said << QStringLiteral("no run, swap undone");
    if (After.Chain > Before.Chain && After.Chain > 0)
        Said << QStringLiteral("chain %1").arg(After.Chain + 1);
    const std::int32_t Won = After.Score - Before.Score;
    const std::int32_t Removed = Sum(After.Collected) - Sum(Before.Collected);
    if (Won > 0 && Removed > 0)
        Said << QStringLiteral("%1 animals removed, %2 points").arg(Removed).arg(Won);
    // Raised once the next level is set up: the level cleared is the one before.
    if (After.LevelCleared && !Before.LevelCleared)
        Said << QStringLiteral("level %1 cleared").arg(WrapSub(After.Level, 1));
    if (Before.TimeLeft > LastSecondsMs && After.TimeLeft <= LastSecondsMs && After.TimeLeft >= 0 &&
        After.Level == Before.Level)
        Said << QStringLiteral("ten seconds left");
    return Said;
}

QString TimeUpAnnouncement(std::int32_t Score, std::optional<int> Rank)
{
    // Unlike the score's accessible name, the number is given without ScoreText: 1400 with rank 2
    // reads "time up, score 1400, rank 2".
    const QString Head = QStringLiteral("time up, score %1").arg(Score);
    return Rank ? Head + QStringLiteral(", rank %1").arg(*Rank) : Head + QStringLiteral(", not ranked");
}

TMainSpeech::TMainSpeech(QWidget& Window) : Announcer(new TAnnouncer(&Window)) {}

void TMainSpeech::Say(const QString& Text) { Announcer->Say(Text); }

void TMainSpeech::SpeakChanges(QWidget& Board, const TGameState& State)
{
    if (Spoken) {
        ReportCellChanges(Board, *Spoken, State);
        for (const QString& Text : Announcements(*Spoken, State))
            Announcer->Say(Text);
    }
    Spoken = State;
}

void TMainSpeech::SpeakLevelTitle(const TGameState& State) { Announcer->Say(LevelTitleText(State)); }

void TMainSpeech::SpeakTimeUp(const TGameState& State, const TRanking& Ranking)
{
    std::optional<int> Rank;
    for (int Position = 0; Position < static_cast<int>(Ranking.Records().size()); ++Position)
        if (Ranking.StatusImage(Position) == TRanking::siNew)
            Rank = Position + 1;
    Announcer->Say(TimeUpAnnouncement(State.Score, Rank));
}

void TMainSpeech::NameTimeGauge(const Ui::MainForm& Form)
{
    const int Percent = Form.GaugeTimer->PercentDone();
    if (Percent == NamedGaugePercent)
        return;
    NamedGaugePercent = Percent;
    // Set only when it changes: a screen reader speaks every new name. Put
    // together piece by piece: a format string would be parsed at every step.
    Form.GaugeTimer->setAccessibleName(QStringLiteral("time ") + QString::number(Percent) + QStringLiteral(" %"));
}
