// The close-control calculation workbook run against the fake engine: the
// cells written for each unit kind, the workbook, series sheet and language
// columns chosen by the code, the rebuilt code, the refused codes, the
// failures (lists emptied, grids heading-only, no data sheet) and the grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiSpettro.h"
#include "common/RisultatiUnita.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/controlli.h"
#include "common/lingue.h"
#include "common/messaggi.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "probe/probe.h"
#include "spreadsheet/foglio_ccac.h"
#include "spreadsheet/motore_finto.h"
#include "tests/support.h"

namespace {

using MotoreFoglio::Valore;
using Scrittura = MotoreFoglio::Finto::Scrittura;


class FoglioCCAC_ : public ::testing::Test {
  protected:
    FoglioCCAC_() {
        Ui::AzzeraModuli();
        Sonda::CaricaTestiItaliani();
        Ui::Carica("frmDettaglio1");
        Ui::Carica("frmcondensatore");
        Ui::Carica("frmsonoro1");
        NuovoMotore();
        DatiLingua.LinguaColonna = "INGLESE";
        StatoForm.DirezioneFlusso = "D";
        StatoForm.FlagAnteprima = -1;
        Ui::FinestreDiProva().TakeEvents();
    }
    ~FoglioCCAC_() override {
        MotoreFoglio::Imposta(nullptr);
        Ui::AzzeraModuli();
    }
    // A new fake engine holding the three workbooks, and a new session copy.
    void NuovoMotore() {
        std::filesystem::remove_all(MotoreFoglio::CartellaSessione() / "cartelle");
        motore_ = new MotoreFoglio::Finto;
        MotoreFoglio::Imposta(std::unique_ptr<MotoreFoglio::Motore>(motore_));
        // Each workbook: INPUT, its series sheets, the language sheets. Every
        // cell read holds its own address, so a test sees where a text came from.
        const std::pair<const char*, std::vector<const char*>> cartelle[] = {
            {"DATIKDAN.xls", {"KADC", "KWDC", "KZDC", "KCDC"}},
            {"DATIKDANRAD.xls", {"KADR", "KWDR", "KZDR", "KCDR"}},
            {"DATIPDAN.xls", {"PADR", "PWDR", "PZDR", "PFDR", "PCDR", "PDDR", "PQDR"}},
        };
        for (const auto& [nome, serie] : cartelle) {
            std::vector<std::string> fogli = {"INPUT"};
            for (auto* s : serie) fogli.push_back(s);
            for (const auto& l : Lingue::Elenco) fogli.push_back(l.colonna);
            auto& f = motore_->Crea(Cartella::File(nome), MotoreFoglio::PasswordCartelle(), fogli);
            for (auto* s : serie)
                for (int r = 1; r <= 80; ++r)
                    f.Imposta(s, "U" + std::to_string(r), Valore::Testo(Indirizzo(s, "U", r)));
            for (const auto& lingua : Lingue::Elenco)
                for (char c = 'A'; c <= 'N'; ++c)
                    for (int r = 1; r <= 60; ++r)
                        f.Imposta(lingua.colonna, c + std::to_string(r),
                                  Valore::Testo(Indirizzo(lingua.colonna, std::string(1, c), r)));
        }
    }
    static std::string Indirizzo(const std::string& foglio, const std::string& col, int riga) {
        return foglio + "!" + col + std::to_string(riga);
    }
    // Sentinel operating point: every input a different number.
    static void Stato() {
        auto& k = CondizioniCalcolo;
        auto& b = CondizioniBatteriaAcqua;
        auto& r = RisultatiUnita;
        k.Tsa_ev = 24.5f;
        k.Ur_ev = 48;
        b.Tsa_batt = 26;
        b.Ur_batt = 52;
        b.Tw_out_batt = 12.5f;
        b.Tw_in_batt = 7.5f;
        k.Tw_in_cn = 30;
        k.Tw_out_cn = 35;
        k.Glic_ev = 10;
        r.Pot_frig = 25432.1f;
        r.SHR = 0.87f;
        r.Pot_ass = 6543.2f;
        r.Corrente_compr = 11.3f;
        r.Pot_batt_acqua = 31234.5f;
        DatiMacchina.Portata_aria_ev = 7200;
        b.Portata_aria_batt = 8100;
    }
    static double F(double v) { return double(float(v)); }
    MotoreFoglio::Finto* motore_;
    Prova::CartellaTemporanea cartella_;
};

// Every cell written, in order, for a refrigerant-coil kind, the chilled-water
// kind and a kind of the second family: D24 and D27 never.
TEST_F(FoglioCCAC_, EveryCellWrittenForEachKind) {
    Stato();
    auto N = [](double v) { return Valore::Numero(v); };
    auto T = [](const char* t) { return Valore::Testo(t); };
    struct Caso {
        const char* codice;
        const char* file;
        std::vector<std::pair<const char*, Valore>> celle;
    };
    const Caso casi[] = {
        {"KAUC0025",
         "DATIKDAN.xls",
         {{"D8", N(24.5)},
          {"D9", N(48)},
          {"D10", N(0)},
          {"D11", N(0)},
          {"D12", N(12.5)},
          {"D13", N(7.5)},
          {"D14", N(30)},
          {"D15", N(35)},
          {"D16", N(10)},
          {"D17", N(F(25.4321))},
          {"D18", N(F(0.87))},
          {"D19", N(F(6.5432))},
          {"D20", N(F(11.3))},
          {"D21", N(F(31.2345))},
          {"D22", N(7200)},
          {"D23", T("KADC0025")},
          {"D25", T("KADC")},
          {"D26", T("0025")},
          {"D28", T("INGLESE")}}},
        {"KCUC0040",
         "DATIKDAN.xls",
         {{"D8", N(26)},
          {"D9", N(52)},
          {"D10", N(0)},
          {"D11", N(0)},
          {"D12", N(12.5)},
          {"D13", N(7.5)},
          {"D14", N(30)},
          {"D15", N(35)},
          {"D16", N(10)},
          {"D17", N(F(31.2345))},
          {"D18", N(F(0.87))},
          {"D19", N(0)},
          {"D20", N(F(11.3))},
          {"D21", N(0)},
          {"D22", N(8100)},
          {"D23", T("KCDC0040")},
          {"D25", T("KCDC")},
          {"D26", T("0040")},
          {"D28", T("INGLESE")}}},
        {"PZXR0030",
         "DATIPDAN.xls",
         {{"D8", N(24.5)},
          {"D9", N(48)},
          {"D10", N(0)},
          {"D11", N(0)},
          {"D12", N(12.5)},
          {"D13", N(7.5)},
          {"D14", N(30)},
          {"D15", N(35)},
          {"D16", N(10)},
          {"D17", N(F(25.4321))},
          {"D18", N(F(0.87))},
          {"D19", N(F(6.5432))},
          {"D20", N(F(11.3))},
          {"D21", N(F(31.2345))},
          {"D22", N(7200)},
          {"D23", T("PZDR0030")},
          {"D25", T("PZDR")},
          {"D26", T("0030")},
          {"D28", T("INGLESE")}}},
    };
    for (const auto& c : casi) {
        motore_->Scritture.clear();
        DatiMacchina.CodiceModello = c.codice;
        Mod_main::FoglioDatiCCAC();
        EXPECT_EQ(StatoForm.FlagAnteprima, 0) << c.codice;
        std::vector<Scrittura> attese;
        const std::string copia = (MotoreFoglio::CartellaSessione() / "cartelle" / c.file).string();
        for (const auto& [cella, v] : c.celle) attese.push_back({copia, "INPUT", cella, v});
        ASSERT_EQ(motore_->Scritture.size(), attese.size()) << c.codice;
        for (size_t i = 0; i < attese.size(); ++i) {
            EXPECT_EQ(motore_->Scritture[i].cella, attese[i].cella) << c.codice;
            EXPECT_EQ(motore_->Scritture[i].foglio, "INPUT");
            EXPECT_EQ(motore_->Scritture[i].file, copia);
            EXPECT_EQ(int(motore_->Scritture[i].valore.tipo), int(attese[i].valore.tipo)) << attese[i].cella;
            EXPECT_EQ(motore_->Scritture[i].valore.numero, attese[i].valore.numero)
                << c.codice << " " << attese[i].cella;
            EXPECT_EQ(motore_->Scritture[i].valore.testo, attese[i].valore.testo) << attese[i].cella;
        }
        EXPECT_TRUE(Prova::TestiMostrati().empty());
    }
}

// The workbook, the series sheet and the language columns of each kind of code.
TEST_F(FoglioCCAC_, WorkbookSheetAndLanguageColumnsByCode) {
    struct Caso {
        const char *codice, *flusso, *file, *foglio, *colDescr, *colUnita;
    };
    const Caso casi[] = {
        {"KAUC0025", "D", "DATIKDAN.xls", "KADC", "A", "B"},
        {"KWDC0025", "U", "DATIKDAN.xls", "KWDC", "C", "D"},
        {"KCDC0040", "X", "DATIKDAN.xls", "KCDC", "G", "H"},     // chilled water, first workbook: G/H
        {"KCXR0040", "D", "DATIKDANRAD.xls", "KCDR", "I", "J"},  // ... its second workbook: I/J
        {"KZDR0030", "D", "DATIKDANRAD.xls", "KZDR", "E", "F"},
        {"PADR0025", "U", "DATIPDAN.xls", "PADR", "A", "B"},
        {"PCUR0040", "D", "DATIPDAN.xls", "PCDR", "I", "J"},
        {"PQDR0030", "X", "DATIPDAN.xls", "PQDR", "M", "N"},
    };
    std::vector<std::string> eventi;
    for (const auto& c : casi) {
        motore_->Eventi.clear();
        StatoForm.DirezioneFlusso = c.flusso;
        DatiMacchina.CodiceModello = c.codice;
        Mod_main::FoglioDatiCCAC();
        const auto& r = RisultatiFoglioCCAC;
        const std::string copia = (MotoreFoglio::CartellaSessione() / "cartelle" / c.file).string();
        // The session copy computes.
        EXPECT_EQ(motore_->Eventi.back(), "ricalcola " + copia) << c.codice;
        eventi.insert(eventi.end(), motore_->Eventi.begin(), motore_->Eventi.end());
        EXPECT_EQ(r.ValoriCCAC(1), Indirizzo(c.foglio, "U", 3)) << c.codice;
        EXPECT_EQ(r.ValoriCCAC(44), Indirizzo(c.foglio, "U", 46));
        EXPECT_EQ(r.ValoriCondStd(1), Indirizzo(c.foglio, "U", 47));
        EXPECT_EQ(r.ValoriCondStd(13), Indirizzo(c.foglio, "U", 59));
        EXPECT_EQ(r.ValoriCondLn(1), Indirizzo(c.foglio, "U", 63));
        EXPECT_EQ(r.ValoriCondLn(13), Indirizzo(c.foglio, "U", 75));
        EXPECT_EQ(r.DescrizioniCCAC(1), Indirizzo("INGLESE", c.colDescr, 2)) << c.codice;
        EXPECT_EQ(r.DescrizioniCCAC(43), Indirizzo("INGLESE", c.colDescr, 44));
        EXPECT_EQ(r.DescrizioniCond(1), Indirizzo("INGLESE", c.colDescr, 46));
        EXPECT_EQ(r.DescrizioniCond(13), Indirizzo("INGLESE", c.colDescr, 58));
        EXPECT_EQ(r.UnitaCCAC(1), Indirizzo("INGLESE", c.colUnita, 2));
        EXPECT_EQ(r.UnitaCCAC(43), Indirizzo("INGLESE", c.colUnita, 44));
        EXPECT_EQ(r.UnitaCond(13), Indirizzo("INGLESE", c.colUnita, 58));
        // Entries outside the ranges are never written.
        EXPECT_EQ(r.ValoriCCAC(45), "");
        EXPECT_EQ(r.DescrizioniCCAC(44), "");
        EXPECT_EQ(r.ValoriCondStd(14), "");
        EXPECT_EQ(r.ValoriCCAC(0), "");
    }
    // Each session copy opened once and kept open; nothing saved or closed.
    std::vector<std::string> aperture;
    for (const auto& e : eventi) {
        EXPECT_EQ(e.rfind("salva ", 0), std::string::npos) << e;
        EXPECT_EQ(e.rfind("chiudi ", 0), std::string::npos) << e;
        if (e.rfind("apri ", 0) == 0) aperture.push_back(e);
    }
    const auto copia = [](const char* f) {
        return "apri " + (MotoreFoglio::CartellaSessione() / "cartelle" / f).string();
    };
    EXPECT_EQ(aperture, (std::vector<std::string>{copia("DATIKDAN.xls"), copia("DATIKDANRAD.xls"),
                                                  copia("DATIPDAN.xls")}));
    EXPECT_EQ(motore_->Aperte, 3);
}

// The code takes the chosen air-flow letter and is cut to eight characters;
// D26 keeps characters 5 to 8 of the code as read. Numbers read back are
// texts in the user's number format; an empty cell is the empty text.
TEST_F(FoglioCCAC_, CodeRebuiltAndCellsReadAsText) {
    auto& f = motore_->File_[Cartella::File("DATIKDAN.xls")];
    f.Imposta("KADC", "U3", Valore::Numero(25.75));
    f.Imposta("KADC", "U4", Valore{});
    StatoForm.DirezioneFlusso = "X";
    DatiMacchina.CodiceModello = "KAUC0025-EXTRA";
    FormatoNumeri::ImpostaSeparatoreDecimale(',');
    Mod_main::FoglioDatiCCAC();
    FormatoNumeri::ImpostaSeparatoreDecimale('.');
    EXPECT_EQ(DatiMacchina.CodiceModello, "KAXC0025");
    auto scritta = [&](const char* cella) {
        for (auto& s : motore_->Scritture)
            if (s.cella == cella) return s.valore.testo;
        return std::string("(none)");
    };
    EXPECT_EQ(scritta("D23"), "KAXC0025");
    EXPECT_EQ(scritta("D25"), "KAXC");
    EXPECT_EQ(scritta("D26"), "0025");
    EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(1), "25,75");
    EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(2), "");
}

// Codes the workbooks do not cover: "Not yet available", nothing opened,
// FlagAnteprima -1, the lists emptied and the grid heading-only.
TEST_F(FoglioCCAC_, CodesOfNoWorkbookAreNotYetAvailable) {
    for (const char* codice : {"QXA 50", "KAUZ0025", "K", ""}) {
        RisultatiFoglioCCAC.ValoriCCAC(1) = "old";
        StatoForm.FlagAnteprima = 0;
        DatiMacchina.CodiceModello = codice;
        Mod_main::CaricaGridCCAC();
        EXPECT_EQ(Prova::TestiMostrati(), std::vector<std::string>{"Not yet available"}) << codice;
        EXPECT_EQ(StatoForm.FlagAnteprima, -1);
        EXPECT_EQ(DatiMacchina.CodiceModello, codice);
        EXPECT_TRUE(motore_->Eventi.empty());
        EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(1), "");
        auto& g = Ui::Forms("frmDettaglio1")("Grid_CCAC");
        EXPECT_EQ(g.Rows(), 1);
        EXPECT_EQ(g.TextMatrix(0, 2), codice);
    }
}

// Each failure: a message naming its cause, the lists emptied, FlagAnteprima
// -1 (no data sheet), the grid heading-only, nothing left open.
TEST_F(FoglioCCAC_, AFailedRunEmptiesTheListsAndBlocksTheDataSheet) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<std::string()> messaggio;  // the box's whole text
    };
    const auto installata = [] { return std::filesystem::path(Cartella::File("DATIKDAN.xls")); };
    const auto nonAperta = [&installata](int numero, int causa, const std::string& aggiunta = {}) {
        return [=] {
            return "Error " + std::to_string(numero) + ": " +
                   Causa::Frase(Messaggi::CartellaNonAperta, installata(),
                                Stringa(causa) + (aggiunta.empty() ? "" : " " + aggiunta));
        };
    };
    const Caso casi[] = {
        {"missing workbook", [&] { motore_->File_.erase(Cartella::File("DATIKDAN.xls")); },
         [&] {
             return "Error 1004: " +
                    Causa::Frase(Messaggi::InstallataNonLetta, installata(), Stringa(Messaggi::FileAssente));
         }},
        {"wrong password", [&] { motore_->File_[Cartella::File("DATIKDAN.xls")].password = "altro"; },
         nonAperta(1004, Messaggi::PasswordErrata)},
        {"missing series sheet",
         [&] {
             auto& fs = motore_->File_[Cartella::File("DATIKDAN.xls")].fogli;
             fs.erase(std::find_if(fs.begin(), fs.end(), [](auto& p) { return p.first == "KADC"; }));
         },
         nonAperta(9, Messaggi::MancaFoglio, "\"KADC\"")},
        {"missing language sheet", [&] { DatiLingua.LinguaColonna = "ARABO"; },
         nonAperta(9, Messaggi::MancaFoglio, "\"ARABO\"")},
        // A damaged workbook that opens with its captions and no figure.
        {"series sheet without figures",
         [&] { motore_->File_[Cartella::File("DATIKDAN.xls")].Trova("KADC")->celle.clear(); },
         nonAperta(9, Messaggi::Danneggiato)},
        {"no engine",
         [&] {
             MotoreFoglio::Imposta(MotoreFoglio::Indisponibile(
                 MotoreFoglio::Errore(MotoreFoglio::Causa::MotoreAssente, "LibreOffice is not installed")));
         },
         [] {
             return "Error 429: " + Causa::Frase(Messaggi::NonAvviato, {}, Stringa(Messaggi::NonInstallato));
         }},
    };
    for (const auto& c : casi) {
        NuovoMotore();
        c.prepara();
        DatiMacchina.CodiceModello = "KADC0025";
        Mod_main::CaricaGridCCAC();
        auto m = Prova::TestiMostrati();
        ASSERT_EQ(m.size(), 1u) << c.nome;
        EXPECT_EQ(m[0], c.messaggio()) << c.nome;
        EXPECT_EQ(StatoForm.FlagAnteprima, -1) << c.nome;
        for (int k = 0; k <= 50; ++k) {
            EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(k), "") << c.nome;
            EXPECT_EQ(RisultatiFoglioCCAC.DescrizioniCCAC(k), "") << c.nome;
        }
        EXPECT_EQ(Ui::Forms("frmDettaglio1")("Grid_CCAC").Rows(), 1) << c.nome;
        DatiLingua.LinguaColonna = "INGLESE";
    }
}

// The detail window's close-control grid: a heading and 46 rows; row 44 has
// only a value, rows 45 and 46 are empty.
TEST_F(FoglioCCAC_, TheCloseControlGridHas46Rows) {
    DatiMacchina.CodiceModello = "KADC0025";
    Mod_main::CaricaGridCCAC();
    auto& g = Ui::Forms("frmDettaglio1")("Grid_CCAC");
    ASSERT_EQ(g.Rows(), 47);
    EXPECT_EQ(g.TextMatrix(0, 0), Stringa(15));
    EXPECT_EQ(g.TextMatrix(0, 1), "");
    EXPECT_EQ(g.TextMatrix(0, 2), "KADC0025");
    EXPECT_EQ(g.ColAlignment(2), 4);
    EXPECT_EQ(g.TextMatrix(1, 0), Indirizzo("INGLESE", "A", 2));
    EXPECT_EQ(g.TextMatrix(1, 1), Indirizzo("INGLESE", "B", 2));
    EXPECT_EQ(g.TextMatrix(1, 2), Indirizzo("KADC", "U", 3));
    EXPECT_EQ(g.TextMatrix(43, 0), Indirizzo("INGLESE", "A", 44));
    EXPECT_EQ(g.TextMatrix(44, 0), "");
    EXPECT_EQ(g.TextMatrix(44, 1), "");
    EXPECT_EQ(g.TextMatrix(44, 2), Indirizzo("KADC", "U", 46));
    for (int r : {45, 46})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g.TextMatrix(r, c), "");
}

// The installed workbook is never written: the session copy is made and
// opened once and kept open for the later runs, which write into it and save
// nothing; when the installed workbook changes (a damaged one replaced, say)
// the copy is made and opened afresh.
TEST_F(FoglioCCAC_, TheSessionCopyIsOpenedOnceAndTakenAfreshWhenTheInstalledWorkbookChanges) {
    const std::string installato = Cartella::File("DATIKDAN.xls");
    const std::string copia = (MotoreFoglio::CartellaSessione() / "cartelle" / "DATIKDAN.xls").string();
    auto aperture = [&] {
        return std::count(motore_->Eventi.begin(), motore_->Eventi.end(), "apri " + copia);
    };
    DatiMacchina.CodiceModello = "KADC0025";
    Mod_main::FoglioDatiCCAC();
    DatiMacchina.CodiceModello = "KADC0040";
    Mod_main::FoglioDatiCCAC();
    for (const auto& e : motore_->Eventi) {
        EXPECT_EQ(e.find(installato), std::string::npos) << e;
        EXPECT_NE(e.rfind("salva ", 0), 0u) << e;
    }
    EXPECT_EQ(aperture(), 1);
    EXPECT_EQ(motore_->Aperte, 1);
    EXPECT_EQ(motore_->Scritture.back().file, copia);
    EXPECT_EQ(std::find_if(motore_->Scritture.rbegin(), motore_->Scritture.rend(),
                           [](const auto& w) { return w.cella == "D26"; })
                  ->valore.testo,
              "0040");
    // Nothing saved: the files hold no input.
    EXPECT_TRUE(motore_->File_[installato].Cella("INPUT", "D26").Vuoto());
    EXPECT_TRUE(motore_->File_[copia].Cella("INPUT", "D26").Vuoto());
    EXPECT_EQ(motore_->File_[copia].password, MotoreFoglio::PasswordCartelle());

    motore_->File_[installato].Imposta("KADC", "U3", Valore::Testo("installed again"));
    Mod_main::FoglioDatiCCAC();
    EXPECT_EQ(aperture(), 2);
    EXPECT_EQ(motore_->Aperte, 1);
    EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(1), "installed again");
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// The workbooks' password is a setting of its own.
TEST_F(FoglioCCAC_, ThePasswordIsASetting) {
    for (auto& [n, f] : motore_->File_) f.password = "altra";
    setenv("VANTIX_CALC_WORKBOOK_PASSWORD", "altra", 1);
    DatiMacchina.CodiceModello = "KADC0025";
    Mod_main::FoglioDatiCCAC();
    unsetenv("VANTIX_CALC_WORKBOOK_PASSWORD");
    EXPECT_EQ(StatoForm.FlagAnteprima, 0);
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// The remote-condenser grids: before any run the heading and 46 empty rows;
// after a run 13 filled rows; after a failed run the heading only.
TEST_F(FoglioCCAC_, TheRemoteCondenserGrids) {
    auto& f = Ui::Forms("frmcondensatore");
    DatiMacchina.CodiceModello = "KADC0025";
    Mod_main::CaricaGridCondensatore();
    for (const char* nome : {"Grid_std", "Grid_ln"}) {
        auto& g = f(nome);
        ASSERT_EQ(g.Rows(), 47) << nome;
        EXPECT_EQ(g.TextMatrix(0, 2), "KADC0025");
        EXPECT_EQ(g.TextMatrix(1, 0), "");
        EXPECT_EQ(g.ColWidth(0), 3600);
    }
    Mod_main::FoglioDatiCCAC();
    Mod_main::CaricaGridCondensatore();
    for (const auto& [nome, primaRiga] : {std::pair{"Grid_std", 47}, {"Grid_ln", 63}}) {
        auto& g = f(nome);
        ASSERT_EQ(g.Rows(), 47) << nome;
        EXPECT_EQ(g.TextMatrix(0, 0), Stringa(15));
        EXPECT_EQ(g.ColAlignment(2), 4);
        EXPECT_EQ(g.ColAlignment(0), 1);
        for (int k = 1; k <= 13; ++k) {
            EXPECT_EQ(g.TextMatrix(k, 0), Indirizzo("INGLESE", "A", 45 + k)) << nome << k;
            EXPECT_EQ(g.TextMatrix(k, 1), Indirizzo("INGLESE", "B", 45 + k));
            EXPECT_EQ(g.TextMatrix(k, 2), Indirizzo("KADC", "U", primaRiga + k - 1));
        }
        for (int k = 14; k <= 46; ++k)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(g.TextMatrix(k, c), "") << nome << k;
    }
    motore_->File_.clear();
    std::filesystem::remove_all(MotoreFoglio::CartellaSessione() / "cartelle");
    Mod_main::FoglioDatiCCAC();
    Mod_main::CaricaGridCondensatore();
    EXPECT_EQ(f("Grid_std").Rows(), 1);
    EXPECT_EQ(f("Grid_ln").Rows(), 1);
    EXPECT_EQ(Prova::TestiMostrati().size(), 1u);
}

// The sound spectrum: size, distance (a number held to 1-50 m, else 2 m) and directivity
// written as values, nine captions and levels read back (an empty level is
// 0), the grid of two rows and the chart; a second run replaces them.
TEST_F(FoglioCCAC_, TheSoundSpectrum) {
    auto& w = motore_->Crea(Cartella::File(FoglioCCAC::CartellaSpettro), MotoreFoglio::PasswordCartelle(),
                            {"OUTPUT"});
    const char* bande[] = {"63 Hz", "125 Hz", "250 Hz", "500 Hz", "1 kHz",
                           "2 kHz", "4 kHz",  "8 kHz",  "dB(A)"};
    for (int j = 0; j < 9; ++j) {
        const std::string col(1, char('C' + j));
        w.Imposta("OUTPUT", col + "36", Valore::Testo(bande[j]));
        if (j != 3) w.Imposta("OUTPUT", col + "37", Valore::Numero(40.25 + j));
    }
    auto& f = Ui::Forms("frmsonoro1");
    DatiMacchina.CodiceModello = "KADC0040";
    struct Caso {
        const char *distanza, *atteso;
        int direzione;
        double e4, e5;
    };
    // Held to 1-50 m; an empty box or a text that is not a number gives the
    // design 2 m, and the box shows the distance used.
    const Caso casi[] = {{"75", "50", 2, 50, 4},       {"abc", "2", 0, 2, 1},    {"", "2", 1, 2, 2},
                         {"0,2", "1", 1, 1, 2},        {" ", "2", 1, 2, 2},      {"5 m", "2", 1, 2, 2},
                         {"12.5", "12.5", 1, 12.5, 2}, {"3,5", "3.5", 3, 3.5, 8}};
    for (const auto& c : casi) {
        motore_->Scritture.clear();
        f("txtDistanza").SetText(c.distanza);
        f("cboDirezione1").SetListIndex(c.direzione);
        Mod_main::SpettroSonoro();
        EXPECT_EQ(f("txtDistanza").Text(), c.atteso);
        ASSERT_EQ(motore_->Scritture.size(), 3u);
        EXPECT_EQ(motore_->Scritture[0].cella, "E3");
        EXPECT_EQ(motore_->Scritture[0].valore.testo, "0040");
        EXPECT_EQ(motore_->Scritture[1].cella, "E4");
        EXPECT_EQ(int(motore_->Scritture[1].valore.tipo), int(Valore::Tipo::Numero));
        EXPECT_EQ(motore_->Scritture[1].valore.numero, c.e4) << c.distanza;
        EXPECT_EQ(motore_->Scritture[2].cella, "E5");
        EXPECT_EQ(motore_->Scritture[2].valore.numero, c.e5);
        auto& g = f("Grid_sonoro");
        ASSERT_EQ(g.Rows(), 2);
        for (int j = 0; j < 9; ++j) {
            EXPECT_EQ(g.TextMatrix(0, j), bande[j]);
            const double livello = j == 3 ? 0 : double(float(40.25 + j));
            EXPECT_EQ(g.TextMatrix(1, j), FormatoNumeri::TestoSingle(livello));
            EXPECT_EQ(double(RisultatiSpettro.LivelliSpettro(j + 1)), livello);
        }
        const auto& punti = f("MSChart1").DatiGrafico();
        ASSERT_EQ(punti.size(), 9u);
        EXPECT_EQ(punti[8].Etichetta, "dB(A)");
        EXPECT_EQ(punti[8].Valore, double(float(48.25)));
        EXPECT_EQ(punti[3].Valore, 0);
    }
    // The session copy, opened once, took the inputs; nothing is saved and
    // the installed workbook is untouched.
    const auto copia = (MotoreFoglio::CartellaSessione() / "cartelle" / FoglioCCAC::CartellaSpettro).string();
    EXPECT_EQ(std::count(motore_->Eventi.begin(), motore_->Eventi.end(), "apri " + copia), 1);
    EXPECT_EQ(motore_->Scritture.back().file, copia);
    EXPECT_TRUE(motore_->File_[copia].Cella("OUTPUT", "E4").Vuoto());
    EXPECT_TRUE(w.Cella("OUTPUT", "E4").Vuoto());
    EXPECT_TRUE(Prova::TestiMostrati().empty());

    // A failure: a message naming the cause, no levels, an empty grid and chart.
    motore_->File_.clear();
    std::filesystem::remove_all(MotoreFoglio::CartellaSessione() / "cartelle");
    Mod_main::SpettroSonoro();
    auto m = Prova::TestiMostrati();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "Error 1004: " + Causa::Frase(Messaggi::InstallataNonLetta,
                                                  Cartella::File(FoglioCCAC::CartellaSpettro),
                                                  Stringa(Messaggi::FileAssente)));
    EXPECT_EQ(f("Grid_sonoro").Rows(), 0);
    EXPECT_TRUE(f("MSChart1").DatiGrafico().empty());
    EXPECT_EQ(double(RisultatiSpettro.LivelliSpettro(1)), 0);
}

}  // namespace
