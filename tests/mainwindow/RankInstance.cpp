// One copy of the program as far as its ranking goes, for the tests of two
// copies sharing a file: loads the file at start, then takes commands on its
// standard input, one a line, and answers each on its standard output.
//   add SCORE   enters a game's score (level 1, dated now)
//   save        saves, answering "saved" or the error text
//   saveloop    answers "looping", then saves again and again until killed
// It answers "loaded N" once loaded, and ends at the end of its input.
#include <iostream>
#include <string>

#include <QDateTime>
#include <QLocale>

#include "mainwindow/Ranking.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: rank_instance FILE\n";
        return 2;
    }
    const QByteArray FileName(argv[1]);
    TRanking Ranking;
    const QString LoadError = Ranking.Load(FileName);
    if (!LoadError.isEmpty())
        std::cout << LoadError.toStdString() << std::endl;
    std::cout << "loaded " << Ranking.Records().size() << std::endl;
    std::string Command;
    while (std::cin >> Command) {
        if (Command == "add") {
            std::int32_t Score = 0;
            std::cin >> Score;
            Ranking.AddScore(Score, 1, QDateTime::currentDateTime(), QLocale::c());
            std::cout << "added" << std::endl;
        } else if (Command == "saveloop") {
            std::cout << "looping" << std::endl;
            for (;;)
                static_cast<void>(Ranking.Save(FileName));
        } else if (Command == "save") {
            const QString Error = Ranking.Save(FileName);
            std::cout << (Error.isEmpty() ? std::string("saved") : Error.toStdString()) << std::endl;
        }
    }
    return 0;
}
