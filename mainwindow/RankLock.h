#pragma once
// The lock that keeps two copies of the program from saving the ranking at
// the same time, so that neither loses the other's scores.
#include <chrono>
#include <vector>

#include <QByteArray>
#include <QString>

#include "mainwindow/RankFileHelpers.h"
#include "mainwindow/RankTrust.h"

// Held from Take until the object goes.
class TRankLock {
public:
    // Takes the lock for the ranking file File (checked, so its folder is
    // known), waiting up to Wait for another copy that holds it; the text for
    // the player when it cannot be had (FileName names the file there),
    // empty once it is held.
    [[nodiscard]] QString Take(const TCheckedPath& File, const QByteArray& FileName, std::chrono::milliseconds Wait);

private:
    std::vector<TFd> Held;
};
