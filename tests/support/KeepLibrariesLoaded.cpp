// Preloaded into the game by the sanitizer pass: no library is unloaded
// before the leak report at exit. Memory a library keeps for itself stays
// reachable through the library's own globals instead of turning into a
// leak "in <unknown module>" once the library is gone (Mesa's EGL driver,
// which Qt's Wayland client loads, is one such), while a leak of ours, or a
// library's real one, is still reported, with its module named.
extern "C" int dlclose(void*) { return 0; }
