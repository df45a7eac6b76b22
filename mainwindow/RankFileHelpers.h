#pragma once
// What the ranking file's reading, checking and saving share: a descriptor
// that closes itself, the texts that tell the player what went wrong, and
// the system calls every step needs done in full.
#include <utility>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

// A descriptor closed when it goes out of scope; Close reports the error of
// a close that matters (the last step of a write).
class TFd {
public:
    explicit TFd(int Fd = -1) : Fd(Fd) {}
    TFd(TFd&& Other) noexcept : Fd(std::exchange(Other.Fd, -1)) {}
    TFd& operator=(TFd&& Other) noexcept
    {
        std::swap(Fd, Other.Fd);
        return *this;
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    bool Close() { return ::close(std::exchange(Fd, -1)) == 0; }

private:
    int Fd;
};

// A path as the player reads it in a message.
QString ShownPath(const QByteArray& Path);
QString SystemError(int Error);

// What a kind of file other than a regular one is called in a message.
QString KindOfNonFile(mode_t Mode);
QString NotARankFile(const QByteArray& FileName, const QString& Kind);
QString TooLarge(const QByteArray& FileName);
QString CannotRead(const QByteArray& FileName, int Error);
QString CannotSave(const QByteArray& FileName, const QString& Reason);

// Writes all of Text, going on after interruptions; false with errno set
// when the descriptor takes no more.
bool WriteAll(int Fd, QByteArrayView Text);
// Flushes a file or a folder to the disk, through the seam tests may set.
int FlushToDisk(int Fd);
