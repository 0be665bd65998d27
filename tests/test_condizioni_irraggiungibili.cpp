// A condition the unit cannot reach fails the model with its cause in the
// warnings list, under the code of a calculation that is not possible: hot
// water asked above what the condensing temperature can give, free-cooling air
// no colder than the water, a condensing temperature beyond the refrigerant's
// table; or under the code of an evaporating temperature out of range, for
// chilled water leaving at the compressor's lowest evaporating temperature.
// Never a run-time error text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support.h"

namespace {

std::vector<std::string> Righe(const std::string& out) {
    std::vector<std::string> righe;
    for (size_t a = 0, b; a < out.size(); a = b + 1) {
        b = out.find('\n', a);
        righe.push_back(out.substr(a, b - a));
    }
    return righe;
}

TEST(CondizioniIrraggiungibili, EachFailsWithItsCause) {
    struct Caso {
        const char* nome;
        std::string script;
        std::string riga;  // the log row, without its date
    };
    const std::string selezione = "set SelezioneCorrente.Refrigerante R410A\n";
    const Caso casi[] = {
        {"hot water at 55/60 degC from a water-to-water heat pump",
         selezione +
             "set SelezioneCorrente.TipoMacchina WW\nset SelezioneCorrente.IdFamiglia QWAH\n"
             "set SelezioneCorrente.FlagPDC -1\n"
             "set CondizioniCalcolo.Tw_in_cn 55\nset CondizioniCalcolo.Tw_out_cn 60\n"
             "set CondizioniCalcolo.Tw_in_ev 10\nset CondizioniCalcolo.Tw_out_ev 7\n"
             "rate \"QWA 25 H\" \"Riscaldamento\"\n",
         "CalcolaCondensatorePiastre\tQWAH\tQWA 25 H\t006\tCalcolo non possibile-temperatura di condensazione "
         "inferiore all'uscita dell'acqua calda"},
        {"free-cooling air at 20 degC, water entering at 15 degC",
         selezione +
             "set SelezioneCorrente.TipoMacchina AW\nset SelezioneCorrente.IdFamiglia QXAF\n"
             "set SelezioneCorrente.FlagFRC -1\n"
             "set CondizioniCalcolo.Tw_in_ev 12\nset CondizioniCalcolo.Tw_out_ev 7\n"
             "set CondizioniCalcolo.Tsa_cn 35\nset CondizioniCalcolo.Ur_cn 40\nset CondizioniCalcolo.Ur_ev 50\n"
             "set CondizioniBatteriaAcqua.Tw_in_batt 15\nset CondizioniBatteriaAcqua.Tsa_batt 20\n"
             "rate \"QXAF 50\" \"Freecool\"\n",
         "CalcolaBatteriaFreecooling\tQXAF\tQXAF 50\t006\tCalcolo non possibile-aria di free cooling non "
         "pi\u00f9 fredda dell'acqua"},
        {"free-cooling air at the water's 15 degC",
         selezione +
             "set SelezioneCorrente.TipoMacchina AW\nset SelezioneCorrente.IdFamiglia QXAF\n"
             "set SelezioneCorrente.FlagFRC -1\n"
             "set CondizioniCalcolo.Tw_in_ev 12\nset CondizioniCalcolo.Tw_out_ev 7\n"
             "set CondizioniCalcolo.Tsa_cn 35\nset CondizioniCalcolo.Ur_cn 40\nset CondizioniCalcolo.Ur_ev 50\n"
             "set CondizioniBatteriaAcqua.Tw_in_batt 15\nset CondizioniBatteriaAcqua.Tsa_batt 15\n"
             "rate \"QXAF 50\" \"Freecool\"\n",
         "CalcolaBatteriaFreecooling\tQXAF\tQXAF 50\t006\tCalcolo non possibile-aria di free cooling non "
         "pi\u00f9 fredda dell'acqua"},
        // The chilled water leaving at -10 degC, the lowest evaporating
        // temperature of the compressors: a plate evaporator would have no
        // temperature difference left at its outlet.
        {"air-cooled chiller, chilled water 12/-10 degC",
         selezione +
             "set SelezioneCorrente.TipoMacchina AW\nset SelezioneCorrente.IdFamiglia QXA\n"
             "set CondizioniCalcolo.Tw_in_ev 12\nset CondizioniCalcolo.Tw_out_ev -10\n"
             "set CondizioniCalcolo.Tsa_cn 35\nset CondizioniCalcolo.Ur_cn 40\nset CondizioniCalcolo.Glic_ev 30\n"
             "rate \"QXA 20\" \"Raffreddamento\"\n",
         "CHILLER\tQXA\tQXA 20\t002\tFuori dai limiti di funzionamento-temperatura di evaporazione"},
        {"multi-purpose unit cooling with hot water, chilled water 12/-10 degC",
         selezione +
             "set SelezioneCorrente.TipoMacchina PW\nset SelezioneCorrente.IdFamiglia QWP\n"
             "set SelezioneCorrente.FlagQuattroTubi -1\n"
             "set CondizioniCalcolo.Tw_in_ev 12\nset CondizioniCalcolo.Tw_out_ev -10\n"
             "set CondizioniCalcolo.Tw_in_cn 40\nset CondizioniCalcolo.Tw_out_cn 45\n"
             "set CondizioniCalcolo.Glic_ev 30\n"
             "rate \"QWP 25\" \"Raffreddamento_ACS\"\n",
         "ACQUAACQUA\tQWP\tQWP 25\t002\tFuori dai limiti di funzionamento-temperatura di evaporazione"},
        // A hot-water outlet above the compressor's highest condensing
        // temperature (60 degC): the condensing temperatures tried lie
        // between the two, up to where the liquid leaves the refrigerant's
        // table (R407C's ends at 61.2 degC, R410A's at 64.9 degC).
        {"R407C air-source heat pump, hot water 40/63 degC",
         "set SelezioneCorrente.Refrigerante R407C\n"
         "set SelezioneCorrente.TipoMacchina AW\nset SelezioneCorrente.IdFamiglia KQV\n"
         "set SelezioneCorrente.FlagPDC -1\n"
         "set CondizioniCalcolo.Tsa_ev 7\nset CondizioniCalcolo.Ur_ev 87\n"
         "set CondizioniCalcolo.Tw_in_cn 40\nset CondizioniCalcolo.Tw_out_cn 63\n"
         "rate \"QKV 20 H\" \"Riscaldamento\"\n",
         "POMPADICAL\tKQV\tQKV 20 H\t006\tCalcolo non possibile-temperatura di condensazione fuori dalla tabella "
         "del refrigerante"},
        {"water-to-water heat pump, hot water 40/65 degC",
         selezione +
             "set SelezioneCorrente.TipoMacchina WW\nset SelezioneCorrente.IdFamiglia QWAH\n"
             "set SelezioneCorrente.FlagPDC -1\n"
             "set CondizioniCalcolo.Tw_in_cn 40\nset CondizioniCalcolo.Tw_out_cn 65\n"
             "set CondizioniCalcolo.Tw_in_ev 10\nset CondizioniCalcolo.Tw_out_ev 7\n"
             "rate \"QWA 70 H\" \"Riscaldamento\"\n",
         "ACQUAACQUA\tQWAH\tQWA 70 H\t006\tCalcolo non possibile-temperatura di condensazione fuori dalla tabella "
         "del refrigerante"},
        {"motor-evaporating close-control unit condensing at a fixed 65 degC",
         selezione +
             "set SelezioneCorrente.TipoMacchina AA\nset SelezioneCorrente.IdFamiglia CCA\n"
             "set SelezioneCorrente.FlagMotoevaporante -1\n"
             "set CondizioniCalcolo.Tsa_ev 24\nset CondizioniCalcolo.Ur_ev 50\n"
             "set CondizioniCalcolo.Tsa_cn 35\nset CondizioniCalcolo.Ur_cn 40\n"
             "set CondizioniCalcolo.Tc_fissa 65\n"
             "rate \"CCA 25\" \"Raffreddamento\"\n",
         "MOTOEVAPORANTI\tCCA\tCCA 25\t006\tCalcolo non possibile-temperatura di condensazione fuori dalla tabella "
         "del refrigerante"},
    };
    for (const auto& c : casi) {
        Prova::CartellaTemporanea cartella(false);
        const auto righe = Righe(Prova::EseguiSonda(cartella.Path(), c.script + "log\n"));
        // One answer a command: the rate is the script's last command, then
        // the log's row count and its rows.
        const size_t i = Righe(c.script).size() - 1;
        ASSERT_LT(i + 2, righe.size()) << c.nome;
        EXPECT_EQ(righe[i], "failed") << c.nome;
        EXPECT_EQ(righe[i + 1], "1") << c.nome;
        const std::string riga = righe[i + 2].substr(0, righe[i + 2].rfind('\t'));
        EXPECT_EQ(riga, c.riga) << c.nome;
    }
}

}  // namespace
