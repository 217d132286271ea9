#include <malloc.h>

#include "app/App.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Rasters and decoded pictures are large and short lived; glibc's sliding threshold would
    // keep them in the heap once freed, so the window would hold its peak for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return RunApp(argc, argv);
}
