// Every kind of failure the program raises, each type with each cause it can
// carry, said in each of the six languages, and shown through each place
// that shows one (a print or export command's box, the application error
// box, a close-control box, the probe's answer, a row of the error log): the
// sentence is the run's language (its head and its cause that language's
// texts, no other language's), names its file or folder where it has one,
// holds no text of a library (the system's, SQLite's, libzip's, the workbook
// library's, the engine's own account) and is shown once. And the catalogue
// of the failures' strings is the string table's: the same Italian, a text
// in every language.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/controlli.h"
#include "common/lingue.h"
#include "common/messaggi.h"
#include "common/posa.h"
#include "common/program_folder.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "print/documento_docx.h"
#include "print/stampa.h"
#include "probe/probe.h"
#include "probe/procedures.h"
#include "shell/shell.h"
#include "spreadsheet/foglio_ccac.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
namespace MF = MotoreFoglio;
using Causa::Operazione;

// The causes of the spreadsheet engine's failures that name no file (its
// start), and those that name a workbook.
const MF::Causa CauseSenzaFile[] = {MF::Causa::MotoreAssente, MF::Causa::Avvio, MF::Causa::NonRisponde,
                                    MF::Causa::Runtime, MF::Causa::Memoria};
const MF::Causa CauseDelFile[] = {
    MF::Causa::ModuloAssente, MF::Causa::CartellaAssente, MF::Causa::Password,
    MF::Causa::Apertura,      MF::Causa::NonUnFoglio,     MF::Causa::FoglioAssente,
    MF::Causa::Danneggiata,   MF::Causa::CellaNonValida,  MF::Causa::Memoria};

void Lingua(const std::string& colonna) {
    DatiLingua.LinguaColonna = colonna;
    mic1::CaricaStringhe();
}

// The catalogue's strings in every language: by language, by number.
using Testi = std::map<std::string, std::map<int, std::string>>;
Testi TestiDelCatalogo() {
    Testi testi;
    for (const auto& l : Lingue::Elenco) {
        Lingua(l.colonna);
        for (const Messaggi::Voce& v : Messaggi::Catalogo()) testi[l.colonna][v.numero] = Stringa(v.numero);
    }
    Lingua("ITALIANO");
    return testi;
}

// The texts of the libraries that no sentence may hold: the system's for
// every error, SQLite's for every code, libzip's, the workbook library's.
const std::vector<std::string>& TestiDelleLibrerie() {
    static const std::vector<std::string> testi = [] {
        std::vector<std::string> t;
        for (int e = 1; e < 134; ++e)
            if (const char* s = strerrordesc_np(e)) t.push_back(s);
        for (int c = 1; c <= 28; ++c) t.push_back(sqlite3_errstr(c));
        for (int c = 1; c <= ZIP_ER_CANCELLED; ++c) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, c);
            t.push_back(zip_error_strerror(&ze));
            zip_error_fini(&ze);
        }
        for (int c = 1; c < LXW_MAX_ERRNO; ++c) t.push_back(lxw_strerror(static_cast<lxw_error>(c)));
        // Texts of a few words only may stand in ours by chance.
        std::erase_if(t, [](const std::string& s) { return s.size() < 12; });
        return t;
    }();
    return testi;
}

// A kind of failure, made in the language loaded.
struct Caso {
    std::string nome;
    std::function<Causa::Fallimento()> fa;
};

std::error_code Errno(int e) {
    return {e, std::generic_category()};
}

// The failures of every type with every cause it carries.
std::vector<Caso> Casi(const fs::path& cartella) {
    std::vector<Caso> casi;
    const fs::path report = cartella / "Report", file = cartella / "vantix_stampa.db";
    // Every head of the catalogue over a failure of the system, a read and
    // a write, with every error of the system.
    for (const Messaggi::Voce& v : Messaggi::Catalogo()) {
        if (v.genere != Messaggi::Genere::Testa && v.genere != Messaggi::Genere::Clausola) continue;
        for (int e = 1; e < 134; ++e)
            for (const Operazione op : {Operazione::Lettura, Operazione::Scrittura})
                casi.push_back({std::string(v.nome) + ", errno " + std::to_string(e),
                                [=] { return Causa::Fallimento(v.numero, report, op, Errno(e)); }});
        // Every cause of the program's own under it.
        for (const Messaggi::Voce& c : Messaggi::Catalogo())
            if (c.genere == Messaggi::Genere::Causa)
                casi.push_back({std::string(v.nome) + ", " + c.nome, [=] {
                                    return Causa::Fallimento(v.numero, file, Operazione::Lettura, c.numero);
                                }});
    }
    // Memory that ran out, and a fault of the program's own, as the click
    // takes them.
    const auto corrente = [](auto eccezione) {
        return [eccezione] {
            try {
                throw eccezione;
            } catch (...) {
                return Causa::Corrente();
            }
        };
    };
    casi.push_back({"bad_alloc", corrente(std::bad_alloc())});
    casi.push_back({"runtime_error", corrente(std::runtime_error("an exception's own English text"))});
    // A document that Report/ cannot take; a session folder that cannot be
    // made; the partial file that its session cannot list.
    for (int e = 1; e < 134; ++e) {
        casi.push_back(
            {"NonScritto " + std::to_string(e), [=] { return Posa::NonScritto(report, Errno(e)); }});
        casi.push_back({"SessioneNonFatta " + std::to_string(e), [=] {
                            return Causa::SessioneNonFatta(
                                fs::filesystem_error("Cannot make the session folder", cartella, Errno(e)));
                        }});
    }
    // A database's failures: every primary code of SQLite, with the system's
    // error beneath an I/O error, by its path and by its name, a read and a
    // write; the layer's refusals; a program folder's file that cannot be
    // read.
    for (int codice = 1; codice <= 28; ++codice)
        for (int sistema : {0, EIO, ENOSPC, EACCES, ENOMEM, EMFILE, EBADF})
            for (const Operazione op : {Operazione::Lettura, Operazione::Scrittura})
                for (const std::string& dove : {file.string(), std::string("vantix_stampa.db")})
                    casi.push_back({"Db " + std::to_string(codice) + "/" + std::to_string(sistema), [=] {
                                        return Db::Error("SQL error (vantix_stampa.db): SQLite's own text",
                                                         codice, dove, sistema, op);
                                    }});
    for (int parole :
         {Messaggi::MancaTabella, Messaggi::MancaColonna, Messaggi::SchemaInatteso, Messaggi::ErroreInterno})
        for (const std::string& dove : {file.string(), std::string()})
            casi.push_back({"Db own " + std::to_string(parole), [=] {
                                return Db::Error("Table not found: T_OUTPUT_0", dove, parole, "T_OUTPUT_0");
                            }});
    casi.push_back(
        {"StampaIlleggibile", [=] {
             return Connessioni::StampaIlleggibile(
                 Db::Error("Cannot open database", SQLITE_BUSY, file.string(), 0, Operazione::Lettura),
                 file.string());
         }});
    // A template or a picture that cannot be read, is not there, is no
    // document or picture, or that the walk cannot follow.
    for (int e : {0, EIO, EACCES, ENOENT, ENOMEM, EISDIR})
        for (int cosa : {Messaggi::ModelloNonLetto, Messaggi::FileNonLetto})
            casi.push_back({"NonLetto " + std::to_string(e), [=] {
                                return Documento::NonLetto(cartella / "Stampa" / "Modello.docx",
                                                           e ? Errno(e) : std::error_code(), cosa);
                            }});
    casi.push_back({"NonLetto::Mancante",
                    [=] { return Documento::NonLetto::Mancante(cartella / "Stampa" / "Modello.docx"); }});
    casi.push_back({"Documento::Errore", [=] {
                        return Documento::Errore(
                            Messaggi::ModelloNonLetto, cartella / "Stampa" / "Modello.docx",
                            Messaggi::ModelloInatteso, "the template has no further page");
                    }});
    // The spreadsheet engine's every cause, as the engine's edge says it:
    // those of no file without one, those of a workbook with its file, those
    // of a folder with the system's error beneath.
    const std::string account = "LibreOffice's own English account of it";
    for (MF::Causa c : CauseSenzaFile)
        casi.push_back({"Motore " + std::to_string(int(c)),
                        [=] { return MotoreFoglio::InParole(MotoreFoglio::Errore(c, account)); }});
    for (MF::Causa c : CauseDelFile)
        casi.push_back({"Motore file " + std::to_string(int(c)), [=] {
                            return MotoreFoglio::InParole(
                                MotoreFoglio::Errore(c, account, cartella / "DATIKDAN.xls", "KADC"));
                        }});
    for (MF::Causa c : {MF::Causa::Profilo, MF::Causa::Sessione, MF::Causa::FileDiBlocco, MF::Causa::File})
        for (const Operazione op : {Operazione::Lettura, Operazione::Scrittura})
            for (int e : {ENOSPC, EIO, EACCES, EMFILE})
                casi.push_back({"Motore sistema " + std::to_string(int(c)), [=] {
                                    return MotoreFoglio::InParole(MotoreFoglio::Errore(
                                        c, account, cartella / "cartelle", op, Errno(e)));
                                }});
    return casi;
}

// The heads that name no file or folder: LibreOffice that cannot be
// started, the program's own fault; and the failure of no head at all,
// memory that ran out.
bool SenzaLuogo(const Causa::Fallimento& f) {
    static const std::set<int> teste = {0, Messaggi::NonAvviato, Messaggi::DaRiavviare, Messaggi::NonRisponde,
                                        Messaggi::ErroreInterno};
    return teste.count(f.Cosa()) > 0;
}

// What is wrong with `testo`, a text that shows the failure `f` in the
// language `lingua`, or empty.
std::string Giudica(const std::string& testo, const Causa::Fallimento& f, const std::string& lingua,
                    const Testi& testi) {
    const auto& proprie = testi.at(lingua);
    // Its head and its cause in the language's words.
    if (f.Cosa() != 0 && testo.find(proprie.at(f.Cosa())) == std::string::npos) return "not the head's words";
    if (f.Parole() != 0 && testo.find(proprie.at(f.Parole())) == std::string::npos)
        return "not the cause's words";
    // No other language's.
    for (const auto& [altra, suoi] : testi) {
        if (altra == lingua) continue;
        for (const auto& [numero, t] : suoi)
            if (t != proprie.at(numero) && t.size() > 10 && testo.find(t) != std::string::npos)
                return altra + "'s text \"" + t + "\"";
    }
    // Its place named.
    if (!f.Dove().empty() && testo.find(f.Dove().string()) == std::string::npos) return "its place not named";
    if (f.Dove().empty() && !SenzaLuogo(f)) return "no place named";
    // No library's text, nor the account kept as the detail.
    for (const std::string& t : TestiDelleLibrerie())
        if (testo.find(t) != std::string::npos) return "a library's text \"" + t + "\"";
    if (!f.Dettaglio().empty() && testo.find(f.Dettaglio()) != std::string::npos) return "its detail shown";
    return {};
}

// How many times `parte` stands in `testo`.
size_t Volte(const std::string& testo, const std::string& parte) {
    size_t n = 0;
    for (size_t i = testo.find(parte); i != std::string::npos; i = testo.find(parte, i + parte.size())) ++n;
    return n;
}

class Fallimenti : public ::testing::Test {
  protected:
    Prova::CartellaTemporanea cartella_;
    void TearDown() override { Lingua("ITALIANO"); }
};

// The catalogue is the string table's: each string's Italian text the
// table's, and a text in every language.
TEST_F(Fallimenti, TheCatalogueIsTheStringTables) {
    std::set<int> numeri;
    for (const Messaggi::Voce& v : Messaggi::Catalogo())
        EXPECT_TRUE(numeri.insert(v.numero).second) << v.numero;
    for (const auto& l : Lingue::Elenco) {
        Lingua(l.colonna);
        for (const Messaggi::Voce& v : Messaggi::Catalogo()) {
            SCOPED_TRACE(std::string(l.colonna) + " " + v.nome);
            EXPECT_FALSE(Stringa(v.numero).empty());
            if (std::string(l.colonna) == "ITALIANO") {
                EXPECT_EQ(Stringa(v.numero), v.italiano);
            }
        }
    }
    // Before the texts are read, the catalogue's Italian.
    DatiLingua.Stringhe = {};
    for (const Messaggi::Voce& v : Messaggi::Catalogo()) EXPECT_EQ(Messaggi::Testo(v.numero), v.italiano);
}

// Every failure, in every language: its sentence, and the places that show
// it.
TEST_F(Fallimenti, EveryFailureIsSaidInTheRunsWordsWhereverItIsShown) {
    const Testi testi = TestiDelCatalogo();
    const std::vector<Caso> casi = Casi(cartella_.Path());
    auto& pulsante = Ui::Carica("frmDatiStampa")("cmdStampa");
    for (const auto& l : Lingue::Elenco) {
        Lingua(l.colonna);
        size_t giudicati = 0;
        for (const Caso& c : casi) {
            const Causa::Fallimento f = c.fa();
            const std::string frase = f.what();
            if (const std::string male = Giudica(frase, f, l.colonna, testi); !male.empty()) {
                ADD_FAILURE() << l.colonna << ", " << c.nome << ": " << male << ": " << frase;
                continue;
            }
            ++giudicati;
        }
        EXPECT_EQ(giudicati, casi.size()) << l.colonna;
        // The places that show a failure, for a sample of every type: each
        // shows the sentence once, in its frame.
        for (size_t i = 0; i < casi.size(); i += 97) {
            const Causa::Fallimento f = casi[i].fa();
            SCOPED_TRACE(std::string(l.colonna) + ", " + casi[i].nome);
            Ui::FinestreDiProva().TakeEvents();
            // A print or export command's box.
            EXPECT_FALSE(Stampa::EseguiComando(pulsante, Messaggi::EsportazioneInterrotta, [&] { throw f; }));
            // The application error box.
            Rt::ShowApplicationError("Prova", "Fallimenti", f);
            const std::vector<std::string> riquadri = [] {
                std::vector<std::string> v;
                for (const auto& e : Ui::FinestreDiProva().TakeEvents())
                    if (e.IsMessage) v.push_back(e.Msg.Testo);
                return v;
            }();
            ASSERT_EQ(riquadri.size(), 2u);
            EXPECT_EQ(riquadri[0], Causa::Messaggio(f, Messaggi::EsportazioneInterrotta));
            EXPECT_EQ(riquadri[1], "APPLICATION: Prova --- Function: Fallimenti --- Error: (" +
                                       std::to_string(f.Numero()) + "--" + f.what() + ")");
            for (const std::string& r : riquadri) {
                EXPECT_EQ(Giudica(r, f, l.colonna, testi), "") << r;
                EXPECT_EQ(Volte(r, f.what()), 1u) << r;
            }
            // The probe's answer, on one line.
            Sonda::Procedure()["Prova.Fallimento"] = [&f](std::vector<Sonda::Argomento>&) -> std::string {
                throw f;
            };
            Sonda::Sonda sonda;
            const std::string risposta = sonda.Esegui("call Prova.Fallimento");
            EXPECT_EQ(risposta, "error: " + Causa::InUnaRiga(f.what()));
            Sonda::Procedure().erase("Prova.Fallimento");
            // A row of the error log, on one line.
            sonda.Esegui("clearlog");
            Mod_main::ErroreCalcolo("Fallimenti", f);
            const auto righe = Prova::Log();
            ASSERT_EQ(righe.size(), 1u);
            EXPECT_EQ(righe[0].descrizione,
                      Stringa(Mod_main::StringaCalcoloImpossibile) + "-" + Causa::InUnaRiga(f.what()));
            Ui::FinestreDiProva().TakeEvents();
        }
    }
}

// The close-control box of every cause of the spreadsheet engine, in every
// language: "Error", the number and the sentence, once; LibreOffice's own
// account of a start that failed in the error log only, after the sentence.
TEST_F(Fallimenti, TheEnginesFailuresAreShownOnceInTheCloseControlBox) {
    const Testi testi = TestiDelCatalogo();
    std::vector<std::pair<MF::Causa, bool>> cause;  // with the workbook's file
    for (MF::Causa c : CauseSenzaFile) cause.push_back({c, false});
    for (MF::Causa c : CauseDelFile)
        if (c != MF::Causa::ModuloAssente && c != MF::Causa::CartellaAssente) cause.push_back({c, true});
    for (const auto& l : Lingue::Elenco) {
        Lingua(l.colonna);
        for (const auto& [c, delFile] : cause) {
            SCOPED_TRACE(std::string(l.colonna) + ", cause " + std::to_string(int(c)));
            // The workbook's working copy, as the engine names it.
            const fs::path copia = MotoreFoglio::CartellaSessione() / "cartelle" / "DATIKDAN.xls";
            const MotoreFoglio::Errore errore(c, "LibreOffice's own English account",
                                              delFile ? copia : fs::path(), "KADC");
            MotoreFoglio::Imposta(MotoreFoglio::Indisponibile(errore));
            Ui::FinestreDiProva().TakeEvents();
            Sonda::Sonda().Esegui("clearlog");
            Ui::Carica("frmDettaglio1");
            StatoForm.DirezioneFlusso = "D";
            DatiMacchina.CodiceModello = "KADC0025";
            Mod_main::FoglioDatiCCAC();
            std::vector<std::string> riquadri;
            for (const auto& e : Ui::FinestreDiProva().TakeEvents())
                if (e.IsMessage) riquadri.push_back(e.Msg.Testo);
            ASSERT_EQ(riquadri.size(), 1u);
            const Causa::Fallimento atteso = [&] {
                const Causa::Fallimento f = MotoreFoglio::InParole(errore, "DATIKDAN.xls");
                // One that names no file is said of the workbook.
                if (f.Cosa() != 0 || !f.Dove().empty()) return f;
                Causa::Fallimento delFoglio(Messaggi::CartellaNonAperta, Cartella::File("DATIKDAN.xls"), f);
                delFoglio.ConNumero(1004);
                return delFoglio;
            }();
            EXPECT_EQ(riquadri[0], "Error " + std::to_string(atteso.Numero()) + ": " + atteso.what());
            EXPECT_EQ(Giudica(riquadri[0], atteso, l.colonna, testi), "");
            const auto righe = Prova::Log();
            if (atteso.Dettaglio().empty()) {
                EXPECT_TRUE(righe.empty());
            } else {
                ASSERT_EQ(righe.size(), 1u);
                EXPECT_NE(righe[0].descrizione.find(Causa::InUnaRiga(atteso.what())), std::string::npos);
            }
        }
    }
    MotoreFoglio::Imposta(nullptr);
}

}  // namespace
