// The leak check of a build with the address sanitizer, in a process that
// loaded a library with thread-local data after its start, as the engine
// loads LibreOffice's UNO runtime.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A thread's block of such a library that starts 16 bytes past a page
// boundary is one whose range the sanitizer's hook on __tls_get_addr reads
// from the allocator's chunk header, unless the engine turns the hook off
// (spreadsheet/motore_foglio.cpp); the leak check then dies scanning it. The
// block is put there: blocks of its size are allocated until the next one
// starts a page, then the block is made.
TEST(ControlloPerdite, SurvivesTheThreadLocalDataOfALibraryLoadedAfterTheStart) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a build without the address sanitizer has no leak check";
#else
    void* modulo = dlopen(VANTIX_MODULO_DATI_DI_FILO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(modulo, nullptr) << dlerror();
    auto dati = reinterpret_cast<void** (*)()>(dlsym(modulo, "vantix_dati_di_filo"));
    ASSERT_NE(dati, nullptr);
    constexpr size_t dimensione = 48, pagina = 4096;
    std::vector<void*> tenuti;
    tenuti.reserve(10000);
    while (tenuti.size() < tenuti.capacity()) {
        tenuti.push_back(std::malloc(dimensione));
        if (reinterpret_cast<std::uintptr_t>(tenuti.back()) % pagina == pagina - dimensione) break;
    }
    const auto blocco = reinterpret_cast<std::uintptr_t>(dati());
    for (void* p : tenuti) std::free(p);
    if (blocco % pagina != 16)
        GTEST_SKIP() << "the allocator put the block elsewhere (" << blocco % pagina << " past a page)";
    // What the end of the process runs; a fault in it ends the process.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
