// The machine and family records: keyed reads, conditional fields, Nulls,
// missing records.
#include <gtest/gtest.h>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/SelezioneCorrente.h"
#include "common/windows_interface.h"
#include "data/machine_records.h"
#include "probe/probe.h"
#include "tests/records_support.h"
#include "tests/support.h"

using Prova::Boxes;
using Prova::CopiaRiga;
using Prova::Istantanea;
using Prova::RigheErrori;

namespace {

// One row per sample model: the values the test expects LeggiMacchina to leave in DatiMacchina
// after reading that model. The counts are doubles so they compare directly with the record's
// fields cast through double().
struct Modello {
    const char* nome;
    double circuiti;
    const char* compr1;
    const char* compr2;
    double nCompressori, numEvaporatori, numCondensatori;
    const char* evaporatore1;
    double piastre1;
    const char* condensatore;
    double aria;
    double diamAsp, diamMand;  // m
};

// The sample models as the catalogue gives them (db/README.md).
const Modello kModelli[] = {
    {"QXA 20", 1, "SCR-20", "a", 1, 1, 1, "PXD-30", 36, "CND-20", 7800, 0.0199, 0.0169},
    {"QXA 35", 1, "SCR-17", "a", 2, 1, 1, "PXD-30", 70, "CND-35", 13500, 0.0199, 0.0138},
    {"QXA 50", 1, "SCR-22", "SCR-28", 2, 1, 1, "PXD-60", 42, "CND-50", 19500, 0.0199, 0.0169},
    {"QXA 80", 2, "SCR-40", "a", 2, 1, 2, "PXD-60", 66, "CND-40", 31000, 0.0321, 0.0199},
    {"QXA 110", 2, "SCR-55", "a", 2, 1, 2, "PXD-60", 90, "CND-55", 43000, 0.0382, 0.026},
    {"QXA 150", 4, "SCR-35", "SCR-40", 4, 2, 2, "PXD-60", 62, "CND-38", 29000, 0.026, 0.0199},
    {"QXA 150 H", 4, "SCH-35", "SCH-40", 4, 2, 2, "PXD-60", 62, "CND-38", 29000, 0.026, 0.0199},
};

}  // namespace

// Every read goes into the one global DatiMacchina inside a single temporary folder. Each model
// therefore overwrites the previous one, and every field checked must come from that model's own
// row.
TEST(MachineRecord, KeyedReadOfEverySampleModel) {
    Prova::CartellaTemporanea c;
    for (const auto& m : kModelli) {
        // SCOPED_TRACE puts the model's name on any failure, so a mismatch points to its row of
        // kModelli.
        SCOPED_TRACE(m.nome);
        Mod_main::LeggiMacchina(m.nome);
        const auto& d = DatiMacchina;
        EXPECT_EQ(d.CodiceModello, m.nome);
        // Fluido, Note, Sottoraf and the supply are the same for every sample model, so they are
        // checked as constants rather than as columns of kModelli.
        EXPECT_EQ(d.Fluido, "R410A");
        EXPECT_EQ(d.Note, "nuovo");
        EXPECT_EQ(double(d.Circuiti), m.circuiti);
        EXPECT_EQ(d.Id_Compr1, m.compr1);
        EXPECT_EQ(d.Id_Compr2, m.compr2);
        EXPECT_EQ(double(d.N_compressori), m.nCompressori);
        EXPECT_EQ(double(d.Num_Evaporatori), m.numEvaporatori);
        EXPECT_EQ(double(d.Num_Condensatori), m.numCondensatori);
        EXPECT_EQ(double(d.NumCondensatoriCircuito), m.numCondensatori);  // the working copy
        EXPECT_EQ(d.Id_Evaporatore1, m.evaporatore1);
        EXPECT_EQ(double(d.Num_Piastre1), m.piastre1);
        EXPECT_EQ(d.Id_Condensatore, m.condensatore);
        EXPECT_EQ(double(d.Portata_aria_cn), m.aria);
        EXPECT_FLOAT_EQ(d.Diam_asp.Value(), float(m.diamAsp));  // mm in the table, m in the record
        EXPECT_FLOAT_EQ(d.Diam_mand.Value(), float(m.diamMand));
        EXPECT_EQ(double(d.Sottoraf), 4.0);
        // Only the first three characters and the character at index 6 of the supply text are
        // pinned; the rest of the string is not checked.
        EXPECT_EQ(d.Alimentazione.substr(0, 3), "400");
        EXPECT_EQ(d.Alimentazione.substr(6, 1), "3");
        EXPECT_EQ(d.Potenza_sonora_esterna, 0);  // Null in the table
    }
    // A read that finds its row shows no message box and writes no error row.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(RigheErrori().empty());
}

// Evaporator 2, condenser 2, compressors 3 and 4, the second air flow and the second plate count
// come from the row only for a four-circuit model such as QXA 150.
TEST(MachineRecord, SecondPairOfCircuitsOnlyForFourCircuits) {
    Prova::CartellaTemporanea c;
    Mod_main::LeggiMacchina("QXA 150");
    const auto& d = DatiMacchina;
    EXPECT_EQ(d.Id_Evaporatore2, "PXD-60");
    EXPECT_EQ(d.Id_Condensatore_02, "CND-38");
    EXPECT_EQ(d.Id_Compr3, "SCR-35");
    EXPECT_EQ(d.Id_Compr4, "SCR-40");
    EXPECT_EQ(double(d.Portata_aria_cn_02), 29000.0);
    EXPECT_EQ(double(d.Num_Piastre2), 62.0);
    // A two-circuit model leaves the second pair as the four-circuit model set it.
    Mod_main::LeggiMacchina("QXA 80");
    EXPECT_EQ(double(d.Circuiti), 2.0);
    EXPECT_EQ(d.Id_Condensatore_02, "CND-38");
    EXPECT_EQ(d.Id_Compr3, "SCR-35");
    EXPECT_EQ(d.Id_Compr4, "SCR-40");
    EXPECT_EQ(double(d.Portata_aria_cn_02), 29000.0);
    // Id_Evaporatore2 is the exception: QXA 80's own row value "n" replaces QXA 150's PXD-60.
    EXPECT_EQ(d.Id_Evaporatore2, "n");  // read unconditionally
}

// The sentinels 7 and 8, set before each read, show whether the read overwrote the two heating
// coefficients. With FlagPDC 0, only heating of a PA unit and ACS of a PW unit read them. Both
// FlagPDC -1 cases read them, even cooling of an AW unit.
TEST(MachineRecord, HeatingCoefficientsFollowTheHeatingRule) {
    struct Caso {
        const char* modo;
        const char* tipo;
        double pdc;
        bool letti;
    };
    const Caso casi[] = {
        {"Raffreddamento", "AW", 0, false},
        {"Raffreddamento", "WW", 0, false},
        {"Riscaldamento", "AW", 0, false},
        {"Riscaldamento", "PA", 0, true},
        {"ACS", "PW", 0, true},
        {"ACS", "AW", 0, false},
        {"Raffreddamento_ACS", "PA", 0, false},
        {"Raffreddamento", "AW", -1, true},
        {"Freecool", "WW", -1, true},
    };
    Prova::CartellaTemporanea c;
    // CopiaRiga clones the QXA 20 row under a new name with the listed columns replaced. This
    // gives a model with known heating coefficients without touching the sample rows.
    CopiaRiga("Macchine", "Macchina", "QXA 20",
              {{"Macchina", "QXA 20 T"}, {"Coeff_Pot_frigH", 0.95}, {"Coeff_Pot_assH", 1.04}});
    for (const auto& k : casi) {
        SCOPED_TRACE(std::string(k.modo) + " " + k.tipo + " " + std::to_string(k.pdc));
        SelezioneCorrente.ModoFunzionamento = k.modo;
        SelezioneCorrente.TipoMacchina = k.tipo;
        SelezioneCorrente.FlagPDC = k.pdc;
        DatiMacchina.Coeff_Pot_frigH = 7;
        DatiMacchina.Coeff_Pot_assH = 8;
        Mod_main::LeggiMacchina("QXA 20 T");
        EXPECT_FLOAT_EQ(DatiMacchina.Coeff_Pot_frigH.Value(), k.letti ? 0.95f : 7.0f);
        EXPECT_FLOAT_EQ(DatiMacchina.Coeff_Pot_assH.Value(), k.letti ? 1.04f : 8.0f);
    }
}

// ID_Condensatore_FRC, Coeff_FC and the water coil's air flow are read only when FRC is -1. The
// plain QXA 80 and a copy with FRC Null both keep the sentinels.
TEST(MachineRecord, FreeCoolingFieldsOnlyForAFreeCoolingModel) {
    Prova::CartellaTemporanea c;
    CopiaRiga("Macchine", "Macchina", "QXA 80",
              {{"Macchina", "QXA 80 FC"}, {"FRC", -1}, {"ID_Condensatore_FRC", "CND-40"}, {"Coeff_FC", 0.9}});
    CopiaRiga("Macchine", "Macchina", "QXA 80", {{"Macchina", "QXA 80 N"}, {"FRC", Variant()}});
    auto& d = DatiMacchina;
    auto& aria = CondizioniBatteriaAcqua.Portata_aria_batt;
    struct Caso {
        const char* modello;
        bool letti;
    };
    for (const Caso& k : {Caso{"QXA 80", false}, Caso{"QXA 80 N", false}, Caso{"QXA 80 FC", true}}) {
        SCOPED_TRACE(k.modello);
        d.ID_Condensatore_FRC = "prima";
        d.Coeff_FC = 0.5;
        aria = 1234;
        Mod_main::LeggiMacchina(k.modello);
        EXPECT_EQ(d.ID_Condensatore_FRC, k.letti ? "CND-40" : "prima");
        EXPECT_FLOAT_EQ(d.Coeff_FC.Value(), k.letti ? 0.9f : 0.5f);
        // For the free-cooling copy, the coil air flow becomes 31000, the same figure kModelli
        // gives as QXA 80's condenser air flow.
        EXPECT_EQ(double(aria), k.letti ? 31000.0 : 1234.0);
    }
}

// The diameters are stored in millimetres and read as metres: 28 becomes 0.028 and 35 becomes
// 0.035.
TEST(MachineRecord, NullsAndUnits) {
    Prova::CartellaTemporanea c;
    CopiaRiga(
        "Macchine", "Macchina", "QXA 20",
        {{"Macchina", "QXA 20 X"}, {"Diam_mand", 28}, {"Diam_asp", 35}, {"Potenza_sonora_esterna", 71}});
    auto& d = DatiMacchina;
    Mod_main::LeggiMacchina("QXA 20 X");
    EXPECT_FLOAT_EQ(d.Diam_mand.Value(), 0.028f);
    EXPECT_FLOAT_EQ(d.Diam_asp.Value(), 0.035f);
    EXPECT_EQ(d.Potenza_sonora_esterna, 71);
    Mod_main::LeggiMacchina("QXA 20");  // Null: 0, not the previous value
    EXPECT_EQ(d.Potenza_sonora_esterna, 0);
    // A Null where the record allows none is the run-time error of a Null
    // assignment, passed to the caller.
    CopiaRiga("Macchine", "Macchina", "QXA 20", {{"Macchina", "QXA 20 Y"}, {"Peso", Variant()}});
    try {
        Mod_main::LeggiMacchina("QXA 20 Y");
        // Reaching this line means the read returned normally, which counts as a failure.
        ADD_FAILURE() << "no error";
    } catch (const Rt::Error& e) {
        EXPECT_EQ(e.Number, 94);
    }
}

// The picture's visibility is set on every read, in both directions, while the detail window
// itself stays hidden.
TEST(MachineRecord, DimensionalDrawingShowsTheDocumentPicture) {
    Prova::CartellaTemporanea c;
    CopiaRiga("Macchine", "Macchina", "QXA 35", {{"Macchina", "QXA 35 D"}, {"Dimensionale", "QXA_35.pdf"}});
    auto& ui = Ui::Finestre();
    Mod_main::LeggiMacchina("QXA 35");  // "n": no picture
    EXPECT_FALSE(ui.Visible("frmDettaglio1.imgDoc_pdf"));
    Mod_main::LeggiMacchina("QXA 35 D");
    EXPECT_EQ(DatiMacchina.Dimensionale, "QXA_35.pdf");
    EXPECT_TRUE(ui.Visible("frmDettaglio1.imgDoc_pdf"));
    Mod_main::LeggiMacchina("QXA 35");  // a model without a document hides it again
    EXPECT_FALSE(ui.Visible("frmDettaglio1.imgDoc_pdf"));
    EXPECT_FALSE(ui.Visible("frmDettaglio1"));  // the window itself is not shown
}

// The names tried are an absent code, one with an apostrophe, and one carrying SQL text. For each,
// a failed read must leave every field of DatiMacchina as the earlier QXA 50 read set it, except
// CodiceModello, which takes the missing name.
TEST(MachineRecord, MissingModelIsReportedAndChangesNothingButTheCode) {
    for (const char* nome : {"QXA 999", "L'Unità 5", "qxa 20 '; DROP TABLE Macchine; --"}) {
        SCOPED_TRACE(nome);
        // A fresh temporary folder for each name means Boxes and RigheErrori hold only this
        // iteration's entries.
        Prova::CartellaTemporanea c;
        SelezioneCorrente.IdFamiglia = "QXA";
        SelezioneCorrente.ModelloCorrente = nome;
        Mod_main::LeggiMacchina("QXA 50");
        auto prima = Istantanea(DatiMacchina);
        // The row count of Macchine before the read; an equal count afterwards shows the SQL-like
        // name changed no rows.
        const auto modelli = Connessioni::Dati().OpenRecordset("SELECT * FROM Macchine").RecordCount();
        Mod_main::LeggiMacchina(nome);
        EXPECT_EQ(DatiMacchina.CodiceModello, nome);
        DatiMacchina.CodiceModello = "QXA 50";
        EXPECT_EQ(Istantanea(DatiMacchina), prima);
        auto b = Boxes();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].testo, std::string("Errore lettura macchine") + nome);  // no separator
        EXPECT_EQ(b[0].stile, Ui::vbOKOnly);
        EXPECT_EQ(b[0].titolo, "");  // the application's title
        auto r = RigheErrori();
        // Exactly one error row is logged, naming the function, the model and code "006". Its
        // description holds the box text with a leading "-".
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].funzione, "LeggiMacchina");
        EXPECT_EQ(r[0].modello, nome);
        EXPECT_EQ(r[0].codice, "006");
        EXPECT_NE(r[0].descrizione.find(std::string("-Errore lettura macchine") + nome), std::string::npos);
        EXPECT_EQ(Connessioni::Dati().OpenRecordset("SELECT * FROM Macchine").RecordCount(), modelli);
    }
}

// A name containing single quotes must still find its row: the copy's Potenza_sonora 79 and QXA
// 110's first compressor both arrive, and no box is shown.
TEST(MachineRecord, QuoteInAModelName) {
    Prova::CartellaTemporanea c;
    CopiaRiga("Macchine", "Macchina", "QXA 110",
              {{"Macchina", "QXA 110 'Silenziato'"}, {"Potenza_sonora", 79}});
    Mod_main::LeggiMacchina("QXA 110 'Silenziato'");
    EXPECT_EQ(DatiMacchina.Potenza_sonora, 79);
    EXPECT_EQ(DatiMacchina.Id_Compr1, "SCR-55");
    EXPECT_TRUE(Boxes().empty());
}

// LeggiFamiglia looks up the row by IdFamiglia and Refrigerante. Configuratore and Spettro are
// preset True, so reading False proves they were overwritten.
TEST(FamilyRecord, FlagsOfTheSelectedFamilyAndRefrigerant) {
    Prova::CartellaTemporanea c;
    SelezioneCorrente.IdFamiglia = "QXA";
    SelezioneCorrente.Refrigerante = "R410A";
    DatiFamiglia.Configuratore = True;
    DatiFamiglia.Spettro = True;
    Mod_main::LeggiFamiglia();
    EXPECT_EQ(DatiFamiglia.Configuratore, False);
    EXPECT_EQ(DatiFamiglia.LRAss, False);
    EXPECT_EQ(DatiFamiglia.Cp_vite, False);
    EXPECT_EQ(double(DatiFamiglia.TempControlloCondensazione), 25.0);
    EXPECT_EQ(DatiFamiglia.Condensatori, False);
    EXPECT_EQ(DatiFamiglia.Spettro, False);
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbHourglass);  // left on for the run
}

// The cases are a wrong refrigerant, a quote in the family code, and both keys empty. Each finds
// no row and must leave DatiFamiglia as it was, presets included. It shows no box and logs
// nothing, yet still sets the hourglass pointer.
TEST(FamilyRecord, MissingFamilyIsSilent) {
    struct Caso {
        const char* famiglia;
        const char* fluido;
    };
    for (const Caso& k : {Caso{"QXA", "R22"}, Caso{"QX'A", "R410A"}, Caso{"", ""}}) {
        Prova::CartellaTemporanea c;
        SelezioneCorrente.IdFamiglia = k.famiglia;
        SelezioneCorrente.Refrigerante = k.fluido;
        DatiFamiglia.Cp_vite = True;
        DatiFamiglia.TempControlloCondensazione = 31;
        // The snapshot is taken after the presets, so an unchanged snapshot also proves the
        // presets survived.
        auto prima = Istantanea(DatiFamiglia);
        Mod_main::LeggiFamiglia();
        EXPECT_EQ(Istantanea(DatiFamiglia), prima);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_TRUE(RigheErrori().empty());
        EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbHourglass);
    }
}

// The same reads run as text commands through the probe; each pair is a command and its expected
// reply. The Diam_asp reply is 0.026 held as a float and printed with more digits. After the
// missing "QXA 7", the code changes but Id_Compr4 keeps QXA 150's SCR-40.
TEST(MachineRecord, ThroughTheProbe) {
    Prova::CartellaTemporanea c;
    Sonda::Sonda s;
    Prova::Esegui(s, {
                         {"set SelezioneCorrente.ModelloCorrente \"QXA 150\"", "ok"},
                         {"call Mod_main.LeggiMacchina SelezioneCorrente.ModelloCorrente", "ok"},
                         {"get DatiMacchina.Id_Compr4", "SCR-40"},
                         {"get DatiMacchina.Num_Evaporatori", "2"},
                         {"get DatiMacchina.Diam_asp", "0.0260000005"},
                         {"set SelezioneCorrente.IdFamiglia QXA", "ok"},
                         {"set SelezioneCorrente.Refrigerante R410A", "ok"},
                         {"call Mod_main.LeggiFamiglia", "ok"},
                         {"get DatiFamiglia.TempControlloCondensazione", "25"},
                         {"call Mod_main.LeggiMacchina \"QXA 7\"", "ok"},
                         {"get DatiMacchina.CodiceModello", "QXA 7"},
                         {"get DatiMacchina.Id_Compr4", "SCR-40"},
                     });
}
