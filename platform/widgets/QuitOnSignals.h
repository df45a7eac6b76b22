#pragma once
// Ends the application's event loop in the ordinary way when the process is
// asked to terminate (SIGTERM, SIGINT, SIGHUP), so that everything a normal
// close saves is saved then too.
void QuitApplicationOnTerminationSignals();
