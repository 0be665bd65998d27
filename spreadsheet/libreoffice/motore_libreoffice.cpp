// The spreadsheet engine over LibreOffice: one private headless instance per
// program session (its own profile folder, which MotoreFoglio seeds so that
// start-up skips the first-run checks, and its own pipe), restarted when the
// connection drops, ended with the program. Workbooks are loaded hidden
// with their password passed through the API, never on a command line.
// LibreOffice's UNO runtime in this process, through which the engine
// talks to the instance, is started once it is first needed; one that did
// not start is not started again (Causa::Runtime until the program starts
// again), where an instance that ended is.
//
// The instance starts in the background: the program's thread starts the
// process (its environment built before the fork: the program's own
// without its VANTIX_* settings, which hold keys and passwords, and with a
// fixed numeric locale, its temporary folder in the session folder, the
// pipes it will make listed in the session folder) and a thread of this
// engine waits until it listens, lists the pipes it listens on, connects
// and has it load its spreadsheet module once; it touches nothing else.
// Whoever needs the instance first waits for that thread, letting the
// program's windows repaint meanwhile (Motore::Attesa); from then on only
// the program's thread talks to the instance. Ending it
// does not wait: the instance holds nothing to keep, so it is killed with
// its process group, and the pipes it leaves are removed.
//
// Built as a module of its own (libvantix_calc_lo.so), loaded by
// MotoreFoglio::Corrente(): where LibreOffice is missing the module does not
// load and the program goes on with the unavailable engine.
#include <fcntl.h>
#include <rtl/digest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <typelib/typedescription.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/bridge/XBridgeFactory2.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/LockFileCorruptRequest.hpp>
#include <com/sun/star/document/LockFileIgnoreRequest.hpp>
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
#include <com/sun/star/task/PasswordRequest.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ref.hxx>
#include <set>
#include <thread>
#include <vector>

#include "common/avanzi.h"
#include "common/processi.h"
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
    std::error_code ec;
    const fs::path assoluto = fs::absolute(p, ec);
    osl::FileBase::getFileURLFromSystemPath(U((ec ? p : assoluto).string()), url);
    return url;
}

// The URL of a profile folder as LibreOffice reads it: its path with every
// link resolved (a session folder in a temporary or runtime folder reached
// through a link), as LibreOffice resolves it before it names its pipe.
rtl::OUString UrlDelProfilo(const fs::path& profilo) {
    std::error_code ec;
    const fs::path risolto = fs::canonical(profilo, ec);
    return Url(ec ? profilo : risolto);
}

// The pipe LibreOffice makes for the instances of one profile (so that a
// second start hands its work to the first), whose URL (UrlDelProfilo) is
// `profilo`: "SingleOfficeIPC_" and the MD5 digest of the URL's UTF-16
// text, each byte in hex without a leading zero. Known before the instance
// starts, it is listed in the session folder before the fork: a program
// killed in the instance's first moment, before the instance answers,
// leaves nothing that the next start does not find.
std::string PipeDelProfilo(const rtl::OUString& profilo) {
    rtlDigest md5 = rtl_digest_create(rtl_Digest_AlgorithmMD5);
    if (!md5) return {};
    const auto* dati = reinterpret_cast<const sal_uInt8*>(profilo.getStr());
    const auto lunghezza = static_cast<sal_uInt32>(profilo.getLength() * sizeof(sal_Unicode));
    sal_uInt8 somma[RTL_DIGEST_LENGTH_MD5];
    const bool fatto = rtl_digest_update(md5, dati, lunghezza) == rtl_Digest_E_None &&
                       rtl_digest_get(md5, somma, sizeof somma) == rtl_Digest_E_None;
    rtl_digest_destroy(md5);
    if (!fatto) return {};
    std::string nome = "SingleOfficeIPC_";
    constexpr char cifre[] = "0123456789abcdef";
    for (const sal_uInt8 b : somma) {
        if (b >= 16) nome += cifre[b >> 4];
        nome += cifre[b & 15];
    }
    return nome;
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

// What the instance asked while it loaded a workbook hidden, where no one
// is there to answer: each question is answered "abort", as the instance
// answers it without anyone to ask, and what it was is kept, so that a load
// that gave no document says why: the password refused, or the lock file
// the instance writes beside the workbook before it reads it not written
// (its folder's disk full).
class Domande final : public cppu::WeakImplHelper1<css::task::XInteractionHandler> {
  public:
    void SAL_CALL handle(const Reference<css::task::XInteractionRequest>& domanda) override {
        const css::uno::Type tipo = domanda->getRequest().getValueType();
        {
            std::lock_guard<std::mutex> l(m_);
            password_ = password_ || cppu::UnoType<css::task::PasswordRequest>::get().isAssignableFrom(tipo);
            blocco_ = blocco_ || tipo == cppu::UnoType<css::document::LockFileIgnoreRequest>::get() ||
                      tipo == cppu::UnoType<css::document::LockFileCorruptRequest>::get();
        }
        for (const auto& c : domanda->getContinuations()) {
            Reference<css::task::XInteractionAbort> abbandona(c, UNO_QUERY);
            if (abbandona.is()) {
                abbandona->select();
                return;
            }
        }
    }
    // Whether it asked for the password again: the one given was refused.
    bool Password() {
        std::lock_guard<std::mutex> l(m_);
        return password_;
    }
    // Whether it could not write the workbook's lock file.
    bool Blocco() {
        std::lock_guard<std::mutex> l(m_);
        return blocco_;
    }

  private:
    std::mutex m_;
    bool password_ = false, blocco_ = false;
};

// The arguments of a workbook's load: hidden, with its password, its macros
// never run, the questions of the load to `domande`.
css::uno::Sequence<css::beans::PropertyValue> ArgomentiCartella(const std::string& password,
                                                                const rtl::Reference<Domande>& domande) {
    return Argomenti({Prop("Hidden", css::uno::Any(true)), Prop("Password", css::uno::Any(U(password))),
                      Prop("MacroExecutionMode", css::uno::Any(sal_Int16(0))),
                      Prop("InteractionHandler",
                           css::uno::Any(Reference<css::task::XInteractionHandler>(domande.get())))});
}

// The system's answer to a file as small as a lock file written into
// `cartella`, then removed: how that folder refuses a write now (a full
// disk: ENOSPC), or nothing when it takes it.
std::error_code ScritturaIn(const fs::path& cartella) {
    std::string nome = (cartella / ".vantix-scrittura-XXXXXX").string();
    const int fd = mkostemp(nome.data(), O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    const std::string contenuto(512, ' ');
    const ssize_t scritti = ::write(fd, contenuto.data(), contenuto.size());
    std::error_code ec;
    if (scritti < 0)
        ec.assign(errno, std::generic_category());
    else if (static_cast<size_t>(scritti) < contenuto.size())
        ec.assign(ENOSPC, std::generic_category());
    ::close(fd);
    ::unlink(nome.c_str());
    return ec;
}

class MotoreLO;
MotoreLO* g_attivo = nullptr;  // the engine whose instance runs, for the end of the process
void FermaAllaFine() noexcept;

// Why LibreOffice's UNO runtime did not start in this process, once it did
// not: a start that failed leaves the runtime's process-wide state (its
// bootstrap values, its type library, its service manager) part made, which
// no later start mends and on which a later start may crash. From then on
// no engine of the process calls into the runtime: each says this
// (Causa::Runtime) until the program starts again.
std::string g_runtimeFallito;

void RuntimeUtilizzabile() {
    if (!g_runtimeFallito.empty()) throw Errore(Causa::Runtime, g_runtimeFallito);
}

// The first of the interfaces the engine calls through the bridge whose
// description the runtime does not hold, empty when it holds them all. A
// runtime started without one of its type libraries (a file of LibreOffice
// that could not be read as it started) starts all the same, and the bridge
// ends the program at the first call that names such an interface.
std::string TipoMancante() {
    const css::uno::Type tipi[] = {
        cppu::UnoType<css::bridge::XUnoUrlResolver>::get(),
        cppu::UnoType<css::bridge::XBridgeFactory2>::get(),
        cppu::UnoType<css::uno::XComponentContext>::get(),
        cppu::UnoType<css::frame::XDesktop2>::get(),
        cppu::UnoType<css::frame::XComponentLoader>::get(),
        cppu::UnoType<css::frame::XStorable>::get(),
        cppu::UnoType<css::util::XCloseable>::get(),
        cppu::UnoType<css::lang::XComponent>::get(),
        cppu::UnoType<css::sheet::XSpreadsheetDocument>::get(),
        cppu::UnoType<css::sheet::XSpreadsheets>::get(),
        cppu::UnoType<css::sheet::XSpreadsheet>::get(),
        cppu::UnoType<css::sheet::XCalculatable>::get(),
        cppu::UnoType<css::sheet::XCellRangeData>::get(),
        cppu::UnoType<css::table::XCellRange>::get(),
        cppu::UnoType<css::table::XCell>::get(),
        cppu::UnoType<css::text::XTextRange>::get(),
        cppu::UnoType<css::container::XNamed>::get(),
        cppu::UnoType<css::beans::XPropertySet>::get(),
        cppu::UnoType<css::task::XInteractionHandler>::get(),
        cppu::UnoType<css::task::XInteractionAbort>::get(),
    };
    for (const css::uno::Type& t : tipi) {
        // Whole, members and all: the description the program's own headers
        // register names the interface alone, and only the runtime's type
        // library completes it.
        typelib_TypeDescription* descrizione = nullptr;
        typelib_typedescription_getByName(&descrizione, t.getTypeName().pData);
        const bool completa =
            descrizione && (descrizione->bComplete || typelib_typedescription_complete(&descrizione));
        if (descrizione) typelib_typedescription_release(descrizione);
        if (!completa) return S(t.getTypeName());
    }
    return {};
}

class MotoreLO final : public MotoreFoglio::Motore {
  public:
    explicit MotoreLO(fs::path sessione) : sessione_(std::move(sessione)) {}
    ~MotoreLO() override;
    std::string Nome() const override { return "LibreOffice"; }

    std::unique_ptr<MotoreFoglio::CartellaLavoro> Apri(const fs::path& file,
                                                       const std::string& password) override;
    std::unique_ptr<MotoreFoglio::CartellaLavoro> Nuova(const std::string& primoFoglio) override;

    void Prepara(const std::vector<fs::path>& file, const std::string& password) override;
    std::unique_ptr<MotoreFoglio::CartellaLavoro> Precaricata(const fs::path& file,
                                                              const std::string& password) override;
    // Waits for the thread at work for the engine, if one is, and takes over
    // what it made; every use of the instance starts here.
    void Pronto();

  private:
    // A workbook opened by the thread.
    struct Precarica {
        std::string password;
        Reference<css::lang::XComponent> doc;
    };
    // The thread's work and what it hands over: it connects to a starting
    // instance (when `desktop` is not given), then opens the workbooks of
    // its list, which the program's thread may add to until it has taken
    // the last.
    struct Lavoro {
        std::thread filo;
        std::atomic<bool> fatto{false}, ferma{false};
        std::atomic<bool> connesso{false};  // the instance answered (the thread may be waiting for it)
        Reference<css::uno::XComponentContext> locale;  // the UNO runtime of this process
        Reference<css::frame::XDesktop2> desktop;
        // Its bound: the work not done by then is given up, the instance
        // ended (Pronto), whoever waits for it.
        std::chrono::steady_clock::time_point scadenza;
        // Why it did not connect: what LibreOffice or the instance said
        // (empty when it connected), memory that ran out, the bound passed.
        std::string errore;
        bool memoria = false, nonRisponde = false;
        int uscita = -1;  // the exit status of an instance that ended while starting
        bool Fallito() const { return memoria || nonRisponde || !errore.empty(); }
        std::mutex m;
        std::deque<std::pair<fs::path, std::string>> daAprire;  // under m
        bool chiuso = false;                                    // under m: the list takes no more
        std::vector<std::pair<fs::path, Precarica>> aperte;
    };

    Reference<css::lang::XComponent> Carica(const rtl::OUString& url,
                                            const css::uno::Sequence<css::beans::PropertyValue>& arg);
    void Avvia(std::vector<std::pair<fs::path, std::string>> daAprire = {});
    void Lancia(std::vector<std::pair<fs::path, std::string>> daAprire);
    void Affida(std::vector<std::pair<fs::path, std::string>> daAprire,
                Reference<css::frame::XDesktop2> desktop = {});
    void Ferma() noexcept;
    bool Vivo();
    std::string UltimeRighe() const;
    std::string NonRisposto() const;
    static void Lavora(Lavoro& a, pid_t pid, std::string pipe, fs::path sessione) noexcept;
    static void Connetti(Lavoro& a, pid_t pid, const std::string& pipe, const fs::path& sessione);

    fs::path sessione_;
    pid_t pid_ = -1;
    std::string pipe_;
    bool riavviato_ = false;                     // a first start that asked to be started again was
    bool inAttesa_ = false;                      // Attesa is running (what it lets run may need the engine)
    std::unique_ptr<Lavoro> avvio_;              // the thread at work, if one is
    std::map<fs::path, Precarica> precaricate_;  // opened by the thread, not yet taken
    Reference<css::uno::XComponentContext> locale_;
    Reference<css::frame::XDesktop2> desktop_;
    friend void FermaAllaFine() noexcept;
};

// A reference dropped without a call into the UNO runtime (the object is
// kept, never released).
template <class T>
void Abbandona(Reference<T>& r) {
    new (&r) Reference<T>();
}

// Closes a document without saving it; a failure (the instance gone, or any
// exception of the bridge: it also runs where none may leave, as a
// workbook is destroyed) is the same as closed.
void ChiudiDocumento(Reference<css::lang::XComponent>& doc) noexcept {
    if (!doc.is()) return;
    try {
        Reference<css::util::XCloseable> c(doc, UNO_QUERY);
        if (c.is())
            c->close(true);
        else
            doc->dispose();
    } catch (...) {
    }
    doc.clear();
}

class CartellaLO;
// The workbooks open now, for the end of the process; never destroyed, as
// workbooks may be closed by the destructors of the process's end.
std::set<CartellaLO*>& Aperte() {
    static auto* aperte = new std::set<CartellaLO*>;
    return *aperte;
}

class CartellaLO final : public MotoreFoglio::CartellaLavoro {
  public:
    CartellaLO(Reference<css::lang::XComponent> doc, fs::path file, std::string password, MotoreLO* motore)
        : doc_(std::move(doc)), file_(std::move(file)), password_(std::move(password)), motore_(motore) {
        sd_.set(doc_, UNO_QUERY_THROW);
        Aperte().insert(this);
    }
    ~CartellaLO() override {
        Chiudi();
        Aperte().erase(this);
    }
    // At the end of the process: the references dropped without a call.
    void Lascia() {
        Abbandona(doc_);
        Abbandona(sd_);
        for (auto& [nome, foglio] : fogli_) Abbandona(foglio);
    }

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
                                 S(Reference<css::text::XTextRange>(c, UNO_QUERY_THROW)->getString()) + ")",
                             file_);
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
    void ScriviColonna(const std::string& foglio, const std::string& colonna, int da,
                       const std::vector<std::optional<Valore>>& valori) override {
        Protetto([&] {
            const auto [c0, r0] = Posizione(colonna + std::to_string(da));
            auto f = Foglio(foglio);
            // Each run of cells with a value in one call.
            for (size_t i = 0; i < valori.size();) {
                if (!valori[i]) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < valori.size() && valori[j]) ++j;
                css::uno::Sequence<css::uno::Sequence<css::uno::Any>> dati(static_cast<sal_Int32>(j - i));
                for (size_t k = i; k < j; ++k) {
                    const Valore& v = *valori[k];
                    const css::uno::Any a =
                        v.tipo == Valore::Tipo::Testo ? css::uno::Any(U(v.testo)) : css::uno::Any(v.numero);
                    dati.getArray()[static_cast<sal_Int32>(k - i)] = css::uno::Sequence<css::uno::Any>(&a, 1);
                }
                Reference<css::sheet::XCellRangeData>(
                    f->getCellRangeByPosition(c0, r0 + static_cast<sal_Int32>(i), c0,
                                              r0 + static_cast<sal_Int32>(j) - 1),
                    UNO_QUERY_THROW)
                    ->setDataArray(dati);
                i = j;
            }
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
            if (motore_) motore_->Pronto();
        } catch (...) {
            // A new instance that did not start: this workbook was in the old
            // one. Nothing leaves (a workbook closes as it is destroyed).
        }
        ChiudiDocumento(doc_);
        sd_.clear();
        fogli_.clear();
    }
    // The engine goes before the workbook.
    void SenzaMotore() { motore_ = nullptr; }

  private:
    template <class F>
    auto Protetto(F f) -> decltype(f()) {
        if (!doc_.is())
            throw Errore(Causa::CellaNonValida, "The workbook " + file_.filename().string() + " is closed.",
                         file_);
        // A thread of the engine at work with the instance finishes first.
        if (motore_) motore_->Pronto();
        try {
            return f();
        } catch (const css::lang::DisposedException& e) {
            throw Errore(Causa::Avvio, "The connection to LibreOffice dropped: " + S(e.Message));
        } catch (const Errore&) {
            throw;
        } catch (const css::uno::Exception& e) {
            throw Errore(Causa::CellaNonValida, S(e.Message), file_);
        } catch (const std::bad_alloc&) {
            // Memory ran out in LibreOffice's runtime or bridge, in this process.
            throw Errore(Causa::Memoria, "Memory ran out working on " + file_.string(), file_);
        } catch (const std::exception& e) {
            throw Errore(Causa::CellaNonValida, std::string("LibreOffice's bridge failed: ") + e.what(),
                         file_);
        } catch (...) {
            throw Errore(Causa::CellaNonValida, "LibreOffice's bridge failed", file_);
        }
    }
    // A sheet, found once per workbook.
    Reference<css::sheet::XSpreadsheet> Foglio(const std::string& foglio) {
        auto it = fogli_.find(foglio);
        if (it != fogli_.end()) return it->second;
        auto fogli = sd_->getSheets();
        if (!fogli->hasByName(U(foglio)))
            throw Errore(Causa::FoglioAssente,
                         "The sheet \"" + foglio + "\" is missing from " + file_.filename().string() + ".",
                         file_, foglio);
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
            throw Errore(Causa::CellaNonValida, "\"" + cella + "\" is not a cell.", file_);
        return {c - 1, r - 1};
    }
    Reference<css::table::XCell> Cella(const std::string& foglio, const std::string& cella) {
        auto [c, r] = Posizione(cella);
        auto f = Foglio(foglio);
        try {
            return f->getCellByPosition(c, r);
        } catch (const css::lang::IndexOutOfBoundsException&) {
            throw Errore(Causa::CellaNonValida, "\"" + cella + "\" is not a cell.", file_);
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
                throw Errore(Causa::File, "Cannot write " + file.string() + ": " + S(e.Message), file,
                             ::Causa::Operazione::Scrittura, {});
            }
            std::error_code ec;
            fs::rename(tmp, file, ec);
            if (ec)
                throw Errore(Causa::File, "Cannot write " + file.string(), file,
                             ::Causa::Operazione::Scrittura, ec);
        });
    }

    Reference<css::lang::XComponent> doc_;
    Reference<css::sheet::XSpreadsheetDocument> sd_;
    std::map<std::string, Reference<css::sheet::XSpreadsheet>> fogli_;
    fs::path file_;
    std::string password_;
    MotoreLO* motore_;
};

// At the end of the process (without Termina) the UNO runtime's own objects
// may be gone before the engine and the open workbooks: every reference is
// dropped without a call, and the instance is left to end with the process
// (it asked for that when it started): killing it now would have the
// bridge's own thread take the bridge down while the process's statics go.
// It is stopped instead, and its pipes removed once it is: an instance still
// starting would otherwise make its pipes while the process ends, after they
// were removed, and leave them behind with no session folder listing them.
// A thread still waiting for it to listen ends at its next try, and is given
// a moment to, so that it no longer runs while the process's statics go; one
// that is waiting for an answer of the stopped instance waits on, harmless.
// Nothing leaves it (it runs at the process's exit).
void FermaAllaFine() noexcept {
    for (CartellaLO* c : Aperte()) c->Lascia();
    if (!g_attivo) return;
    MotoreLO& m = *g_attivo;
    g_attivo = nullptr;
    Abbandona(m.desktop_);
    Abbandona(m.locale_);
    for (auto& [file, p] : m.precaricate_) Abbandona(p.doc);
    const bool fermata = m.pid_ > 0 && kill(-m.pid_, SIGSTOP) == 0;
    if (fermata) {
        // Stopped (or ended), without collecting it; for a few seconds at
        // most: an instance stopped before (whose stop was told once) is
        // told no second stop, and the process's end must not wait for one.
        for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(3);
             std::chrono::steady_clock::now() < fine;) {
            siginfo_t info{};
            const int r = waitid(P_PID, static_cast<id_t>(m.pid_), &info, WSTOPPED | WEXITED | WNOWAIT | WNOHANG);
            if (r != 0 && errno == EINTR) continue;
            if (r != 0 || info.si_pid != 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (m.avvio_) {
        MotoreLO::Lavoro& a = *m.avvio_;
        a.ferma = true;
        if (fermata && !a.connesso)
            for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                 !a.fatto && std::chrono::steady_clock::now() < fine;)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        try {
            if (a.fatto)
                a.filo.join();
            else
                a.filo.detach();
        } catch (...) {
            // Its work is kept as it is, never destroyed.
        }
        (void)m.avvio_.release();
    }
    // Its pipes: those the session folder lists, and directly those it
    // listens on, which a list that cannot be written does not hold.
    std::vector<fs::path> sue;
    try {
        if (fermata) sue = Avanzi::PipeDi(m.pid_);
    } catch (...) {
    }
    m.pid_ = -1;
    try {
        Avanzi::RimuoviPipe(m.sessione_);
        Avanzi::RimuoviLePipe(sue);
        if (!m.pipe_.empty()) {
            std::error_code ec;
            fs::remove(Avanzi::Pipe(m.pipe_), ec);
        }
    } catch (...) {
    }
    m.pipe_.clear();
}

MotoreLO::~MotoreLO() {
    for (CartellaLO* c : Aperte()) c->SenzaMotore();
    Ferma();
    if (g_attivo == this) g_attivo = nullptr;
}

bool MotoreLO::Vivo() {
    if (pid_ <= 0 || !desktop_.is()) return false;
    int stato = 0;
    if (waitpid(pid_, &stato, WNOHANG) != 0) {
        pid_ = -1;
        return false;
    }
    return true;
}

// The environment the instance starts with: the program's own without its
// VANTIX_* settings (the database key, access codes and passwords), with
// LC_NUMERIC fixed to "C" (LC_ALL, which would override it, is dropped and
// its value given to LANG, to which the other categories fall back), the
// headless window plugin and the temporary folder `temporanea` (in the
// session folder: what the instance leaves there goes with it), its
// characters in UTF-8 (Processi::InUtf8: the session folder's path may
// have an accent whatever the user's locale).
std::vector<std::string> Ambiente(const fs::path& temporanea) {
    const std::vector<std::string> proprie = Processi::AmbienteFigli();
    std::vector<std::string> voci;
    std::string tutto;
    for (const std::string& v : proprie)
        if (v.rfind("LC_ALL=", 0) == 0) tutto = v.substr(7);
    auto nome = [](const std::string& v) { return v.substr(0, v.find('=')); };
    for (const std::string& v : proprie) {
        const std::string n = nome(v);
        if (n == "LC_ALL" || n == "LC_NUMERIC" || n == "SAL_USE_VCLPLUGIN" || n == "TMPDIR") continue;
        if (!tutto.empty() && (n == "LANG" || n.rfind("LC_", 0) == 0)) continue;
        voci.push_back(v);
    }
    if (!tutto.empty()) voci.push_back("LANG=" + tutto);
    voci.push_back("LC_NUMERIC=C");
    voci.push_back("SAL_USE_VCLPLUGIN=svp");
    voci.push_back("TMPDIR=" + temporanea.string());
    return Processi::InUtf8(std::move(voci));
}

void MotoreLO::Avvia(std::vector<std::pair<fs::path, std::string>> daAprire) {
    Ferma();
    riavviato_ = false;
    Lancia(std::move(daAprire));
}

// Starts the process on the program's own thread (the instance is told to
// end when that thread ends), then the thread that connects to it and opens
// the workbooks `daAprire`.
void MotoreLO::Lancia(std::vector<std::pair<fs::path, std::string>> daAprire) {
    if (!locale_.is()) {
        // The bridge writes to the instance's pipe without asking the system
        // to spare the writer: an instance that ends (or is ended) while a
        // call or a release is on its way must give a failed call, not end
        // the program with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        RuntimeUtilizzabile();
        rtl::Bootstrap::set("URE_BOOTSTRAP", "vnd.sun.star.pathname:" VANTIX_LO_PROGRAM "/fundamentalrc");
        try {
            locale_ = cppu::defaultBootstrap_InitialComponentContext();
        } catch (const css::uno::Exception& e) {
            g_runtimeFallito = "LibreOffice's UNO runtime did not start: " + S(e.Message);
        } catch (const std::exception& e) {
            g_runtimeFallito = std::string("LibreOffice's UNO runtime did not start: ") + e.what();
        }
        if (locale_.is()) {
            if (const std::string tipo = TipoMancante(); !tipo.empty()) {
                g_runtimeFallito = "LibreOffice's UNO runtime did not start: it has no type " + tipo + ".";
                Abbandona(locale_);
            }
        } else if (g_runtimeFallito.empty()) {
            g_runtimeFallito = "LibreOffice's UNO runtime did not start.";
        }
        RuntimeUtilizzabile();
        static const bool registrato = std::atexit(FermaAllaFine) == 0;
        (void)registrato;
    }
    g_attivo = this;
    // Everything the child needs is made before the fork: after it, the
    // child only calls what is safe in a copy of a process with threads.
    const rtl::OUString profilo = UrlDelProfilo(sessione_ / "libreoffice");  // seeded by MotoreFoglio
    pipe_ = Avanzi::NomeDiPipe(sessione_.filename().string());
    // The pipes it will make, listed before it can make them. A list that
    // cannot take them (the session folder's disk full) refuses the start:
    // a program killed while the instance runs would leave them unlisted,
    // where no later start looks for them.
    std::vector<fs::path> pipe = {Avanzi::Pipe(pipe_)};
    if (const std::string propria = PipeDelProfilo(profilo); !propria.empty())
        pipe.push_back(Avanzi::Pipe(propria));
    if (const std::error_code ec = Avanzi::RegistraPipe(sessione_, pipe)) {
        pipe_.clear();
        throw Errore(Causa::Sessione, "Cannot list LibreOffice's pipes in " + sessione_.string(), sessione_,
                     ::Causa::Operazione::Scrittura, ec);
    }
    const std::string soffice = std::string(VANTIX_LO_PROGRAM) + "/soffice.bin";
    const std::string log = (sessione_ / "libreoffice.log").string();
    std::vector<std::string> argomenti = {soffice,
                                          "--headless",
                                          "--invisible",
                                          "--norestore",
                                          "--nologo",
                                          "--nodefault",
                                          "--nolockcheck",
                                          "-env:UserInstallation=" + S(profilo),
                                          "--accept=pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext"};
    const fs::path temporanea = sessione_ / "tmp";
    std::error_code ec;
    fs::create_directories(temporanea, ec);
    const std::vector<std::string> ambiente = Ambiente(temporanea);
    std::vector<char*> argv, envp;
    for (auto& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (const auto& v : ambiente) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    const pid_t genitore = getpid();
    pid_ = Processi::Biforca();
    if (pid_ < 0) throw Errore(Causa::Avvio, "LibreOffice could not be started.");
    if (pid_ == 0) {
        setpgid(0, 0);
        // The instance ends with the program, however the program ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != genitore) _exit(1);
        // Not the program's SIGPIPE ignored above, nor its handlers, nor the
        // signals blocked for the fork.
        Processi::SegnaliPredefiniti();
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        int nul = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nul >= 0) dup2(nul, 0);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    setpgid(pid_, pid_);
    try {
        Affida(std::move(daAprire));
    } catch (const Errore&) {
        Ferma();
        throw;
    }
}

// Hands the thread its work: connecting to the instance now starting (no
// `desktop` given) or, with the one of an instance that runs, only opening
// the workbooks `daAprire`; within the bound, from now. A thread that
// cannot be had raises Errore (memory that ran out, Memoria; any other
// cause, Avvio), with no work handed.
void MotoreLO::Affida(std::vector<std::pair<fs::path, std::string>> daAprire,
                      Reference<css::frame::XDesktop2> desktop) {
    try {
        auto lavoro = std::make_unique<Lavoro>();
        lavoro->locale = locale_;
        lavoro->desktop = std::move(desktop);
        lavoro->connesso = lavoro->desktop.is();
        lavoro->scadenza = std::chrono::steady_clock::now() + Limite;
        lavoro->daAprire.assign(daAprire.begin(), daAprire.end());
        lavoro->filo = std::thread(Lavora, std::ref(*lavoro), pid_, pipe_, sessione_);
        avvio_ = std::move(lavoro);
    } catch (const std::bad_alloc&) {
        throw Errore(Causa::Memoria, "LibreOffice's thread could not be started: memory ran out.");
    } catch (const std::exception& e) {
        throw Errore(Causa::Avvio, std::string("LibreOffice's thread could not be started: ") + e.what());
    }
}

// A document loaded through `desktop`: hidden, where the arguments say so.
Reference<css::lang::XComponent> CaricaIn(const Reference<css::frame::XDesktop2>& desktop,
                                          const rtl::OUString& url,
                                          const css::uno::Sequence<css::beans::PropertyValue>& arg) {
    return Reference<css::frame::XComponentLoader>(desktop, UNO_QUERY_THROW)
        ->loadComponentFromURL(url, "_blank", 0, arg);
}

// The thread: waits until a starting instance listens (or ends, or its
// bound passes), connects, then opens the workbooks of its list. No
// exception leaves it, which would end the program: whatever stops it from
// connecting, LibreOffice's own exceptions as any other its runtime or
// bridge throws (memory that ran out, std::bad_alloc; a thread of the
// bridge that could not be made, std::runtime_error), ends the try and is
// kept for Pronto to say; a workbook that does not open, for whatever
// reason, is left to the run that needs it, which says why. Every
// reference it made but those it hands over is gone before it says it is
// done.
void MotoreLO::Lavora(Lavoro& a, pid_t pid, std::string pipe, fs::path sessione) noexcept {
    // What failed, in words where memory allows them (it may be what ran
    // out); never empty, which would be a connection.
    auto fallito = [&a](const auto& testo) {
        try {
            a.errore = testo();
            if (a.errore.empty()) a.errore = "no reason given";
        } catch (...) {
            a.memoria = true;
        }
    };
    try {
        Connetti(a, pid, pipe, sessione);
    } catch (const css::uno::Exception& e) {
        fallito([&e] { return S(e.Message); });
    } catch (const std::bad_alloc&) {
        a.memoria = true;
    } catch (const std::exception& e) {
        fallito([&e] { return std::string(e.what()); });
    } catch (...) {
        fallito([] { return std::string("an exception of unknown type"); });
    }
    if (a.Fallito()) a.desktop.clear();
    for (;;) {
        std::pair<fs::path, std::string> f;
        {
            std::lock_guard<std::mutex> l(a.m);
            if (a.Fallito() || a.ferma || a.daAprire.empty()) {
                a.chiuso = true;
                break;
            }
            f = std::move(a.daAprire.front());
            a.daAprire.pop_front();
        }
        try {
            auto doc = CaricaIn(a.desktop, Url(f.first), ArgomentiCartella(f.second, new Domande));
            if (!Reference<css::sheet::XSpreadsheetDocument>(doc, UNO_QUERY).is()) {
                if (doc.is()) doc->dispose();
                continue;
            }
            try {
                a.aperte.push_back({f.first, {f.second, doc}});
            } catch (...) {
                ChiudiDocumento(doc);
            }
        } catch (...) {
        }
    }
    a.fatto = true;
}

// The thread's connection to a starting instance (none when it is given
// one that runs): tries until the instance listens, ends or is ended, or
// the bound passes; then lists the pipes it listens on in the session
// folder, and has it load its spreadsheet module (when the list of
// workbooks is empty at that moment, through an empty spreadsheet it
// closes at once).
void MotoreLO::Connetti(Lavoro& a, pid_t pid, const std::string& pipe, const fs::path& sessione) {
    if (a.desktop.is()) return;
    // The thread's first allocation is the program's own: memory that has
    // run out as the thread starts then says so (std::bad_alloc), where the
    // first allocation of LibreOffice's string functions, which do not check
    // theirs, would crash.
    const rtl::OUString url = U("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext");
    auto resolver = css::bridge::UnoUrlResolver::create(a.locale);
    Reference<css::uno::XInterface> remoto;
    while (!remoto.is() && !a.Fallito()) {
        try {
            remoto = resolver->resolve(url);
        } catch (const css::connection::NoConnectException&) {
            siginfo_t info{};
            // Whether it ended, without collecting it: the program's
            // thread does that.
            if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid) {
                a.uscita = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
                a.errore = "it ended";
            } else if (a.ferma) {
                a.errore = "it was ended";
            } else if (std::chrono::steady_clock::now() > a.scadenza) {
                a.nonRisponde = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
    }
    if (!remoto.is()) return;
    a.connesso = true;
    // The pipes it listens on by now, for whoever removes the session
    // folder after a killed program. A list that cannot take them (its disk
    // full) does not stop an instance that works: the two pipes it makes
    // were listed before it started (or it was not started), and whoever
    // ends it removes every pipe it listens on, listed or not; only a
    // program killed while it runs may leave a third one, if it makes one.
    (void)Avanzi::RegistraPipe(sessione, Avanzi::PipeDi(pid));
    Reference<css::uno::XComponentContext> ctx(remoto, UNO_QUERY_THROW);
    a.desktop = css::frame::Desktop::create(ctx);
    bool vuota = false;
    {
        std::lock_guard<std::mutex> l(a.m);
        vuota = a.daAprire.empty();
    }
    if (vuota) {
        Reference<css::util::XCloseable> c(
            CaricaIn(a.desktop, "private:factory/scalc", Argomenti({Prop("Hidden", css::uno::Any(true))})),
            UNO_QUERY);
        if (c.is()) c->close(true);
    }
}

// Waits for the thread at work, letting the program's windows repaint, and
// takes over what it made. The wait ends at the thread's bound: an
// instance that has not answered by then is ended (the thread's call into
// it then fails, and the thread ends) and the wait fails with NonRisponde.
// A first start that ended asking to be started again (a new profile does)
// is started again once; any other failure to start ends the instance and
// is reported: memory that ran out as Memoria, the bound as NonRisponde,
// anything else as Avvio.
void MotoreLO::Pronto() {
    while (avvio_) {
        if (!avvio_->fatto) {
            if (std::chrono::steady_clock::now() > avvio_->scadenza) {
                Ferma();
                throw Errore(Causa::NonRisponde, NonRisposto());
            }
            if (Attesa && !inAttesa_) {
                inAttesa_ = true;
                try {
                    Attesa();
                } catch (...) {
                    inAttesa_ = false;
                    throw;
                }
                inAttesa_ = false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        avvio_->filo.join();
        std::unique_ptr<Lavoro> a = std::move(avvio_);
        for (auto& [file, p] : a->aperte) {
            auto vecchia = precaricate_.find(file);
            if (vecchia != precaricate_.end() && vecchia->second.doc.is())
                ChiudiDocumento(vecchia->second.doc);
            precaricate_[file] = std::move(p);
        }
        if (!a->Fallito()) {
            desktop_ = a->desktop;
            return;
        }
        if (a->uscita >= 0) {
            int stato = 0;
            waitpid(pid_, &stato, 0);
            pid_ = -1;
            if (a->uscita == 81 && !riavviato_) {
                riavviato_ = true;
                Lancia(std::vector<std::pair<fs::path, std::string>>(a->daAprire.begin(), a->daAprire.end()));
                continue;
            }
        }
        Ferma();
        if (a->nonRisponde) throw Errore(Causa::NonRisponde, NonRisposto());
        if (a->memoria) throw Errore(Causa::Memoria, "LibreOffice did not start: memory ran out.");
        throw Errore(Causa::Avvio, "LibreOffice did not start (" + a->errore + ")" + UltimeRighe());
    }
}

// The end of the instance's log, after ": ", for the account of a start
// that failed; empty when it has none.
std::string MotoreLO::UltimeRighe() const {
    std::ifstream f(sessione_ / "libreoffice.log");
    std::string uscita((std::istreambuf_iterator<char>(f)), {});
    if (uscita.size() > 300) uscita = uscita.substr(uscita.size() - 300);
    return uscita.empty() ? std::string() : ": " + uscita;
}

// The account of an instance that did not answer within the bound.
std::string MotoreLO::NonRisposto() const {
    const auto ms = Limite.count();
    const std::string durata =
        ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
    return "LibreOffice did not answer in " + durata + " and was ended" + UltimeRighe();
}

void MotoreLO::Prepara(const std::vector<fs::path>& file, const std::string& password) {
    RuntimeUtilizzabile();
    std::vector<std::pair<fs::path, std::string>> daAprire;
    for (const auto& f : file) daAprire.emplace_back(f, password);
    if (avvio_) {
        std::lock_guard<std::mutex> l(avvio_->m);
        if (!avvio_->chiuso) {
            avvio_->daAprire.insert(avvio_->daAprire.end(), daAprire.begin(), daAprire.end());
            return;
        }
    }
    try {
        Pronto();
    } catch (const Errore&) {
        // Reported by the run that needs the engine, which starts it again.
        return;
    }
    if (!Vivo()) {
        Avvia(std::move(daAprire));
        return;
    }
    if (daAprire.empty()) return;
    // The instance runs: a thread opens the workbooks; until it is done,
    // whatever needs the instance waits for it (Pronto). Without a thread,
    // the runs open them.
    try {
        Affida(std::move(daAprire), desktop_);
    } catch (const Errore&) {
    }
}

std::unique_ptr<MotoreFoglio::CartellaLavoro> MotoreLO::Precaricata(const fs::path& file,
                                                                    const std::string& password) {
    Pronto();
    auto it = precaricate_.find(file);
    if (it == precaricate_.end()) return nullptr;
    Precarica p = std::move(it->second);
    precaricate_.erase(it);
    if (p.password != password) {
        ChiudiDocumento(p.doc);
        return nullptr;
    }
    return std::make_unique<CartellaLO>(p.doc, file, password, this);
}

// Ends the instance without waiting for it to close down: nothing in it is
// kept. The connecting thread is stopped, the bridge to the instance taken
// down on this side (its threads end with it), then the process group is
// killed and the process collected, and the pipes it listened on removed:
// those the session folder lists, and directly those it was seen listening
// on as it was killed, which a list that cannot be written (its disk full)
// does not hold. Nothing leaves it (the engine's destructor runs it): a
// step that fails for lack of memory is skipped.
void MotoreLO::Ferma() noexcept {
    if (avvio_) {
        avvio_->ferma = true;
        // A thread waiting for an answer of the instance gets a failed call.
        if (pid_ > 0 && !avvio_->fatto) kill(-pid_, SIGKILL);
        try {
            if (avvio_->filo.joinable()) avvio_->filo.join();
            avvio_.reset();
        } catch (...) {
            // Not joined: its work is kept, never destroyed (a thread not
            // joined would end the program as it is).
            (void)avvio_.release();
        }
    }
    for (auto& [file, p] : precaricate_) ChiudiDocumento(p.doc);
    precaricate_.clear();
    desktop_.clear();
    if (locale_.is()) {
        try {
            const auto ponti = css::bridge::BridgeFactory::create(locale_)->getExistingBridges();
            for (const auto& p : ponti) {
                Reference<css::lang::XComponent> c(p, UNO_QUERY);
                if (c.is()) c->dispose();
            }
        } catch (...) {
        }
    }
    std::vector<fs::path> sue;
    if (pid_ > 0) {
        // The pipes it listens on (a starting instance has not listed them
        // yet), listed for a program killed before they go.
        try {
            sue = Avanzi::PipeDi(pid_);
            (void)Avanzi::RegistraPipe(sessione_, sue);
        } catch (...) {
        }
        kill(-pid_, SIGKILL);
        int stato = 0;
        waitpid(pid_, &stato, 0);
        pid_ = -1;
    }
    // A killed instance leaves its pipes behind.
    try {
        Avanzi::RimuoviPipe(sessione_);
        Avanzi::RimuoviLePipe(sue);
        if (!pipe_.empty()) {
            std::error_code ec;
            fs::remove(Avanzi::Pipe(pipe_), ec);
        }
    } catch (...) {
    }
    pipe_.clear();
}

Reference<css::lang::XComponent> MotoreLO::Carica(const rtl::OUString& url,
                                                  const css::uno::Sequence<css::beans::PropertyValue>& arg) {
    // A dropped connection or an ended instance: start again, once.
    for (int tentativo = 0;; ++tentativo) {
        if (!avvio_ && !Vivo()) Avvia();
        Pronto();
        try {
            return Reference<css::frame::XComponentLoader>(desktop_, UNO_QUERY_THROW)
                ->loadComponentFromURL(url, "_blank", 0, arg);
        } catch (const css::lang::DisposedException&) {
            desktop_.clear();
            if (tentativo > 0) throw Errore(Causa::Avvio, "The connection to LibreOffice dropped.");
        } catch (const css::uno::RuntimeException& e) {
            if (Vivo() || tentativo > 0) throw Errore(Causa::Apertura, S(e.Message));
            desktop_.clear();
        }
    }
}

std::unique_ptr<MotoreFoglio::CartellaLavoro> MotoreLO::Apri(const fs::path& file,
                                                             const std::string& password) {
    RuntimeUtilizzabile();
    if (!Esiste(file))
        throw Errore(Causa::CartellaAssente, "The workbook " + file.string() + " is missing.", file);
    const rtl::Reference<Domande> domande(new Domande);
    Reference<css::lang::XComponent> doc;
    std::string perche;
    try {
        doc = Carica(Url(file), ArgomentiCartella(password, domande));
    } catch (const Errore& e) {
        if (e.CausaErrore() != Causa::Apertura) throw;
        perche = e.what();
    } catch (const css::uno::Exception& e) {
        perche = S(e.Message);
    } catch (const std::bad_alloc&) {
        // Memory ran out in LibreOffice's runtime or bridge, in this process.
        throw Errore(Causa::Memoria, "Memory ran out opening " + file.string(), file);
    } catch (const std::exception& e) {
        perche = std::string("LibreOffice's bridge failed: ") + e.what();
    } catch (...) {
        perche = "LibreOffice's bridge failed";
    }
    if (Reference<css::sheet::XSpreadsheetDocument>(doc, UNO_QUERY).is())
        return std::make_unique<CartellaLO>(doc, file, password, this);
    const bool altroDocumento = doc.is();
    if (doc.is()) doc->dispose();
    // Why, as the instance said it: the lock file it writes beside the
    // workbook before it reads it (with the folder's cause, as the system
    // gives it for a write there now; none where the folder takes the
    // write), the password, or what the load said.
    const std::string nome = "The workbook " + file.filename().string();
    if (domande->Blocco()) {
        const std::error_code ec = ScritturaIn(file.parent_path());
        throw Errore(
            Causa::FileDiBlocco,
            nome + " did not open: its lock file cannot be written into " + file.parent_path().string(),
            file.parent_path(), ::Causa::Operazione::Scrittura, ec);
    }
    if (domande->Password()) throw Errore(Causa::Password, nome + " refused the password.", file);
    if (altroDocumento) throw Errore(Causa::NonUnFoglio, nome + " is not a spreadsheet.", file);
    throw Errore(Causa::Apertura, nome + " did not open" + (perche.empty() ? "." : ": " + perche), file);
}

std::unique_ptr<MotoreFoglio::CartellaLavoro> MotoreLO::Nuova(const std::string& primoFoglio) {
    RuntimeUtilizzabile();
    const fs::path file = sessione_ / "nuova.xls";
    try {
        auto arg = Argomenti({Prop("Hidden", css::uno::Any(true))});
        auto doc = Carica("private:factory/scalc", arg);
        auto c = std::make_unique<CartellaLO>(doc, file, std::string(), this);
        // A new document has sheets of its own: the first one renamed, the others removed.
        Reference<css::sheet::XSpreadsheetDocument> sd(doc, UNO_QUERY_THROW);
        auto fogli = sd->getSheets();
        auto nomi = fogli->getElementNames();
        Reference<css::container::XNamed>(fogli->getByName(nomi[0]), UNO_QUERY_THROW)
            ->setName(U(primoFoglio));
        for (sal_Int32 i = 1; i < nomi.getLength(); ++i) fogli->removeByName(nomi[i]);
        return c;
    } catch (const Errore&) {
        throw;
    } catch (const css::uno::Exception& e) {
        throw Errore(Causa::Apertura, "A new workbook could not be made: " + S(e.Message), file);
    } catch (const std::bad_alloc&) {
        throw Errore(Causa::Memoria, "Memory ran out making a new workbook", file);
    } catch (const std::exception& e) {
        throw Errore(Causa::Apertura, std::string("A new workbook could not be made: ") + e.what(), file);
    } catch (...) {
        throw Errore(Causa::Apertura, "A new workbook could not be made", file);
    }
}

}  // namespace

// The module's engine for the session folder `cartellaSessione`; where there
// is none, its cause and an account of it in `errore` (LibreOffice not
// installed, MotoreAssente; memory that ran out, Memoria; anything else,
// Avvio). No exception leaves it.
extern "C" __attribute__((visibility("default"))) MotoreFoglio::Motore* vantix_motore_libreoffice(
    const char* cartellaSessione, MotoreFoglio::Causa* causa, char* errore, unsigned long dimensione) {
    *causa = MotoreFoglio::Causa::Avvio;
    std::snprintf(errore, dimensione, "%s", "LibreOffice's engine could not be made");
    try {
        std::error_code ec;
        if (!fs::exists(fs::path(VANTIX_LO_PROGRAM) / "soffice.bin", ec))
            throw Errore(MotoreFoglio::Causa::MotoreAssente, "LibreOffice is not installed");
        return new MotoreLO(cartellaSessione);
    } catch (const Errore& e) {
        *causa = e.CausaErrore();
        std::snprintf(errore, dimensione, "%s", e.what());
    } catch (const std::bad_alloc&) {
        *causa = MotoreFoglio::Causa::Memoria;
        std::snprintf(errore, dimensione, "%s", "memory ran out");
    } catch (const std::exception& e) {
        std::snprintf(errore, dimensione, "%s", e.what());
    } catch (...) {
    }
    return nullptr;
}
