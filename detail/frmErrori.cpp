// The warnings list: the rows of the calculation error log (tbl_ERRORI of the
// report print database), warnings and blocking errors alike. Opened from the
// detail window it lists the model shown there, from the results window the
// whole log. The window is unloaded when closed, so every opening starts from
// its design and reads the log afresh.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/DatiAzienda.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/runtime.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "detail/dettaglio.h"
#include "detail/viste.h"
#include "shell/finestre.h"
#include "shell/shell.h"

namespace frmErrori {

namespace {

using T = Ui::TipoControllo;

// The columns: width (twips), centred, header (shown in upper case in every
// language) and field of tbl_ERRORI.
struct Colonna {
    int larghezza;
    bool centrata;
    const char* intestazione;
    const char* campo;
};
const Colonna Colonne[] = {
    {2000, false, "Nome Funzione", "NomeFunzione"},
    {1500, true, "Famiglia", "NomeFamiglia"},
    {1800, true, "Modello", "NomeModello"},
    {1500, true, "Codice Errore", "CodiceErrore"},
    {5000, true, "Descrizione", "Descrizione"},
};
constexpr int NumeroColonne = static_cast<int>(std::size(Colonne));

std::string Maiuscolo(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

Ui::Modulo& F() {
    return Ui::Forms("frmErrori");
}

void Definisci(Ui::Modulo& f) {
    f.SetCaption("Errori");
    f.SetClientSize(9270, 4425);
    f.CentraSchermo = true;
    auto& g = f.Aggiungi(T::Griglia, "grdErrori", {240, 240, 8775, 3375});
    // A description longer than its column shows whole, on more lines.
    g.RigheAGrandezza = true;
    g.SetRows(1);
    g.SetCols(1);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    auto& esci = f.Aggiungi(T::Comando, "CmdEsci", {7415, 3735, 1600, 372}, "&Esci");
    esci.SetFont({"MS Sans Serif", 8.25, true, 0});
    f.Activate = Activate;
    esci.Click = CmdEsci_Click;
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmErrori", Definisci);
}

void Activate() {
    mic1::CaricaLingua();
    auto& f = F();
    f.SetIcon(":/" + Maiuscolo(DatiAzienda.IconaAzienda));
    f.SetBackColor(DatiAzienda.ColoreSfondo);

    auto& g = f("grdErrori");
    g.SetRows(0);
    g.SetCols(NumeroColonne);
    int larghezza = 0;
    for (int c = 0; c < NumeroColonne; ++c) {
        g.SetColWidth(c, Colonne[c].larghezza);
        if (Colonne[c].centrata) g.SetColAlignment(c, 4);
        larghezza += Colonne[c].larghezza;
    }
    g.SetWidth(larghezza + 100);
    f.SetSize(g.Width() + 2 * g.Left() + 100, f.Height());
    auto& esci = f("CmdEsci");
    esci.SetLeft(g.Left() + g.Width() - esci.Width());

    std::string intestazione;
    for (int c = 0; c < NumeroColonne; ++c)
        intestazione += (c ? "\t" : "") + Maiuscolo(Colonne[c].intestazione);
    g.AddItem(intestazione);

    // Opened over the detail window, only the model shown there.
    const Ui::Modulo* dettaglio = Ui::FormSeEsiste("frmDettaglio1");
    const bool filtra = dettaglio && dettaglio->Visible();
    try {
        Connessioni::StampaPerOperazione stampa;
        auto rs = filtra ? stampa.Db().OpenRecordset("SELECT * FROM tbl_ERRORI WHERE NomeModello = ? ORDER BY rowid",
                                                     {SelezioneCorrente.ModelloCorrente})
                         : stampa.Db().OpenRecordset("SELECT * FROM tbl_ERRORI ORDER BY rowid");
        for (rs.MoveFirst(); !rs.Fine(); rs.MoveNext()) {
            std::string riga;
            for (int c = 0; c < NumeroColonne; ++c) riga += (c ? "\t" : "") + rs.Field(Colonne[c].campo).AsText();
            g.AddItem(riga);
        }
    } catch (const Db::Error& e) {
        // The log cannot be read: the list shows its header, and closes as usual.
        Rt::ShowApplicationError("frmErrori", "frmErrori.Activate", e);
    }
    g.SetFixedRows(1);
}

void CmdEsci_Click() {
    F().Unload();
}

}  // namespace frmErrori

namespace frmDettaglio1 {

void cmdVisErrori_Click() {
    Ui::Forms("frmErrori").MostraModale();
}

}  // namespace frmDettaglio1
