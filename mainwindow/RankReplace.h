#pragma once
// Replacing the ranking file as one step: the new text goes to a new file in
// the same folder that is written, flushed to the disk and closed, every
// step checked, and only then takes the file's place.
#include <QByteArray>

#include "mainwindow/RankFile.h"

// Puts Text in the place of Target (the file itself, no link); FileName is
// the name the player knows it by. Until it is whole the new file has no
// name where the file system allows; on a failure before the file is
// replaced the earlier file stays as it was and nothing new is left.
TRankFileUpdate ReplaceFile(const QByteArray& Target, const QByteArray& Text, const QByteArray& FileName);

// Removes the new files that copies killed in the middle of a save left
// beside Target: every one of the player's. Only while the save lock is
// held: then no other copy is saving, so a new file found can only be one
// whose save has ended, whatever process numbers tell in which namespace.
void RemoveLeftNewFiles(const QByteArray& Target);
