/*
 * Mounts a 512 KiB tmpfs over a temporary folder on construction, fills it on request until writes
 * fail, and detaches it on destruction; a failed mount leaves its reason as text.
 */
#include "tests/support/FullDisk.h"

#include <cerrno>
#include <cstring>

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

TFullDisk::TFullDisk()
{
    if (geteuid() != 0) {
        WhyNot = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    if (mount("tmpfs", QFile::encodeName(Folder.path()).constData(), "tmpfs", 0, "size=512k,mode=0700") != 0) {
        WhyNot = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    IsMounted = true;
}

TFullDisk::~TFullDisk()
{
    // Runs before the member Folder is destroyed and removes its directory; the lazy detach
    // succeeds even while files there are open.
    if (IsMounted)
        umount2(QFile::encodeName(Folder.path()).constData(), MNT_DETACH);
}

bool TFullDisk::FillUp()
{
    const int Fd =
        open(QFile::encodeName(Path(QStringLiteral("filler"))).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (Fd < 0)
        return false;
    // Blocks first, then single bytes for the last partial block.
    for (const qsizetype Size : {qsizetype{4096}, qsizetype{1}}) {
        const QByteArray Bytes(Size, 'f');
        while (write(Fd, Bytes.constData(), static_cast<size_t>(Size)) > 0) {
        }
    }
    // Read before close, which could overwrite the errno of the write that ended the loop.
    const bool Full = errno == ENOSPC;
    close(Fd);
    return Full;
}
