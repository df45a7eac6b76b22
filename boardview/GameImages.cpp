#include "boardview/GameImages.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

void InitGameImages()
{
    // The pictures live in a static library, whose resource registration the
    // linker would drop unless something refers to it.
    Q_INIT_RESOURCE(images);
}

namespace {

const char* const AnimalNames[KindCount] = {"monkey", "panda", "giraffe", "hippo", "elephant", "crocodile", "lion"};

// A compiled-in picture that is missing or of the wrong size is a build
// defect; stop with its name rather than show a broken board.
QImage LoadPicture(const QString& FileName, int Width, int Height)
{
    const QString Path = QStringLiteral(":/images/") + FileName;
    // Named as XPM, which Qt reads itself: left to guess, the reader would
    // first load every image plugin installed to ask each whether it knows
    // the file, a good part of the window's start.
    QImageReader Reader(Path, "xpm");
    Reader.setAutoDetectImageFormat(false);
    const QImage Picture = Reader.read();
    if (Picture.isNull())
        qFatal("picture %s is missing", qPrintable(Path));
    if (Picture.width() != Width || Picture.height() != Height)
        qFatal("picture %s is %dx%d, not %dx%d", qPrintable(Path), Picture.width(), Picture.height(), Width, Height);
    return Picture;
}

QString AnimalFileName(int Kind, const char* Suffix)
{
    return QStringLiteral("animal%1_%2%3.xpm").arg(Kind).arg(AnimalNames[Kind - 1]).arg(Suffix);
}

QImage LoadAnimal(int Kind, const char* Suffix)
{
    return LoadPicture(AnimalFileName(Kind, Suffix), TGameImages::AnimalSize, TGameImages::AnimalSize);
}

void AddAnimals(TImageList& List, const char* Suffix)
{
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        List.Add(LoadAnimal(Kind, Suffix));
}

QIcon LoadMainIcon()
{
    QIcon Icon;
    Icon.addPixmap(QPixmap::fromImage(LoadPicture(QStringLiteral("mainicon32.xpm"), 32, 32)));
    Icon.addPixmap(QPixmap::fromImage(LoadPicture(QStringLiteral("mainicon16.xpm"), 16, 16)));
    return Icon;
}

} // namespace

QString AnimalName(int Kind)
{
    return Kind >= 1 && Kind <= KindCount ? QString::fromLatin1(AnimalNames[Kind - 1]) : QString();
}

TGameImages::TGameImages()
{
    InitGameImages();

    ListIcon.AddEmpty();
    AddAnimals(ListIcon, "");
    ListIcon.AddEmpty();
    AddAnimals(ListIcon, "_excited");

    ListIcon2.Add(LoadPicture(QStringLiteral("burst.xpm"), AnimalSize, AnimalSize));

    for (const char* Name : {"status_new.xpm", "status_same.xpm", "status_down.xpm"})
        ImglStatus.Add(LoadPicture(QString::fromLatin1(Name), StatusWidth, StatusHeight));

    Strip = WithTransparentColour(LoadPicture(QStringLiteral("strip.xpm"), StripWidth, StripHeight));
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        AnimalPictures.at(static_cast<std::size_t>(Kind - 1)) = WithTransparentColour(LoadAnimal(Kind, ""));
    MainIcon = LoadMainIcon();
}

const QImage& TGameImages::AnimalPicture(int Kind) const
{
    return AnimalPictures.at(static_cast<std::size_t>(Kind - 1));
}

QImage WithTransparentColour(const QImage& Picture)
{
    QImage Result = Picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb Transparent = Result.pixel(0, Result.height() - 1);
    for (int Y = 0; Y < Result.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(Y));
        for (int X = 0; X < Result.width(); ++X)
            if (Line[X] == Transparent)
                Line[X] = qRgba(0, 0, 0, 0);
    }
    return Result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
