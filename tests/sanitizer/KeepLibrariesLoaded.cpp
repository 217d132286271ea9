// Linked into the test programs of address-sanitized builds only. The graphics driver that SDL
// loads for a window is unloaded again before the leak check at exit; LeakSanitizer then can
// neither see the driver's globals (what the driver still holds looks leaked) nor name the
// library a leak came from, so no suppression could match it. Keeping every library mapped
// until exit lets the check see third-party code as it is, and tests/lsan.supp name it.
extern "C" int dlclose(void*) {
    return 0;
}
