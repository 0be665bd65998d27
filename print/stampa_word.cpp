#include "print/stampa_word.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "common/AccessoTecnico.h"
#include "common/DatiAzienda.h"
#include "common/DatiLingua.h"
#include "common/DatiVersione.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoStampa.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/copia_intera.h"
#include "common/posa.h"
#include "common/program_folder.h"
#include "common/runtime.h"
#include "common/segnali.h"
#include "common/settings.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "print/documento_docx.h"
#include "print/stampa.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace StampaReport {

namespace {

constexpr int Stadi = 9;

FornitoreImmagini& Fornitore() {
    static FornitoreImmagini f;
    return f;
}

// String n of the current language for a document.
std::string S(int n) {
    return mic1::ConvertiPerStampa(Stringa(n), DatiLingua.LinguaColonna);
}

// The rows of one group test of mode n, in group and index order (the
// conditions summary without order). The table names are the six of the
// result tables, the only ones the report's queries contain.
Db::Recordset Righe(Db::Database& db, int n, const char* condizione, bool ordinate = true) {
    const char* tabella = Stampa::TabellaDelModo(n);
    if (!tabella) Rt::Raise(Rt::ErrSubscript);
    std::string t = tabella;
    std::string sql = "SELECT * FROM " + t + " WHERE " + condizione;
    if (ordinate) sql += " ORDER BY Gruppo, Indice, rowid";
    return db.OpenRecordset(sql);
}

// One row of a result table: description, unit and value, each followed by
// a cell; `conValore` false leaves the value out (its cell stays).
void StampaRiga(Documento::Cursore& doc, const Db::Recordset& rs, bool conValore = true) {
    for (const char* campo : {"Descrizione", "UnitaMis", "ValoreMin"}) {
        const Variant& v = rs.Field(campo);
        if (!v.IsNull() && (conValore || std::string(campo) != "ValoreMin")) doc.Scrivi(v.AsText());
        doc.Cella(1);
    }
}

// The stages' progress; an end asked meanwhile stops the report between
// two stages.
class Progresso {
  public:
    explicit Progresso(Documento::Cursore& doc) : doc_(doc) { doc_.Progresso(0); }
    void FineStadio() {
        ++k_;
        doc_.Progresso(static_cast<int>(std::lround(k_ * 100.0 / Stadi)));
        Segnali::FermaSeChiesta();
    }

  private:
    Documento::Cursore& doc_;
    int k_ = 0;
};

bool Abilitato(int n) { return ElencoFamiglie.ModiAbilitati(n) != 0; }

std::optional<Documento::Immagine> ImmagineFamiglia() {
    int i = Ui::Forms("frminput")("lstFam").ListIndex() + 1;
    const auto& immagini = ElencoFamiglie.ImmaginiFamiglie;
    if (i < immagini.LBound || i > immagini.UBound()) return std::nullopt;
    std::string nome = immagini(i);
    // A family without a picture, or one whose name leaves the folder, has
    // an empty picture cell.
    fs::path rel(nome);
    if (nome.empty() || rel.is_absolute() || rel.filename() != rel) return std::nullopt;
    fs::path file = fs::path(Cartella::Programma()) / "Immagini" / rel;
    std::error_code errore;
    std::string dati = CopiaIntera::Leggi(file, errore);
    // A picture that is not there leaves its cell empty; one the system
    // fails to give ends the report, the file and the cause in words.
    if (errore == std::errc::no_such_file_or_directory || errore == std::errc::not_a_directory) return std::nullopt;
    if (errore) throw Documento::NonLetto(file, errore, Messaggi::FileNonLetto);
    return Documento::Immagine{nome, std::move(dati), file};
}

// A brand picture by resource name; a named picture the program lacks is a
// failure of the report.
void ImmagineMarchio(Documento::Cursore& doc, const std::string& nome) {
    if (nome.empty()) return;
    std::optional<std::string> dati = Fornitore() ? Fornitore()(nome) : std::nullopt;
    if (!dati) throw Documento::NonLetto::Mancante(nome + ".png", Messaggi::FileNonLetto);
    doc.Figura({nome + ".png", *dati, nome + ".png"});
    doc.Centra();
}

}  // namespace

void ImpostaFornitore(FornitoreImmagini f) { Fornitore() = std::move(f); }

std::string Titolo() {
    const auto& s = SelezioneCorrente;
    bool pdc = s.FlagPDC == -1, frc = s.FlagFRC == -1, due = s.FlagDueTubi == -1, quattro = s.FlagQuattroTubi == -1;
    std::string t;
    if (!pdc && !frc && !due && !quattro)
        t = S(263) + " ";
    else if (pdc && !frc && !due && !quattro)
        t = S(264) + " ";
    else if (frc && !pdc && !due && !quattro)
        t = S(265) + " ";
    else if (!pdc && !frc && (due || quattro))
        t = S(266) + " ";
    // The kind of the type chosen on the main window: air-to-water or
    // water-to-water.
    auto& f = Ui::Forms("frminput");
    for (int i = 0; i < Codici::NumTipi; ++i) {
        if (!f("optTipoMac", i).Value()) continue;
        if (Codici::FattiTipi[i].genere == Codici::Genere::AriaAcqua)
            t += S(268) + "-" + S(269);
        else if (Codici::FattiTipi[i].genere == Codici::Genere::AcquaAcqua)
            t += S(269) + "-" + S(269);
        break;
    }
    return t;
}

std::string NomeFile(const std::string& modello, const std::tm& q, const std::string& estensione) {
    std::string sicuro;
    for (unsigned char c : modello) {
        bool ok = std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.' || c == '+' || c == '(' ||
                  c == ')' || c >= 0x80;
        sicuro += ok ? static_cast<char>(c) : '_';
    }
    while (!sicuro.empty() && (sicuro.front() == '.' || sicuro.front() == ' ')) sicuro.erase(0, 1);
    if (sicuro.empty()) sicuro = "Report";
    char data[32];
    std::strftime(data, sizeof data, "-%d-%m-%Y-%H-%M-%S", &q);
    return sicuro + data + estensione;
}

void Scrivi(Documento::Cursore& doc, Db::Database& db) {
    Progresso progresso(doc);
    auto& dati = Ui::Forms("frmDatiStampa");
    auto& dettaglio = Ui::Forms("frmDettaglio1");
    const std::string modello = dettaglio("lblModello").Caption();
    const bool tecnico = AccessoTecnico.ModoTecnico == 1;
    const int ultimoModo = dettaglio.Conta("optModo") - 1;

    // 1. Set-up: the template is open at the cursor.
    progresso.FineStadio();

    // 2. Print data: four label and value pairs.
    struct Coppia {
        int stringa;
        const char* casella;
    };
    const Coppia coppie[] = {{94, "txtCliente"}, {93, "txtData"}, {270, "TxtOfferta"}, {271, "txtRifer"}};
    for (int i = 0; i < 4; ++i) {
        doc.Scrivi(S(coppie[i].stringa) + ":");
        doc.Cella(1);
        const std::string& testo = dati(coppie[i].casella).Text();
        if (!testo.empty()) doc.Scrivi(testo);
        if (i < 3) doc.Cella(1);
    }
    progresso.FineStadio();
    doc.RigaSotto(1);

    // 3. Title and model.
    doc.Grassetto(true);
    doc.Scrivi(Titolo());
    doc.Grassetto(false);
    doc.Cella(1);
    doc.RigaSotto(1);
    Documento::Stile(doc, true);
    doc.Scrivi(S(272));
    Documento::Stile(doc, false);
    doc.Cella(3);
    doc.Grassetto(true);
    doc.Scrivi(S(101));
    doc.Grassetto(false);
    doc.Cella(2);
    doc.Grassetto(true);
    doc.Scrivi(modello);
    doc.Grassetto(false);
    doc.Cella(1);
    progresso.FineStadio();

    // 4. Input conditions of every enabled mode.
    for (int n = 0; n <= ultimoModo && n < Codici::NumModi; ++n) {
        if (!Abilitato(n)) continue;
        auto rs = Righe(db, n, "Gruppo < 4");
        doc.Grassetto(true);
        doc.Scrivi(mic1::ConvertiPerStampa(dettaglio("lbloptModo", n).Caption(), DatiLingua.LinguaColonna));
        doc.Grassetto(false);
        doc.Cella(3);
        if (Codici::FattiModi[n].freecooling) {
            for (; !rs.Fine(); rs.MoveNext())
                if (rs.Field("Gruppo").AsLong() == 3) StampaRiga(doc, rs);
        } else {
            for (; !rs.Fine() && rs.Field("Gruppo").AsLong() < 2; rs.MoveNext()) StampaRiga(doc, rs);
        }
        doc.Cella(3);
    }
    progresso.FineStadio();

    // 5. Sound parameters and notes.
    const std::string distanza = dettaglio("txtDistanza").Text();
    if (!distanza.empty()) {
        doc.Scrivi(S(9) + " (m)");
        doc.Cella(2);
        doc.Scrivi(distanza);
    } else {
        doc.Cella(2);
    }
    doc.Cella(1);
    const std::string direzione = dettaglio("cboDirezione").Text();
    if (!direzione.empty()) {
        doc.Scrivi(S(11));
        doc.Cella(2);
        doc.Scrivi(direzione);
    } else {
        doc.Cella(2);
    }
    doc.Cella(4);
    const std::string note = dati("txtNote").Text();
    if (!note.empty()) {
        doc.Grassetto(true);
        doc.Scrivi(S(96) + ":");
        doc.Grassetto(false);
        doc.Cella(3);
        doc.Scrivi(S(96) + ": " + note);
    }
    progresso.FineStadio();

    // 6. Second page: the family picture and the model.
    doc.PaginaSuccessiva();
    doc.RigaSotto(1);
    Documento::Stile(doc, true);
    doc.Scrivi(S(273));
    Documento::Stile(doc, false);
    doc.Cella(2);
    if (auto img = ImmagineFamiglia()) doc.Figura(*img);
    doc.Cella(1);
    doc.Grassetto(true);
    doc.Scrivi(S(15));
    doc.Cella(2);
    doc.Scrivi(modello);
    doc.Grassetto(false);
    doc.Cella(1);
    progresso.FineStadio();

    // 7. Summary and performance of every enabled mode.
    for (int n = 0; n <= ultimoModo && n < Codici::NumModi; ++n) {
        if (!Abilitato(n)) continue;
        std::string sommario;
        {
            auto rs = Righe(db, n, "Gruppo = 6", false);
            if (!rs.Fine()) sommario = rs.Field("Descrizione").AsText();
        }
        // A mode the print run recorded as failed for the model: marked, and
        // in commercial mode its figures are not shown.
        const bool fallito = Stampa::Fallimenti::Fallito(StatoStampa.FallitiStampa, modello, n);
        std::string riga = dettaglio("lbloptModo", n).Caption() + " " + sommario;
        if (fallito) riga += " - " + Stringa(Mod_main::StringaCalcoloImpossibile);
        doc.Grassetto(true);
        doc.Scrivi(mic1::ConvertiPerStampa(riga, DatiLingua.LinguaColonna));
        doc.Grassetto(false);
        doc.Cella(3);
        for (auto rs = Righe(db, n, "Gruppo = 4"); !rs.Fine(); rs.MoveNext())
            StampaRiga(doc, rs, !(fallito && !tecnico));
        doc.Cella(3);
    }
    progresso.FineStadio();

    // 8. Unit data, once, of the lowest enabled mode.
    for (int n = 0; n <= ultimoModo && n < Codici::NumModi; ++n) {
        if (!Abilitato(n)) continue;
        for (auto rs = Righe(db, n, "Gruppo = 5"); !rs.Fine(); rs.MoveNext()) StampaRiga(doc, rs);
        break;
    }
    progresso.FineStadio();

    // 9. Header, footer, protection.
    doc.Intestazione();
    ImmagineMarchio(doc, DatiAzienda.TestataAzienda);
    doc.PiePagina();
    if (tecnico)
        doc.Scrivi(mic1::ConvertiPerStampa(Stringa(290) + " : " + DatiVersione.VersioneProgramma + "- " +
                                               "20130412-00" + "      " + Stringa(291) + " : " +
                                               DatiVersione.VersioneDatabase,
                                           DatiLingua.LinguaColonna));
    doc.Cella(2);
    ImmagineMarchio(doc, DatiAzienda.PiedeAzienda);
    if (!tecnico) doc.Proteggi(Settings::Get(Settings::PasswordReport, ""));
    doc.PrimaPagina();
    progresso.FineStadio();
}

fs::path NuovoFile(const std::string& modello, const std::string& estensione) {
    // The partial file beside the document bears the session's name
    // (Avanzi::Provvisorio): a session folder that cannot be made (the
    // probe's, made at its first document) is said before anything else.
    Causa::CartellaDiSessione();
    fs::path cartella = fs::path(Cartella::Programma()) / "Report";
    std::error_code ec;
    fs::create_directories(cartella, ec);
    if (ec) throw Posa::NonScritto(cartella, ec);
    std::time_t t = std::time(nullptr);
    std::tm ora{};
    localtime_r(&t, &ora);
    return cartella / NomeFile(modello, ora, estensione);
}

void SalvaEApri(Documento::Docx& doc, const std::string& modello) {
    // Nothing is written once the end is asked; a document saved whole
    // before it stays, unopened (ApriDocumento).
    Segnali::FermaSeChiesta();
    const fs::path file = doc.Salva(NuovoFile(modello));
    Mod_main::ApriDocumento(file.string(), "");
}

}  // namespace StampaReport

namespace Mod_main {

void StampaWord() {
    auto& barra = Ui::Forms("frmDatiStampa")("pgbWait");
    const fs::path modello = fs::path(Cartella::Programma()) / "Stampa" / "Modello.docx";
    if (!Documento::ModelloPresente(modello)) throw Documento::NonLetto::Mancante(modello);
    Documento::Docx doc(modello);
    doc.AlProgresso = [&barra](int p) {
        barra.SetValoreBarra(p);
        Ui::Finestre().DoEvents();
    };
    auto db = Connessioni::ApriStampa();
    StampaReport::Scrivi(doc, db);
    StampaReport::SalvaEApri(doc, SelezioneCorrente.ModelloCorrente);
}

}  // namespace Mod_main
