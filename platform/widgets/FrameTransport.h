#pragma once
// How windows send their frames to the display server.

// Before the application exists: on X11, windows reach the server through
// its socket rather than shared memory (Qt's QT_XCB_NO_MITSHM, which turns
// shared memory off whatever its value).
void SendFramesThroughTheSocket();
