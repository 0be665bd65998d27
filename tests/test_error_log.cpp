// The calculation error log: rows, dedupe, boxes and the detail flag.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/AccessoTecnico.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "tests/support.h"

namespace {

struct Box {
    std::string testo, titolo;
    int stile;
};

std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) out.push_back({e.Msg.Testo, e.Msg.Titolo, e.Msg.Stile});
    return out;
}

size_t Righe() { return Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI").RecordCount(); }

int Log(const std::string& fn, const std::string& model, const std::string& code, const std::string& desc = "Testo") {
    int nuovo = 1;
    Mod_main::MyMsgBox(fn, "QXA", model, code, desc, nuovo, 48, model);
    return nuovo;
}

}  // namespace

TEST(ErrorLog, EmptyDescriptionDoesNothing) {
    // The detail window, once shown, checks its water pairs against the
    // family's limits: the engineering database open, as in the program.
    Prova::CartellaTemporanea c;
    Ui::Finestre().SetVisible("frmDettaglio1", true);
    EXPECT_EQ(Log("CHILLER", "QXA 20", "002", ""), 1);
    EXPECT_EQ(Righe(), 0u);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(StatoForm.FlagErroreDettaglio, 0.0);
}

TEST(ErrorLog, DedupeAndBoxesInTechnicalMode) {
    Prova::CartellaTemporanea c(false);
    AccessoTecnico.ModoTecnico = 1;
    EXPECT_EQ(Log("CHILLER", "QXA 20", "002"), 1);
    EXPECT_EQ(Log("CHILLER", "QXA 20", "002"), 0);  // same report: no row, no box, code known
    EXPECT_EQ(Righe(), 1u);
    auto b = Boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].titolo, "QXA 20-CHILLER");
    EXPECT_EQ(b[0].stile, 48);
    // The code is already logged for another model: NuovoCodice 0, but the
    // row is written and shown.
    EXPECT_EQ(Log("CHILLER", "QXA 35", "002"), 0);
    EXPECT_EQ(Righe(), 2u);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(StatoForm.FlagErroreDettaglio, 0.0);  // technical mode never raises the flag
}

// Two causes of one model under one procedure and code (the chilled-water
// coil's air too close to the water inlet, then air no warmer than the
// outlet): each is written and shown once in the selection, however often
// the model is recomputed, so that the log names the cause of the point
// last rated; the first row keeps its place.
TEST(ErrorLog, EachCauseOfAModelOnceASelection) {
    Prova::CartellaTemporanea c(false);
    AccessoTecnico.ModoTecnico = 1;
    const std::string vicina = "Calcolo non possibile-aria troppo vicina";
    const std::string fredda = "Calcolo non possibile-aria non piu calda";
    struct Passo {
        std::string descrizione;
        size_t righe;
        bool box;
    };
    const Passo passi[] = {{vicina, 1, true}, {vicina, 1, false}, {fredda, 2, true},
                           {fredda, 2, false}, {vicina, 2, false}};
    for (const auto& p : passi) {
        SCOPED_TRACE(p.descrizione);
        Log("CalcolaBatteriaAcqua", "KCDC0025", "006", p.descrizione);
        EXPECT_EQ(Righe(), p.righe);
        auto b = Boxes();
        ASSERT_EQ(b.size(), p.box ? 1u : 0u);
        if (p.box) {
            EXPECT_EQ(b[0].testo, p.descrizione);
        }
    }
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT Descrizione FROM tbl_ERRORI ORDER BY rowid");
    std::vector<std::string> righe;
    for (rs.MoveFirst(); !rs.Fine(); rs.MoveNext()) righe.push_back(rs.Field("Descrizione").AsText());
    EXPECT_EQ(righe, (std::vector<std::string>{vicina, fredda}));
}

TEST(ErrorLog, CommercialModeShowsOnlyTheWarning) {
    Prova::CartellaTemporanea c(false);
    AccessoTecnico.ModoTecnico = 0;
    for (const char* code : {"002", "003", "004", "005", "006"}) Log("CHILLER", "QXA 20", code);
    EXPECT_TRUE(Boxes().empty());
    Log("DP_WATER_EV", "QXA 20", "001", "Perdita di carico");
    auto b = Boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].titolo, "QXA 20");
    EXPECT_EQ(b[0].testo, "Perdita di carico");
    EXPECT_EQ(Righe(), 6u);
}

TEST(ErrorLog, DetailFlagForBlockingCodesOnly) {
    Prova::CartellaTemporanea c;  // the detail window shown below reads the family's limits
    AccessoTecnico.ModoTecnico = 0;
    Log("CHILLER", "QXA 20", "003");  // detail window hidden: no flag
    EXPECT_EQ(StatoForm.FlagErroreDettaglio, 0.0);
    Ui::Finestre().SetVisible("frmDettaglio1", true);
    Log("DP_WATER_EV", "QXA 20", "001");
    EXPECT_EQ(StatoForm.FlagErroreDettaglio, 0.0);
    Log("CHILLER", "QXA 20", "003");  // already logged: the flag is raised all the same
    EXPECT_EQ(StatoForm.FlagErroreDettaglio, 1.0);
}

TEST(ErrorLog, VisualizzaButErroriAndBlockingModels) {
    Prova::CartellaTemporanea c(false);
    EXPECT_FALSE(Mod_main::VisualizzaButErrori(""));
    Log("DP_WATER_EV", "QXA 20", "001");
    Log("CHILLER", "L'Unità 5", "002");  // a quote in a model name is only data
    EXPECT_TRUE(Mod_main::VisualizzaButErrori(""));
    EXPECT_TRUE(Mod_main::VisualizzaButErrori("QXA 20"));
    EXPECT_TRUE(Mod_main::VisualizzaButErrori("L'Unità 5"));
    EXPECT_FALSE(Mod_main::VisualizzaButErrori("QXA 35"));
    EXPECT_FALSE(Mod_main::ModelloConErroreBloccante("QXA 20"));  // "001" is a warning
    EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("L'Unità 5"));
    Mod_main::SvuotaErrori();
    EXPECT_FALSE(Mod_main::VisualizzaButErrori(""));
}

TEST(ErrorLog, CalculationFailureCode006) {
    Prova::CartellaTemporanea c(false);
    SelezioneCorrente.IdFamiglia = "QXA";
    SelezioneCorrente.ModelloCorrente = "QXA 50";
    Mod_main::ErroreCalcolo("CHILLER", Rt::Error(11, "Division by zero"));
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI");
    ASSERT_EQ(rs.RecordCount(), 1u);
    EXPECT_EQ(rs.Field("NomeFunzione").AsText(), "CHILLER");
    EXPECT_EQ(rs.Field("NomeModello").AsText(), "QXA 50");
    EXPECT_EQ(rs.Field("CodiceErrore").AsText(), "006");
    EXPECT_NE(rs.Field("Descrizione").AsText().find("-11 Division by zero"), std::string::npos);
    EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 50"));
}

TEST(ErrorLog, UnwritableLogShowsApplicationErrorAndRemembersTheFailure) {
    Prova::CartellaTemporanea c(false);
    std::filesystem::remove(Connessioni::PercorsoStampa());
    Log("CHILLER", "QXA 80", "002");
    auto b = Boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].titolo, "APPLICATION ERROR");
    EXPECT_EQ(b[0].testo.rfind("APPLICATION: MyMsgBox --- Function: CHILLER --- Error: (", 0), 0u) << b[0].testo;
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
    EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 80"));
    EXPECT_FALSE(Mod_main::VisualizzaButErrori("QXA 80"));
    EXPECT_TRUE(Boxes().size() == 1u);  // the failed look-up is reported too
}

// A run opens the print database at its first report and keeps that
// connection to its end; a run that reports nothing never opens it.
TEST(ErrorLog, RunKeepsOnePrintConnectionFromItsFirstReport) {
    Prova::CartellaTemporanea c;
    const std::string percorso = Connessioni::PercorsoStampa();
    const std::string altrove = percorso + ".altrove";
    std::filesystem::rename(percorso, altrove);
    {
        Connessioni::Corsa corsa;  // no print database, nothing reported: no failure
    }
    EXPECT_TRUE(Boxes().empty());
    std::filesystem::rename(altrove, percorso);
    {
        Connessioni::Corsa corsa;
        Log("CHILLER", "QXA 50", "006");
        // The file goes away under the run: the run's connection still reads it.
        std::filesystem::rename(percorso, altrove);
        EXPECT_TRUE(Mod_main::VisualizzaButErrori("QXA 50"));
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 50"));
    }
    // Outside the run, an operation opens the file itself, and reports that it cannot.
    EXPECT_FALSE(Mod_main::VisualizzaButErrori("QXA 50"));
    auto b = Boxes();
    ASSERT_EQ(b.size(), 1u);  // the failed look-up (a blocking report shows no box)
    EXPECT_EQ(b[0].titolo, "APPLICATION ERROR");
    std::filesystem::rename(altrove, percorso);
    EXPECT_EQ(Righe(), 1u);
}
