// Builds the program's desktop icons from its own pixel art: a PNG for every
// size a desktop asks for and one SVG that stays crisp at any size.
//
// Pixel art must never be smoothed: a PNG is its source scaled by a whole
// factor, each pixel a square block, and centred on a transparent square when
// the factor does not fill the size. The SVG draws every pixel as it is.
//
// Usage: MakeIcons OUTPUT-FOLDER ICON-NAME SOURCE-IMAGE...
// writes OUTPUT-FOLDER/hicolor/NxN/apps/ICON-NAME.png and
// OUTPUT-FOLDER/hicolor/scalable/apps/ICON-NAME.svg.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QTextStream>

namespace {

constexpr std::array IconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The source whose whole-factor scaling covers the most of Size. Where two
// cover the same (32 from 16 x 2 or 32 x 1), the larger one wins: it was
// drawn with more detail. Sources larger than Size do not fit at all.
const QImage* BestSourceFor(const std::vector<QImage>& Sources, int Size)
{
    const QImage* Best = nullptr;
    int BestCovered = 0;
    for (const QImage& Source : Sources) {
        const int Covered = Size / Source.width() * Source.width();
        if (Covered > BestCovered || (Covered == BestCovered && Covered > 0 && Source.width() > Best->width())) {
            Best = &Source;
            BestCovered = Covered;
        }
    }
    return Best;
}

QImage IconOfSize(const QImage& Source, int Size)
{
    const int Factor = Size / Source.width();
    const int Scaled = Source.width() * Factor;
    QImage Icon(Size, Size, QImage::Format_ARGB32);
    Icon.fill(Qt::transparent);
    const QImage Blocks = Source.scaled(Scaled, Scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter Painter(&Icon);
    const int Margin = (Size - Scaled) / 2;
    Painter.drawImage(Margin, Margin, Blocks);
    return Icon;
}

QString SvgColour(QRgb Pixel)
{
    QString Fill = QStringLiteral("fill=\"#%1\"").arg(Pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    if (qAlpha(Pixel) < 255)
        Fill += QStringLiteral(" fill-opacity=\"%1\"").arg(qAlpha(Pixel) / 255.0, 0, 'f', 3);
    return Fill;
}

// One rectangle per run of equal pixels along a row; transparent runs are left out.
QString SvgOf(const QImage& Source)
{
    QString Svg;
    QTextStream Out(&Svg);
    Out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Source.width() << "\" height=\"" << Source.height()
        << "\" viewBox=\"0 0 " << Source.width() << ' ' << Source.height() << "\" shape-rendering=\"crispEdges\">\n";
    for (int Y = 0; Y < Source.height(); ++Y) {
        for (int X = 0; X < Source.width();) {
            const QRgb Pixel = Source.pixel(X, Y);
            int End = X + 1;
            while (End < Source.width() && Source.pixel(End, Y) == Pixel)
                ++End;
            if (qAlpha(Pixel) > 0)
                Out << "<rect x=\"" << X << "\" y=\"" << Y << "\" width=\"" << End - X << "\" height=\"1\" "
                    << SvgColour(Pixel) << "/>\n";
            X = End;
        }
    }
    Out << "</svg>\n";
    return Svg;
}

bool WriteText(const QString& FileName, const QString& Text)
{
    QSaveFile File(FileName);
    return File.open(QIODevice::WriteOnly) && File.write(Text.toUtf8()) >= 0 && File.commit();
}

bool Fail(const QString& Message)
{
    std::fprintf(stderr, "MakeIcons: %s\n", qPrintable(Message));
    return false;
}

bool LoadSources(int Count, char** Names, std::vector<QImage>& Sources)
{
    for (int I = 0; I < Count; ++I) {
        const QImage Image(QString::fromLocal8Bit(Names[I]));
        if (Image.isNull() || Image.width() != Image.height())
            return Fail(QStringLiteral("%1 is not a square image").arg(Names[I]));
        Sources.push_back(Image.convertToFormat(QImage::Format_ARGB32));
    }
    std::sort(Sources.begin(), Sources.end(), [](const QImage& A, const QImage& B) { return A.width() < B.width(); });
    return true;
}

bool WriteIcons(const QDir& Themes, const QString& Name, const std::vector<QImage>& Sources)
{
    for (const int Size : IconSizes) {
        const QImage* Source = BestSourceFor(Sources, Size);
        if (!Source)
            return Fail(QStringLiteral("no source image fits %1 pixels").arg(Size));
        const QString Folder = QStringLiteral("hicolor/%1x%1/apps").arg(Size);
        const QString File = Themes.filePath(Folder + QLatin1Char('/') + Name + QStringLiteral(".png"));
        if (!Themes.mkpath(Folder) || !IconOfSize(*Source, Size).save(File))
            return Fail(QStringLiteral("cannot write %1").arg(File));
    }
    const QString Folder = QStringLiteral("hicolor/scalable/apps");
    const QString File = Themes.filePath(Folder + QLatin1Char('/') + Name + QStringLiteral(".svg"));
    if (!Themes.mkpath(Folder) || !WriteText(File, SvgOf(Sources.back())))
        return Fail(QStringLiteral("cannot write %1").arg(File));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER ICON-NAME SOURCE-IMAGE...\n", argv[0]);
        return 2;
    }
    std::vector<QImage> Sources;
    if (!LoadSources(argc - 3, argv + 3, Sources))
        return 1;
    return WriteIcons(QDir(QString::fromLocal8Bit(argv[1])), QString::fromLocal8Bit(argv[2]), Sources) ? 0 : 1;
}
