/*
 * Decodes raw path bytes strictly and cuts them after the last slash.
 */
#include "platform/widgets/PathBytes.h"

#include <QStringDecoder>

QString PathText(const QByteArray& Bytes)
{
    // Stateless makes a sequence cut short at the end an error, not something kept for a next
    // call.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString Text = Decoder.decode(Bytes);
    return Decoder.hasError() ? QString() : Text;
}

QByteArray FolderOf(const QByteArray& PathBytes)
{
    if (PathBytes.isEmpty())
        return {};
    const qsizetype Slash = PathBytes.lastIndexOf('/');
    return Slash < 0 ? QByteArray("./") : PathBytes.left(Slash + 1);
}
