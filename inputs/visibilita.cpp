// The condition fields shown for a machine type, version and mode.
#include "data/connessioni.h"
#include "inputs/condizioni.h"

namespace mic1 {

namespace {

// Labels whose name the label rule does not make from their box's column:
// each is shown and hidden with its box.
struct EtichettaFuoriRegola {
    const char* etichetta;
    const char* casella;
};
constexpr EtichettaFuoriRegola EtichetteFuoriRegola[] = {{"lbl_S_RH_Ev", "Text_RH_S_Ev"}};

}  // namespace

void VisualizzaCampi(Ui::Modulo& Modulo) {
    // The key: the index of the selected option of each group, in group order;
    // a group without a selected option adds no digit.
    std::string chiave;
    for (const char* gruppo : {"optTipoMac", "optTipoVer", "optModo"}) {
        int n = Modulo.Conta(gruppo);
        for (int i = 0; i < n; ++i)
            if (Modulo(gruppo, i).Value()) chiave += std::to_string(i);
    }
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT * FROM \"Vis_Campi\" WHERE \"Chiave\" = ? ORDER BY rowid LIMIT 1", {chiave});
    if (rs.Fine()) return;
    const auto& colonne = rs.Columns();
    for (auto& c : Modulo.Controlli()) {
        auto tipo = c->Tipo();
        bool etichetta = tipo == Ui::TipoControllo::Etichetta;
        if (!etichetta && tipo != Ui::TipoControllo::Testo && tipo != Ui::TipoControllo::Cornice) continue;
        if (c->Indice() >= 0) continue;  // members of control arrays bear no column's name
        // Every column after the key; the last one that names the control decides.
        for (size_t j = 1; j < colonne.size(); ++j) {
            std::string nome = colonne[j];
            if (etichetta) nome = "lbl" + (nome.size() > 3 ? nome.substr(3) : std::string());
            if (nome != c->Nome()) continue;
            const Variant& v = rs.Field(colonne[j]);
            c->SetVisible(!v.IsNull() && v.AsDouble() != 0);
        }
    }
    for (const auto& e : EtichetteFuoriRegola) {
        Ui::Controllo* etichetta = Modulo.Trova(e.etichetta);
        Ui::Controllo* casella = Modulo.Trova(e.casella);
        bool governata = false;
        for (size_t j = 1; j < colonne.size(); ++j) governata = governata || colonne[j] == e.casella;
        if (etichetta && casella && governata) etichetta->SetVisible(casella->Visible());
    }
}

}  // namespace mic1
