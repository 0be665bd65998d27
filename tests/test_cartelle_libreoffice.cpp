// The workbooks the program ships, evaluated by LibreOffice through the
// program's own engine (a private instance of this test process): every
// series of every calculation workbook for a sample operating point, its
// results checked against the same figures computed here from the inputs
// and the size tables documented in db/README.md; the session copy, which
// keeps its inputs and its password; a wrong password; the sound spectrum.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiSpettro.h"
#include "common/RisultatiUnita.h"
#include "common/StatoForm.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "probe/probe.h"
#include "spreadsheet/foglio_ccac.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/support.h"

namespace {

// The figures of a size as the workbooks' size tables hold them.
struct Taglia {
    double aria, ventilatori, potVent, corrVent, esp, lw, kv;
};
const Taglia kK0025{5500, 2, 1.1, 2.1, 50, 72, 6.8};
const Taglia kP0025{5500, 2, 1.1, 2.1, 80, 72, 6.8};
// The chilled-water units of the size: their own air flow, fans and sound.
const Taglia kK0025CW{5000, 2, 1.0, 1.9, 50, 70, 6.8};
const Taglia kP0025CW{5000, 2, 1.0, 1.9, 80, 70, 6.8};
// Remote condensers, standard and low noise: name and capacity (kW, dT 15 K).
const std::pair<const char*, double> kStd[] = {{"20", 22}, {"30", 32}, {"40", 43}, {"55", 58}, {"70", 75}};
const std::pair<const char*, double> kLn[] = {
    {"20", 17.2}, {"30", 25}, {"40", 33.5}, {"55", 45.2}, {"70", 58.5}};

double R(double v, int d) {
    double f = std::pow(10.0, d);
    return std::round(v * f) / f;
}
double Pws(double t) {
    return 610.94 * std::exp(17.625 * t / (t + 243.04));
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
    std::vector<std::string> Messaggi() {
        std::vector<std::string> out;
        for (auto& e : Ui::FinestreDiProva().TakeEvents())
            if (e.IsMessage) out.push_back(e.Msg.Testo);
        return out;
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
        {"PCDR0025", &kP0025CW, false, false, true, ""},    {"PDDR0025", &kP0025, false, false, false, "RC"},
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
        EXPECT_TRUE(Messaggi().empty());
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
        const double calore = q + 0.95 * p;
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
        // The glycol row says what the data sheet's first page says: "-" for
        // the air-cooled kind A.
        EXPECT_EQ(l.ValoriCCAC(30), c.codice[1] == 'A' ? "-" : "10");
        EXPECT_EQ(l.ValoriCCAC(41), c.codice);
        EXPECT_EQ(l.ValoriCCAC(43), "0025");
        EXPECT_EQ(l.DescrizioniCCAC(1), "Total cooling capacity");
        EXPECT_EQ(l.DescrizioniCCAC(24), "Heat to reject");
        EXPECT_EQ(l.UnitaCCAC(22), "dB(A)");
        // The remote condensers: the smallest that rejects the heat.
        auto sceglie = [&](const auto& tabella) {
            size_t i = 0;
            while (i + 1 < 5 && tabella[i].second < calore) ++i;
            return tabella[i];
        };
        auto [nomeStd, capStd] = sceglie(kStd);
        auto [nomeLn, capLn] = sceglie(kLn);
        EXPECT_EQ(l.ValoriCondStd(1), std::string(c.prefisso) + " " + nomeStd);
        EXPECT_EQ(l.ValoriCondLn(1), std::string(c.prefisso) + " " + nomeLn + " LN");
        EXPECT_NEAR(N(l.ValoriCondStd(5)), R(35 + 15 * calore / capStd, 1), 0.051);
        EXPECT_NEAR(N(l.ValoriCondLn(5)), R(35 + 15 * calore / capLn, 1), 0.051);
        EXPECT_EQ(l.DescrizioniCond(1), "Remote condenser model");
        EXPECT_EQ(l.UnitaCond(2), "kW");
    }
}

// The data sheet and the detail window show the workbook's figures, the
// workbook export and the report those of the machine record: for every
// close-control model of the sample catalogue, at its catalogue air flow,
// both give the same fan power and current, sound power, full-load current,
// dimensions and weight.
TEST_F(CartelleLibreOffice, EveryCatalogueModelHasTheWorkbookFiguresOfItsRecord) {
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT * FROM \"Macchine\" WHERE \"Macchina\" GLOB '[KP]???[0-9][0-9][0-9][0-9]' ORDER BY \"Macchina\"");
    // Entries of the unit's list: refrigerant-coil kinds, chilled-water kind.
    struct Voce {
        const char* campo;
        int dx, cw;
        double scala, tolleranza;
    };
    const Voce voci[] = {
        {"Potenza_ventilatori", 17, 18, 0.001, 0.006}, {"Corrente_ventilatori", 18, 19, 1, 0.06},
        {"Potenza_sonora", 22, 21, 1, 0.5},            {"FLA", 33, 24, 1, 0.06},
        {"Altezza", 34, 25, 1, 0.5},                   {"Lunghezza", 35, 26, 1, 0.5},
        {"Profondità", 36, 27, 1, 0.5},              {"Peso", 37, 28, 1, 0.5},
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
        ASSERT_TRUE(Messaggi().empty());
        for (const auto& v : voci) {
            const int k = cw ? v.cw : v.dx;
            EXPECT_NEAR(N(RisultatiFoglioCCAC.ValoriCCAC(k)), rs.Field(v.campo).AsDouble() * v.scala, v.tolleranza)
                << v.campo << " (" << RisultatiFoglioCCAC.DescrizioniCCAC(k) << ")";
        }
    }
    EXPECT_GE(modelli, 12);
}

// The session copy keeps the inputs of the last run and still needs the
// password; the installed workbook is left as built; a wrong password
// fails with a message and nothing left open.
TEST_F(CartelleLibreOffice, TheSessionCopyKeepsItsInputsAndItsPassword) {
    auto& motore = MotoreFoglio::Corrente();
    RisultatiUnita.Pot_frig = 31000;
    DatiMacchina.CodiceModello = "KADC0040";
    DatiMacchina.Portata_aria_ev = 9000;
    Mod_main::FoglioDatiCCAC();
    ASSERT_EQ(StatoForm.FlagAnteprima, 0);
    const auto copia = MotoreFoglio::CartellaSessione() / "cartelle" / "DATIKDAN.xls";
    {
        auto c = motore.Apri(copia, MotoreFoglio::PasswordCartelle());
        EXPECT_EQ(c->Leggi("INPUT", "D26").testo, "0040");
        EXPECT_DOUBLE_EQ(c->Leggi("INPUT", "D17").numero, 31);
        auto installata = motore.Apri(Cartella::File("DATIKDAN.xls"), MotoreFoglio::PasswordCartelle());
        EXPECT_EQ(installata->Leggi("INPUT", "D26").testo, "0025");
    }
    for (const char* pw : {"", "sbagliata"}) {
        try {
            motore.Apri(copia, pw);
            ADD_FAILURE() << "opened with \"" << pw << "\"";
        } catch (const MotoreFoglio::Errore& e) {
            EXPECT_EQ(e.CausaErrore(), MotoreFoglio::Causa::Password);
        }
    }
    setenv("VANTIX_CALC_WORKBOOK_PASSWORD", "sbagliata", 1);
    Mod_main::CaricaGridCCAC();
    unsetenv("VANTIX_CALC_WORKBOOK_PASSWORD");
    auto m = Messaggi();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("refused the password"), std::string::npos) << m[0];
    EXPECT_EQ(StatoForm.FlagAnteprima, -1);
    EXPECT_EQ(Ui::Forms("frmDettaglio1")("Grid_CCAC").Rows(), 1);
    // The engine is still usable.
    Mod_main::FoglioDatiCCAC();
    EXPECT_EQ(StatoForm.FlagAnteprima, 0);
}

namespace {

// Ends the instance, a child of this process; how many were ended.
int TerminaIstanza() {
    int finiti = 0;
    for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream figli(t.path() / "children");
        pid_t pid = 0;
        while (figli >> pid) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string nome;
            std::getline(comm, nome);
            if (nome == "soffice.bin" && kill(pid, SIGKILL) == 0) ++finiti;
        }
    }
    return finiti;
}

}  // namespace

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
        EXPECT_TRUE(Messaggi().empty());
        EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(43), "0040");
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
    EXPECT_EQ(risposta,
              "ok\nok\nok\nok\nok\nok\nok\nok\nok\nPCDR0040\n0\n40\nPortata acqua refrigerata\n" +
                  FormatoNumeri::TestoDouble(R(40 / (4.186 * 5) * 3600, 0)) + "\n");
}

// The spectrum workbook: the band levels from the size's band powers, the
// distance and the directivity, and the A-weighted total.
TEST_F(CartelleLibreOffice, TheSpectrumOfASize) {
    auto c = MotoreFoglio::ApriCopiaDiSessione(FoglioCCAC::CartellaSpettro, MotoreFoglio::PasswordCartelle());
    c->ScriviTesto("OUTPUT", "E3", "0040");
    c->ScriviNumero("OUTPUT", "E4", 5);
    c->ScriviNumero("OUTPUT", "E5", 4);
    c->Ricalcola();
    const double lw[] = {79, 77, 75, 73, 70, 67, 63, 58};
    const double a[] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1, -1.1};
    const char* bande[] = {"63 Hz", "125 Hz", "250 Hz", "500 Hz", "1 kHz",
                           "2 kHz", "4 kHz",  "8 kHz",  "dB(A)"};
    const double div = 10 * std::log10(4 / (4 * M_PI * 25));
    double somma = 0;
    for (int j = 0; j < 8; ++j) {
        const std::string col(1, char('C' + j));
        EXPECT_EQ(c->Leggi("OUTPUT", col + "36").testo, bande[j]);
        EXPECT_NEAR(c->Leggi("OUTPUT", col + "37").numero, R(lw[j] + div, 1), 1e-9) << col;
        somma += std::pow(10, (lw[j] + div + a[j]) / 10);
    }
    EXPECT_EQ(c->Leggi("OUTPUT", "K36").testo, "dB(A)");
    EXPECT_NEAR(c->Leggi("OUTPUT", "K37").numero, R(10 * std::log10(somma), 1), 1e-9);
}

}  // namespace
