// The engine probe: members, procedures, the error log and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "common/causa.h"
#include "common/messaggi.h"
#include "common/registry.h"
#include "common/runtime.h"
#include "common/state_list.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "probe/probe.h"
#include "probe/procedures.h"
#include "tests/support.h"

namespace {

using Prova::Esegui;

}  // namespace

// Each pair is a command and the one line Esegui expects back. A quoted value doubles its inner
// quotes, so "QXA 30 ""B""" sets QXA 30 "B", while an unquoted value with a space, QX AW, is kept
// whole. Compressore2.PtFr(1,2) still reading 0 after Compressore1's was set shows that the two
// records hold separate arrays.
TEST(Probe, SetAndGetEveryKindOfMember) {
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    Esegui(s, {
                  {"set RisultatiUnita.Pot_frig 0.1", "ok"},
                  {"get RisultatiUnita.Pot_frig", "0.100000001"},  // a Single, 9 digits
                  {"set StatoCiclo.Tc_calc 0.1", "ok"},
                  {"get StatoCiclo.Tc_calc", "0.10000000000000001"},  // a Double, 17 digits
                  {"set StatoCiclo.Cont_est 12", "ok"},
                  {"get StatoCiclo.Cont_est", "12"},
                  {"set SelezioneCorrente.ModelloCorrente \"QXA 30 \"\"B\"\"\"", "ok"},
                  {"get SelezioneCorrente.ModelloCorrente", "QXA 30 \"B\""},
                  {"set SelezioneCorrente.IdFamiglia QX AW", "ok"},
                  {"get SelezioneCorrente.IdFamiglia", "QX AW"},
                  {"set Compressore1.PtFr(1,2) 1234.5", "ok"},
                  {"get Compressore1.PtFr(1,2)", "1234.5"},
                  {"get Compressore2.PtFr(1,2)", "0"},
                  {"set CoeffScala.ScalaCapacity(0) 2.5", "ok"},
                  {"get CoeffScala.ScalaCapacity(0)", "2.5"},
              });
}

// A failed set leaves the member as it was: after abc and 1e39 are refused, Pot_frig still reads
// 0. Run-time failures answer their number and text (13, 6, 5), while failures of the command
// itself answer only text. 1e39 overflows because it is above the largest Single, about 3.4e38.
TEST(Probe, ErrorsAnswerOneLineAndTheProbeGoesOn) {
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    Esegui(s, {
                  {"get Nessuno.Membro", "error: unknown name Nessuno.Membro"},
                  {"get RisultatiUnita.Inesistente", "error: unknown member Inesistente"},
                  {"get Compressore1.PtFr(9,9)", "error: PtFr: index out of range"},
                  {"get Compressore1.PtFr", "error: PtFr takes two indices"},
                  {"set RisultatiUnita.Pot_frig abc", "error: 13 Type mismatch"},
                  {"set RisultatiUnita.Pot_frig 1e39", "error: 6 Overflow"},
                  {"frobnicate", "error: unknown command frobnicate"},
                  {"call Nessuno.Procedura", "error: unknown procedure Nessuno.Procedura"},
                  {"call Mod_main.Log10 0", "error: 5 Invalid procedure call or argument"},
                  {"call Mod_main.Log10", "error: expected 1 arguments, got 0"},
                  {"call Mod_main.Log10 \"testo\"", "error: a number is expected"},
                  {"get RisultatiUnita.Pot_frig", "0"},
              });
}

// A failure whose text runs over several lines (a folder's failure says its
// cause on a line of its own) is answered on one line whatever kind of
// failure carries it, as is a procedure's answer: the next command's answer
// is the next line.
TEST(Probe, AnAnswerOverSeveralLinesIsGivenOnOne) {
    Prova::CartellaTemporanea cartella;
    // Each case holds the procedure's name, its body (throwing a failure of one kind, or answering
    // text) and the single line the probe must answer.
    const struct {
        const char* nome;
        std::function<std::string()> esito;
        const char* risposta;
    } casi[] = {
        {"Prova.ErroreDelProgramma",
         []() -> std::string {
             // A run-time error answers its number, then its text with the line break turned into
             // a space.
             throw Rt::Error(3000, "i dati non si possono scrivere in /x:\nil disco è pieno.");
         },
         "error: 3000 i dati non si possono scrivere in /x: il disco è pieno."},
        {"Prova.ErroreDelSistema",
         []() -> std::string {
             // The "\r\n" inside the folder's name comes out as one space, "/x uno", and the cause
             // follows the colon on the same line.
             throw Causa::Fallimento(Messaggi::DocumentoNonScritto, "/x\r\nuno", Causa::Operazione::Scrittura,
                                     Messaggi::DiscoPieno);
         },
         "error: Il documento non si può scrivere in /x uno: il disco è pieno."},
        {"Prova.ErroreDegliArgomenti", []() -> std::string { throw Sonda::ErroreArgomento("uno\ndue"); },
         "error: uno due"},
        {"Prova.Risposta", [] { return std::string("uno\ndue"); }, "uno due"},
    };
    // Each entry goes into the probe's procedure table, and each lambda refers to its element of
    // casi, which lives only as long as this test.
    for (const auto& c : casi) Sonda::Procedure()[c.nome] = [&c](std::vector<Sonda::Argomento>&) { return c.esito(); };
    Sonda::Sonda s;
    for (const auto& c : casi) {
        const std::string comando = std::string("call ") + c.nome;
        // Log10 100 answering 2 right after the call proves the failure took exactly one line: a
        // leftover second line would have been read as this answer.
        Esegui(s, {{comando.c_str(), c.risposta}, {"call Mod_main.Log10 100", "2"}});
    }
    // Removing the procedures keeps later tests from calling lambdas that refer to this test's
    // casi.
    for (const auto& c : casi) Sonda::Procedure().erase(c.nome);
}

TEST(Probe, CallsWithLiteralsArraysAndMembers) {
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    // Log10 1000 answers 2.9999999999999996, the computed double in full, not rounded to 3.
    // ValutaPolinomio gives 6 at 1 and 1−2+3 = 2 at −1. The 19 at 2 fits ScalaCapacity's elements
    // 0 to 4 taken as coefficients from the highest power down, 1·2⁴ + 3, with the rest zero.
    // FormattaValore of Null answers an empty line.
    Esegui(s, {
                  {"call Mod_main.Log10 1000", "2.9999999999999996"},
                  {"call Mod_Math.ValutaPolinomio {1,2,3} 1", "6"},
                  {"call Mod_Math.ValutaPolinomio {1,2,3} -1", "2"},
                  {"set CoeffScala.ScalaCapacity(0) 1", "ok"},
                  {"set CoeffScala.ScalaCapacity(4) 3", "ok"},
                  {"call Mod_Math.ValutaPolinomio CoeffScala.ScalaCapacity 2", "19"},
                  {"set RisultatiUnita.Pot_frig 12.34", "ok"},
                  {"call Mod_Math.FormattaValore RisultatiUnita.Pot_frig", "12.3"},
                  {"call Mod_Math.FormattaValore Null", ""},
              });
}

TEST(Probe, LogMessagesAndReset) {
    Prova::CartellaTemporanea cartella;
    {
        // db is destroyed at the end of the block, before the probe opens the same print database
        // and reads tbl_ERRORI.
        auto db = Connessioni::ApriStampa();
        db.AddNew("tbl_ERRORI", {{"NomeFunzione", "CHILLER"},
                                 {"NomeFamiglia", "QXA"},
                                 {"NomeModello", "QXA 30"},
                                 {"CodiceErrore", "002"},
                                 {"Descrizione", "Temperatura"},
                                 {"Data", "2026-12-13"}});
    }
    Ui::Finestre().MsgBox("Testo", 48, "Titolo");
    Ui::Finestre().ListAddItem("frmDettaglio.lstErrore", "QXA 30");
    Sonda::Sonda s;
    // log and messages answer a count line, then one line per entry with tab-separated fields. A
    // second messages answers 0, so reading the messages empties them, while the list control
    // keeps its item. reset returns both members and windows to their starting values: Pot_frig 0,
    // Visible False.
    Esegui(s, {
                  {"log", "1\nCHILLER\tQXA\tQXA 30\t002\tTemperatura\t2026-12-13"},
                  {"messages", "2\nTesto\t48\tTitolo\nfrmDettaglio.lstErrore.AddItem\tQXA 30"},
                  {"messages", "0"},
                  {"get frmDettaglio.lstErrore", "1\nQXA 30"},
                  {"get frmDettaglio1.txtaria", "0"},
                  {"set frmDettaglio1.txtaria 1500", "ok"},
                  {"get frmDettaglio1.txtaria", "1500"},
                  {"get frmDettaglio1.Visible", "False"},
                  {"set frmDettaglio1.Visible True", "ok"},
                  {"get frmDettaglio1.Visible", "True"},
                  {"clearlog", "ok"},
                  {"log", "0"},
                  {"set RisultatiUnita.Pot_frig 5", "ok"},
                  {"reset", "ok"},
                  {"get RisultatiUnita.Pot_frig", "0"},
                  {"get frmDettaglio1.Visible", "False"},
              });
}

TEST(Probe, EveryMemberRoundTrips) {
    // Every member listed by the registry can be read, and a value written
    // and read back is the value read (Singles and Doubles exactly).
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    // Elenco names each member. An array's entry carries its bounds in parentheses, and entries
    // marked dynamic are skipped.
    auto membri = Stato::Elenco();
    ASSERT_GT(membri.size(), 300u);
    int provati = 0;
    for (const std::string& m : membri) {
        std::string nome = m;
        if (auto p = m.find('('); p != std::string::npos) {
            if (m.find("dynamic") != std::string::npos) continue;
            // First element of an array: "(lo..hi[,lo2..hi2])".
            std::string b = m.substr(p + 1, m.size() - p - 2);
            std::string idx;
            for (std::string part : {b.substr(0, b.find(',')),
                                     b.find(',') == std::string::npos ? std::string() : b.substr(b.find(',') + 1)}) {
                if (part.empty()) continue;
                idx += (idx.empty() ? "" : ",") + part.substr(0, part.find(".."));
            }
            if (m.find("..") == std::string::npos) continue;  // an element of an array of records
            nome = m.substr(0, p) + "(" + idx + ")";
        }
        // Every listed member must be readable before anything is written to it.
        std::string prima = s.Esegui("get " + nome);
        ASSERT_EQ(prima.rfind("error", 0), std::string::npos) << nome << ": " << prima;
        Stato::Riferimento r;
        std::string err;
        ASSERT_TRUE(Stato::Risolvi(nome, r, err)) << err;
        // The value written fits the resolved type: text for String, 7 for Byte, -1 for Int, and
        // 0.3 for every other type.
        std::string valore = r.tipo == Stato::Tipo::String ? "testo di prova" : (r.tipo == Stato::Tipo::Byte ? "7" : "0.3");
        if (r.tipo == Stato::Tipo::Int) valore = "-1";
        ASSERT_EQ(s.Esegui("set " + nome + " " + valore), "ok") << nome;
        std::string letto = s.Esegui("get " + nome);
        // The text read, not the value written, is written back and compared. A Single set to 0.3
        // reads 0.300000012, so only the second reading must equal the first.
        ASSERT_EQ(s.Esegui("set " + nome + " " + letto), "ok") << nome;
        EXPECT_EQ(s.Esegui("get " + nome), letto) << nome;
        ++provati;
    }
    // More than 300 members checked means the skipped entries did not leave most of the registry
    // untried.
    EXPECT_GT(provati, 300);
}

TEST(Probe, DumpAnswersEveryValueOfAGroupInItsShortestText) {
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    // dump answers the number of values, then name=value lines in each member's shortest text that
    // reads back to the same value. A Single at 0.1 prints 0.1, not the 0.100000001 that get
    // answers.
    Esegui(s, {
                  {"set RisultatiIdraulici.Portata_acqua_ev 0.1", "ok"},         // a Single: as a float
                  {"set RisultatiIdraulici.DP_acqua_ev 16777217", "ok"},         // rounded to 16777216
                  {"set RisultatiIdraulici.Portata_acqua_cn 0.333333343", "ok"},  // the float nearest 1/3
                  {"set RisultatiIdraulici.DP_acqua_FC -2.5e-7", "ok"},
                  {"dump RisultatiIdraulici",
                   "9\nRisultatiIdraulici.Portata_acqua_ev=0.1\nRisultatiIdraulici.DP_acqua_ev=16777216\n"
                   "RisultatiIdraulici.Portata_acqua_cn=0.33333334\nRisultatiIdraulici.DP_acqua_cn=0\n"
                   "RisultatiIdraulici.Portata_reale_ev=0\nRisultatiIdraulici.DP_reale_ev=0\n"
                   "RisultatiIdraulici.Portata_reale_cn=0\nRisultatiIdraulici.DP_reale_cn=0\n"
                   "RisultatiIdraulici.DP_acqua_FC=-2.5e-07"},
                  {"set ElencoModelli.NumModelli 2", "ok"},
                  {"set ElencoModelli.CasoCalcolo 3", "ok"},
                  {"dump ElencoModelli",  // a dynamic array with its one element, an Integer, a Single
                   "3\nElencoModelli.Modelli(0)=\nElencoModelli.NumModelli=2\nElencoModelli.CasoCalcolo=3"},
                  {"dump Nessuno", "error: unknown group Nessuno"},
              });
    // Doubles, and the elements of a two-index array of a named record, each on its line.
    s.Esegui("set StatoCiclo.Tc_calc 0.1");
    s.Esegui("set Compressore1.PtFr(1,2) 1234.5");
    // A Double at 0.1 also prints as 0.1 in dump, where get gave 17 digits.
    const std::string ciclo = s.Esegui("dump StatoCiclo");
    EXPECT_NE(ciclo.find("\nStatoCiclo.Tc_calc=0.1\n"), std::string::npos) << ciclo;
    const std::string compressore = s.Esegui("dump Compressore1");
    EXPECT_NE(compressore.find("\nCompressore1.PtFr(1,2)=1234.5\n"), std::string::npos);
    // Element (0,0) being listed shows that dump walks every index from 0, not only the elements
    // that were set.
    EXPECT_NE(compressore.find("\nCompressore1.PtFr(0,0)=0\n"), std::string::npos);
    // The first line is the count of value lines. The count line ends with a newline and the last
    // value line does not, so newlines and values are equal in number: 2\na=1\nb=2 has two of
    // each.
    EXPECT_EQ(std::to_string(std::count(compressore.begin(), compressore.end(), '\n')),
              compressore.substr(0, compressore.find('\n')));
}

TEST(Probe, ExecutableReadsAScript) {
    Prova::CartellaTemporanea cartella(false);
    // EseguiSonda feeds the script to the probe executable; the comment line gets no answer, and
    // every command gets one line.
    std::string out = Prova::EseguiSonda(cartella.Path(),
                                         "# a comment\n"
                                         "set StatoCiclo.Te_calc 4.5\n"
                                         "get StatoCiclo.Te_calc\n"
                                         "call Mod_main.Log10 -1\n"
                                         "log\n");
    // The failed Log10 does not stop the script, and log still answers 0 because that error was
    // not entered in the error log.
    EXPECT_EQ(out, "ok\n4.5\nerror: 5 Invalid procedure call or argument\n0\n");
}

// Arguments and names the probe must refuse or keep apart, one case a line.
TEST(Probe, RefusesWhatTheEngineWouldNot) {
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    // 2147483648 is 2^31, one past the largest Integer. The indices 4294967297 and -4294967295
    // both become 1 when cut to 32 bits, so a wrapped index would have reached a valid element;
    // each must be refused. After the rate with machine type ZZ, ModelloCorrente reads empty, so
    // the refused rating left no model selected.
    Esegui(s, {
                  // Integer members take no NaN or infinity.
                  {"set StatoCiclo.Cont_est nan", "error: 6 Overflow"},
                  {"set StatoCiclo.Cont_est inf", "error: 6 Overflow"},
                  {"set StatoCiclo.Cont_est -inf", "error: 6 Overflow"},
                  {"set StatoCiclo.Cont_est 2147483648", "error: 6 Overflow"},
                  {"get StatoCiclo.Cont_est", "0"},
                  // An index beyond the int range is out of range, not wrapped.
                  {"get Compressore1.PtFr(4294967297,1)", "error: PtFr: index out of range"},
                  {"get Compressore1.PtFr(1,-4294967295)", "error: PtFr: index out of range"},
                  {"get Compressore1.PtFr(99999999999999999999999,1)", "error: PtFr: index out of range"},
                  // Unknown windows and controls.
                  {"set frmNonesiste.xyz 5", "error: unknown window frmNonesiste"},
                  {"get frmNonesiste.Visible", "error: unknown window frmNonesiste"},
                  {"get frmX.", "error: unknown window frmX"},
                  {"get frmDettaglio1.", "error: unknown control frmDettaglio1."},
                  {"set frmDettaglio1.txtNonesiste 5", "error: unknown control frmDettaglio1.txtNonesiste"},
                  {"get frmDettaglio1.txtNonesiste.Visible", "error: unknown control frmDettaglio1.txtNonesiste"},
                  {"get frmDettaglio1.txtaria", "0"},
                  // Unknown modes and machine types.
                  {"set SelezioneCorrente.TipoMacchina AW", "ok"},
                  {"rate \"QXA 50\" \"Nonsense\"", "error: unknown mode Nonsense"},
                  {"set SelezioneCorrente.TipoMacchina ZZ", "ok"},
                  {"rate \"QXA 50\" \"Raffreddamento\"", "error: unknown machine type ZZ"},
                  {"get SelezioneCorrente.ModelloCorrente", ""},
                  // Checked functions take no infinite argument.
                  {"call Mod_main.Log10 inf", "error: 6 Overflow"},
                  {"call Mod_main.Log10 1e400", "error: 6 Overflow"},
                  {"call Mod_main.Log10 nan", "error: 6 Overflow"},
              });
}

// A literal given for a by-reference parameter lives in the parameter
// itself: a copy of the parameter has its own value, and the procedure reads
// and writes a live value.
TEST(Probe, ByReferenceLiteralsBelongToTheirParameter) {
    using Sonda::Argomento;
    namespace detail = Sonda::detail;
    // This builds a numeric argument with the given value, its other fields left at their
    // defaults.
    auto numero = [](double x) {
        Argomento a;
        a.numero = x;
        return a;
    };
    {
        Argomento a = numero(5);
        // The copy holds its own Single: 99 written through p leaves copia at 5. The same holds
        // for the double, int and string cases below.
        detail::Parametro<Single&> p(a);
        detail::Parametro<Single&> copia(p);
        p.get() = 99;
        EXPECT_EQ(double(copia.get()), 5);
    }
    {
        Argomento a = numero(5);
        detail::Parametro<double&> p(a);
        detail::Parametro<double&> copia(p);
        p.get() = 99;
        EXPECT_EQ(copia.get(), 5);
    }
    {
        Argomento a = numero(5);
        detail::Parametro<int&> p(a);
        detail::Parametro<int&> copia(p);
        p.get() = 99;
        EXPECT_EQ(copia.get(), 5);
    }
    {
        Argomento a;
        a.tipo = Argomento::Tipo::Testo;
        a.testo = "cinque";
        detail::Parametro<std::string&> p(a);
        detail::Parametro<std::string&> copia(p);
        p.get() = "novantanove";
        EXPECT_EQ(copia.get(), "cinque");
    }
    {
        Argomento a = numero(1e10);
        // 1e10 is above the largest int, 2147483647, so binding it to an int& throws Rt::Error.
        EXPECT_THROW(detail::Parametro<int&>{a}, Rt::Error);
    }
    // Members of the same type stay bound.
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    // In the second call Pot_frig is given for the fifth parameter, and the procedure writes its
    // result into the member itself. The first call passes only literals and answers ok, with
    // nothing to read back.
    Esegui(s, {
                  {"call Mod_main.CalcolaPsicrometria 20 0 0 0 0 50 0 0 0 0", "ok"},
                  {"call Mod_main.CalcolaPsicrometria 20 0 0 0 RisultatiUnita.Pot_frig 50 0 0 0 0", "ok"},
                  {"get RisultatiUnita.Pot_frig", "38455.5078"},  // J/kg at 20 degC, 50 %
              });
}

// Two probes rating on one program folder at once, each emptying and reading
// the error log of the same print database: whichever opens the file while
// the other writes it (or checkpoints it as its connection closes) waits for
// the lock, and no command fails with "database is locked".
TEST(Probe, TwoProbesOnOneFolderWaitForEachOthersLocks) {
    Prova::CartellaTemporanea cartella(false);
    // Each of the two probes runs the block 150 times. Each round fills the log with one failed
    // rating and then empties it, so both probes write the same table often.
    constexpr int kVolte = 150;
    std::string script;
    for (int i = 0; i < kVolte; ++i)
        script +=
            "reset\n"
            "set SelezioneCorrente.TipoMacchina AW\n"
            "set SelezioneCorrente.IdFamiglia QXS\n"
            "set SelezioneCorrente.Refrigerante R410A\n"
            // Water at 60/55 degC in cooling: the rating fails and logs its cause.
            "set CondizioniCalcolo.Tw_in_ev 60\n"
            "set CondizioniCalcolo.Tw_out_ev 55\n"
            "set CondizioniCalcolo.Tsa_cn 35\n"
            "set CondizioniCalcolo.Ur_cn 40\n"
            "rate \"QXS 17\" \"Raffreddamento\"\n"
            "log\n"
            "clearlog\n";
    const auto d = cartella.Path();
    std::ofstream(d / "script.txt") << script;
    // Both probes read the same script and use the same folder. Each writes its stdout and stderr
    // into its own file.
    std::string sonda = std::string("'") + VANTIX_PROBE_EXE + "' --folder '" + d.string() + "' < '" +
                        (d / "script.txt").string() + "' > '";
    // The & runs the two probes at once inside a subshell, and wait holds the command until both
    // have ended.
    const std::string cmd = "(" + sonda + (d / "uno.txt").string() + "' 2>&1 & " + sonda +
                            (d / "due.txt").string() + "' 2>&1 & wait)";
    // wait without operands exits 0 whatever the probes' status, so the output files, not this
    // status, show how each probe fared.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* uscita : {"uno.txt", "due.txt"}) {
        std::ifstream f(d / uscita);
        int falliti = 0, errori = 0;
        std::string primo;
        for (std::string riga; std::getline(f, riga);) {
            // Each round's rate answers failed, so a probe that ran every round has exactly kVolte
            // of them.
            falliti += riga == "failed";
            // Only the first error line is kept, for the failure message, while errori counts them
            // all, a locked database included.
            if (riga.rfind("error:", 0) == 0 && errori++ == 0) primo = riga;
        }
        EXPECT_EQ(errori, 0) << uscita << ": " << primo;
        EXPECT_EQ(falliti, kVolte) << uscita;
    }
}
