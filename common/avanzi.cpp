#include "common/avanzi.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include "common/sessione.h"

namespace Avanzi {

namespace fs = std::filesystem;

namespace {

constexpr const char* Prefisso = "vantix-";
constexpr const char* ListaPipe = "prese";
// The folders the session wrote partial documents into, one a line.
constexpr const char* ListaDocumenti = "documenti";

// Digits only, as a pid (0 when it is not one).
pid_t Numero(std::string_view cifre) {
    if (cifre.empty() || cifre.size() > 10) return 0;
    long long v = 0;
    auto [p, ec] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), v);
    if (ec != std::errc() || p != cifre.data() + cifre.size() || v <= 0 || v > 0x7fffffff) return 0;
    return static_cast<pid_t>(v);
}

bool SoloCifre(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The file itself (never what a link points to), when it is this user's and
// of the kind asked.
bool Proprio(const fs::path& p, mode_t tipo) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == tipo && st.st_uid == ::getuid();
}

std::string PrefissoPipe() {
    return "OSL_PIPE_" + std::to_string(::getuid()) + "_";
}

// A pipe of this user in CartellaPipe(): only such a file is ever removed
// as a pipe.
bool PipeRimovibile(const fs::path& p) {
    return p.parent_path() == CartellaPipe() && p.filename().string().rfind(PrefissoPipe(), 0) == 0 &&
           Proprio(p, S_IFSOCK);
}

}  // namespace

std::string NomeDiSessione() {
    std::random_device rd;
    return Prefisso + std::to_string(::getpid()) + "-" + std::to_string(rd() % 1000000);
}

pid_t PidDiSessione(const std::string& nome) {
    const std::string_view n(nome);
    if (n.rfind(Prefisso, 0) != 0) return 0;
    const std::string_view resto = n.substr(std::char_traits<char>::length(Prefisso));
    const size_t trattino = resto.find('-');
    if (trattino == std::string_view::npos || !SoloCifre(resto.substr(trattino + 1))) return 0;
    return Numero(resto.substr(0, trattino));
}

std::vector<fs::path> CartelleDiSessione() {
    std::vector<fs::path> cartelle;
    std::error_code ec;
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x && fs::is_directory(x, ec))
        cartelle.emplace_back(x);
    fs::path temporanea = fs::temp_directory_path(ec);
    if (ec) temporanea = "/tmp";
    if (cartelle.empty() || !fs::equivalent(cartelle.front(), temporanea, ec)) cartelle.push_back(temporanea);
    return cartelle;
}

fs::path CartellaPipe() {
    return "/tmp";
}

fs::path Pipe(const std::string& nome) {
    return CartellaPipe() / (PrefissoPipe() + nome);
}

std::vector<fs::path> PipeDi(pid_t pid) {
    // The sockets the process holds open, by inode ...
    std::set<std::string> nodi;
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), fine; !ec && it != fine;
         it.increment(ec)) {
        std::error_code e;
        const std::string destinazione = fs::read_symlink(it->path(), e).string();
        if (!e && destinazione.rfind("socket:[", 0) == 0 && destinazione.back() == ']')
            nodi.insert(destinazione.substr(8, destinazione.size() - 9));
    }
    // ... and the path each is bound to.
    std::vector<fs::path> pipe;
    std::ifstream f("/proc/net/unix");
    std::string riga;
    std::getline(f, riga);  // the heading
    while (std::getline(f, riga)) {
        std::istringstream campi(riga);
        std::string numero, riferimenti, protocollo, opzioni, tipo, stato, nodo, percorso;
        if (!(campi >> numero >> riferimenti >> protocollo >> opzioni >> tipo >> stato >> nodo >> percorso))
            continue;
        const fs::path p(percorso);
        if (nodi.count(nodo) && p.parent_path() == CartellaPipe()) pipe.push_back(p);
    }
    return pipe;
}

void RegistraPipe(const fs::path& sessione, const std::vector<fs::path>& pipe) {
    std::set<std::string> elencate;
    {
        std::ifstream f(sessione / ListaPipe);
        for (std::string riga; std::getline(f, riga);) elencate.insert(riga);
    }
    std::ofstream f;
    for (const auto& p : pipe) {
        if (!elencate.insert(p.string()).second) continue;
        if (!f.is_open()) f.open(sessione / ListaPipe, std::ios::app);
        f << p.string() << '\n';
    }
}

void RimuoviPipe(const fs::path& sessione) {
    const fs::path lista = sessione / ListaPipe;
    if (!Proprio(lista, S_IFREG)) return;
    {
        std::ifstream f(lista);
        std::string riga;
        std::error_code ec;
        while (std::getline(f, riga))
            if (PipeRimovibile(riga)) fs::remove(riga, ec);
    }
    std::error_code ec;
    fs::remove(lista, ec);
}

namespace {

// Lists `cartella` in the session folder's list of the folders it writes
// partial documents into, once: whoever removes the session finds them there,
// whichever program folder its next start works on.
void RegistraCartellaDocumenti(const fs::path& sessione, const fs::path& cartella) {
    std::error_code ec;
    const std::string voce = fs::absolute(cartella, ec).lexically_normal().string();
    if (ec || voce.find('\n') != std::string::npos) return;
    {
        std::ifstream f(sessione / ListaDocumenti);
        for (std::string riga; std::getline(f, riga);)
            if (riga == voce) return;
    }
    std::ofstream(sessione / ListaDocumenti, std::ios::app) << voce << '\n';
}

}  // namespace

std::string NomeDiPipe(const std::string& sessione) {
    std::random_device rd;
    return sessione + "-" + std::to_string(rd() % 1000000);
}

fs::path Provvisorio(const fs::path& documento) {
    const fs::path sessione = Sessione::Cartella();
    RegistraCartellaDocumenti(sessione, documento.parent_path());
    return documento.parent_path() /
           ("." + documento.filename().string() + "." + sessione.filename().string() + ".tmp");
}

Autore DiProvvisorio(const std::string& nome) {
    // The zip writer of the word-processor documents writes beside the file
    // it is given and renames: its own suffix, letters and digits. The
    // expressions are never destroyed: the guard may read them while the
    // process ends.
    static const std::regex& provvisorio =
        *new std::regex(R"(\..+\.(docx|xlsx)\.(vantix-[0-9]+-[0-9]+|[0-9]+)\.tmp(\.[A-Za-z0-9]+)?)");
    static const std::regex& senzaPid = *new std::regex(R"(\..+\.xlsx\.tmp)");
    std::smatch m;
    if (std::regex_match(nome, m, provvisorio)) {
        const std::string chi = m.str(2);
        if (SoloCifre(chi)) return {{}, Numero(chi)};
        return PidDiSessione(chi) > 0 ? Autore{chi, 0} : Autore{};
    }
    return std::regex_match(nome, senzaPid) ? Autore{{}, -1} : Autore{};
}

Autore DiPipe(const std::string& nome) {
    const std::string prefisso = PrefissoPipe();
    if (nome.rfind(prefisso, 0) != 0) return {};
    const std::string resto = nome.substr(prefisso.size());
    const size_t trattino = resto.rfind('-');
    if (trattino != std::string::npos && SoloCifre(std::string_view(resto).substr(trattino + 1)) &&
        PidDiSessione(resto.substr(0, trattino)) > 0)
        return {resto.substr(0, trattino), 0};
    return {{}, PidDiSessione(resto)};
}

bool Vivo(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

namespace {

// The kinds of leftovers, each named in a form of its own: pipes, partial
// documents, session folders, and the folders a session was being made in
// when its process was killed (Sessione::Crea).
enum class Tipo { Pipe, Provvisorio, Cartella, Nascente };

struct Forma {
    Tipo tipo;
    mode_t file;  // the kind of file a leftover of this name is
    Autore (*autore)(const std::string& nome);
};

Autore DiCartella(const std::string& nome) {
    return PidDiSessione(nome) > 0 ? Autore{nome, 0} : Autore{};
}

// A folder Sessione::Crea makes a session folder in before it names it:
// "." and "vantix-<pid>" and "-" and six letters or digits.
Autore DiNascente(const std::string& nome) {
    const size_t trattino = nome.rfind('-');
    if (nome.empty() || nome[0] != '.' || trattino == std::string::npos || nome.size() - trattino != 7) return {};
    for (char c : std::string_view(nome).substr(trattino + 1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    return PidDiSessione(nome.substr(1, trattino - 1) + "-0") > 0 ? Autore{nome, 0} : Autore{};
}

constexpr Forma FormaPipe{Tipo::Pipe, S_IFSOCK, DiPipe};
constexpr Forma FormaProvvisorio{Tipo::Provvisorio, S_IFREG, DiProvvisorio};
constexpr Forma FormaCartella{Tipo::Cartella, S_IFDIR, DiCartella};
constexpr Forma FormaNascente{Tipo::Nascente, S_IFDIR, DiNascente};

struct Avanzo {
    Tipo tipo;
    fs::path percorso;
    Autore autore;
};

// Calls `ogni` with each leftover of `cartella`, the folder listed once: a
// file named in one of `forme`, this user's and of the kind its form says.
template <class Ogni>
void Elenca(const fs::path& cartella, std::initializer_list<Forma> forme, Ogni&& ogni) {
    std::error_code ec;
    for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        for (const Forma& f : forme) {
            const Avanzo a{f.tipo, it->path(), f.autore(nome)};
            if (a.autore.sessione.empty() && a.autore.pid == 0) continue;
            if (Proprio(a.percorso, f.file)) ogni(a);
            break;
        }
    }
}

// Removes the partial documents of `cartella` that `va` chooses.
template <class Scelta>
void RimuoviProvvisori(const fs::path& cartella, Scelta&& va) {
    Elenca(cartella, {FormaProvvisorio}, [&va](const Avanzo& a) {
        std::error_code ec;
        if (va(a)) fs::remove(a.percorso, ec);
    });
}

// The folders the session folder `sessione` lists as written into.
std::vector<fs::path> CartelleDocumenti(const fs::path& sessione) {
    const fs::path lista = sessione / ListaDocumenti;
    if (!Proprio(lista, S_IFREG)) return {};
    std::vector<fs::path> cartelle;
    std::ifstream f(lista);
    for (std::string riga; std::getline(f, riga);) cartelle.emplace_back(riga);
    return cartelle;
}

// Removes a session folder whose partial documents are gone, with the pipes
// it lists, its lock file last: a removal cut short leaves a folder that
// still tells whether its session runs.
void RimuoviCartella(const fs::path& sessione) {
    RimuoviPipe(sessione);
    std::error_code ec;
    for (fs::directory_iterator it(sessione, ec), fine; !ec && it != fine; it.increment(ec)) {
        std::error_code e;
        if (it->path().filename() != Sessione::FileBlocco) fs::remove_all(it->path(), e);
    }
    fs::remove_all(sessione, ec);
}

// Removes the leftovers that `va` chooses, each folder listed once whatever
// the number of leftovers: the pipes of CartellaPipe(); then, while the
// session folders chosen in CartelleDiSessione() are still there to tell
// whose the others are, the partial documents of `report` and, of those
// named after a session, of every folder a chosen session folder lists;
// then those session folders.
template <class Scelta>
void Rimuovi(Scelta&& va, const fs::path& report) {
    Elenca(CartellaPipe(), {FormaPipe}, [&va](const Avanzo& a) {
        std::error_code ec;
        if (va(a)) fs::remove(a.percorso, ec);
    });
    std::vector<fs::path> sessioni;
    for (const fs::path& base : CartelleDiSessione())
        Elenca(base, {FormaCartella, FormaNascente}, [&](const Avanzo& a) {
            if (va(a)) sessioni.push_back(a.percorso);
        });
    // A folder that many sessions list, or that a path other than `report`
    // names, is listed once.
    std::set<std::pair<dev_t, ino_t>> elencate;
    auto nuova = [&elencate](const fs::path& cartella) {
        struct stat st {};
        return ::stat(cartella.c_str(), &st) == 0 && elencate.insert({st.st_dev, st.st_ino}).second;
    };
    if (nuova(report)) RimuoviProvvisori(report, va);
    for (const fs::path& s : sessioni)
        for (const fs::path& cartella : CartelleDocumenti(s))
            if (nuova(cartella))
                RimuoviProvvisori(cartella, [&va](const Avanzo& a) { return !a.autore.sessione.empty() && va(a); });
    for (const fs::path& s : sessioni) RimuoviCartella(s);
}

// Whether nothing at `p` changed for `secondi`: for a folder, nothing under
// it either (links not followed).
bool Fermo(const fs::path& p, time_t secondi) {
    const time_t limite = ::time(nullptr) - secondi;
    auto fermo = [limite](const fs::path& x) {
        struct stat st {};
        return ::lstat(x.c_str(), &st) == 0 && st.st_mtime <= limite;
    };
    if (!fermo(p)) return false;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(p, ec))) return true;
    for (fs::recursive_directory_iterator it(p, ec), fine; !ec && it != fine; it.increment(ec))
        if (!fermo(it->path())) return false;
    return !ec;
}

// An earlier build's leftover, which has no lock to ask.
bool DiBuildPrecedenteFinita(pid_t pid, const fs::path& p) {
    return (pid < 0 || !Vivo(pid)) && Fermo(p, 24 * 60 * 60);
}

// What a clean-up learns of the sessions whose names it meets, from their
// folders: the lock of each that has ended is held until it is done, so
// that the session's files go before its folder.
class Sessioni {
  public:
    enum Stato { Ignota, SenzaBlocco, Finita, InCorso };  // ordered: a running one wins

    // The session of folder `cartella` (this user's own folder).
    Stato DiCartella(const fs::path& cartella) {
        auto it = stati_.find(cartella);
        if (it != stati_.end()) return it->second;
        Sessione::Blocco b(cartella);
        const Stato s = !b.HaFile() ? SenzaBlocco : b.Preso() ? Finita : InCorso;
        if (b.Preso()) presi_.push_back(std::move(b));
        return stati_[cartella] = s;
    }
    // The session named `nome`: Ignota when none of this user's session
    // folders bears that name.
    Stato Di(const std::string& nome) {
        Stato s = Ignota;
        for (const fs::path& base : basi_)
            if (Proprio(base / nome, S_IFDIR)) s = std::max(s, DiCartella(base / nome));
        return s;
    }

  private:
    const std::vector<fs::path> basi_ = CartelleDiSessione();
    std::map<fs::path, Stato> stati_;
    std::vector<Sessione::Blocco> presi_;
};

}  // namespace

void RimuoviSessione(const fs::path& sessione) {
    const std::string nome = sessione.filename().string();
    for (const fs::path& cartella : CartelleDocumenti(sessione))
        RimuoviProvvisori(cartella, [&nome](const Avanzo& a) { return a.autore.sessione == nome; });
    RimuoviCartella(sessione);
}

void RimuoviDiProcessiFiniti(const fs::path& report) {
    Sessioni sessioni;
    Rimuovi(
        [&sessioni](const Avanzo& a) {
            // Being made takes a moment, under a lock from the instant it
            // has its lock file: one changed within the minute stays, and
            // its lock is not even asked for (taken now, its maker would
            // find it held); one held stays too.
            if (a.tipo == Tipo::Nascente)
                return Fermo(a.percorso, 60) && sessioni.DiCartella(a.percorso) != Sessioni::InCorso;
            if (a.tipo == Tipo::Cartella) {
                const Sessioni::Stato s = sessioni.DiCartella(a.percorso);
                return s == Sessioni::Finita ||
                       (s == Sessioni::SenzaBlocco &&
                        DiBuildPrecedenteFinita(PidDiSessione(a.autore.sessione), a.percorso));
            }
            if (!a.autore.sessione.empty()) return sessioni.Di(a.autore.sessione) == Sessioni::Finita;
            return DiBuildPrecedenteFinita(a.autore.pid, a.percorso);
        },
        report);
}

void RimuoviPropri(const fs::path& report) {
    const std::string io = Sessione::Fatta().filename().string();
    if (io.empty()) return;
    Rimuovi([&io](const Avanzo& a) { return a.autore.sessione == io; }, report);
    Sessione::Rimuovi();
}

}  // namespace Avanzi
