// The workbooks the program ships, evaluated by LibreOffice through the
// program's own engine (a private instance of this test process): every
// series of every calculation workbook for a sample operating point, its
// results checked against the same figures computed here from the inputs
// and the size tables documented in db/README.md; the session copy, which
// keeps its inputs and its password; a wrong password; the sound spectrum.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiSpettro.h"
#include "common/RisultatiUnita.h"
#include "common/StatoForm.h"
#include "common/avanzi.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/lingue.h"
#include "common/messaggi.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/sessione.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "print/scheda_ccac.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "spreadsheet/foglio_ccac.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/avanzi_support.h"
#include "tests/docx_support.h"
#include "tests/processi_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// The figures of a size as the workbooks' size tables hold them.
struct Taglia {
    double aria, ventilatori, potVent, corrVent, esp, lw, kv;
};
const Taglia kK0025{5500, 2, 1.1, 2.1, 50, 72, 6.8};
const Taglia kP0025{5500, 2, 1.1, 2.1, 80, 72, 6.8};
// The chilled-water units of the size: their own air flow, fans and sound.
const Taglia kK0025CW{5000, 2, 1.0, 1.9, 50, 72, 6.8};
const Taglia kP0025CW{5000, 2, 1.0, 1.9, 80, 72, 6.8};
// Remote units, standard and low noise: name, capacity as a condenser (kW,
// dT 15 K) and air flow (m3/h).
struct Remoto {
    const char* nome;
    double capacita, aria;
};
const Remoto kStd[] = {{"20", 22, 7000},  {"30", 32, 10500},  {"40", 43, 14000},  {"55", 58, 19000},
                       {"70", 75, 25000}, {"90", 100, 34000}, {"110", 125, 42000}};
const Remoto kLn[] = {{"20", 17.2, 4900},  {"30", 25, 7350},  {"40", 33.5, 9800},  {"55", 45.2, 13300},
                      {"70", 58.5, 17500}, {"90", 78, 23800}, {"110", 97.5, 29400}};

// A remote unit as a dry cooler: its conductance from its condenser rating,
// then a counterflow exchanger between the air (35 degC) and the water that
// enters at `in` and must leave at `out`, rejecting `calore`; its capacity
// there (kW).
double CapacitaDryCooler(const Remoto& r, double calore, double in, double out) {
    if (in - out <= 0 || in - 35 <= 0) return 0;
    const double ca = 1.2 * 1.006 * r.aria / 3600, cw = calore / (in - out);
    const double ua = -std::log(1 - r.capacita / (15 * ca)) * ca;
    const double cmin = std::min(ca, cw), cr = cmin / std::max(ca, cw), ntu = ua / cmin;
    const double eps = cr > 0.999999 ? ntu / (1 + ntu)
                                     : (1 - std::exp(-ntu * (1 - cr))) / (1 - cr * std::exp(-ntu * (1 - cr)));
    return eps * cmin * (in - 35);
}

double R(double v, int d) {
    double f = std::pow(10.0, d);
    return std::round(v * f) / f;
}
double Pws(double t) {
    return 610.94 * std::exp(17.625 * t / (t + 243.04));
}

// A sample operating point of KADC0025 (and of its chilled-water sibling).
void Punto() {
    DatiMacchina.CodiceModello = "KADC0025";
    DatiMacchina.Fluido = "R410A";
    DatiMacchina.Portata_aria_ev = 5500;
    CondizioniBatteriaAcqua.Portata_aria_batt = 5000;
    CondizioniBatteriaAcqua.Tw_in_batt = 7;
    CondizioniBatteriaAcqua.Tw_out_batt = 12;
    RisultatiUnita.Pot_frig = RisultatiUnita.Pot_batt_acqua = 25000;
    RisultatiUnita.Pot_ass = 6500;
    RisultatiUnita.SHR = 0.85;
}

class CartelleLibreOffice : public ::testing::Test {
  protected:
    CartelleLibreOffice() {
        Ui::AzzeraModuli();
        Sonda::CaricaTestiItaliani();
        Ui::Carica("frmDettaglio1");
        DatiLingua.LinguaColonna = "INGLESE";
        StatoForm.DirezioneFlusso = "D";
        Ui::FinestreDiProva().TakeEvents();
    }
    ~CartelleLibreOffice() override {
        MotoreFoglio::Termina();
        Ui::AzzeraModuli();
    }
    static double N(const std::string& t) {
        double v = 0;
        EXPECT_TRUE(FormatoNumeri::LeggiRegionale(t, v)) << "not a number: \"" << t << "\"";
        return v;
    }
    Prova::CartellaTemporanea cartella_;
};

// Every series of the three calculation workbooks at one operating point.
TEST_F(CartelleLibreOffice, EverySeriesComputesItsFigures) {
    ASSERT_EQ(MotoreFoglio::Corrente().Nome(), "LibreOffice");
    // The operating point the program writes.
    const double Tair = 24, RH = 50, Q = 25.4, SHR = 0.85, P = 6.6, I = 12.1, Qbatt = 8.5, V = 5200;
    const double TwInCn = 30, TwOutCn = 35, TwInB = 7, TwOutB = 12;
    auto& k = CondizioniCalcolo;
    auto& b = CondizioniBatteriaAcqua;
    auto& r = RisultatiUnita;
    k.Tsa_ev = Tair;
    k.Ur_ev = RH;
    b.Tsa_batt = Tair;
    b.Ur_batt = RH;
    k.Tw_in_cn = TwInCn;
    k.Tw_out_cn = TwOutCn;
    b.Tw_in_batt = TwInB;
    b.Tw_out_batt = TwOutB;
    k.Glic_ev = 10;
    r.SHR = SHR;
    r.Corrente_compr = I;
    DatiMacchina.Portata_aria_ev = V;
    b.Portata_aria_batt = V;

    struct Caso {
        const char* codice;
        const Taglia* t;
        bool acqua, batteria, cw;
        const char* prefisso;
    };
    const Caso casi[] = {
        {"KADC0025", &kK0025, false, false, false, "RC"}, {"KWDC0025", &kK0025, true, false, false, "DRY"},
        {"KZDC0025", &kK0025, true, false, false, "DRY"}, {"KCDC0025", &kK0025CW, false, false, true, ""},
        {"KADR0025", &kK0025, false, false, false, "RC"}, {"KWDR0025", &kK0025, true, false, false, "DRY"},
        {"KZDR0025", &kK0025, true, false, false, "DRY"}, {"KCDR0025", &kK0025CW, false, false, true, ""},
        {"PADR0025", &kP0025, false, false, false, "RC"}, {"PWDR0025", &kP0025, true, false, false, "DRY"},
        {"PZDR0025", &kP0025, true, false, false, "DRY"}, {"PFDR0025", &kP0025, true, true, false, "DRY"},
        {"PCDR0025", &kP0025CW, false, false, true, ""},  {"PDDR0025", &kP0025, false, false, false, "RC"},
        {"PQDR0025", &kP0025, true, true, false, "DRY"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        r.Pot_frig = Single(Q * 1000);
        r.Pot_ass = Single(P * 1000);
        r.Pot_batt_acqua = Single((c.cw ? Q : Qbatt) * 1000);
        DatiMacchina.CodiceModello = c.codice;
        Mod_main::FoglioDatiCCAC();
        ASSERT_EQ(StatoForm.FlagAnteprima, 0);
        EXPECT_TRUE(Prova::TestiMostrati().empty());
        const auto& l = RisultatiFoglioCCAC;
        const double q = double(Single(Q));  // the capacity as written
        // The air side.
        const double m = V / 3600 * 1.2;
        const double dT = q * SHR / (m * 1.006);
        const double xIn = 0.622 * RH / 100 * Pws(Tair) / (101325 - RH / 100 * Pws(Tair));
        const double lat = q * (1 - double(Single(SHR)));
        const double xOut = xIn - lat / (m * 2501);
        const double tOut = Tair - dT;
        const double rhOut = std::min(100.0, 100 * (xOut * 101325 / (0.622 + xOut)) / Pws(tOut));
        const double rq = V / c.t->aria;
        const double potVent = c.t->potVent * rq * rq * rq;
        const double lw = c.t->lw + 50 * std::log10(rq);
        auto expect = [&](int i, double atteso, double tol = 0.011) {
            EXPECT_NEAR(N(l.ValoriCCAC(i)), atteso, tol) << "row " << i;
        };
        expect(1, R(q, 2));
        expect(2, R(q * SHR, 2));
        expect(3, R(SHR, 2));
        if (c.cw) {
            const double flow = q / (4.186 * (TwOutB - TwInB)) * 3600;
            expect(7, R(tOut, 1), 0.051);
            expect(8, R(dT, 1), 0.051);
            expect(9, R(rhOut, 0), 0.51);
            expect(12, R(flow, 0), 0.51);
            expect(13, R(100 * std::pow(flow / 1000 / c.t->kv, 2), 1), 0.051);
            expect(17, R(c.t->esp * rq * rq, 0), 0.51);
            expect(18, R(potVent, 2));
            expect(21, R(lw, 0), 0.51);
            EXPECT_EQ(l.ValoriCCAC(14), "10");
            EXPECT_EQ(l.ValoriCCAC(34), c.codice);
            EXPECT_EQ(l.ValoriCCAC(35), "Downflow");
            EXPECT_EQ(l.DescrizioniCCAC(11), "Chilled water in / out");
            EXPECT_EQ(l.UnitaCCAC(12), "l/h");
            EXPECT_EQ(l.DescrizioniCCAC(37), "");
            EXPECT_EQ(l.ValoriCondStd(1), "");
            continue;
        }
        const double p = double(Single(P));
        // The energy balance of the unit.
        const double calore = q + p;
        expect(4, R(p, 2));
        expect(5, R(q / p, 2));
        expect(10, R(tOut, 1), 0.051);
        expect(11, R(dT, 1), 0.051);
        expect(12, R(rhOut, 0), 0.51);
        expect(13, R(lat / 2501 * 3600, 1), 0.051);
        expect(16, R(c.t->esp * rq * rq, 0), 0.51);
        expect(17, R(potVent, 2));
        expect(19, R(p + potVent, 2));
        expect(21, R(q / (p + potVent), 2));
        expect(22, R(lw, 0), 0.51);
        expect(23, R(lw + 10 * std::log10(2 / (4 * M_PI * 4)), 0), 0.51);
        expect(24, R(calore, 2));
        if (c.acqua)
            expect(25, R(calore / (4.186 * (TwOutCn - TwInCn)) * 3600, 0), 0.51);
        else
            EXPECT_EQ(l.ValoriCCAC(25), "-");
        if (c.batteria)
            expect(27, R(double(Single(Qbatt)), 2));
        else
            EXPECT_EQ(l.ValoriCCAC(27), "-");
        // The last rows: direction, size, model code, series.
        EXPECT_EQ(l.DescrizioniCCAC(41), "Air flow direction");
        EXPECT_EQ(l.ValoriCCAC(41), "Downflow");
        EXPECT_EQ(l.DescrizioniCCAC(42), "Size");
        EXPECT_EQ(l.ValoriCCAC(42), "0025");
        EXPECT_EQ(l.DescrizioniCCAC(43), "Model");
        EXPECT_EQ(l.ValoriCCAC(43), c.codice);
        EXPECT_EQ(l.ValoriCCAC(44), std::string(c.codice).substr(0, 4));
        // The glycol row says what the data sheet's first page says: "-" for
        // the air-cooled kind A.
        EXPECT_EQ(l.ValoriCCAC(30), c.codice[1] == 'A' ? "-" : "10");
        EXPECT_EQ(l.DescrizioniCCAC(1), "Total cooling capacity");
        EXPECT_EQ(l.DescrizioniCCAC(24), "Heat to reject");
        EXPECT_EQ(l.UnitaCCAC(22), "dB(A)");
        // The remote units, chosen at the design outdoor air, which a row shows.
        for (const auto* v : {&l.ValoriCondStd, &l.ValoriCondLn}) {
            EXPECT_NEAR(N((*v)(3)), R(calore, 2), 0.011);
            EXPECT_EQ((*v)(4), "35");
        }
        EXPECT_EQ(l.DescrizioniCond(4), "Design outdoor air temperature");
        if (!c.acqua) {
            // Air-cooled: the smallest condenser that rejects the heat at 15 K.
            auto sceglie = [&](const auto& tabella) {
                size_t i = 0;
                while (i + 1 < 7 && tabella[i].capacita < calore) ++i;
                return tabella[i];
            };
            const Remoto std_ = sceglie(kStd), ln = sceglie(kLn);
            EXPECT_EQ(l.ValoriCondStd(1), std::string("RC ") + std_.nome);
            EXPECT_EQ(l.ValoriCondLn(1), std::string("RC ") + ln.nome + " LN");
            EXPECT_NEAR(N(l.ValoriCondStd(5)), R(35 + 15 * calore / std_.capacita, 1), 0.051);
            EXPECT_NEAR(N(l.ValoriCondLn(5)), R(35 + 15 * calore / ln.capacita, 1), 0.051);
            EXPECT_EQ(l.DescrizioniCond(1), "Remote condenser model");
            EXPECT_EQ(l.DescrizioniCond(5), "Condensing temperature");
            EXPECT_EQ(l.UnitaCond(2), "kW");
            continue;
        }
        // Water-cooled: no dry cooler gives 30 degC water with 35 degC air.
        EXPECT_EQ(l.DescrizioniCond(1), "Dry cooler model");
        EXPECT_EQ(l.DescrizioniCond(2), "Capacity at design conditions");
        EXPECT_EQ(l.DescrizioniCond(5), "Dry cooler water in / out");
        for (const auto* v : {&l.ValoriCondStd, &l.ValoriCondLn}) {
            EXPECT_EQ((*v)(1), "None suitable");
            EXPECT_EQ((*v)(5), "35 / 30");
            for (int k : {2, 6, 7, 8, 9, 10, 11, 12, 13}) EXPECT_EQ((*v)(k), "-") << k;
        }
        // At 45/40 degC: the smallest one that does, and its capacity there.
        k.Tw_in_cn = 40;
        k.Tw_out_cn = 45;
        Mod_main::FoglioDatiCCAC();
        k.Tw_in_cn = TwInCn;
        k.Tw_out_cn = TwOutCn;
        ASSERT_EQ(StatoForm.FlagAnteprima, 0);
        for (const auto& [tabella, v, suffisso] :
             {std::tuple{kStd, &l.ValoriCondStd, ""}, std::tuple{kLn, &l.ValoriCondLn, " LN"}}) {
            size_t i = 0;
            while (i < 7 && CapacitaDryCooler(tabella[i], calore, 45, 40) < calore) ++i;
            ASSERT_LT(i, 7u);
            EXPECT_EQ((*v)(1), std::string("DRY ") + tabella[i].nome + suffisso);
            EXPECT_NEAR(N((*v)(2)), R(CapacitaDryCooler(tabella[i], calore, 45, 40), 2), 0.011);
            EXPECT_EQ((*v)(5), "45 / 40");
            EXPECT_NEAR(N((*v)(6)), tabella[i].aria, 0.5);
        }
    }
}

// The data sheet and the detail window show the workbook's figures, the
// workbook export and the report those of the machine record: for every
// close-control model of the sample catalogue, at its catalogue air flow,
// both give the same fan power and current, sound power, full-load current,
// dimensions and weight.
TEST_F(CartelleLibreOffice, EveryCatalogueModelHasTheWorkbookFiguresOfItsRecord) {
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT * FROM \"Macchine\" WHERE \"Macchina\" GLOB '[KP]???[0-9][0-9][0-9][0-9]' ORDER BY "
        "\"Macchina\"");
    // Entries of the unit's list: refrigerant-coil kinds, chilled-water kind.
    struct Voce {
        const char* campo;
        int dx, cw;
        double scala, tolleranza;
    };
    const Voce voci[] = {
        {"Potenza_ventilatori", 17, 18, 0.001, 0.006},
        {"Corrente_ventilatori", 18, 19, 1, 0.06},
        {"Potenza_sonora", 22, 21, 1, 0.5},
        {"FLA", 33, 24, 1, 0.06},
        {"Altezza", 34, 25, 1, 0.5},
        {"Lunghezza", 35, 26, 1, 0.5},
        {"Profondità", 36, 27, 1, 0.5},
        {"Peso", 37, 28, 1, 0.5},
    };
    int modelli = 0;
    for (; !rs.Fine(); rs.MoveNext(), ++modelli) {
        const std::string codice = rs.Field("Macchina").AsText();
        SCOPED_TRACE(codice);
        const bool cw = codice[1] == 'C';
        const double aria = rs.Field("Portata_aria_ev").AsDouble();
        DatiMacchina.CodiceModello = codice;
        DatiMacchina.Portata_aria_ev = aria;
        CondizioniBatteriaAcqua.Portata_aria_batt = aria;
        CondizioniCalcolo.Tsa_ev = CondizioniBatteriaAcqua.Tsa_batt = 24;
        CondizioniCalcolo.Ur_ev = CondizioniBatteriaAcqua.Ur_batt = 50;
        CondizioniBatteriaAcqua.Tw_in_batt = 7;
        CondizioniBatteriaAcqua.Tw_out_batt = 12;
        CondizioniCalcolo.Tw_in_cn = 30;
        CondizioniCalcolo.Tw_out_cn = 35;
        RisultatiUnita.Pot_frig = RisultatiUnita.Pot_batt_acqua = 25000;
        RisultatiUnita.Pot_ass = 6600;
        RisultatiUnita.SHR = 0.85;
        Mod_main::FoglioDatiCCAC();
        ASSERT_EQ(StatoForm.FlagAnteprima, 0);
        ASSERT_TRUE(Prova::TestiMostrati().empty());
        for (const auto& v : voci) {
            const int k = cw ? v.cw : v.dx;
            EXPECT_NEAR(N(RisultatiFoglioCCAC.ValoriCCAC(k)), rs.Field(v.campo).AsDouble() * v.scala,
                        v.tolleranza)
                << v.campo << " (" << RisultatiFoglioCCAC.DescrizioniCCAC(k) << ")";
        }
    }
    EXPECT_GE(modelli, 12);
}

// The data sheet of a workbook run, in every language: the air-flow direction
// of its configuration table in the language of the sheet, the same words
// as the workbook's own row of it; the direct-expansion sheet's 42 result
// rows and the chilled-water sheet's 36 end with the direction and the size.
TEST_F(CartelleLibreOffice, TheDataSheetGivesTheDirectionAndTheSizeInTheLanguageOfTheSheet) {
    std::vector<std::string> aperti;
    Mod_main::ImpostaApritore([&](const std::string& p) {
        aperti.push_back(p);
        return 33;
    });
    for (const auto& l : Lingue::Elenco) {
        const char* lingua = l.colonna;
        for (const auto& [codice, direzione, flusso, riga] :
             {std::tuple{"KADC0025", "U", 122, 41}, std::tuple{"KCDC0025", "X", 123, 35}}) {
            SCOPED_TRACE(std::string(lingua) + " " + codice);
            DatiLingua.LinguaColonna = lingua;
            mic1::CaricaStringhe();
            StatoForm.DirezioneFlusso = direzione;
            Punto();
            DatiMacchina.CodiceModello = codice;
            Mod_main::FoglioDatiCCAC();
            ASSERT_EQ(StatoForm.FlagAnteprima, 0);
            const auto& l = RisultatiFoglioCCAC;
            EXPECT_EQ(l.ValoriCCAC(riga), Stringa(flusso));
            if (std::string(lingua) != "INGLESE") {
                EXPECT_NE(l.ValoriCCAC(riga), "Upflow");
                EXPECT_NE(l.ValoriCCAC(riga), "Displacement");
            }
            Mod_main::DocumentoWordCCAC();
            ASSERT_FALSE(aperti.empty());
            const auto t = ProvaDocx::Celle(ProvaDocx::Parte(aperti.back(), "word/document.xml"));
            // The configuration table: the direction in its seventh row.
            EXPECT_EQ(t.at(1).at(7 * 3 + 2), Stringa(flusso));
            // The technical data: the last two result rows typed.
            const auto& dati = t.at(2);
            auto caption = std::find(dati.begin(), dati.end(), l.DescrizioniCCAC(riga + 1));
            ASSERT_NE(caption, dati.end()) << l.DescrizioniCCAC(riga + 1);
            ASSERT_LT(caption + 2, dati.end());
            EXPECT_EQ(*(caption + 2), "0025");
            EXPECT_EQ(*(caption - 1), Stringa(flusso));
        }
    }
    Mod_main::ImpostaApritore(nullptr);
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// The session copy is opened once and kept open: a run writes its inputs
// into it and saves nothing, so the file copied stays as installed; the
// installed workbook is left as built; both need the password; a wrong
// password fails with a message and the next run opens the copy afresh.
TEST_F(CartelleLibreOffice, TheSessionCopyKeepsItsInputsAndItsPassword) {
    auto& motore = MotoreFoglio::Corrente();
    RisultatiUnita.Pot_frig = 31000;
    DatiMacchina.CodiceModello = "KADC0040";
    DatiMacchina.Portata_aria_ev = 9000;
    Mod_main::FoglioDatiCCAC();
    ASSERT_EQ(StatoForm.FlagAnteprima, 0);
    const auto copia = MotoreFoglio::CartellaSessione() / "cartelle" / "DATIKDAN.xls";
    {
        auto& c = MotoreFoglio::CopiaDiSessione("DATIKDAN.xls", MotoreFoglio::PasswordCartelle());
        EXPECT_EQ(c.Leggi("INPUT", "D26").testo, "0040");
        EXPECT_DOUBLE_EQ(c.Leggi("INPUT", "D17").numero, 31);
        // D24 and D27 are not written.
        EXPECT_TRUE(c.Leggi("INPUT", "D24").Vuoto());
        EXPECT_TRUE(c.Leggi("INPUT", "D27").Vuoto());
        std::ifstream a(copia, std::ios::binary), b(Cartella::File("DATIKDAN.xls"), std::ios::binary);
        EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));
        auto installata = motore.Apri(Cartella::File("DATIKDAN.xls"), MotoreFoglio::PasswordCartelle());
        EXPECT_EQ(installata->Leggi("INPUT", "D26").testo, "0025");
    }
    for (const char* pw : {"", "sbagliata"}) {
        try {
            motore.Apri(Cartella::File("DATIKDAN.xls"), pw);
            ADD_FAILURE() << "opened with \"" << pw << "\"";
        } catch (const MotoreFoglio::Errore& e) {
            EXPECT_EQ(e.CausaErrore(), MotoreFoglio::Causa::Password);
        }
    }
    setenv("VANTIX_CALC_WORKBOOK_PASSWORD", "sbagliata", 1);
    Mod_main::CaricaGridCCAC();
    unsetenv("VANTIX_CALC_WORKBOOK_PASSWORD");
    auto m = Prova::TestiMostrati();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "Error 1004: " + Causa::Frase(Messaggi::CartellaNonAperta, Cartella::File("DATIKDAN.xls"),
                                                  Stringa(Messaggi::PasswordErrata)));
    EXPECT_EQ(StatoForm.FlagAnteprima, -1);
    EXPECT_EQ(Ui::Forms("frmDettaglio1")("Grid_CCAC").Rows(), 1);
    // The engine is still usable.
    Mod_main::FoglioDatiCCAC();
    EXPECT_EQ(StatoForm.FlagAnteprima, 0);
}

// A workbook that opens with its captions and none of the unit's figures (a
// damaged file as LibreOffice repairs it) is a failed run, reported as a
// damaged workbook, with no figure and no data sheet; once the installed
// file is mended, the next run takes a new copy of it.
TEST_F(CartelleLibreOffice, AWorkbookWithoutFiguresFailsAndAMendedOneIsTakenAfresh) {
    const fs::path installato = Cartella::File("DATIKDAN.xls");
    const fs::path integro = cartella_.Path() / "DATIKDAN-integro.xls";
    fs::copy_file(installato, integro);
    Punto();
    Mod_main::FoglioDatiCCAC();
    ASSERT_EQ(StatoForm.FlagAnteprima, 0);
    {
        auto c = MotoreFoglio::Corrente().Apri(installato, MotoreFoglio::PasswordCartelle());
        for (int r = 3; r <= 75; ++r) c->ScriviFormula("KADC", "U" + std::to_string(r), "");
        c->SalvaCome(installato, MotoreFoglio::PasswordCartelle());
    }
    auto& g = Ui::Forms("frmDettaglio1")("Grid_CCAC");
    Mod_main::CaricaGridCCAC();
    auto m = Prova::TestiMostrati();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "Error 9: " + Causa::Frase(Messaggi::CartellaNonAperta, Cartella::File("DATIKDAN.xls"),
                                               Stringa(Messaggi::Danneggiato)));
    EXPECT_EQ(StatoForm.FlagAnteprima, -1);
    EXPECT_EQ(RisultatiFoglioCCAC.FlagFoglioFallito, -1);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(RisultatiFoglioCCAC.DescrizioniCCAC(1), "");

    fs::copy_file(integro, installato, fs::copy_options::overwrite_existing);
    Mod_main::CaricaGridCCAC();
    EXPECT_TRUE(Prova::TestiMostrati().empty());
    EXPECT_EQ(StatoForm.FlagAnteprima, 0);
    ASSERT_EQ(g.Rows(), 47);
    EXPECT_EQ(g.TextMatrix(1, 0), "Total cooling capacity");
    EXPECT_EQ(g.TextMatrix(1, 2), "25");
}

namespace {

// Ends the instance, a child of this process; how many were ended.
int TerminaIstanza() {
    int finiti = 0;
    for (const pid_t pid : Prova::Figli())
        if (Prova::Proc(pid, "comm") == "soffice.bin\n" && kill(pid, SIGKILL) == 0) ++finiti;
    return finiti;
}

// A copy of this process working on the runtime folder `run` and the
// temporary folder `tmp`, which runs `copia` (it does not return) with the
// write end of a pipe that no program it starts inherits: the copy's pid
// and the read end of the pipe.
std::pair<pid_t, int> Copia(const fs::path& run, const fs::path& tmp, const std::function<void(int)>& copia) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return {-1, -1};
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        copia(p[1]);
        _exit(2);
    }
    close(p[1]);
    if (pid < 0) close(p[0]);
    return {pid, pid < 0 ? -1 : p[0]};
}

}  // namespace

// The processes this test process started and has not collected: here,
// the engine's instances (counted from the fork, before they become
// soffice.bin).
int Istanze() {
    return static_cast<int>(Prova::Figli().size());
}

// The environment of the instance this process started.
std::vector<std::string> AmbienteIstanza() {
    std::vector<std::string> voci;
    for (const pid_t pid : Prova::Figli())
        for (std::string& v : Prova::Voci(pid, "environ").value_or(std::vector<std::string>{}))
            voci.push_back(std::move(v));
    return voci;
}

// The instance starts with the program's environment without its VANTIX_*
// settings (the database key, access codes and passwords would be readable
// in its /proc/<pid>/environ), with the numeric locale fixed.
TEST_F(CartelleLibreOffice, TheInstanceStartsWithoutTheSettingsAndWithAFixedNumericLocale) {
    MotoreFoglio::Termina();
    struct Variabile {
        const char *nome, *valore;
        std::optional<std::string> prima;
    };
    Variabile variabili[] = {{"VANTIX_DATABASE_KEY", "chiave-di-prova", {}},
                             {"VANTIX_TECHNICAL_CODE", "codice-di-prova", {}},
                             {"LC_ALL", "it_IT.UTF-8", {}},
                             {"LC_NUMERIC", "de_DE.UTF-8", {}}};
    for (auto& v : variabili) {
        if (const char* p = std::getenv(v.nome)) v.prima = p;
        setenv(v.nome, v.valore, 1);
    }
    Punto();
    Mod_main::FoglioDatiCCAC();
    for (auto& v : variabili) {
        if (v.prima)
            setenv(v.nome, v.prima->c_str(), 1);
        else
            unsetenv(v.nome);
    }
    ASSERT_EQ(StatoForm.FlagAnteprima, 0);
    EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(24), "31.5");
    const auto voci = AmbienteIstanza();
    ASSERT_FALSE(voci.empty());
    for (const auto& v : voci) {
        EXPECT_NE(v.rfind("VANTIX_", 0), 0u) << v;
        EXPECT_NE(v.rfind("LC_ALL=", 0), 0u) << v;
    }
    auto ha = [&](const char* v) { return std::find(voci.begin(), voci.end(), v) != voci.end(); };
    EXPECT_TRUE(ha("LC_NUMERIC=C"));
    EXPECT_TRUE(ha("LANG=it_IT.UTF-8"));
    EXPECT_TRUE(ha("SAL_USE_VCLPLUGIN=svp"));
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// The instance starts with every signal at its default action and none
// blocked, whatever the program ignores or blocks for itself (SIGUSR1 is
// blocked in the thread that starts it, every signal across the fork): the
// engine's own child, read from its /proc status once it runs LibreOffice.
// LibreOffice clears its blocked set itself once its runtime starts, so the
// blocked set is read as soon as the child is LibreOffice, while its program
// is still being loaded (a watcher reads it from the fork on).
TEST_F(CartelleLibreOffice, TheInstanceStartsWithEverySignalAtItsDefaultAndNoneBlocked) {
    MotoreFoglio::Termina();
    Prova::SegnaliDelProgramma programma;
    std::atomic<bool> basta{false};
    std::optional<uint64_t> bloccati;
    std::thread osservatore([&] {
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!bloccati && !basta && std::chrono::steady_clock::now() < fine)
            for (const pid_t pid : Prova::Figli()) {
                const auto status = Prova::Proc(pid, "status");
                if (!status || Prova::Campo(*status, "Name") != "soffice.bin") continue;
                if (const auto blk = Prova::Campo(*status, "SigBlk")) bloccati = std::stoull(*blk, nullptr, 16);
            }
    });
    Punto();
    Mod_main::FoglioDatiCCAC();
    basta = true;
    osservatore.join();
    ASSERT_EQ(StatoForm.FlagAnteprima, 0);
    const std::vector<pid_t> istanze = Prova::Figli();
    ASSERT_EQ(istanze.size(), 1u);
    const std::string status = Prova::Proc(istanze[0], "status").value_or("");
    // LibreOffice ignores SIGHUP and SIGPIPE itself; the real-time signal
    // that the program ignores it never touches.
    EXPECT_EQ(Prova::Maschera(status, "SigIgn") & (uint64_t(1) << (Prova::InTempoReale() - 1)), 0u);
    ASSERT_TRUE(bloccati) << "the instance was never seen";
    EXPECT_EQ(*bloccati & Prova::Nominabili(), 0u) << std::hex << *bloccati;
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// A program killed while its instance starts, before the instance answers:
// the pipe LibreOffice makes for the instance's profile
// ("OSL_PIPE_<uid>_SingleOfficeIPC_<digest>") is already listed in the
// session folder, so the next start removes it with the folder; also when
// the session folder is reached through a link (LibreOffice names the pipe
// after the profile's path with the link resolved).
TEST_F(CartelleLibreOffice, AProgramKilledWhileItsInstanceStartsLeavesNoPipe) {
    MotoreFoglio::Termina();
    struct Caso {
        const char* nome;
        bool collegamento;  // the runtime folder a link to a folder
    };
    for (const Caso& caso : {Caso{"a folder", false}, Caso{"a folder reached through a link", true}}) {
        SCOPED_TRACE(caso.nome);
        const fs::path base = cartella_.Path() / "sessioni", run = base / "run", tmp = base / "tmp";
        fs::remove_all(base);
        fs::create_directories(tmp);
        if (caso.collegamento) {
            fs::create_directories(base / "cartella");
            fs::create_directory_symlink("cartella", run);
        } else {
            fs::create_directories(run);
        }
        const auto [copia, letto] = Copia(run, tmp, [](int scritto) {
            const std::string cartella = Sessione::Cartella().string() + "\n";
            if (write(scritto, cartella.data(), cartella.size()) != static_cast<ssize_t>(cartella.size())) return;
            MotoreFoglio::AvvioAnticipato(true);
            FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AA), "KADC");
            for (;;) pause();
        });
        ASSERT_GE(copia, 0);
        std::string sessione;
        for (char c = 0; read(letto, &c, 1) == 1 && c != '\n';) sessione += c;
        close(letto);
        ASSERT_EQ(fs::path(sessione).parent_path(), run);
        // The instance, once it has made its own pipe: the copy is killed at once.
        const std::string propria = Avanzi::Pipe("SingleOfficeIPC_").string();
        fs::path pipa;
        pid_t istanza = 0;
        for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             pipa.empty() && std::chrono::steady_clock::now() < fine;) {
            const auto figli = Prova::Figli(copia);
            if (!figli.empty() && (istanza = figli.front()) > 0)
                for (const fs::path& x : Avanzi::PipeDi(istanza))
                    if (x.string().rfind(propria, 0) == 0) pipa = x;
        }
        kill(copia, SIGKILL);
        waitpid(copia, nullptr, 0);
        ASSERT_FALSE(pipa.empty()) << "the instance made no pipe of its own";
        // The instance ends with it (a zombie until whoever adopted it collects it).
        for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::string("Z-").find(Prova::DiProc(istanza).stato) == std::string::npos &&
             std::chrono::steady_clock::now() < fine;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fs::exists(fs::symlink_status(pipa))) << "the instance removed its pipe itself";
        std::ifstream prese(fs::path(sessione) / "prese");
        std::vector<std::string> elencate;
        for (std::string r; std::getline(prese, r);) elencate.push_back(r);
        EXPECT_NE(std::find(elencate.begin(), elencate.end(), pipa.string()), elencate.end())
            << "the session folder did not list " << pipa;
        // The next start.
        std::pair<const char*, std::optional<std::string>> ambiente[] = {{"XDG_RUNTIME_DIR", {}}, {"TMPDIR", {}}};
        for (auto& [v, prima] : ambiente) {
            if (const char* x = std::getenv(v)) prima = x;
            setenv(v, (std::string(v) == "TMPDIR" ? tmp : run).c_str(), 1);
        }
        Avanzi::RimuoviDiProcessiFiniti(cartella_.Path() / "Report");
        for (const auto& [v, prima] : ambiente)
            if (prima)
                setenv(v, prima->c_str(), 1);
            else
                unsetenv(v);
        EXPECT_FALSE(fs::exists(fs::symlink_status(pipa))) << pipa << " was left";
        EXPECT_FALSE(fs::exists(sessione));
        std::error_code ec;
        fs::remove(pipa, ec);
    }
}

// A program that ends without ending the engine while its instance starts:
// the instance makes no pipe once the program has removed them, however long
// the rest of the program's end takes (here, until the instance listens or
// is seen stopped), and nothing of it is left in /tmp once it has ended with
// the program. The engine's thread that waits for the instance to listen
// has ended by then, before the process's statics go (a thread still
// calling into the UNO runtime as its statics go may crash the end): the
// program's last step counts the threads it has besides its own that are
// not ending (one the kernel is ending runs no more code of its own),
// whatever the time their end takes on a busy machine. Many times over.
TEST_F(CartelleLibreOffice, AProgramThatEndsWhileItsInstanceStartsLeavesNoPipe) {
    MotoreFoglio::Termina();
    const fs::path run = cartella_.Path() / "run", tmp = cartella_.Path() / "tmp";
    fs::create_directories(run);
    fs::create_directories(tmp);
    for (int volta = 0; volta < 20 && !HasFailure(); ++volta) {
        SCOPED_TRACE("end " + std::to_string(volta));
        const auto [copia, letto] = Copia(run, tmp, [](int scritto) {
            // The last step of the program's end: registered before the
            // engine starts the instance, so it runs after the engine's own
            // end.
            static int pipa = scritto;
            static pid_t istanza = 0;
            static std::vector<fs::path> pipe;
            std::atexit([] {
                auto fatte = [] {
                    return std::all_of(pipe.begin(), pipe.end(),
                                       [](const fs::path& x) { return fs::exists(fs::symlink_status(x)); });
                };
                for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                     std::string("TtZ-").find(Prova::DiProc(istanza).stato) == std::string::npos &&
                     !fatte() && std::chrono::steady_clock::now() < fine;)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // The threads besides this one that may still run code of
                // their own: one whose exit the kernel runs (as a joined
                // thread's has begun by the time it is joined) counts no more.
                size_t altri = 0;
                for (const pid_t filo : Prova::Fili()) {
                    const Prova::Processo p = Prova::DiProc(0, filo);
                    if (filo != gettid() && p.stato != '-' && !p.finisce) ++altri;
                }
                const std::string testo = "fili " + std::to_string(altri) + "\n";
                if (write(pipa, testo.data(), testo.size()) != static_cast<ssize_t>(testo.size())) _exit(3);
            });
            const fs::path sessione = Sessione::Cartella();
            MotoreFoglio::AvvioAnticipato(true);
            FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AA), "KADC");
            if (const auto figli = Prova::Figli(); !figli.empty()) istanza = figli.front();
            std::ifstream prese(sessione / "prese");
            std::string testo = sessione.string() + "\n" + std::to_string(istanza) + "\n";
            for (std::string r; std::getline(prese, r);) {
                pipe.emplace_back(r);
                testo += r + "\n";
            }
            if (write(scritto, testo.data(), testo.size()) != static_cast<ssize_t>(testo.size())) return;
            std::exit(0);
        });
        ASSERT_GE(copia, 0);
        std::string testo;
        for (char c = 0; read(letto, &c, 1) == 1;) testo += c;
        close(letto);
        int stato = 0;
        waitpid(copia, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0)
            << (WIFSIGNALED(stato) ? "ended by signal " + std::to_string(WTERMSIG(stato))
                                   : std::to_string(stato));
        std::istringstream righe(testo);
        std::string sessione;
        pid_t istanza = 0;
        std::getline(righe, sessione);
        righe >> istanza >> std::ws;
        std::vector<fs::path> pipe;
        std::string fili;
        for (std::string r; std::getline(righe, r);)
            if (r.rfind("fili ", 0) == 0)
                fili = r.substr(5);
            else
                pipe.emplace_back(r);
        ASSERT_GT(istanza, 0);
        EXPECT_EQ(pipe.size(), 2u) << testo;
        EXPECT_EQ(fili, "0") << "threads of the program but its own as its statics went";
        // The instance ends with the program (a zombie until whoever adopted
        // it collects it).
        for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::string("Z-").find(Prova::DiProc(istanza).stato) == std::string::npos &&
             std::chrono::steady_clock::now() < fine;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_NE(std::string("Z-").find(Prova::DiProc(istanza).stato), std::string::npos);
        for (const fs::path& x : pipe) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(x))) << x << " was left";
            std::error_code ec;
            fs::remove(x, ec);
        }
        EXPECT_FALSE(fs::exists(sessione));
    }
}

// A program that ends without ending the engine, its instance stopped
// before and that stop already reported (as a debugger or a shell's job
// control takes it): the end, which stops the instance and waits to see it
// stopped, is told no second stop, and ends all the same; the instance ends
// with it.
TEST_F(CartelleLibreOffice, AProgramWhoseInstanceWasStoppedBeforeStillEnds) {
    MotoreFoglio::Termina();
    const fs::path run = cartella_.Path() / "run", tmp = cartella_.Path() / "tmp";
    fs::create_directories(run);
    fs::create_directories(tmp);
    const auto [copia, letto] = Copia(run, tmp, [](int scritto) {
        Punto();
        Mod_main::FoglioDatiCCAC();
        pid_t istanza = 0;
        for (const pid_t pid : Prova::Figli())
            if (Prova::Proc(pid, "comm") == "soffice.bin\n") istanza = pid;
        siginfo_t info{};
        const bool fermata = StatoForm.FlagAnteprima == 0 && istanza > 0 && kill(-istanza, SIGSTOP) == 0 &&
                             waitid(P_PID, static_cast<id_t>(istanza), &info, WSTOPPED) == 0;
        const std::string testo = std::to_string(fermata ? istanza : 0) + "\n";
        if (write(scritto, testo.data(), testo.size()) != static_cast<ssize_t>(testo.size())) return;
        std::exit(0);
    });
    ASSERT_GE(copia, 0);
    std::string testo;
    for (char c = 0; read(letto, &c, 1) == 1 && c != '\n';) testo += c;
    close(letto);
    const pid_t istanza = static_cast<pid_t>(std::atol(testo.c_str()));
    EXPECT_GT(istanza, 0) << "its instance did not rate the workbook or was not seen stopped";
    // A program that waits for a stop it is never told never ends: it is
    // ended after a bound no end of a program reaches.
    std::optional<int> stato;
    for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         !stato && std::chrono::steady_clock::now() < fine;) {
        int s = 0;
        if (waitpid(copia, &s, WNOHANG) == copia)
            stato = s;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!stato) {
        kill(copia, SIGKILL);
        waitpid(copia, nullptr, 0);
    }
    ASSERT_TRUE(stato) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*stato) && WEXITSTATUS(*stato) == 0)
        << (WIFSIGNALED(*stato) ? "ended by signal " + std::to_string(WTERMSIG(*stato)) : std::to_string(*stato));
    if (istanza > 0) {
        for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::string("Z-").find(Prova::DiProc(istanza).stato) == std::string::npos &&
             std::chrono::steady_clock::now() < fine;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_NE(std::string("Z-").find(Prova::DiProc(istanza).stato), std::string::npos) << "its instance runs on";
    }
}

// A session folder whose path has a space and an accent (a user's home
// folder), under a locale this machine does not have (the C library falls
// back to plain ASCII) or the plain C locale (a minimal install, a
// service): the instance is given its paths in UTF-8 all the same and
// rates the workbook.
TEST_F(CartelleLibreOffice, ASessionFolderWithAnAccentIsRatedWhateverTheLocale) {
    MotoreFoglio::Termina();
    const fs::path base = cartella_.Path() / "Progetti di Mario" / "unit\u00e0";
    const fs::path run = base / "run", tmp = base / "tmp";
    fs::create_directories(run);
    fs::create_directories(tmp);
    for (const char* locale : {"xx_XX.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        const auto [copia, letto] = Copia(run, tmp, [locale](int scritto) {
            setenv("LC_ALL", locale, 1);
            Punto();
            Mod_main::FoglioDatiCCAC();
            const std::string testo = std::to_string(StatoForm.FlagAnteprima) + " " +
                                      RisultatiFoglioCCAC.ValoriCCAC(24) + " " +
                                      Sessione::Cartella().parent_path().string() + "\n";
            if (write(scritto, testo.data(), testo.size()) != static_cast<ssize_t>(testo.size())) return;
            MotoreFoglio::Termina();
            std::exit(0);
        });
        ASSERT_GE(copia, 0);
        std::string testo;
        for (char c = 0; read(letto, &c, 1) == 1 && c != '\n';) testo += c;
        close(letto);
        int stato = 0;
        waitpid(copia, &stato, 0);
        EXPECT_EQ(testo, "0 31.5 " + run.string());
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    }
}

// A family of a close-control type chosen starts the instance in the
// background when the program asked for that (and only then), once, and has
// the family's workbook opened there, which its first run takes as it is;
// the first run waits for the instance with the windows repainting. A
// family chosen later has its workbook opened in the background too. Ending
// the engine ends the instance and leaves no process behind.
TEST_F(CartelleLibreOffice, AChosenCloseControlFamilyStartsTheInstanceInTheBackground) {
    MotoreFoglio::Termina();
    ASSERT_EQ(Istanze(), 0);
    FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AA), "KADC");
    EXPECT_EQ(Istanze(), 0);
    MotoreFoglio::AvvioAnticipato(true);
    FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AW), "QXA");
    EXPECT_EQ(Istanze(), 0);
    FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AA), "KADC");
    EXPECT_EQ(Istanze(), 1);
    FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AA), "KADC");
    EXPECT_EQ(Istanze(), 1);
    const int prima = Ui::FinestreDiProva().EventiProcessati;
    Punto();
    Mod_main::FoglioDatiCCAC();
    EXPECT_EQ(StatoForm.FlagAnteprima, 0);
    EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(1), "25");
    EXPECT_GT(Ui::FinestreDiProva().EventiProcessati, prima);
    // Its workbook was the one the background opened: no other is.
    const auto cartelle = MotoreFoglio::CartellaSessione() / "cartelle";
    EXPECT_TRUE(fs::exists(cartelle / "DATIKDAN.xls"));
    EXPECT_TRUE(fs::exists(cartelle / FoglioCCAC::CartellaSpettro));
    EXPECT_FALSE(fs::exists(cartelle / "DATIPDAN.xls"));
    // Another family: its workbook opened while the program goes on.
    FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AA), "PADR");
    MotoreFoglio::AvvioAnticipato(false);
    EXPECT_TRUE(fs::exists(cartelle / "DATIPDAN.xls"));
    DatiMacchina.CodiceModello = "PADR0025";
    Mod_main::FoglioDatiCCAC();
    EXPECT_EQ(StatoForm.FlagAnteprima, 0);
    EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(42), "0025");
    EXPECT_EQ(Istanze(), 1);
    MotoreFoglio::Termina();
    EXPECT_EQ(Istanze(), 0);
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// An instance that cannot start is reported when a workbook needs it, as the
// workbook's failure, in the run's language (LibreOffice's own text in the
// error log); the next run starts it again.
TEST_F(CartelleLibreOffice, AStartThatFailsIsReportedWhenAWorkbookNeedsIt) {
    MotoreFoglio::Termina();
    MotoreFoglio::Corrente();  // its profile made
    const fs::path profilo = MotoreFoglio::CartellaSessione() / "libreoffice";
    fs::remove_all(profilo);
    std::ofstream(profilo) << "not a profile";
    MotoreFoglio::AvvioAnticipato(true);
    FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AA), "KADC");
    MotoreFoglio::AvvioAnticipato(false);
    Punto();
    Mod_main::CaricaGridCCAC();
    auto m = Prova::TestiMostrati();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "Error 429: " + Stringa(Messaggi::NonAvviato) + ".");
    const auto log = Prova::Log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const Prova::RigaLog& r) {
        return r.funzione == "FoglioDatiCCAC" &&
               r.descrizione.find("LibreOffice did not start") != std::string::npos;
    }));
    EXPECT_EQ(StatoForm.FlagAnteprima, -1);
    EXPECT_EQ(Ui::Forms("frmDettaglio1")("Grid_CCAC").Rows(), 1);
    EXPECT_EQ(Istanze(), 0);
    fs::remove(profilo);
    MotoreFoglio::SeminaProfiloLibreOffice(profilo, VANTIX_LO_PROGRAM);
    Mod_main::CaricaGridCCAC();
    EXPECT_TRUE(Prova::TestiMostrati().empty());
    EXPECT_EQ(Ui::Forms("frmDettaglio1")("Grid_CCAC").Rows(), 47);
}

// An instance that ends (it crashed, someone ended it) is started again at
// the next evaluation: some time after it ended, or at once, while the
// bridge may still write to its closed pipe (which must not end the program).
TEST_F(CartelleLibreOffice, AnEndedInstanceIsStartedAgain) {
    for (const int attesa : {200, 0, 0}) {
        SCOPED_TRACE(attesa);
        DatiMacchina.CodiceModello = "KADC0025";
        Mod_main::FoglioDatiCCAC();
        ASSERT_EQ(StatoForm.FlagAnteprima, 0);
        ASSERT_EQ(TerminaIstanza(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(attesa));
        DatiMacchina.CodiceModello = "KADC0040";
        Mod_main::FoglioDatiCCAC();
        EXPECT_EQ(StatoForm.FlagAnteprima, 0);
        EXPECT_TRUE(Prova::TestiMostrati().empty());
        EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(42), "0040");
    }
}

// The probe runs the workbook by name and, like the program, ends the
// instance it started when it ends (without a word from its caller).
TEST_F(CartelleLibreOffice, TheProbeRunsTheWorkbookAndEndsCleanly) {
    const std::string risposta = Prova::EseguiSonda(cartella_.Path(),
                                                    "set DatiMacchina.CodiceModello \"PCUR0040\"\n"
                                                    "set StatoForm.DirezioneFlusso \"D\"\n"
                                                    "set DatiLingua.LinguaColonna \"ITALIANO\"\n"
                                                    "set RisultatiUnita.Pot_batt_acqua 40000\n"
                                                    "set RisultatiUnita.SHR 0.8\n"
                                                    "set CondizioniBatteriaAcqua.Portata_aria_batt 8000\n"
                                                    "set CondizioniBatteriaAcqua.Tw_in_batt 7\n"
                                                    "set CondizioniBatteriaAcqua.Tw_out_batt 12\n"
                                                    "call Mod_main.FoglioDatiCCAC\n"
                                                    "get DatiMacchina.CodiceModello\n"
                                                    "get StatoForm.FlagAnteprima\n"
                                                    "get RisultatiFoglioCCAC.ValoriCCAC(1)\n"
                                                    "get RisultatiFoglioCCAC.DescrizioniCCAC(12)\n"
                                                    "get RisultatiFoglioCCAC.ValoriCCAC(12)\n");
    EXPECT_EQ(risposta, "ok\nok\nok\nok\nok\nok\nok\nok\nok\nPCDR0040\n0\n40\nPortata acqua refrigerata\n" +
                            FormatoNumeri::TestoDouble(R(40 / (4.186 * 5) * 3600, 0)) + "\n");
}

// The spectrum workbook: the band levels from the size's band powers, the
// distance and the directivity, and the A-weighted total.
TEST_F(CartelleLibreOffice, TheSpectrumOfASize) {
    auto& c = MotoreFoglio::CopiaDiSessione(FoglioCCAC::CartellaSpettro, MotoreFoglio::PasswordCartelle());
    c.ScriviTesto("OUTPUT", "E3", "0040");
    c.ScriviNumero("OUTPUT", "E4", 5);
    c.ScriviNumero("OUTPUT", "E5", 4);
    c.Ricalcola();
    const double lw[] = {79, 77, 75, 72, 70, 66, 63, 58};
    const double a[] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1, -1.1};
    const char* bande[] = {"63 Hz", "125 Hz", "250 Hz", "500 Hz", "1 kHz",
                           "2 kHz", "4 kHz",  "8 kHz",  "dB(A)"};
    const double div = 10 * std::log10(4 / (4 * M_PI * 25));
    double somma = 0;
    for (int j = 0; j < 8; ++j) {
        const std::string col(1, char('C' + j));
        EXPECT_EQ(c.Leggi("OUTPUT", col + "36").testo, bande[j]);
        EXPECT_NEAR(c.Leggi("OUTPUT", col + "37").numero, R(lw[j] + div, 1), 1e-9) << col;
        somma += std::pow(10, (lw[j] + div + a[j]) / 10);
    }
    EXPECT_EQ(c.Leggi("OUTPUT", "K36").testo, "dB(A)");
    EXPECT_NEAR(c.Leggi("OUTPUT", "K37").numero, R(10 * std::log10(somma), 1), 1e-9);
}

}  // namespace
