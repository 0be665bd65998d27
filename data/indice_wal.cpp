#include "data/indice_wal.h"

#include <sqlcipher/sqlite3.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace IndiceWal {
namespace {

// What the layer keeps of a database file after the system's own file: the
// name of its index ("<file>-shm", as SQLite names it beside the file).
struct Aggiunta {
    char indice[1024];
};

sqlite3_vfs g_reale{};   // the system's own layer, as found
sqlite3_vfs g_strato{};  // this layer

size_t InizioAggiunta() {
    const size_t allineamento = alignof(std::max_align_t);
    return (size_t(g_reale.szOsFile) + allineamento - 1) / allineamento * allineamento;
}

Aggiunta& AggiuntaDi(sqlite3_file* f) {
    return *reinterpret_cast<Aggiunta*>(reinterpret_cast<char*>(f) + InizioAggiunta());
}

// The methods of a database file: the system's own, with the mapping of the
// index replaced. One copy for each table of the system's methods met (one
// per kind of locking; a handful at most).
struct Metodi {
    const sqlite3_io_methods* reali = nullptr;
    sqlite3_io_methods nostri{};
};
std::array<Metodi, 8> g_metodi;
std::mutex g_mutex;

// The system's error of this thread's last mapping (ErroreDellaMappa).
thread_local int g_erroreMappa = 0;

int MappaIndice(sqlite3_file* f, int regione, int byte, int estendi, void volatile** p);

const sqlite3_io_methods* Nostri(const sqlite3_io_methods* reali) {
    std::lock_guard<std::mutex> blocco(g_mutex);
    for (auto& m : g_metodi) {
        if (m.reali == reali) return &m.nostri;
        if (!m.reali) {
            m.reali = reali;
            m.nostri = *reali;
            m.nostri.xShmMap = &MappaIndice;
            return &m.nostri;
        }
    }
    return reali;  // more kinds than ever met: the file goes as the system has it
}

const sqlite3_io_methods* Reali(const sqlite3_io_methods* nostri) {
    std::lock_guard<std::mutex> blocco(g_mutex);
    for (const auto& m : g_metodi)
        if (m.reali && &m.nostri == nostri) return m.reali;
    return nullptr;
}

// Gives every page of the mapping [inizio, inizio + byte) its blocks on the
// disk, as a write into each would, without writing: false, errno set to the
// cause, where the disk cannot give them (where the write would have ended
// the process). Nothing is opened or closed here: closing any descriptor of
// the index would drop the locks SQLite holds on it.
bool Alloca(void volatile* inizio, size_t byte, const char* indice) {
    const uintptr_t pagina = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t da = uintptr_t(inizio) / pagina * pagina;
    const uintptr_t a = uintptr_t(inizio) + byte;
    if (::madvise(reinterpret_cast<void*>(da), a - da, MADV_POPULATE_WRITE) == 0) return true;
    // A system before MADV_POPULATE_WRITE: the index as the system has it.
    if (errno == EINVAL) return true;
    // The index's disk full, memory that cannot hold the pages, or the
    // disk failing.
    const int errore = errno;
    struct statvfs disco{};
    const bool pieno = ::statvfs(indice, &disco) == 0 && uintmax_t(disco.f_bavail) * disco.f_frsize < a - da;
    errno = pieno ? ENOSPC : errore == ENOMEM ? ENOMEM : EIO;
    return false;
}

// The mapping of a region of the index: every page of it given its blocks
// before SQLite writes into it, whoever maps it (the writer that grows it, a
// reader that may mark what it reads, the checkpointer). Where the disk has
// no room for them, the region is not handed out and the statement fails
// with the index's own error, as where the system's growth of the file
// fails; the next mapping tries again.
int MappaIndice(sqlite3_file* f, int regione, int byte, int estendi, void volatile** p) {
    g_erroreMappa = 0;
    const sqlite3_io_methods* reali = Reali(f->pMethods);
    if (!reali) return SQLITE_IOERR_SHMMAP;
    errno = 0;
    const int rc = reali->xShmMap(f, regione, byte, estendi, p);
    if (rc != SQLITE_OK) g_erroreMappa = errno;  // the index not opened, grown or mapped
    if (rc != SQLITE_OK || !*p) return rc;
    if (!Alloca(*p, size_t(byte), AggiuntaDi(f).indice)) {
        g_erroreMappa = errno;
        *p = nullptr;
        return SQLITE_IOERR_SHMSIZE;
    }
    return rc;
}

int Apri(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flags, int* flagsUscita) {
    const int rc = g_reale.xOpen(&g_reale, nome, f, flags, flagsUscita);
    if (rc != SQLITE_OK || !f->pMethods || !(flags & SQLITE_OPEN_MAIN_DB) || !nome) return rc;
    if (f->pMethods->iVersion < 2 || !f->pMethods->xShmMap) return rc;
    const size_t lunghezza = std::strlen(nome);
    Aggiunta& a = AggiuntaDi(f);
    if (lunghezza + 5 > sizeof a.indice) return rc;  // longer than the system takes: as the system has it
    std::memcpy(a.indice, nome, lunghezza);
    std::memcpy(a.indice + lunghezza, "-shm", 5);
    f->pMethods = Nostri(f->pMethods);
    return rc;
}

}  // namespace

int ErroreDellaMappa() {
    return g_erroreMappa;
}

void Installa() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        sqlite3_initialize();
        const sqlite3_vfs* reale = sqlite3_vfs_find(nullptr);
        if (!reale) return;
        g_reale = *reale;
        g_strato = *reale;
        g_strato.pNext = nullptr;
        g_strato.zName = "vantix-blocchi";
        g_strato.szOsFile = int(InizioAggiunta() + sizeof(Aggiunta));
        g_strato.xOpen = &Apri;
        sqlite3_vfs_register(&g_strato, 1);
    });
}

}  // namespace IndiceWal
