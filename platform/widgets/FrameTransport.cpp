#include "platform/widgets/FrameTransport.h"

#include <QByteArray>

void SendFramesThroughTheSocket()
{
    // With shared memory Qt must wait for the server's answer before every
    // paint, since the server may still be reading the last frame from it: a
    // round trip and two more wake-ups for each step of the time gauge, which
    // is nearly all an idle level paints. Frames send only the cells that
    // changed, a few kilobytes, which the socket carries at once.
    qputenv("QT_XCB_NO_MITSHM", "1");
}
