// Input conditions reachable from the probe: number entry, the limits table,
// the field check, the per-mode defaults, the glycol rule on the store and
// the supply frequency. The checks that work on a window's boxes use the
// controls of frminput and frmDettaglio1 ("frminput.txtUtGlic").
#include "inputs/condizioni.h"
#include "probe/procedures.h"

namespace {

void SalvaValoriModo(const std::string& finestra, const std::string& modo) {
    Mod_main::SalvaValoriModo(Ui::Forms(finestra), modo);
}
void RipristinaValoriModo(const std::string& finestra, const std::string& modo) {
    Mod_main::RipristinaValoriModo(Ui::Forms(finestra), modo);
}
void ControlloTemperatureAcqua(const std::string& finestra, const std::string& famiglia) {
    Mod_main::ControlloTemperatureAcqua(Ui::Forms(finestra), famiglia);
}
// The check of the selection run, on the main window's boxes.
void ControlloGlicole() {
    Mod_main::ControlloGlicole(Ui::Forms("frminput"));
}

Sonda::Registrazione r({
    {"mic1.ValNumero", Sonda::Adatta(&mic1::ValNumero)},
    {"Mod_main.CreaLimitiTemp", Sonda::Adatta(&Mod_main::CreaLimitiTemp)},
    {"Mod_main.ControlloLimitiCampo", Sonda::Adatta(&Mod_main::ControlloLimitiCampo)},
    {"Mod_main.CaricaDefaultModi", Sonda::Adatta(&Mod_main::CaricaDefaultModi)},
    {"Mod_main.SalvaValoriModo", Sonda::Adatta(&SalvaValoriModo)},
    {"Mod_main.RipristinaValoriModo", Sonda::Adatta(&RipristinaValoriModo)},
    {"Mod_main.ControlloTemperatureAcqua", Sonda::Adatta(&ControlloTemperatureAcqua)},
    {"Mod_main.ControlloGlicole", Sonda::Adatta(&ControlloGlicole)},
    {"Mod_main.ControlloGlicoleValori", Sonda::Adatta(&Mod_main::ControlloGlicoleValori)},
    {"Mod_main.ControlloFrequenza", Sonda::Adatta(&Mod_main::ControlloFrequenza)},
    {"Mod_main.AggiornaLimitiFrequenza", Sonda::Adatta(&Mod_main::AggiornaLimitiFrequenza)},
});

}  // namespace
