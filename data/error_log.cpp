#include "data/error_log.h"

#include <ctime>
#include <set>

#include "common/AccessoTecnico.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/StatoStampa.h"
#include "common/causa.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"

namespace Mod_main {

namespace {

// Blocking failures whose row could not be written, by model, for the rest
// of the selection: a model is never shown as a success because the log
// failed.
std::set<std::string>& FallimentiNonScritti() {
    static std::set<std::string> s;
    return s;
}

EsitoInCorso*& InCorso() {
    static EsitoInCorso* e = nullptr;
    return e;
}

std::string DataOdierna() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

template <class E>
void ErroreApplicazione(const std::string& procedura, const E& e) {
    Rt::ShowApplicationError("MyMsgBox", procedura, e);
}

// Writes the row (MyMsgBox), showing its description where `mostra`.
void Registra(const std::string& NomeFunzione, const std::string& NomeFamiglia,
              const std::string& NomeModello, const std::string& CodiceErrore, const std::string& Testo,
              int& NuovoCodice, int Buttons, bool mostra);

}  // namespace

void MyMsgBox(const std::string& NomeFunzione, const std::string& NomeFamiglia, const std::string& NomeModello,
              const std::string& CodiceErrore, const std::string& Testo, int& NuovoCodice, int Buttons,
              const std::string& /*Extra*/) {
    Registra(NomeFunzione, NomeFamiglia, NomeModello, CodiceErrore, Testo, NuovoCodice, Buttons, true);
}

void RegistraResoconto(const std::string& NomeFunzione, const std::string& Resoconto) {
    int nuovo = 1;
    Registra(NomeFunzione, SelezioneCorrente.IdFamiglia, SelezioneCorrente.ModelloCorrente, "006",
             Stringa(StringaCalcoloImpossibile) + "-" + Resoconto, nuovo, Ui::vbExclamation, false);
}

namespace {

void Registra(const std::string& NomeFunzione, const std::string& NomeFamiglia,
              const std::string& NomeModello, const std::string& CodiceErrore, const std::string& Testo,
              int& NuovoCodice, int Buttons, bool mostra) {
    if (Testo.empty()) return;
    const std::string Descrizione = Causa::InUnaRiga(Testo);
    const bool bloccante = CodiceErrore != "001";
    if (bloccante) EsitoInCorso::Bloccante(NomeModello);
    try {
        Connessioni::StampaPerOperazione stampa;
        auto& db = stampa.Db();
        // Two look-ups on the log's indexes, each stopping at the first row.
        // A report is a duplicate only with the same description: another
        // cause of the same model under the same code is written (and shown)
        // too, so that the log names the cause of the point last rated.
        if (!db.OpenRecordset("SELECT 1 FROM tbl_ERRORI WHERE CodiceErrore = ? LIMIT 1", {CodiceErrore}).Fine())
            NuovoCodice = 0;
        auto dup = db.OpenRecordset(
            "SELECT 1 FROM tbl_ERRORI WHERE NomeModello = ? AND CodiceErrore = ? AND NomeFunzione = ? AND "
            "NomeFamiglia = ? AND Descrizione = ? LIMIT 1",
            {NomeModello, CodiceErrore, NomeFunzione, NomeFamiglia, Descrizione});
        if (dup.Fine()) {
            db.AddNew("tbl_ERRORI", {{"NomeFunzione", NomeFunzione},
                                     {"NomeFamiglia", NomeFamiglia},
                                     {"NomeModello", NomeModello},
                                     {"CodiceErrore", CodiceErrore},
                                     {"Descrizione", Descrizione},
                                     {"Data", DataOdierna()}});
            stampa.Rilascia();  // the row is stored before anyone looks at a message
            if (!mostra) {
            } else if (AccessoTecnico.ModoTecnico == 1)
                Ui::Finestre().MsgBox(Descrizione, Buttons, NomeModello + "-" + NomeFunzione);
            else if (!bloccante && AccessoTecnico.ModoTecnico == 0)
                Ui::Finestre().MsgBox(Descrizione, Buttons, NomeModello);
        }
    } catch (const Db::Error& e) {
        if (bloccante) FallimentiNonScritti().insert(NomeModello);
        if (InCorso()) throw RegistroNonScritto(e);
        ErroreApplicazione(NomeFunzione, e);
    } catch (const Rt::Error& e) {
        if (bloccante) FallimentiNonScritti().insert(NomeModello);
        ErroreApplicazione(NomeFunzione, e);
    }
    // Only the detail window's own computation raises the flag: not the
    // recomputes of the other modes while its print run is in progress.
    if (bloccante && Ui::Finestre().Visible("frmDettaglio1") && AccessoTecnico.ModoTecnico == 0 &&
        StatoStampa.StampaInCorso == 0)
        StatoForm.FlagErroreDettaglio = 1.0;
}

}  // namespace

bool VisualizzaButErrori(const std::string& NomeModello) {
    try {
        Connessioni::StampaPerOperazione stampa;
        auto& db = stampa.Db();
        if (NomeModello.empty()) return !db.OpenRecordset("SELECT 1 FROM tbl_ERRORI LIMIT 1").Fine();
        return !db.OpenRecordset("SELECT 1 FROM tbl_ERRORI WHERE NomeModello = ? LIMIT 1", {NomeModello}).Fine();
    } catch (const Db::Error& e) {
        ErroreApplicazione("VisualizzaButErrori", e);
    }
    return false;
}

void ErroreCalcolo(const std::string& NomeFunzione, const std::string& Dettaglio) {
    int nuovo = 1;
    MyMsgBox(NomeFunzione, SelezioneCorrente.IdFamiglia, SelezioneCorrente.ModelloCorrente, "006",
             Stringa(StringaCalcoloImpossibile) + "-" + Dettaglio, nuovo, Ui::vbExclamation,
             SelezioneCorrente.ModelloCorrente);
}

void ErroreCalcolo(const std::string& NomeFunzione, const Rt::Error& e) {
    ErroreCalcolo(NomeFunzione, std::to_string(e.Number) + " " + e.Description);
}

void ErroreCalcolo(const std::string& NomeFunzione, const Causa::Fallimento& e) {
    ErroreCalcolo(NomeFunzione, std::string(e.what()));
}

EsitoInCorso::EsitoInCorso(std::string modello) : modello_(std::move(modello)), esterno_(InCorso()) {
    InCorso() = this;
}

EsitoInCorso::~EsitoInCorso() {
    InCorso() = esterno_;
}

void EsitoInCorso::Bloccante(const std::string& modello) {
    for (EsitoInCorso* e = InCorso(); e; e = e->esterno_)
        if (e->modello_ == modello) e->fallito_ = true;
}

void SvuotaErrori() {
    FallimentiNonScritti().clear();
    try {
        Connessioni::StampaPerOperazione stampa;
        auto& db = stampa.Db();
        // An empty log is left as it is: no write, and no wait for the disk.
        if (!db.OpenRecordset("SELECT 1 FROM tbl_ERRORI LIMIT 1").Fine()) db.Execute("DELETE FROM tbl_ERRORI");
    } catch (const Db::Error& e) {
        // A log that cannot be emptied cannot be written either: the run
        // stops as it does at its first report.
        throw RegistroNonScritto(e);
    }
}

bool ModelloConErroreBloccante(const std::string& NomeModello) {
    if (FallimentiNonScritti().count(NomeModello)) return true;
    try {
        Connessioni::StampaPerOperazione stampa;
        auto& db = stampa.Db();
        return !db.OpenRecordset(
                      "SELECT 1 FROM tbl_ERRORI WHERE NomeModello = ? AND CodiceErrore <> '001' LIMIT 1",
                      {NomeModello})
                    .Fine();
    } catch (const Db::Error&) {
        return true;  // a log that cannot be read never passes a model as good
    }
}

}  // namespace Mod_main
