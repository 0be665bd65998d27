// The spreadsheet engine over LibreOffice: one private headless instance per
// program session (its own profile folder, which MotoreFoglio seeds so that
// start-up skips the first-run checks, and its own pipe), started on first need, restarted when
// the connection drops, ended with the program. Workbooks are loaded hidden
// with their password passed through the API, never on a command line.
//
// Built as a module of its own (libvantix_calc_lo.so), loaded by
// MotoreFoglio::Corrente(): where LibreOffice is missing the module does not
// load and the program goes on with the unavailable engine.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <osl/file.hxx>
#include <random>
#include <rtl/bootstrap.hxx>
#include <thread>

#include "spreadsheet/motore_foglio.h"

#ifndef VANTIX_LO_PROGRAM
#define VANTIX_LO_PROGRAM "/usr/lib/libreoffice/program"
#endif

namespace {

namespace fs = std::filesystem;
namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using MotoreFoglio::Causa;
using MotoreFoglio::Errore;
using MotoreFoglio::Valore;

std::string S(const rtl::OUString& s) {
    return rtl::OUStringToOString(s, RTL_TEXTENCODING_UTF8).getStr();
}
rtl::OUString U(const std::string& s) {
    return rtl::OUString::fromUtf8(s.c_str());
}

rtl::OUString Url(const fs::path& p) {
    rtl::OUString url;
    osl::FileBase::getFileURLFromSystemPath(U(fs::absolute(p).string()), url);
    return url;
}

css::beans::PropertyValue Prop(const char* nome, css::uno::Any valore) {
    css::beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(nome);
    p.Value = std::move(valore);
    return p;
}

css::uno::Sequence<css::beans::PropertyValue> Argomenti(std::initializer_list<css::beans::PropertyValue> p) {
    return css::uno::Sequence<css::beans::PropertyValue>(p.begin(), static_cast<sal_Int32>(p.size()));
}

class MotoreLO;
MotoreLO* g_attivo = nullptr;  // the engine whose instance runs, for the end of the process
void FermaAllaFine();

class MotoreLO final : public MotoreFoglio::Motore {
  public:
    explicit MotoreLO(fs::path sessione) : sessione_(std::move(sessione)) {}
    ~MotoreLO() override {
        Ferma();
        if (g_attivo == this) g_attivo = nullptr;
    }
    std::string Nome() const override { return "LibreOffice"; }

    std::unique_ptr<MotoreFoglio::CartellaLavoro> Apri(const fs::path& file,
                                                       const std::string& password) override;
    std::unique_ptr<MotoreFoglio::CartellaLavoro> Nuova(const std::string& primoFoglio) override;

  private:
    Reference<css::lang::XComponent> Carica(const rtl::OUString& url,
                                            const css::uno::Sequence<css::beans::PropertyValue>& arg);
    void Avvia();
    void Ferma();
    bool Vivo();

    fs::path sessione_;
    pid_t pid_ = -1;
    std::string pipe_;
    Reference<css::uno::XComponentContext> locale_;
    Reference<css::frame::XDesktop2> desktop_;
    friend void FermaAllaFine();
};

// A reference dropped without a call into the UNO runtime (the object is
// kept, never released).
template <class T>
void Abbandona(Reference<T>& r) {
    new (&r) Reference<T>();
}

// At the end of the process the UNO runtime's own objects may be gone before
// the engine: the instance is ended with signals only, and the references
// are dropped without a call.
void FermaAllaFine() {
    if (!g_attivo) return;
    Abbandona(g_attivo->desktop_);
    Abbandona(g_attivo->locale_);
    g_attivo->Ferma();
    g_attivo = nullptr;
}

class CartellaLO final : public MotoreFoglio::CartellaLavoro {
  public:
    CartellaLO(Reference<css::lang::XComponent> doc, fs::path file, std::string password)
        : doc_(std::move(doc)), file_(std::move(file)), password_(std::move(password)) {
        sd_.set(doc_, UNO_QUERY_THROW);
    }
    ~CartellaLO() override { Chiudi(); }

    bool HaFoglio(const std::string& foglio) override {
        return Protetto([&] { return bool(sd_->getSheets()->hasByName(U(foglio))); });
    }
    void ScriviNumero(const std::string& foglio, const std::string& cella, double v) override {
        Protetto([&] { Cella(foglio, cella)->setValue(v); });
    }
    void ScriviTesto(const std::string& foglio, const std::string& cella, const std::string& t) override {
        Protetto([&] {
            Reference<css::text::XTextRange>(Cella(foglio, cella), UNO_QUERY_THROW)->setString(U(t));
        });
    }
    void ScriviFormula(const std::string& foglio, const std::string& cella, const std::string& f) override {
        Protetto([&] {
            auto c = Cella(foglio, cella);
            c->setFormula(U(f));
            if (c->getError() == 501 || c->getError() == 525 || c->getError() == 508 || c->getError() == 509)
                throw Errore(Causa::CellaNonValida,
                             foglio + "." + cella + ": the formula " + f + " is not valid (" +
                                 S(Reference<css::text::XTextRange>(c, UNO_QUERY_THROW)->getString()) + ")");
        });
    }
    void Ricalcola() override {
        Protetto([&] { Reference<css::sheet::XCalculatable>(doc_, UNO_QUERY_THROW)->calculateAll(); });
    }
    Valore Leggi(const std::string& foglio, const std::string& cella) override {
        return Protetto([&] {
            auto c = Cella(foglio, cella);
            auto testo = [&] { return S(Reference<css::text::XTextRange>(c, UNO_QUERY_THROW)->getString()); };
            switch (c->getType()) {
                case css::table::CellContentType_EMPTY:
                    return Valore{};
                case css::table::CellContentType_VALUE:
                    return Valore::Numero(c->getValue());
                case css::table::CellContentType_TEXT:
                    return Valore::Testo(testo());
                default: {
                    if (c->getError() != 0) return Valore::Testo(testo());
                    sal_Int32 tipo = 0;
                    Reference<css::beans::XPropertySet>(c, UNO_QUERY_THROW)
                        ->getPropertyValue("FormulaResultType2") >>= tipo;
                    if (tipo == 1) return Valore::Numero(c->getValue());  // FormulaResult::VALUE
                    return Valore::Testo(testo());
                }
            }
        });
    }
    std::vector<Valore> LeggiColonna(const std::string& foglio, const std::string& colonna, int da,
                                     int a) override {
        return Protetto([&] {
            auto [c0, r0] = Posizione(colonna + std::to_string(da));
            Reference<css::sheet::XCellRangeData> dati(
                Foglio(foglio)->getCellRangeByPosition(c0, r0, c0, r0 + a - da), UNO_QUERY_THROW);
            std::vector<Valore> out;
            for (const auto& riga : dati->getDataArray()) {
                const css::uno::Any& v = riga[0];
                double d = 0;
                rtl::OUString t;
                if (v >>= d)
                    out.push_back(Valore::Numero(d));
                else if ((v >>= t) && !t.isEmpty())
                    out.push_back(Valore::Testo(S(t)));
                else
                    out.push_back(Valore{});
            }
            return out;
        });
    }
    void AggiungiFoglio(const std::string& foglio) override {
        Protetto([&] {
            auto fogli = sd_->getSheets();
            if (!fogli->hasByName(U(foglio)))
                fogli->insertNewByName(U(foglio),
                                       static_cast<sal_Int16>(fogli->getElementNames().getLength()));
        });
    }
    void Salva() override { Scrivi(file_, password_); }
    void SalvaCome(const fs::path& file, const std::string& password) override { Scrivi(file, password); }
    void Chiudi() override {
        if (!doc_.is()) return;
        try {
            Reference<css::util::XCloseable> c(doc_, UNO_QUERY);
            if (c.is())
                c->close(true);
            else
                doc_->dispose();
        } catch (const css::uno::Exception&) {
        }
        doc_.clear();
        sd_.clear();
        fogli_.clear();
    }

  private:
    template <class F>
    auto Protetto(F f) -> decltype(f()) {
        if (!doc_.is())
            throw Errore(Causa::Salvataggio, "The workbook " + file_.filename().string() + " is closed.");
        try {
            return f();
        } catch (const css::lang::DisposedException& e) {
            throw Errore(Causa::Avvio, "The connection to LibreOffice dropped: " + S(e.Message));
        } catch (const Errore&) {
            throw;
        } catch (const css::uno::Exception& e) {
            throw Errore(Causa::CellaNonValida, S(e.Message));
        }
    }
    // A sheet, found once per workbook.
    Reference<css::sheet::XSpreadsheet> Foglio(const std::string& foglio) {
        auto it = fogli_.find(foglio);
        if (it != fogli_.end()) return it->second;
        auto fogli = sd_->getSheets();
        if (!fogli->hasByName(U(foglio)))
            throw Errore(Causa::FoglioAssente,
                         "The sheet \"" + foglio + "\" is missing from " + file_.filename().string() + ".");
        Reference<css::sheet::XSpreadsheet> f(fogli->getByName(U(foglio)), UNO_QUERY_THROW);
        return fogli_[foglio] = f;
    }
    // Column and row, from 0, of an A1 address.
    std::pair<sal_Int32, sal_Int32> Posizione(const std::string& cella) {
        size_t i = 0;
        sal_Int32 c = 0, r = 0;
        while (i < cella.size() && std::isalpha(static_cast<unsigned char>(cella[i])))
            c = c * 26 + (std::toupper(static_cast<unsigned char>(cella[i++])) - 'A' + 1);
        const size_t lettere = i;
        while (i < cella.size() && cella[i] >= '0' && cella[i] <= '9' && r < 10000000)
            r = r * 10 + (cella[i++] - '0');
        if (lettere == 0 || lettere > 3 || i != cella.size() || i == lettere || r < 1)
            throw Errore(Causa::CellaNonValida, "\"" + cella + "\" is not a cell.");
        return {c - 1, r - 1};
    }
    Reference<css::table::XCell> Cella(const std::string& foglio, const std::string& cella) {
        auto [c, r] = Posizione(cella);
        auto f = Foglio(foglio);
        try {
            return f->getCellByPosition(c, r);
        } catch (const css::lang::IndexOutOfBoundsException&) {
            throw Errore(Causa::CellaNonValida, "\"" + cella + "\" is not a cell.");
        }
    }

    // Whole, then renamed: a failure leaves the old file as it was.
    void Scrivi(const fs::path& file, const std::string& password) {
        Protetto([&] {
            fs::path tmp = file;
            tmp += ".tmp";
            auto arg = Argomenti({Prop("FilterName", css::uno::Any(rtl::OUString("MS Excel 97"))),
                                  Prop("Password", css::uno::Any(U(password))),
                                  Prop("Overwrite", css::uno::Any(true))});
            try {
                Reference<css::frame::XStorable>(doc_, UNO_QUERY_THROW)->storeToURL(Url(tmp), arg);
            } catch (const css::uno::Exception& e) {
                throw Errore(Causa::Salvataggio, "Cannot write " + file.string() + ": " + S(e.Message));
            }
            std::error_code ec;
            fs::rename(tmp, file, ec);
            if (ec) throw Errore(Causa::Salvataggio, "Cannot write " + file.string() + ": " + ec.message());
        });
    }

    Reference<css::lang::XComponent> doc_;
    Reference<css::sheet::XSpreadsheetDocument> sd_;
    std::map<std::string, Reference<css::sheet::XSpreadsheet>> fogli_;
    fs::path file_;
    std::string password_;
};

bool MotoreLO::Vivo() {
    if (pid_ <= 0 || !desktop_.is()) return false;
    int stato = 0;
    if (waitpid(pid_, &stato, WNOHANG) != 0) {
        pid_ = -1;
        return false;
    }
    return true;
}

void MotoreLO::Avvia() {
    Ferma();
    if (!locale_.is()) {
        // The bridge writes to the instance's pipe without asking the system
        // to spare the writer: an instance that ends (or is ended) while a
        // call or a release is on its way must give a failed call, not end
        // the program with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        rtl::Bootstrap::set("URE_BOOTSTRAP", "vnd.sun.star.pathname:" VANTIX_LO_PROGRAM "/fundamentalrc");
        try {
            locale_ = cppu::defaultBootstrap_InitialComponentContext();
        } catch (const css::uno::Exception& e) {
            throw Errore(Causa::MotoreAssente, "LibreOffice's UNO runtime did not start: " + S(e.Message));
        }
        static const bool registrato = std::atexit(FermaAllaFine) == 0;
        (void)registrato;
    }
    g_attivo = this;
    // The profile, seeded by the engine before this module was made.
    const fs::path profilo = sessione_ / "libreoffice";
    std::random_device rd;
    pipe_ = "vantix-" + std::to_string(getpid()) + "-" + std::to_string(rd() % 1000000);
    const std::string soffice = std::string(VANTIX_LO_PROGRAM) + "/soffice.bin";
    const std::string log = (sessione_ / "libreoffice.log").string();
    const std::string prof = "-env:UserInstallation=" + S(Url(profilo));
    const std::string accetta = "--accept=pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext";
    const pid_t genitore = getpid();
    auto lancia = [&] {
        pid_ = fork();
        if (pid_ < 0) throw Errore(Causa::Avvio, "LibreOffice could not be started.");
        if (pid_ == 0) {
            setpgid(0, 0);
            // The instance ends with the program, however the program ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != genitore) _exit(1);
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            int nul = open("/dev/null", O_RDONLY);
            if (nul >= 0) dup2(nul, 0);
            setenv("SAL_USE_VCLPLUGIN", "svp", 1);
            execl(soffice.c_str(), soffice.c_str(), "--headless", "--invisible", "--norestore", "--nologo",
                  "--nodefault", "--nolockcheck", prof.c_str(), accetta.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid_, pid_);
    };
    lancia();
    auto resolver = css::bridge::UnoUrlResolver::create(locale_);
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    Reference<css::uno::XInterface> remoto;
    bool riavviato = false;
    while (!remoto.is()) {
        try {
            remoto = resolver->resolve(U("uno:pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext"));
        } catch (const css::connection::NoConnectException&) {
            int stato = 0;
            const bool finito = waitpid(pid_, &stato, WNOHANG) == pid_;
            // A new profile is made on the first start, which then asks to be
            // started again (exit code 81).
            if (finito && WIFEXITED(stato) && WEXITSTATUS(stato) == 81 && !riavviato) {
                riavviato = true;
                lancia();
                continue;
            }
            if (finito || std::chrono::steady_clock::now() > fine) {
                if (finito) pid_ = -1;
                Ferma();
                std::ifstream f(log);
                std::string uscita((std::istreambuf_iterator<char>(f)), {});
                if (uscita.size() > 300) uscita = uscita.substr(uscita.size() - 300);
                throw Errore(Causa::Avvio,
                             "LibreOffice did not start" + (uscita.empty() ? "" : ": " + uscita));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    Reference<css::uno::XComponentContext> ctx(remoto, UNO_QUERY_THROW);
    desktop_ = css::frame::Desktop::create(ctx);
}

void MotoreLO::Ferma() {
    bool chiesto = false;
    if (desktop_.is()) {
        try {
            desktop_->terminate();
            chiesto = true;
        } catch (const css::uno::Exception&) {
        }
        desktop_.clear();
    }
    if (pid_ > 0) {
        if (!chiesto) kill(-pid_, SIGTERM);
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int stato = 0;
        while (waitpid(pid_, &stato, WNOHANG) == 0 && std::chrono::steady_clock::now() < fine)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(-pid_, SIGKILL);
        waitpid(pid_, &stato, WNOHANG);
        pid_ = -1;
    }
    if (!pipe_.empty()) {
        std::error_code ec;
        fs::remove(fs::path("/tmp") / ("OSL_PIPE_" + std::to_string(getuid()) + "_" + pipe_), ec);
        pipe_.clear();
    }
}

Reference<css::lang::XComponent> MotoreLO::Carica(const rtl::OUString& url,
                                                  const css::uno::Sequence<css::beans::PropertyValue>& arg) {
    // A dropped connection or an ended instance: start again, once.
    for (int tentativo = 0;; ++tentativo) {
        if (!Vivo()) Avvia();
        try {
            return Reference<css::frame::XComponentLoader>(desktop_, UNO_QUERY_THROW)
                ->loadComponentFromURL(url, "_blank", 0, arg);
        } catch (const css::lang::DisposedException&) {
            desktop_.clear();
            if (tentativo > 0) throw Errore(Causa::Avvio, "The connection to LibreOffice dropped.");
        } catch (const css::uno::RuntimeException& e) {
            if (Vivo() || tentativo > 0) throw Errore(Causa::Password, S(e.Message));
            desktop_.clear();
        }
    }
}

std::unique_ptr<MotoreFoglio::CartellaLavoro> MotoreLO::Apri(const fs::path& file,
                                                             const std::string& password) {
    if (!Esiste(file)) throw Errore(Causa::CartellaAssente, "The workbook " + file.string() + " is missing.");
    auto arg = Argomenti({Prop("Hidden", css::uno::Any(true)), Prop("Password", css::uno::Any(U(password))),
                          Prop("MacroExecutionMode", css::uno::Any(sal_Int16(0)))});
    Reference<css::lang::XComponent> doc;
    try {
        doc = Carica(Url(file), arg);
    } catch (const Errore&) {
        throw;
    } catch (const css::uno::Exception& e) {
        throw Errore(Causa::Password,
                     "The workbook " + file.filename().string() + " did not open: " + S(e.Message));
    }
    Reference<css::sheet::XSpreadsheetDocument> sd(doc, UNO_QUERY);
    if (!sd.is()) {
        if (doc.is()) doc->dispose();
        throw Errore(Causa::Password, "The workbook " + file.filename().string() + " refused the password.");
    }
    return std::make_unique<CartellaLO>(doc, file, password);
}

std::unique_ptr<MotoreFoglio::CartellaLavoro> MotoreLO::Nuova(const std::string& primoFoglio) {
    auto arg = Argomenti({Prop("Hidden", css::uno::Any(true))});
    auto doc = Carica("private:factory/scalc", arg);
    auto c = std::make_unique<CartellaLO>(doc, sessione_ / "nuova.xls", std::string());
    // A new document has sheets of its own: the first one renamed, the others removed.
    Reference<css::sheet::XSpreadsheetDocument> sd(doc, UNO_QUERY_THROW);
    auto fogli = sd->getSheets();
    auto nomi = fogli->getElementNames();
    Reference<css::container::XNamed>(fogli->getByName(nomi[0]), UNO_QUERY_THROW)->setName(U(primoFoglio));
    for (sal_Int32 i = 1; i < nomi.getLength(); ++i) fogli->removeByName(nomi[i]);
    return c;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) MotoreFoglio::Motore* vantix_motore_libreoffice(
    const char* cartellaSessione, char* errore, unsigned long dimensione) {
    try {
        if (!fs::exists(fs::path(VANTIX_LO_PROGRAM) / "soffice.bin"))
            throw Errore(Causa::MotoreAssente, "LibreOffice is not installed");
        return new MotoreLO(cartellaSessione);
    } catch (const std::exception& e) {
        std::snprintf(errore, dimensione, "%s", e.what());
        return nullptr;
    }
}
