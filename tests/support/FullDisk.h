#pragma once
// A real full disk for tests: a small tmpfs mounted on a temporary folder,
// then filled up by one file. Only root can mount (CI runs as root); where
// that is not possible, Reason says why, for the test's skip message.
#include <QString>
#include <QTemporaryDir>

class TFullDisk {
public:
    TFullDisk();
    ~TFullDisk();
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool Mounted() const { return IsMounted; }
    const QString& Reason() const { return WhyNot; }
    QString Path(const QString& Name) const { return Folder.filePath(Name); }
    // Takes every byte left with the file "filler"; true once none is left.
    bool FillUp();

private:
    QTemporaryDir Folder;
    bool IsMounted = false;
    QString WhyNot;
};
