#pragma once
// How threads' synchronised calls reach the GUI thread.

// Each queued call wakes the application's event loop, which runs them.
// Call once the application exists.
void InstallSynchronizeBridge();
