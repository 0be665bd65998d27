#include "common/avanzi.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>

#include "common/sessione.h"

namespace Avanzi {

namespace fs = std::filesystem;

namespace {

constexpr const char* Prefisso = "vantix-";
constexpr const char* ListaPipe = "prese";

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

void RimuoviSessione(const fs::path& sessione) {
    RimuoviPipe(sessione);
    // Its lock file last: a removal cut short leaves a folder that still
    // tells whether its session runs.
    std::error_code ec;
    for (fs::directory_iterator it(sessione, ec), fine; !ec && it != fine; it.increment(ec)) {
        std::error_code e;
        if (it->path().filename() != Sessione::FileBlocco) fs::remove_all(it->path(), e);
    }
    fs::remove_all(sessione, ec);
}

fs::path Provvisorio(const fs::path& documento) {
    return documento.parent_path() /
           ("." + documento.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
}

pid_t PidDiProvvisorio(const std::string& nome) {
    // The zip writer of the word-processor documents writes beside the file
    // it is given and renames: its own suffix, letters and digits.
    static const std::regex provvisorio(R"(\..+\.(docx|xlsx)\.([0-9]+)\.tmp(\.[A-Za-z0-9]+)?)");
    static const std::regex senzaPid(R"(\..+\.xlsx\.tmp)");
    std::smatch m;
    if (std::regex_match(nome, m, provvisorio)) return Numero(m.str(2));
    return std::regex_match(nome, senzaPid) ? -1 : 0;
}

bool Vivo(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

void Rimuovi(const std::function<bool(pid_t)>& di, const fs::path& report) {
    std::error_code ec;
    for (const fs::path& base : CartelleDiSessione())
        for (fs::directory_iterator it(base, ec), fine; !ec && it != fine; it.increment(ec)) {
            const pid_t pid = PidDiSessione(it->path().filename().string());
            if (pid > 0 && Proprio(it->path(), S_IFDIR) && di(pid)) RimuoviSessione(it->path());
        }
    ec.clear();
    const std::string prefisso = PrefissoPipe();
    for (fs::directory_iterator it(CartellaPipe(), ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome.rfind(prefisso, 0) != 0) continue;
        const pid_t pid = PidDiSessione(nome.substr(prefisso.size()));
        std::error_code e;
        if (pid > 0 && PipeRimovibile(it->path()) && di(pid)) fs::remove(it->path(), e);
    }
    ec.clear();
    for (fs::directory_iterator it(report, ec), fine; !ec && it != fine; it.increment(ec)) {
        const pid_t pid = PidDiProvvisorio(it->path().filename().string());
        std::error_code e;
        if (pid != 0 && Proprio(it->path(), S_IFREG) && di(pid)) fs::remove(it->path(), e);
    }
}

void RimuoviDiProcessiFiniti(const fs::path& report) {
    Rimuovi([](pid_t pid) { return pid == -1 || !Vivo(pid); }, report);
}

void RimuoviPropri(const fs::path& report) {
    const pid_t io = ::getpid();
    Rimuovi([io](pid_t pid) { return pid == io; }, report);
}

}  // namespace Avanzi
