// A module with 48 bytes of thread-local data, as LibreOffice's UNO runtime
// has: loaded after the start of the process, so the C library allocates
// each thread's block with malloc at the block's first use
// (tests/test_controllo_perdite.cpp).
namespace {
thread_local void* dati[6];
}

extern "C" __attribute__((visibility("default"))) void** vantix_dati_di_filo() {
    return dati;
}
