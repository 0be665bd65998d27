#pragma once
// What the tests of the printouts share: the detail window filled as after
// the recomputation of a sample model (an air-cooled chiller in cooling), the
// print-data dialog typed in, and the report rows of the report layouts.
#include <string>
#include <vector>

#include "common/controlli.h"
#include "data/db.h"

namespace ProvaStampa {

// The boxes of the detail window that an air-cooled chiller in cooling shows;
// every other condition box is hidden. With the free-cooling version the two
// free-cooling boxes are shown as well.
inline void RiempiDettaglio(bool freecooling = false, int righeGriglia = -1) {
    auto& f = Ui::Forms("frmDettaglio1");
    f("lblselmod").SetCaption("Modello selezionato");
    f("lblModello").SetCaption("NRA 045");
    struct Casella {
        const char* nome;
        const char* etichetta;
        const char* didascalia;
        const char* testo;
        bool visibile;
    };
    const Casella caselle[] = {
        {"txtUtTsaC", "lblUtTSaC", "Temperatura aria ambiente", "27", false},
        {"txtUtUrC", "lblUtUrC", "Umidit\u00e0 relativa ambiente", "50", false},
        {"txtUtTw1C", "lblUtTw1C", "Temp. acqua ingresso / uscita", "12", true},
        {"txtUtTw2C", nullptr, nullptr, "7", true},
        {"txtUtTsaH", "lblUtTsaH", "Temperatura aria ambiente", "20", false},
        {"txtUtTw1H", "lblUtTw1H", "Temp. acqua ingresso / uscita", "40", false},
        {"txtUtTw2H", nullptr, nullptr, "45", false},
        {"txtUtGlic", "lblUtGlic", "Glicole utenza", "0", true},
        {"txtDSTsaC", "lblDSTsaC", "Temperatura aria esterna", "35", true},
        {"txtDSUrC", "lblDSUrC", "Umidit\u00e0 relativa esterna", "40", false},
        {"txtDSTcond", "lblDSTcond", "Temperatura di condensazione", "50", false},
        {"txtDsTw1C", "lblDSTw1C", "Temp. acqua ingresso / uscita", "30", false},
        {"txtDsTw2C", nullptr, nullptr, "35", false},
        {"txtDSTsaH", "lblDSTsaH", "Temperatura aria esterna", "7", false},
        {"txtDsTw1H", "lblDsTw1H", "Temp. acqua ingresso / uscita", "10", false},
        {"txtDsTw2H", nullptr, nullptr, "7", false},
        {"txtdsGlic", "lbldSGlic", "Glicole sorgente", "10", false},
        {"txtTwifc", "lblTwifc", "Temperatura acqua ingresso free cooling", "15", freecooling},
        {"txtTaiFc", "lblTaiFc", "Temperatura aria free cooling", "2", freecooling},
    };
    for (auto& c : caselle) {
        f(c.nome).SetText(c.testo);
        f(c.nome).SetVisible(c.visibile);
        if (c.etichetta) f(c.etichetta).SetCaption(c.didascalia);
    }
    f("lblDistanza").SetCaption("Distanza (m)");
    f("txtDistanza").SetText("10");
    f("lblDirezione").SetCaption("Direttivit\u00e0");
    auto& dir = f("cboDirezione");
    dir.Clear();
    for (const char* v : {"1", "2", "4", "8"}) dir.AddItem(v);
    dir.SetListIndex(1);

    auto& g = f("grdDett");
    g.SetCols(3);
    g.SetRows(1);
    g.SetTextMatrix(0, 0, "Modello");
    g.SetTextMatrix(0, 2, "NRA 045");
    const char* righe[] = {
        "Potenza frigorifera\tkW\t44.6",
        "Potenza assorbita\tkW\t15.2",
        "EER\t\t2.93",
        "Portata acqua evaporatore\tl/h\t7672",
        "Perdita di carico evaporatore\tkPa\t38.4",
        "Pressione sonora\tdB(A)\t52",
    };
    if (righeGriglia < 0) {
        for (const char* r : righe) g.AddItem(r);
    } else {
        for (int i = 1; i <= righeGriglia; ++i)
            g.AddItem("Riga " + std::to_string(i) + "\tkW\t" + std::to_string(i));
    }
}

// The print-data dialog with its captions and typed texts (an empty text
// leaves its box empty).
inline void RiempiDatiStampa(const std::string& data, const std::string& cliente, const std::string& offerta,
                             const std::string& rifer, const std::string& note) {
    auto& d = Ui::Carica("frmDatiStampa");
    d("lblData").SetCaption("Data");
    d("lblCliente").SetCaption("Cliente/Progetto");
    d("lblRifer").SetCaption("Riferimento");
    d("lblNote").SetCaption("Note");
    d("txtData").SetText(data);
    d("txtCliente").SetText(cliente);
    if (auto* o = d.Trova("TxtOfferta")) o->SetText(offerta);
    d("txtRifer").SetText(rifer);
    d("txtNote").SetText(note);
}

// Report rows of the layouts: group captions and rows, written out of order
// so that the layouts' ordering shows.
struct RigaReport {
    const char *descrizione, *unita, *min, *max;
    int indice, gruppo;
    const char *descrizione1, *unita1;
};

inline void ScriviReport(Db::Database& db) {
    db.Execute("DELETE FROM T_OUTPUT");
    db.Execute("DELETE FROM T_OUTPUT_GRUPPI");
    const std::pair<int, const char*> gruppi[] = {{4, "Prestazioni"},
                                                  {0, "Dati di ingresso utenza"},
                                                  {5, "Dati unit\u00e0"},
                                                  {1, "Dati di ingresso sorgente"}};
    for (auto& g : gruppi)
        db.AddNew("T_OUTPUT_GRUPPI", {{"Indice", g.first}, {"NomeGruppo", std::string(g.second)}});
    const RigaReport righe[] = {
        {"Potenza assorbita", "kW", "15.2", "17.9", 2, 4, "Potenza termica", "kW"},
        {"Potenza frigorifera", "kW", "44.6", "42.1", 1, 4, "Potenza frigorifera recuperata", "kW"},
        {"Temperatura acqua uscita", "\u00b0C", "7", "45", 2, 0, "Temperatura acqua uscita", "\u00b0C"},
        {"Temperatura acqua ingresso", "\u00b0C", "12", "40", 1, 0, "Temperatura acqua ingresso", "\u00b0C"},
        {"Peso", "kg", "412", "430", 1, 5, "Peso in funzione", "kg"},
        {"Temperatura aria", "\u00b0C", "35", "7", 1, 1, "Umidit\u00e0 relativa", "%"},
        // A row of a group without a caption: the join leaves it out.
        {"Riga senza gruppo", "", "1", "2", 1, 9, "", ""},
    };
    for (auto& r : righe)
        db.AddNew("T_OUTPUT", {{"Descrizione", std::string(r.descrizione)},
                               {"UnitaMis", std::string(r.unita)},
                               {"ValoreMin", std::string(r.min)},
                               {"ValoreMax", std::string(r.max)},
                               {"Indice", r.indice},
                               {"Gruppo", r.gruppo},
                               {"Descrizione1", std::string(r.descrizione1)},
                               {"UnitaMis1", std::string(r.unita1)}});
}

}  // namespace ProvaStampa
