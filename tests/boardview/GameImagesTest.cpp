// The pictures: the lists' counts and sizes, drawing through transparency,
// the same animal everywhere, the strip's transparent colour, scaling.
#include <cstdlib>

#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>

#include "boardview/GameImages.h"
#include "boardview/TColor.h"

namespace {

const TGameImages& Images()
{
    // Built on the first call, which comes from inside a test, when main has already made the
    // QGuiApplication that pixmaps need. An object at namespace scope would be built before main
    // runs.
    static const TGameImages Loaded;
    return Loaded;
}

// The main colour of each kind's head, by which a player tells it apart.
const QRgb MainColours[KindCount + 1] = {
    0,
    qRgb(223, 0, 0),     // monkey
    qRgb(255, 255, 255), // panda
    qRgb(244, 237, 2),   // giraffe
    qRgb(197, 126, 171), // hippo
    qRgb(147, 205, 238), // elephant
    qRgb(101, 203, 0),   // crocodile
    qRgb(238, 156, 0),   // lion
};

// Each channel is compared by itself, and a difference of exactly Tolerance still counts as near.
bool Near(QRgb A, QRgb B, int Tolerance)
{
    return std::abs(qRed(A) - qRed(B)) <= Tolerance && std::abs(qGreen(A) - qGreen(B)) <= Tolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= Tolerance;
}

// The kind whose main colour the opaque pixels of Area show most.
int DominantKind(const QImage& Picture, const QRect& Area)
{
    // One counter per kind. Any two main colours differ by at least 79 in some channel, more than
    // twice the tolerance of 24, so a pixel never counts for two kinds.
    int Counts[KindCount + 1] = {};
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X) {
            const QRgb P = Picture.pixel(X, Y);
            // Half-transparent edge pixels are left out, as their colour is not purely the
            // picture's main one.
            if (qAlpha(P) == 255)
                for (int Kind = 1; Kind <= KindCount; ++Kind)
                    Counts[Kind] += Near(P, MainColours[Kind], 24);
        }
    // Counts[0] stays 0, so the answer is 0 when no pixel is near any main colour. On a tie the
    // lower kind wins, since only a greater count replaces Best.
    int Best = 0;
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        if (Counts[Kind] > Counts[Best])
            Best = Kind;
    return Best;
}

int OpaquePixels(const QImage& Picture)
{
    // Counts every pixel that is not fully transparent, half-transparent ones included, unlike
    // DominantKind, which wants alpha 255.
    int Count = 0;
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            Count += qAlpha(Picture.pixel(X, Y)) != 0;
    return Count;
}

QImage Surface(int Width, int Height, QColor Colour)
{
    QImage Result(Width, Height, QImage::Format_RGB32);
    Result.fill(Colour);
    return Result;
}

TEST(GameImages, ListsHaveTheirCountsAndSizes)
{
    struct TCase {
        const char* Name;
        const TImageList& List;
        int Count, Width, Height;
    };
    const TCase Cases[] = {
        {"ListIcon", Images().ListIcon, 16, 32, 32},
        {"ListIcon2", Images().ListIcon2, 1, 32, 32},
        {"ImglStatus", Images().ImglStatus, 3, 25, 16},
    };
    // The size is checked twice, as the list states it and on every image itself, since drawing
    // code may rely on either.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Case.List.Count(), Case.Count);
        EXPECT_EQ(Case.List.Width(), Case.Width);
        EXPECT_EQ(Case.List.Height(), Case.Height);
        for (int i = 0; i < Case.List.Count(); ++i)
            EXPECT_EQ(Case.List.Image(i).size(), QSize(Case.Width, Case.Height)) << "image " << i;
    }
    EXPECT_EQ(Images().Strip.size(), QSize(111, 14));
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        EXPECT_EQ(Images().AnimalPicture(Kind).size(), QSize(32, 32)) << "kind " << Kind;
}

TEST(ImageList, RefusesAnImageOfAnotherSize)
{
    // The threadsafe style runs the test program anew for the dying child instead of going on from
    // a bare fork, which matters once the application object may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TImageList List(32, 32);
    // One pixel too narrow and of the right height, so the width alone must be enough for a
    // refusal.
    QImage Wrong(31, 32, QImage::Format_ARGB32_Premultiplied);
    Wrong.fill(Qt::transparent);
    EXPECT_DEATH(List.Add(Wrong), "32x32 images given an image of 31x32");
}

TEST(GameImages, EmptyImagesLeaveTheSurfaceUnchanged)
{
    QImage Before(40, 40, QImage::Format_RGB32);
    // Neighbouring pixels differ, so a stray or shifted pixel shows up in the comparison. The
    // largest factor, 39 * 6 = 234, stays within a channel's range.
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 40; ++X)
            Before.setPixel(X, Y, qRgb(X * 6, Y * 6, (X * Y) % 256));
    // The two empty places of the list: the calm animals are at 1 to 7 and the excited ones at 9
    // to 15, each 8 above its calm form.
    for (int Index : {0, 8}) {
        SCOPED_TRACE(Index);
        QImage After = Before;
        {
            // The block ends the painter before After is read.
            QPainter DC(&After);
            Images().ListIcon.Draw(DC, 4, 4, Index);
        }
        EXPECT_EQ(After, Before);
    }
}

// Over the dark red selection square the square shows wherever the image is
// transparent, and the image's own pixels cover it.
void ExpectDrawnThroughItsMask(const TImageList& List, int Index)
{
    const QImage& Source = List.Image(Index);
    QImage Square = Surface(List.Width(), List.Height(), ToQColor(clMaroon));
    {
        QPainter DC(&Square);
        List.Draw(DC, 0, 0, Index);
    }
    const QRgb Maroon = qRgb(128, 0, 0);
    int Background = 0;
    for (int Y = 0; Y < Source.height(); ++Y)
        for (int X = 0; X < Source.width(); ++X) {
            const QRgb S = Source.pixel(X, Y);
            // Pixels with an alpha between 0 and 255 are blended with the square and match neither
            // colour, so they go unchecked. A failed ASSERT leaves only this helper, and the
            // caller's loop goes on with the next image.
            if (qAlpha(S) == 0) {
                ASSERT_EQ(Square.pixel(X, Y), Maroon) << "at (" << X << ", " << Y << ")";
                ++Background;
            } else if (qAlpha(S) == 255) {
                ASSERT_EQ(Square.pixel(X, Y), S | 0xFF000000u) << "at (" << X << ", " << Y << ")";
            }
        }
    // The square stays visible around the picture: its corners and a good
    // part of its area are background.
    for (QPoint Corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        EXPECT_EQ(Square.pixel(Corner), Maroon);
    // 1024 / 10 is 102 in whole numbers, so at least 103 pixels must be background.
    EXPECT_GT(Background, 32 * 32 / 10);
}

TEST(GameImages, CellImagesAreDrawnThroughTheirMasks)
{
    // Index 0 is left out by the start of the loop and 8 by the test below, since both are empty
    // and have no picture to check.
    for (int Index = 1; Index < 16; ++Index) {
        if (Index == 8)
            continue;
        SCOPED_TRACE(testing::Message() << "ListIcon " << Index);
        ExpectDrawnThroughItsMask(Images().ListIcon, Index);
    }
    SCOPED_TRACE("burst");
    ExpectDrawnThroughItsMask(Images().ListIcon2, 0);
}

TEST(GameImages, AnimalsFillMostOfTheirSquare)
{
    for (int Index = 1; Index < 16; ++Index) {
        if (Index == 8)
            continue;
        // Worked from left to right in whole numbers: 4096 / 10 = 409, so at least 410 of the 1024
        // pixels must be covered.
        EXPECT_GT(OpaquePixels(Images().ListIcon.Image(Index)), 32 * 32 * 4 / 10) << "ListIcon " << Index;
    }
}

TEST(GameImages, EveryKindShowsItsOwnMainColourEverywhere)
{
    for (int Kind = 1; Kind <= KindCount; ++Kind) {
        SCOPED_TRACE(testing::Message() << "kind " << Kind);
        const QRect Whole(0, 0, 32, 32);
        EXPECT_EQ(DominantKind(Images().ListIcon.Image(Kind), Whole), Kind) << "calm";
        EXPECT_EQ(DominantKind(Images().ListIcon.Image(Kind + 8), Whole), Kind) << "excited";
        // Strip miniatures: 12 pixels square at a pitch of 16 from x 2, rows 1 to 12.
        const QRect Miniature(2 + 16 * (Kind - 1), 1, 12, 12);
        // Kind 1 is looked for in columns 2 to 13 and kind 7 in columns 98 to 109, which still
        // lies inside the strip's width of 111.
        EXPECT_EQ(DominantKind(Images().Strip, Miniature), Kind) << "strip";
    }
}

TEST(GameImages, PicturesShowTheSameCalmAnimalAsTheBoard)
{
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        EXPECT_EQ(Images().AnimalPicture(Kind), Images().ListIcon.Image(Kind)) << "kind " << Kind;
}

TEST(GameImages, ExcitedFormDiffersFromTheCalmOne)
{
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        EXPECT_NE(Images().ListIcon.Image(Kind), Images().ListIcon.Image(Kind + 8)) << "kind " << Kind;
}

TEST(GameImages, StripMagentaBecomesTransparent)
{
    // The picture as stored, before any colour is made transparent, to compare with the loaded
    // strip. Both go to the same unpremultiplied format, so that pixels compare exactly.
    const QImage Raw = QImage(QStringLiteral(":/images/strip.xpm")).convertToFormat(QImage::Format_ARGB32);
    const QRgb Magenta = qRgb(255, 0, 255);
    ASSERT_EQ(Raw.pixel(0, Raw.height() - 1), Magenta) << "the bottom-left pixel names the transparent colour";
    const QImage Strip = Images().Strip.convertToFormat(QImage::Format_ARGB32);
    int Transparent = 0;
    for (int Y = 0; Y < Raw.height(); ++Y)
        for (int X = 0; X < Raw.width(); ++X) {
            if (Raw.pixel(X, Y) == Magenta) {
                ASSERT_EQ(qAlpha(Strip.pixel(X, Y)), 0) << "at (" << X << ", " << Y << ")";
                ++Transparent;
            } else {
                ASSERT_EQ(Strip.pixel(X, Y), Raw.pixel(X, Y)) << "at (" << X << ", " << Y << ")";
            }
        }
    EXPECT_GT(Transparent, 0);
}

TEST(GameImages, TransparentColourIsTheBottomLeftPixelsWhateverItIs)
{
    struct TCase {
        QRgb BottomLeft, Other;
    };
    // In the second case magenta is the ordinary colour and has to stay opaque, which fails if the
    // transparent colour is fixed instead of read from the corner.
    const TCase Cases[] = {{qRgb(255, 0, 255), qRgb(10, 20, 30)}, {qRgb(0, 200, 0), qRgb(255, 0, 255)}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << std::hex << Case.BottomLeft);
        QImage Picture(3, 2, QImage::Format_RGB32);
        Picture.fill(Case.Other);
        // With a height of 2, row 1 is the bottom one. The pixel set next, at the top right, isn't
        // joined to this one, so matching pixels must turn transparent wherever they are.
        Picture.setPixel(0, 1, Case.BottomLeft);
        Picture.setPixel(2, 0, Case.BottomLeft);
        const QImage Result = WithTransparentColour(Picture).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(Result.pixel(0, 1)), 0);
        EXPECT_EQ(qAlpha(Result.pixel(2, 0)), 0);
        EXPECT_EQ(Result.pixel(1, 0), Case.Other);
        EXPECT_EQ(Result.pixel(2, 1), Case.Other);
    }
}

TEST(GameImages, StatusMarksShowTheirColours)
{
    const QRgb Colours[] = {qRgb(255, 128, 128), qRgb(128, 128, 128), qRgb(100, 100, 100)};
    for (int Index = 0; Index < 3; ++Index) {
        const QImage& Mark = Images().ImglStatus.Image(Index);
        int Matching = 0;
        for (int Y = 0; Y < Mark.height(); ++Y)
            for (int X = 0; X < Mark.width(); ++X)
                Matching += qAlpha(Mark.pixel(X, Y)) == 255 && Mark.pixel(X, Y) == Colours[Index];
        // Only exact, fully opaque matches were counted, so smoothed edges don't help to reach 10.
        EXPECT_GE(Matching, 10) << "status " << Index;
        EXPECT_EQ(qAlpha(Mark.pixel(0, 0)), 0) << "status " << Index << " has a transparent background";
    }
}

TEST(GameImages, ProgramIconHasBothSizes)
{
    for (int Size : {16, 32}) {
        const QPixmap Pixmap = Images().MainIcon.pixmap(Size);
        ASSERT_EQ(Pixmap.size(), QSize(Size, Size));
        EXPECT_EQ(qAlpha(Pixmap.toImage().pixel(0, 0)), 0) << Size << ": transparent corners";
    }
}

TEST(GameImages, PixmapsForDenseScreensScaleByWholeFactorsPixelForPixel)
{
    struct TCase {
        qreal Ratio;
        int Factor;
    };
    // The factor is the ratio rounded down: 1.5 gives 1 and 2.5 gives 2, so no picture pixel ever
    // becomes wider than its neighbour.
    const TCase Cases[] = {{1.0, 1}, {1.5, 1}, {2.0, 2}, {2.5, 2}, {3.0, 3}};
    const QImage Source = Images().ListIcon.Image(7).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Ratio);
        const QPixmap Pixmap = Images().ListIcon.Pixmap(7, Case.Ratio);
        // The pixmap carries the whole factor, not the screen's ratio. At 2.5 it is 64 pixels wide
        // with a ratio of 2 and so still measures 32 logical pixels.
        EXPECT_EQ(Pixmap.devicePixelRatio(), Case.Factor);
        const QImage Scaled = Pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(Scaled.size(), Source.size() * Case.Factor);
        // Each source pixel becomes a Factor by Factor block without smoothing: at 3, columns 3, 4
        // and 5 all show source column 1.
        for (int Y = 0; Y < Scaled.height(); ++Y)
            for (int X = 0; X < Scaled.width(); ++X)
                ASSERT_EQ(Scaled.pixel(X, Y), Source.pixel(X / Case.Factor, Y / Case.Factor))
                    << "at (" << X << ", " << Y << ")";
    }
}

} // namespace
