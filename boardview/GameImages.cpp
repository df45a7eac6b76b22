#include "boardview/GameImages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QPixmap>
#include <QString>
#include <vector>

void InitGameImages()
{
    // The pictures live in a static library, whose resource registration the
    // linker would drop unless something refers to it.
    Q_INIT_RESOURCE(images);
}

namespace {

const char* const AnimalNames[KindCount] = {"monkey", "panda", "giraffe", "hippo", "elephant", "crocodile", "lion"};

// The strings of an XPM picture, in order: the file is C source, and its
// comments may say anything. An escape or an open string is a build defect.
std::vector<QByteArray> XpmStrings(QByteArrayView Source)
{
    std::vector<QByteArray> Strings;
    for (qsizetype At = 0; At < Source.size(); ++At) {
        if (Source.sliced(At).startsWith("/*")) {
            const qsizetype End = Source.indexOf("*/", At + 2);
            At = End < 0 ? Source.size() : End + 1;
        } else if (Source[At] == '"') {
            const qsizetype End = Source.indexOf('"', At + 1);
            if (End < 0)
                return {};
            Strings.push_back(Source.sliced(At + 1, End - At - 1).toByteArray());
            At = End;
        }
    }
    return Strings;
}

// Read by Qt's own XPM reader from the picture's strings rather than
// through an image reader, which would first list every image plugin
// installed: a good part of the window's start.
QImage ReadXpm(const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Source = File.readAll();
    if (Source.contains('\\'))
        return {};
    const std::vector<QByteArray> Strings = XpmStrings(Source);
    if (Strings.empty())
        return {};
    std::vector<const char*> Lines;
    Lines.reserve(Strings.size());
    for (const QByteArray& String : Strings)
        Lines.push_back(String.constData());
    return QImage(Lines.data());
}

// A compiled-in picture that is missing or of the wrong size is a build
// defect; stop with its name rather than show a broken board.
QImage LoadPicture(const QString& FileName, int Width, int Height)
{
    const QString Path = QStringLiteral(":/images/") + FileName;
    QImage Picture = ReadXpm(Path);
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
