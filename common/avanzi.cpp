#include "common/avanzi.h"

#include <fcntl.h>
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
#include <mutex>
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

// Appends `righe` whole to the list `lista` (made readable by the user
// alone where it is not there): a write that fails part way (a full disk) is
// cut back, so that the list keeps only whole lines. The system's error of
// the opening, the write or the close that failed; none when appended.
std::error_code Accoda(const fs::path& lista, const std::string& righe) {
    const int fd = ::open(lista.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return {errno, std::generic_category()};
    struct stat prima {};
    std::error_code errore;
    if (::fstat(fd, &prima) != 0) errore.assign(errno, std::generic_category());
    for (size_t scritti = 0; !errore && scritti < righe.size();) {
        const ssize_t n = ::write(fd, righe.data() + scritti, righe.size() - scritti);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            errore.assign(errno, std::generic_category());
        else
            scritti += static_cast<size_t>(n);
    }
    if (errore && prima.st_size >= 0) (void)::ftruncate(fd, prima.st_size);
    if (::close(fd) != 0 && !errore) errore.assign(errno, std::generic_category());
    return errore;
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

std::error_code RegistraPipe(const fs::path& sessione, const std::vector<fs::path>& pipe) {
    std::set<std::string> elencate;
    {
        std::ifstream f(sessione / ListaPipe);
        for (std::string riga; std::getline(f, riga);) elencate.insert(riga);
    }
    std::string righe;
    for (const auto& p : pipe)
        if (elencate.insert(p.string()).second) righe += p.string() + '\n';
    return righe.empty() ? std::error_code() : Accoda(sessione / ListaPipe, righe);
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

void RimuoviLePipe(const std::vector<fs::path>& pipe) {
    for (const fs::path& p : pipe) {
        std::error_code ec;
        if (PipeRimovibile(p)) fs::remove(p, ec);
    }
}

namespace {

// Lists `cartella` in the session folder's list of the folders it writes
// partial documents into, once: whoever removes the session finds them there,
// whichever program folder its next start works on. The system's error of
// the list's write, none when it is listed.
std::error_code RegistraCartellaDocumenti(const fs::path& sessione, const fs::path& cartella) {
    std::error_code ec;
    const std::string voce = fs::absolute(cartella, ec).lexically_normal().string();
    if (ec) return ec;
    if (voce.find('\n') != std::string::npos) return std::make_error_code(std::errc::invalid_argument);
    // The folders this process has listed, by session: a document into a
    // folder already listed reads nothing (and needs no descriptor).
    static std::mutex m;
    static std::set<std::pair<std::string, std::string>> elencate;
    const std::pair<std::string, std::string> chiave{sessione.string(), voce};
    const std::lock_guard<std::mutex> l(m);
    if (elencate.count(chiave)) return {};
    {
        std::ifstream f(sessione / ListaDocumenti);
        for (std::string riga; std::getline(f, riga);)
            if (riga == voce) {
                elencate.insert(chiave);
                return {};
            }
    }
    ec = Accoda(sessione / ListaDocumenti, voce + '\n');
    if (!ec) elencate.insert(chiave);
    return ec;
}

}  // namespace

std::string NomeDiPipe(const std::string& sessione) {
    std::random_device rd;
    return sessione + "-" + std::to_string(rd() % 1000000);
}

fs::path Provvisorio(const fs::path& documento, const fs::path& sessione, std::error_code& errore) {
    errore = RegistraCartellaDocumenti(sessione, documento.parent_path());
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

// What a session folder tells of its session, ordered: a running session
// wins over one that has ended, which wins over a folder without a lock file
// (an earlier build's).
enum class Stato { SenzaBlocco, Finita, InCorso };

// Whether the session folder `a`, in state `s`, goes: a session's that has
// ended; an earlier build's, without a lock file, only when its pid runs no
// process and nothing in it changed for a day; a folder left while it was
// made, when its lock is not held.
bool Va(const Avanzo& a, Stato s) {
    if (a.tipo == Tipo::Nascente) return s != Stato::InCorso;
    return s == Stato::Finita ||
           (s == Stato::SenzaBlocco && DiBuildPrecedenteFinita(PidDiSessione(a.autore.sessione), a.percorso));
}

// The leftovers of the sessions chosen, found with each folder listed once
// and removed one session at a time: the cost grows with the files, not with
// the sessions times the files, and the locks held at any moment are those
// of one session's folders, however many sessions have ended and however few
// descriptors the process may open.
//
// Listed first: the session folders of CartelleDiSessione(), then the pipes
// of CartellaPipe() and the partial documents of `report`, each named after
// a session kept with that session (what names a session whose folder was
// not found stays: it may run where its folder cannot be seen). Then each
// session in turn: the state of each of its folders (the lock of one that has
// ended taken, and held until the session's leftovers are gone); the folders
// that its folders going list, and that were not listed before under any
// path, listed, the partial documents there kept with their sessions; its
// pipes and partial documents removed when it has ended, then its folders
// that go, each with the pipes it lists, its lock file last.
class Raccolta {
  public:
    // The sessions whose folders `scelta` chooses. Of the leftovers of an
    // earlier build's form in CartellaPipe() and `report`, those `vecchio`
    // chooses go at once.
    template <class Scelta, class Vecchio>
    Raccolta(const fs::path& report, Scelta&& scelta, Vecchio&& vecchio) {
        for (const fs::path& base : CartelleDiSessione())
            Elenca(base, {FormaCartella, FormaNascente}, [&](const Avanzo& a) {
                if (scelta(a)) sessioni_[a.autore.sessione].cartelle.push_back(a);
            });
        auto raccogli = [&](const Avanzo& a) {
            std::error_code ec;
            if (!a.autore.sessione.empty())
                Tieni(a);
            else if (vecchio(a))
                fs::remove(a.percorso, ec);
        };
        Elenca(CartellaPipe(), {FormaPipe}, raccogli);
        if (Nuova(report)) Elenca(report, {FormaProvvisorio}, raccogli);
    }

    // Removes what each session left, one session at a time: `stato(a,
    // presi)` tells the state of its folder `a`, the lock of one that has
    // ended put into `presi`.
    template <class Giudizio>
    void Rimuovi(Giudizio&& stato) {
        for (auto& voce : sessioni_) {
            DiSessione& s = voce.second;
            std::vector<Sessione::Blocco> presi;
            Stato sessione = Stato::SenzaBlocco;
            std::vector<fs::path> vanno;
            for (const Avanzo& a : s.cartelle) {
                const Stato st = stato(a, presi);
                sessione = std::max(sessione, st);
                if (Va(a, st)) vanno.push_back(a.percorso);
            }
            for (const fs::path& c : vanno)
                for (const fs::path& elencata : CartelleDocumenti(c))
                    if (Nuova(elencata))
                        Elenca(elencata, {FormaProvvisorio}, [this](const Avanzo& a) {
                            if (!a.autore.sessione.empty()) Tieni(a);
                        });
            s.vista = true;
            s.finita = sessione == Stato::Finita;
            std::error_code ec;
            if (s.finita)
                for (const fs::path& f : s.file) fs::remove(f, ec);
            s.file.clear();
            for (const fs::path& c : vanno) RimuoviCartella(c);
        }
    }

  private:
    struct DiSessione {
        std::vector<Avanzo> cartelle;  // one, or one of that name in each of CartelleDiSessione()
        std::vector<fs::path> file;    // its pipes and partial documents found before it is seen to
        bool vista = false, finita = false;
    };

    // Keeps the leftover `a` with the session it is named after; one found
    // once that session has been seen to (in a folder only a later session
    // lists) goes at once if it had ended.
    void Tieni(const Avanzo& a) {
        const auto it = sessioni_.find(a.autore.sessione);
        if (it == sessioni_.end()) return;
        std::error_code ec;
        if (!it->second.vista)
            it->second.file.push_back(a.percorso);
        else if (it->second.finita)
            fs::remove(a.percorso, ec);
    }
    // Whether `cartella` is there and was not listed yet, under any path.
    bool Nuova(const fs::path& cartella) {
        struct stat st {};
        return ::stat(cartella.c_str(), &st) == 0 && elencate_.insert({st.st_dev, st.st_ino}).second;
    }

    std::map<std::string, DiSessione> sessioni_;
    std::set<std::pair<dev_t, ino_t>> elencate_;
};

}  // namespace

void RimuoviSessione(const fs::path& sessione) {
    const std::string nome = sessione.filename().string();
    for (const fs::path& cartella : CartelleDocumenti(sessione))
        RimuoviProvvisori(cartella, [&nome](const Avanzo& a) { return a.autore.sessione == nome; });
    RimuoviCartella(sessione);
}

void RimuoviDiProcessiFiniti(const fs::path& report) {
    Raccolta raccolta(
        report, [](const Avanzo&) { return true; },
        [](const Avanzo& a) { return DiBuildPrecedenteFinita(a.autore.pid, a.percorso); });
    raccolta.Rimuovi([](const Avanzo& a, std::vector<Sessione::Blocco>& presi) {
        // Being made takes a moment, under a lock from the instant it has its
        // lock file: one changed within the minute stays, and its lock is not
        // even asked for (taken now, its maker would find it held).
        if (a.tipo == Tipo::Nascente && !Fermo(a.percorso, 60)) return Stato::InCorso;
        Sessione::Blocco b(a.percorso);
        const Stato s = !b.HaFile() ? Stato::SenzaBlocco : b.Preso() ? Stato::Finita : Stato::InCorso;
        if (b.Preso()) presi.push_back(std::move(b));
        return s;
    });
}

void RimuoviPropri(const fs::path& report) {
    const std::string io = Sessione::Fatta().filename().string();
    if (io.empty()) return;
    // This process's session is ending: its lock, its own, is not asked for.
    Raccolta raccolta(
        report, [&io](const Avanzo& a) { return a.autore.sessione == io; }, [](const Avanzo&) { return false; });
    raccolta.Rimuovi([](const Avanzo&, std::vector<Sessione::Blocco>&) { return Stato::Finita; });
    Sessione::Rimuovi();
}

}  // namespace Avanzi
