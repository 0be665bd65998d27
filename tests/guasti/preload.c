/* The failure of one call of the system, preloaded into a child of the
 * injection test (tests/guasti/) beside libfiu's POSIX preload, which wraps
 * the C library's calls and asks libfiu whether each may go through.
 *
 * This library answers libfiu for every wrapped call through one external
 * callback, and wraps itself the calls of the program that libfiu's preload
 * does not cover (openat, renameat2, mkstemp, the checked fprintf that the
 * libraries are built with, fclose, ...). Each call is of a kind: reads;
 * writes and syncs; opens; renames and removals; maps. While the child arms
 * it (vantix_guasti_arma), the calls of each kind are counted, and the Nth
 * call of the kind VANTIX_GUASTO names ("<kind> <N> <errno>") fails with
 * that errno, once: every later call goes through, as where a disk or the
 * memory failed for a moment. With a fourth field, "resta" ("<kind> <N>
 * <errno> resta"), the failure stays instead: the Nth call of the kind and
 * every later call of the kind fail with that errno while the child has it
 * armed, as a disk that stays full or broken. Either way the child disarms
 * it before its second try, which then runs with nothing failing.
 *
 * Where VANTIX_GUASTI_SENZA_LO is set, the calls of LibreOffice's own
 * libraries, whose runtime the program starts inside its process, are
 * counted apart and never failed, so that the program's calls are the same
 * whatever LibreOffice does meanwhile: LibreOffice does not survive failures
 * of its own calls, which are its own faults, not the program's. A kind
 * written "lo-<kind>" fails the Nth of LibreOffice's calls of the kind
 * instead, for the program's answer to a runtime that did not start.
 *
 * A kind written "casuale" ("casuale <per million> <seed>") fails instead
 * each of the program's calls with that probability, as a disk or the
 * memory fail at random, each with an errno of its kind that
 * VANTIX_GUASTI_ERRORI lists ("5;5,28;..." in the order of the kinds),
 * from a generator the seed starts.
 *
 * At load the library takes its variables and LD_PRELOAD out of the
 * environment, and gives LD_LIBRARY_PATH back the value it had before the
 * preloads' folders were put in it, so that no child of the program
 * (LibreOffice, the desktop's opener) runs with them. Where VANTIX_GUASTI_ESITO names a file, the call
 * that failed is written there as it fails, so that a child that a signal
 * ends still says which call it was. Where several calls fail (a failure
 * that stays, or at random), the first is described, and the others are
 * counted after it ("; and <n> calls more"), with ", a remove among them"
 * where one of them was a removal, which may leave a file behind. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <fiu-control.h>
#include <fiu.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { LETTURE, SCRITTURE, APERTURE, RINOMINE, MAPPE, TIPI };

static const char* const NomiTipi[TIPI] = {"letture", "scritture", "aperture", "rinomine", "mappe"};

/* The calls of each kind, by the name of their point: libfiu's, and ours
 * ("vantix/..."). A point not listed is neither counted nor failed. */
struct Punto {
    const char* nome;
    int tipo;
    int soloMemoria; /* a stream in memory: only memory can fail it */
};

static const struct Punto Punti[] = {
    {"posix/io/rw/read", LETTURE, 0},
    {"posix/io/rw/pread", LETTURE, 0},
    {"posix/io/rw/readv", LETTURE, 0},
    {"posix/io/rw/preadv", LETTURE, 0},
    {"posix/stdio/rw/fread", LETTURE, 0},
    {"posix/stdio/gp/fgetc", LETTURE, 0},
    {"posix/stdio/gp/fgets", LETTURE, 0},
    {"posix/stdio/gp/getc", LETTURE, 0},
    {"posix/stdio/gp/getdelim", LETTURE, 0},
    {"posix/stdio/gp/getline", LETTURE, 0},
    {"posix/io/rw/write", SCRITTURE, 0},
    {"posix/io/rw/pwrite", SCRITTURE, 0},
    {"posix/io/rw/writev", SCRITTURE, 0},
    {"posix/io/rw/pwritev", SCRITTURE, 0},
    {"posix/io/rw/ftruncate", SCRITTURE, 0},
    {"posix/io/rw/truncate", SCRITTURE, 0},
    {"posix/stdio/rw/fwrite", SCRITTURE, 0},
    {"posix/stdio/gp/fputc", SCRITTURE, 0},
    {"posix/stdio/gp/fputs", SCRITTURE, 0},
    {"posix/stdio/gp/putc", SCRITTURE, 0},
    {"posix/stdio/sp/fprintf", SCRITTURE, 0},
    {"posix/stdio/sp/vfprintf", SCRITTURE, 0},
    {"posix/stdio/sp/dprintf", SCRITTURE, 0},
    {"posix/stdio/sp/vdprintf", SCRITTURE, 0},
    {"posix/stdio/fflush", SCRITTURE, 0},
    {"posix/io/sync/fsync", SCRITTURE, 0},
    {"posix/io/sync/fdatasync", SCRITTURE, 0},
    {"linux/io/sync_file_range", SCRITTURE, 0},
    {"vantix/fclose", SCRITTURE, 0},
    {"vantix/__fprintf_chk", SCRITTURE, 0},
    {"vantix/__vfprintf_chk", SCRITTURE, 0},
    {"vantix/sendfile", SCRITTURE, 0},
    {"vantix/copy_file_range", SCRITTURE, 0},
    {"posix/io/oc/open", APERTURE, 0},
    {"posix/stdio/oc/fopen", APERTURE, 0},
    {"posix/stdio/oc/fdopen", APERTURE, 0},
    {"posix/stdio/oc/freopen", APERTURE, 0},
    {"posix/stdio/oc/fmemopen", APERTURE, 1},
    {"posix/stdio/oc/open_memstream", APERTURE, 1},
    {"posix/stdio/tmp/tmpfile", APERTURE, 0},
    {"posix/io/dir/opendir", APERTURE, 0},
    {"posix/io/dir/fdopendir", APERTURE, 0},
    {"vantix/openat", APERTURE, 0},
    {"vantix/mkstemp", APERTURE, 0},
    {"vantix/mkostemp", APERTURE, 0},
    {"vantix/mkdtemp", APERTURE, 0},
    {"vantix/mkdir", APERTURE, 0},
    {"vantix/fopencookie", APERTURE, 1},
    {"posix/io/dir/rename", RINOMINE, 0},
    {"posix/io/dir/unlink", RINOMINE, 0},
    {"posix/stdio/remove", RINOMINE, 0},
    {"vantix/renameat", RINOMINE, 0},
    {"vantix/renameat2", RINOMINE, 0},
    {"vantix/unlinkat", RINOMINE, 0},
    {"vantix/rmdir", RINOMINE, 0},
    {"vantix/link", RINOMINE, 0},
    {"vantix/linkat", RINOMINE, 0},
    {"posix/mm/mmap", MAPPE, 0},
};

static const struct Punto* PuntoDi(const char* nome) {
    for (size_t i = 0; i < sizeof Punti / sizeof Punti[0]; ++i)
        if (strcmp(Punti[i].nome, nome) == 0) return &Punti[i];
    return NULL;
}

/* libfiu's preload counts the calls it is inside on each thread: a call
 * made while it is nonzero (by libfiu itself, by a wrapper's own work) is
 * never failed. Weak, so that this library loads without it. */
extern __thread int _fiu_called __attribute__((weak));

static atomic_int g_armato;
static atomic_long g_conteggi[TIPI];
static atomic_long g_conteggiLo[TIPI];
static int g_tipo = -1;
static int g_diLo; /* the failure is one of LibreOffice's calls */
static int g_casuale; /* each call fails with probability g_n per million */
static int g_resta;   /* the g_n-th call of the kind and every later one fail */
static atomic_ullong g_stato;
static int g_errori[TIPI][8];
static int g_numErrori[TIPI];
static atomic_int g_quante;
static atomic_int g_rimozione; /* among several calls failed, a removal */
static long g_n;
static int g_errno;
static atomic_int g_fatto;
static int g_senzaLo;
static int g_esito = -1;
static char g_descrizione[4096];

/* Text written without the C library's streams (the calls they make would
 * come back here). */
static void Scrivi(int fd, const char* testo) {
    size_t n = strlen(testo);
    while (n > 0) {
        const long k = syscall(SYS_write, fd, testo, n);
        if (k <= 0) return;
        testo += k;
        n -= (size_t)k;
    }
}

/* Whether `file` is a library of the machinery around a call: this one,
 * libfiu's, the C and C++ libraries and the unwinder. */
static int DelContorno(const char* file) {
    static const char* const nomi[] = {"guasti_preload", "libfiu.so", "fiu_posix_preload", "/libc.so",
                                       "/libstdc++.so",  "/libgcc_s.so", "/ld-linux"};
    for (size_t i = 0; i < sizeof nomi / sizeof nomi[0]; ++i)
        if (strstr(file, nomi[i])) return 1;
    return 0;
}

/* The library of the first frame of the call outside that machinery, or
 * NULL where none is found. */
static const char* Chiamante(void** frame, int n) {
    for (int i = 0; i < n; ++i) {
        Dl_info info;
        if (dladdr(frame[i], &info) && info.dli_fname && !DelContorno(info.dli_fname)) return info.dli_fname;
    }
    return NULL;
}

static int DiLibreOffice(void) {
    void* frame[64];
    const int n = backtrace(frame, 64);
    const char* chi = Chiamante(frame, n);
    return chi && strstr(chi, "/lib/libreoffice/") != NULL;
}

/* Whether the point `nome` removes a file or a folder. */
static int DiRimozione(const char* nome) {
    return strstr(nome, "unlink") || strstr(nome, "remove") || strstr(nome, "rmdir");
}

/* Writes what failed: the point, the errno and the frames of the call. */
static void Descrivi(const char* nome, int errore) {
    /* Where several calls fail, the first failure only, the others counted. */
    if (atomic_fetch_add(&g_quante, 1) > 0) {
        if (DiRimozione(nome)) atomic_store(&g_rimozione, 1);
        return;
    }
    void* frame[32];
    const int n = backtrace(frame, 32);
    size_t k = (size_t)snprintf(g_descrizione, sizeof g_descrizione, "%s errno %d (%s):", nome, errore,
                                strerrorname_np(errore));
    /* The frames outside the machinery, up to eight: the function where the
     * library names it, else the address in its file (for addr2line). */
    for (int i = 0, scritti = 0; i < n && scritti < 8 && k < sizeof g_descrizione - 200; ++i) {
        Dl_info info;
        if (!dladdr(frame[i], &info) || !info.dli_fname || DelContorno(info.dli_fname)) continue;
        const char* file = strrchr(info.dli_fname, '/');
        file = file ? file + 1 : info.dli_fname;
        if (info.dli_sname)
            k += (size_t)snprintf(g_descrizione + k, sizeof g_descrizione - k, " %s:%s", file, info.dli_sname);
        else
            k += (size_t)snprintf(g_descrizione + k, sizeof g_descrizione - k, " %s+%#lx", file,
                                  (unsigned long)((char*)frame[i] - (char*)info.dli_fbase - 1));
        ++scritti;
    }
    if (g_esito >= 0) {
        Scrivi(g_esito, g_descrizione);
        Scrivi(g_esito, "\n");
    }
}

/* Whether the call of point `nome` fails now, and with which errno. */
static int Decidi(const char* nome, int* errore) {
    if (!atomic_load_explicit(&g_armato, memory_order_relaxed)) return 0;
    const struct Punto* p = PuntoDi(nome);
    if (!p) return 0;
    const int lo = g_senzaLo && DiLibreOffice();
    const long n = atomic_fetch_add(lo ? &g_conteggiLo[p->tipo] : &g_conteggi[p->tipo], 1) + 1;
    if (g_casuale) {
        if (lo || g_numErrori[p->tipo] == 0) return 0;
        /* splitmix64 over the calls in their order */
        unsigned long long z = atomic_fetch_add(&g_stato, 0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        if ((long)(z % 1000000) >= g_n) return 0;
        *errore = p->soloMemoria ? ENOMEM : g_errori[p->tipo][(z / 1000000) % (unsigned)g_numErrori[p->tipo]];
        atomic_store(&g_fatto, 1);
        Descrivi(nome, *errore);
        return 1;
    }
    if (lo != g_diLo || p->tipo != g_tipo) return 0;
    if (g_resta) {
        if (n < g_n) return 0;
        atomic_store(&g_fatto, 1);
    } else if (n != g_n || atomic_exchange(&g_fatto, 1)) {
        return 0;
    }
    *errore = p->soloMemoria ? ENOMEM : g_errno;
    Descrivi(nome, *errore);
    return 1;
}

/* libfiu's question for each call of its preload. */
static int Esterna(const char* nome, int* failnum, void** failinfo, unsigned int* flags) {
    (void)failnum;
    (void)flags;
    int errore = 0;
    if (!Decidi(nome, &errore)) return 0;
    *failinfo = (void*)(intptr_t)errore;
    return 1;
}

/* libfiu is asked for the callback at the first arming, once every
 * library's initialisation is over: libfiu's preload initialises libfiu in
 * its own, which may run after this library's and forget what was enabled
 * before it. */
__attribute__((visibility("default"))) void vantix_guasti_arma(int si) {
    static atomic_int abilitata;
    if (si && !atomic_exchange(&abilitata, 1))
        /* Each point by its name: a callback enabled for a pattern is given
         * the pattern, not the point. */
        for (size_t i = 0; i < sizeof Punti / sizeof Punti[0]; ++i)
            if (strncmp(Punti[i].nome, "vantix/", 7) != 0) fiu_enable_external(Punti[i].nome, 1, NULL, 0, Esterna);
    atomic_store(&g_armato, si);
}

/* The calls of each kind counted while armed, and the call that failed
 * (empty when none did). */
__attribute__((visibility("default"))) long vantix_guasti_conteggio(int tipo) {
    return tipo >= 0 && tipo < TIPI ? atomic_load(&g_conteggi[tipo]) : -1;
}

__attribute__((visibility("default"))) long vantix_guasti_conteggio_lo(int tipo) {
    return tipo >= 0 && tipo < TIPI ? atomic_load(&g_conteggiLo[tipo]) : -1;
}

__attribute__((visibility("default"))) const char* vantix_guasti_fallita(void) {
    if (!atomic_load(&g_fatto)) return "";
    const int altre = atomic_load(&g_quante) - 1;
    if (altre > 0) {
        const size_t k = strlen(g_descrizione);
        snprintf(g_descrizione + k, sizeof g_descrizione - k, "; and %d calls more%s", altre,
                 atomic_load(&g_rimozione) ? ", a remove among them" : "");
        atomic_store(&g_quante, 1);
    }
    return g_descrizione;
}

__attribute__((constructor)) static void Avvia(void) {
    const char* guasto = getenv("VANTIX_GUASTO");
    if (guasto && *guasto) {
        char tipo[32] = "", modo[16] = "";
        if (sscanf(guasto, "%31s %ld %d %15s", tipo, &g_n, &g_errno, modo) >= 3) {
            g_resta = strcmp(modo, "resta") == 0;
            g_diLo = strncmp(tipo, "lo-", 3) == 0;
            g_casuale = strcmp(tipo, "casuale") == 0;
            g_stato = (unsigned long long)g_errno;
            for (int i = 0; i < TIPI; ++i)
                if (strcmp(tipo + (g_diLo ? 3 : 0), NomiTipi[i]) == 0) g_tipo = i;
        }
    }
    /* The errnos of each kind at random: "5;5,28;13,28,12;..." */
    const char* errori = getenv("VANTIX_GUASTI_ERRORI");
    for (int k = 0; errori && *errori && k < TIPI; ++k) {
        while (*errori && *errori != ';') {
            char* fine = NULL;
            const long e = strtol(errori, &fine, 10);
            if (fine == errori) break;
            if (g_numErrori[k] < 8) g_errori[k][g_numErrori[k]++] = (int)e;
            errori = *fine == ',' ? fine + 1 : fine;
        }
        if (*errori == ';') ++errori;
    }
    g_senzaLo = getenv("VANTIX_GUASTI_SENZA_LO") != NULL;
    const char* esito = getenv("VANTIX_GUASTI_ESITO");
    if (esito && *esito) g_esito = open(esito, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    unsetenv("VANTIX_GUASTO");
    unsetenv("VANTIX_GUASTI_ERRORI");
    unsetenv("VANTIX_GUASTI_ESITO");
    unsetenv("VANTIX_GUASTI_SENZA_LO");
    unsetenv("LD_PRELOAD");
    /* The library path as it was before the preloads' folders were put
     * before it (VANTIX_GUASTI_PERCORSI, "" where there was none). */
    const char* percorsi = getenv("VANTIX_GUASTI_PERCORSI");
    if (percorsi && *percorsi)
        setenv("LD_LIBRARY_PATH", percorsi, 1);
    else if (percorsi)
        unsetenv("LD_LIBRARY_PATH");
    unsetenv("VANTIX_GUASTI_PERCORSI");
    /* The unwinder is loaded now, not inside the first call it looks at. */
    void* frame[4];
    backtrace(frame, 4);
    fiu_init(0);
}

/* The calls libfiu's preload does not cover: each asks Decidi, then goes
 * to the next definition (the C library's). */
#define PROSSIMA(nome)                        \
    static __typeof__(nome)* prossima_##nome; \
    if (!prossima_##nome) prossima_##nome = (__typeof__(nome)*)dlsym(RTLD_NEXT, #nome)

#define FALLISCE(nome, valore)                                              \
    do {                                                                    \
        int errore_ = 0;                                                    \
        if ((&_fiu_called == NULL || _fiu_called == 0) && Decidi("vantix/" #nome, &errore_)) { \
            errno = errore_;                                                \
            return valore;                                                  \
        }                                                                   \
    } while (0)

/* A stream that failed carries its error indicator, as the C library sets
 * it on a failed write. */
static void SegnaErrore(FILE* f) {
    if (f) f->_flags |= 0x20; /* _IO_ERR_SEEN */
}

/* The mode of an opening that may create, from its variable arguments. */
#define MODO(flag, modo)                              \
    mode_t modo = 0;                                  \
    if ((flag) & (O_CREAT | O_TMPFILE)) {             \
        va_list a;                                    \
        va_start(a, flag);                            \
        modo = (mode_t)va_arg(a, int);                \
        va_end(a);                                    \
    }

int openat(int dir, const char* percorso, int flag, ...) {
    MODO(flag, modo);
    PROSSIMA(openat);
    FALLISCE(openat, -1);
    return prossima_openat(dir, percorso, flag, modo);
}

/* The same opening under its other name, counted as openat. */
int openat64(int dir, const char* percorso, int flag, ...) {
    MODO(flag, modo);
    return openat(dir, percorso, flag, modo);
}

int mkstemp(char* modello) {
    PROSSIMA(mkstemp);
    FALLISCE(mkstemp, -1);
    return prossima_mkstemp(modello);
}

int mkostemp(char* modello, int flag) {
    PROSSIMA(mkostemp);
    FALLISCE(mkostemp, -1);
    return prossima_mkostemp(modello, flag);
}

char* mkdtemp(char* modello) {
    PROSSIMA(mkdtemp);
    FALLISCE(mkdtemp, NULL);
    return prossima_mkdtemp(modello);
}

int mkdir(const char* percorso, mode_t modo) {
    PROSSIMA(mkdir);
    FALLISCE(mkdir, -1);
    return prossima_mkdir(percorso, modo);
}

int renameat(int da, const char* vecchio, int a, const char* nuovo) {
    PROSSIMA(renameat);
    FALLISCE(renameat, -1);
    return prossima_renameat(da, vecchio, a, nuovo);
}

int renameat2(int da, const char* vecchio, int a, const char* nuovo, unsigned int flag) {
    PROSSIMA(renameat2);
    FALLISCE(renameat2, -1);
    return prossima_renameat2(da, vecchio, a, nuovo, flag);
}

int unlinkat(int dir, const char* percorso, int flag) {
    PROSSIMA(unlinkat);
    FALLISCE(unlinkat, -1);
    return prossima_unlinkat(dir, percorso, flag);
}

int rmdir(const char* percorso) {
    PROSSIMA(rmdir);
    FALLISCE(rmdir, -1);
    return prossima_rmdir(percorso);
}

int link(const char* vecchio, const char* nuovo) {
    PROSSIMA(link);
    FALLISCE(link, -1);
    return prossima_link(vecchio, nuovo);
}

int linkat(int da, const char* vecchio, int a, const char* nuovo, int flag) {
    PROSSIMA(linkat);
    FALLISCE(linkat, -1);
    return prossima_linkat(da, vecchio, a, nuovo, flag);
}

ssize_t sendfile(int fuori, int dentro, off_t* da, size_t quanti) {
    PROSSIMA(sendfile);
    FALLISCE(sendfile, -1);
    return prossima_sendfile(fuori, dentro, da, quanti);
}

ssize_t copy_file_range(int dentro, off_t* da, int fuori, off_t* a, size_t quanti, unsigned int flag) {
    PROSSIMA(copy_file_range);
    FALLISCE(copy_file_range, -1);
    return prossima_copy_file_range(dentro, da, fuori, a, quanti, flag);
}

FILE* fopencookie(void* cookie, const char* modo, cookie_io_functions_t funzioni) {
    PROSSIMA(fopencookie);
    FALLISCE(fopencookie, NULL);
    return prossima_fopencookie(cookie, modo, funzioni);
}

/* A close that fails still closes the stream, as the C library's does: what
 * fails is the write of what it held. */
int fclose(FILE* f) {
    PROSSIMA(fclose);
    int errore = 0;
    const int fallisce = (&_fiu_called == NULL || _fiu_called == 0) && Decidi("vantix/fclose", &errore);
    const int r = prossima_fclose(f);
    if (!fallisce) return r;
    errno = errore;
    return EOF;
}

int __vfprintf_chk(FILE* f, int livello, const char* formato, va_list a) {
    PROSSIMA(__vfprintf_chk);
    int errore = 0;
    if ((&_fiu_called == NULL || _fiu_called == 0) && Decidi("vantix/__vfprintf_chk", &errore)) {
        SegnaErrore(f);
        errno = errore;
        return -1;
    }
    return prossima___vfprintf_chk(f, livello, formato, a);
}

int __fprintf_chk(FILE* f, int livello, const char* formato, ...) {
    PROSSIMA(__vfprintf_chk);
    int errore = 0;
    if ((&_fiu_called == NULL || _fiu_called == 0) && Decidi("vantix/__fprintf_chk", &errore)) {
        SegnaErrore(f);
        errno = errore;
        return -1;
    }
    va_list a;
    va_start(a, formato);
    const int r = prossima___vfprintf_chk(f, livello, formato, a);
    va_end(a);
    return r;
}
