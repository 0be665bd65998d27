#pragma once
// What the report tests share: result tables written as fixtures, the
// windows and state a report reads, and the brand pictures from the
// program's sources.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/DatiAzienda.h"
#include "common/DatiLingua.h"
#include "common/DatiVersione.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "data/connessioni.h"
#include "print/stampa_word.h"

namespace ProvaReport {

// One row of a result table; `valore` nullptr is Null.
struct Riga {
    const char* descrizione;
    const char* unita;
    const char* valore;
    int indice, gruppo;
};

// Empties T_OUTPUT_<n> and writes the rows.
inline void Tabella(int n, const std::vector<Riga>& righe) {
    auto db = Connessioni::ApriStampa();
    std::string t = "T_OUTPUT_" + std::to_string(n);
    db.Execute("DELETE FROM " + t);
    for (const auto& r : righe)
        db.Execute("INSERT INTO " + t + " (Descrizione, UnitaMis, ValoreMin, Indice, Gruppo) VALUES (?,?,?,?,?)",
                   {r.descrizione ? Variant(r.descrizione) : Variant(), r.unita ? Variant(r.unita) : Variant(),
                    r.valore ? Variant(r.valore) : Variant(), r.indice, r.gruppo});
}

// The rows of a cooling table of an air-cooled chiller (groups 0 .. 6),
// written in a shuffled order: the report orders them.
inline std::vector<Riga> Raffreddamento(const char* potenza = "102.5") {
    return {
        {"Potenza frigorifera", "kW", potenza, 1, 4},
        {"Temperatura acqua ingresso", "\u00b0C", "12.0", 1, 0},
        {"Temperatura acqua uscita", "\u00b0C", "7.0", 2, 0},
        {"Glicole", "%", "0", 3, 0},
        {"Temperatura aria esterna", "\u00b0C", "35.0", 1, 1},
        {"Distanza", "m", "1", 1, 2},
        {"Direttivit\u00e0", nullptr, "2", 2, 2},
        {"Potenza assorbita", "kW", "35.1", 2, 4},
        {"EER", nullptr, "2.92", 3, 4},
        {"Alimentazione", "V/ph/Hz", "400/3/50", 1, 5},
        {"Peso", "kg", "1180", 2, 5},
        {"Acqua 12.0/7.0 \u00b0C, aria 35.0 \u00b0C", nullptr, nullptr, 1, 6},
    };
}

// Free cooling: its group-3 rows and the inputs it shares.
inline std::vector<Riga> Freecool() {
    return {
        {"Temperatura acqua ingresso", "\u00b0C", "15.0", 1, 0},
        {"Temperatura acqua uscita", "\u00b0C", "10.0", 2, 0},
        {"Temperatura aria esterna", "\u00b0C", "35.0", 1, 1},
        {"Distanza", "m", "1", 1, 2},
        {"Direttivit\u00e0", nullptr, "2", 2, 2},
        {"Temperatura acqua free cooling", "\u00b0C", "15.0", 1, 3},
        {"Temperatura aria free cooling", "\u00b0C", "2.0", 2, 3},
        {"Potenza frigorifera free cooling", "kW", "88.0", 1, 4},
        {"Alimentazione", "V/ph/Hz", "400/3/50", 1, 5},
        {"Acqua 15.0/10.0 \u00b0C, aria free cooling 2.0 \u00b0C", nullptr, nullptr, 1, 6},
    };
}

// A selection option set without running its handler.
inline void Scegli(Ui::Controllo& c) {
    auto h = std::move(c.Click);
    c.Click = nullptr;
    c.SetValue(true);
    c.Click = std::move(h);
}

// The state and windows of a report: model, type (option index 0..6),
// version flags, enabled modes, family picture, print data.
struct Scenario {
    std::string modello = "QXA 1020";
    int tipo = 0;  // "AW"
    float pdc = 0, frc = 0, due = 0, quattro = 0;
    std::vector<int> modi = {0, 2};
    std::string immagine = "QXA.png";
    int tecnico = 0;
    std::string cliente = "Rossi S.p.A.", data = "05/03/2013", offerta = "OF-17", rifer = "Ospedale nord",
                note = "";
    std::string distanza = "1", direzione = "2";
    std::string testata = "HeadQuarneti", piede = "FootQuarneti";

    void Applica() const {
        SelezioneCorrente.ModelloCorrente = modello;
        SelezioneCorrente.FlagPDC = pdc;
        SelezioneCorrente.FlagFRC = frc;
        SelezioneCorrente.FlagDueTubi = due;
        SelezioneCorrente.FlagQuattroTubi = quattro;
        AccessoTecnico.ModoTecnico = tecnico;
        for (int n = 0; n < 6; ++n) ElencoFamiglie.ModiAbilitati(n) = 0;
        for (int n : modi) ElencoFamiglie.ModiAbilitati(n) = -1;
        ElencoFamiglie.ImmaginiFamiglie.ReDim(0, 3);
        ElencoFamiglie.ImmaginiFamiglie(1) = immagine;
        DatiAzienda.TestataAzienda = testata;
        DatiAzienda.PiedeAzienda = piede;
        DatiVersione.VersioneProgramma = "0.8.8C";
        DatiVersione.VersioneDatabase = "2013.04";
        auto& in = Ui::Forms("frminput");
        Scegli(in("optTipoMac", tipo));
        auto& fam = in("lstFam");
        auto h = std::move(fam.Click);
        fam.Click = nullptr;
        fam.Clear();
        fam.AddItem("QXA");
        fam.SetListIndex(0);
        fam.Click = std::move(h);
        auto& det = Ui::Forms("frmDettaglio1");
        det("lblModello").SetCaption(modello);
        det("txtDistanza").SetText(distanza);
        det("cboDirezione").SetText(direzione);
        auto& d = Ui::Forms("frmDatiStampa");
        d("txtCliente").SetText(cliente);
        d("txtData").SetText(data);
        d("TxtOfferta").SetText(offerta);
        d("txtRifer").SetText(rifer);
        d("txtNote").SetText(note);
    }
};

// The brand pictures from the program's sources.
inline void FornitoreDaSorgenti() {
    StampaReport::ImpostaFornitore([](const std::string& nome) -> std::optional<std::string> {
        std::ifstream f(std::filesystem::path(VANTIX_SOURCE_DIR) / "shell/ui/images" / (nome + ".png"),
                        std::ios::binary);
        if (!f) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(f), {});
    });
}

}  // namespace ProvaReport
