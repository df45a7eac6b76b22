#pragma once
// Ends the application's event loop in the ordinary way when the process is
// asked to terminate (SIGTERM, SIGINT, SIGHUP), so that everything a normal
// close saves is saved then too. Whatever is on screen then, a message box or
// a modal window included, is closed first: nobody may be there to answer it.
void QuitApplicationOnTerminationSignals();

// Whether such a signal has come. From then on nothing waits for the user:
// the program only finishes what it must and ends.
bool TerminationRequested();
