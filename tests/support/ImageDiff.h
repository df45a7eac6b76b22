#pragma once
// Where two images first differ, for the failure messages of pixel tests.
#include <string>

#include <QColor>
#include <QImage>

// "same", or the first pixel at which two images of one size differ and
// their colours there.
inline std::string FirstDifference(const QImage& A, const QImage& B)
{
    if (A.size() != B.size())
        return "sizes " + std::to_string(A.width()) + "x" + std::to_string(A.height()) + " and " +
               std::to_string(B.width()) + "x" + std::to_string(B.height());
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            if (A.pixel(X, Y) != B.pixel(X, Y))
                return "device pixel " + std::to_string(X) + "," + std::to_string(Y) + ": " +
                       QColor(A.pixel(X, Y)).name().toStdString() + " vs " + QColor(B.pixel(X, Y)).name().toStdString();
    return "same";
}
