// The input conditions through the probe, the windows' boxes included.
#include <gtest/gtest.h>

#include "probe/probe.h"
#include "tests/front_support.h"

namespace {

// Runs every row through one probe, in order, so later rows rely on state set by earlier ones: the
// machine type and mode come before the glycol check, and the field is set before its mode's
// values are saved.
TEST(ProbeInput, ProceduresAndBoxesOfTheInputConditions) {
    ProvaFront::Base base;
    Sonda::Sonda s;
    // Each row pairs a command with its exact expected reply; the messages row expects the count,
    // then each message.
    const std::pair<const char*, const char*> righe[] = {
        {"call mic1.ValNumero \"12,5\"", "12.5"},
        {"call Mod_main.CreaLimitiTemp \"TAW\"", "ok"},
        {"call Mod_main.ControlloLimitiCampo \"txtUtTw2C\" \"30\"", "7"},
        {"messages", "1\nValore fuori dai limiti ammessi: -8 --> 18\t48\tValore fuori limite"},
        {"set SelezioneCorrente.TipoMacchina AW", "ok"},
        {"set SelezioneCorrente.ModoFunzionamento Raffreddamento", "ok"},
        {"set CondizioniCalcolo.Tw_out_ev -3", "ok"},
        {"set frminput.txtUtGlic 0", "ok"},
        {"set frmDettaglio1.txtUtGlic 30", "ok"},
        {"call Mod_main.ControlloGlicole", "ok"},
        {"get frminput.txtUtGlic", "15"},
        {"get frmDettaglio1.txtUtGlic", "30"},
        {"call Mod_main.ControlloFrequenza \"TAWH 10\" 100", "90"},
        {"set frminput.txtUtTw1C 11", "ok"},
        {"call Mod_main.SalvaValoriModo \"frminput\" \"Raffreddamento\"", "ok"},
        {"get ValoriModo.Raffreddamento.txtUtTw1C", "11"},
    };
    for (auto& [comando, risposta] : righe) {
        std::string r = s.Esegui(comando);
        // Right after the glycol check, asks for "messages" and discards that reply; only the
        // check's own reply is compared.
        if (std::string(comando) == "call Mod_main.ControlloGlicole") s.Esegui("messages");
        // Streams the command into the failure text so a mismatch names its row.
        EXPECT_EQ(r, risposta) << comando;
    }
}

}  // namespace
