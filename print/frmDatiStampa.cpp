// The print-data dialog: its controls and its load steps. Its print command
// comes with the report.
#include <ctime>

#include "common/controlli.h"
#include "shell/finestre.h"

namespace frmDatiStampa {

namespace {

void Load() {
    auto& f = Ui::Forms("frmDatiStampa");
    auto& barra = f("pgbStampa");
    barra.SetMin(0);
    barra.SetValoreBarra(0);
    barra.SetVisible(false);
    std::time_t t = std::time(nullptr);
    std::tm oggi{};
    localtime_r(&t, &oggi);
    char data[16];
    std::strftime(data, sizeof data, "%d/%m/%Y", &oggi);
    f("txtData").SetText(data);
}

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Dati di stampa");
    f.SetClientSize(7200, 5400);
    struct Riga {
        const char* etichetta;
        const char* testo;
        const char* casella;
        int altezza;
    };
    const Riga righe[] = {{"lblData", "Data", "txtData", 315},
                          {"lblCliente", "Cliente", "txtCliente", 315},
                          {"lblRifer", "Riferimento", "txtRifer", 315},
                          {"lblNote", "Note", "txtNote", 1200}};
    int y = 240;
    for (auto& r : righe) {
        f.Aggiungi(T::Etichetta, r.etichetta, {120, y + 30, 1800, 255}, r.testo);
        auto& c = f.Aggiungi(T::Testo, r.casella, {2040, y, 4920, r.altezza});
        c.MultiLine = r.altezza > 315;
        y += r.altezza + 120;
    }
    f.Aggiungi(T::Casella, "Offerta", {2040, y, 4920, 315}, "Offerta");
    f.Aggiungi(T::Progresso, "pgbStampa", {120, y + 480, 6840, 300});
    f.Aggiungi(T::Comando, "cmdStampa", {2040, 4440, 1800, 450}, "Stampa");
    f.Aggiungi(T::Comando, "CmdEsci", {5160, 4440, 1800, 450}, "Esci");
    f.Load = Load;
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmDatiStampa", Definisci);
}

}  // namespace frmDatiStampa
