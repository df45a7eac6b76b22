#pragma once
// Keeps Qt 6.4's accessibility bridge from crashing the program. Its handler
// of the accessible objects on the accessibility bus takes the second
// argument of every org.freedesktop.DBus.Properties call as a property name;
// GetAll carries only one, and the handler reads past the end of the
// arguments and crashes the process (any Qt 6.4 program, a bare button
// too). A screen reader that asks for all of an object's properties would
// end the game.
//
// The same handler takes the cell at a row and column for granted when
// asked for its extent: asked of an empty list (the ranking before any
// score), it crashes as well.
//
// The guard stands in front of that handler on the bridge's own connection:
// a Properties call without a property name and an extent of a cell that
// is not there are answered with an error, everything else is passed on
// unchanged.

// Call once after the application object exists: the guard is put in place
// whenever the bridge comes up, at start or later.
void GuardAccessibilityBridge();
