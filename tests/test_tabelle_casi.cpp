// The four tables of the calculation cases say the same of every machine type
// and mode: the selection run's branches (selection/casi_selezione.cpp), the
// detail window's recompute (detail/ricalcolo.cpp), the recompute that the
// report and the workbook export share (print/ricalcola_stampa.cpp) and the
// probe's rate (solvers/casi_calcolo.cpp). The detail window's table is the
// reference; each caller is compared with it on the dispatcher, the steps
// before it, the steps after it and the members the conditions go into.
//
// What may differ between callers, and only that, is written in `Chiamanti`
// and `InPiuDelDettaglio` below:
// - where the conditions come from (the main window's boxes, the detail
//   window's, the per-mode store, whose slots bear the boxes' names, or none
//   for the probe, whose conditions are set member by member) and how a
//   glycol percentage is read (a regional number or its leading number): a
//   glycol is compared as the box it stands for, a slot of the store as the
//   glycol box of the mode that mirrors it, for a 2-pipe and a 4-pipe unit;
// - whether the row runs the glycol check, only in the pairs of
//   `ControlloGlicoleDiverso`, each with its reason;
// - the free-cooling coil's water and air, read only for the free-cooling
//   version (`DaConFRC`): each caller reads them where it needs them (the
//   detail window before its table, whatever the mode);
// - which pairs a caller rates: the report those of the detail window, the
//   selection run no close-control type (its rules also give a layout code to
//   pairs no family offers), the probe every pair (the row of the type, or
//   the chiller);
// - the steps after the dispatcher that only set what the detail grid and
//   the report read (copies and zeroings): the selection run's grid and the
//   probe's dump read the state as the rating leaves it, so they take only
//   the steps that rate something (the procedures: the free-cooling coils);
// - a member one caller's table reads beside the others' (`InPiuDelDettaglio`).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiFamiglia.h"
#include "common/ValoriModo.h"
#include "common/codici.h"
#include "common/registry.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "detail/ricalcolo.h"
#include "print/stampa.h"
#include "selection/selezione.h"
#include "solvers/casi_calcolo.h"
#include "tests/support.h"

namespace {

using namespace CasiCalcolo;
using Codici::Modo;
using Codici::Tipo;

// A member of the calculation state by its name ("RisultatiUnita.Pot_frig"),
// through the reflection that reaches every member.
std::string NomeDel(const void* membro) {
    static const std::map<const void*, std::string> nomi = [] {
        std::map<const void*, std::string> m;
        for (const auto& n : Stato::Elenco()) {
            if (n.find('(') != std::string::npos) continue;  // arrays: no Single of a step
            Stato::Riferimento r;
            std::string errore;
            if (Stato::Risolvi(n, r, errore)) m.emplace(r.ptr, n);
        }
        return m;
    }();
    auto i = nomi.find(membro);
    return i == nomi.end() ? "(a member outside the state)" : i->second;
}

std::string Descrivi(const Passo& p) {
    switch (p.tipo) {
        case Passo::Tipo::Copia:
            return "Copia(" + NomeDel(p.membro) + ", " + NomeDel(p.da) + ")";
        case Passo::Tipo::Valore:
            return p.valore == 0 ? "Azzera(" + NomeDel(p.membro) + ")"
                                 : NomeDel(p.membro) + " := " + Stato::FormatDouble(p.valore);
        case Passo::Tipo::Procedura:
            return std::string("Chiama(") + (p.nome ? p.nome : "?") + ")";
    }
    return "?";
}

std::vector<std::string> Descrivi(const std::vector<Passo>& passi) {
    std::vector<std::string> out;
    for (const auto& p : passi) out.push_back(Descrivi(p));
    return out;
}

// The steps after the dispatcher that rate something: the procedures.
std::vector<std::string> CheValutano(const std::vector<Passo>& passi) {
    std::vector<std::string> out;
    for (const auto& p : passi)
        if (p.tipo == Passo::Tipo::Procedura) out.push_back(Descrivi(p));
    return out;
}

// The glycol box of a mode that a glycol slot stands for, for a 2-pipe unit
// (`quattroTubi` false) or a 4-pipe one: a box of a window is itself; a slot
// of the per-mode store ("GlicoleFreddo") is the box (txtUtGlic, txtdsGlic)
// whose slot it is in the mode's record.
std::string BoxDelGlicole(const std::string& slot, Modo modo, bool quattroTubi) {
    Stato::Riferimento r;
    std::string errore;
    if (!Stato::Risolvi("ValoriModo." + slot, r, errore)) return slot;  // a window's box
    const auto& fatti = Codici::Fatti(modo);
    std::string box;
    for (auto [casella, g] :
         {std::pair{"txtUtGlic", fatti.glicoleUtente}, {"txtdsGlic", fatti.glicoleSorgente}}) {
        const auto membro = quattroTubi ? g.quattroTubi : g.normale;
        if (membro && &(ValoriModo.*membro) == r.ptr)
            box += (box.empty() ? "" : " and ") + std::string(casella);
    }
    return box.empty() ? "the store's " + slot + ", which no glycol box of the mode stands for" : box;
}

// What a row puts into the calculation state, by member: the box (or the
// store's slot of that name) or the fixed value of a temperature or a
// humidity; for a glycol percentage, read as a number or as a glycol, the
// glycol box it stands for in a 2-pipe and in a 4-pipe unit; the slot of
// anything else read like a glycol. The free-cooling coil's conditions are
// left out.
std::map<std::string, std::string> Condizioni(const Caso& c, Modo modo) {
    auto glicole = [](const Single* m) {
        return m == &CondizioniCalcolo.Glic_ev || m == &CondizioniCalcolo.Glic_cn;
    };
    auto box = [&](const char* slot, const char* slot4Tubi) {
        return "glycol of " + BoxDelGlicole(slot, modo, false) + ", 4-pipe " +
               BoxDelGlicole(slot4Tubi ? slot4Tubi : slot, modo, true);
    };
    std::map<std::string, std::string> out;
    for (const auto& k : c.condizioni) {
        if (k.quando == Condizione::Quando::SoloConFRC) continue;
        out[NomeDel(k.membro)] = glicole(k.membro) && k.slot ? box(k.slot, nullptr)
                                 : k.slot                    ? k.slot
                                                             : "= " + Stato::FormatDouble(k.valore);
    }
    for (const auto& g : c.glicoli)
        out[NomeDel(g.membro)] = glicole(g.membro) ? box(g.slot, g.slot4Tubi) : g.slot;
    return out;
}

// A version of a machine type: FlagPDC and FlagFRC.
struct Versione {
    double pdc = 0, frc = 0;
};

// The callers and what each does by design.
struct Chiamante {
    const char* nome;
    // The case the caller applies to the pair in that version; none when it
    // rates nothing.
    std::function<std::optional<Caso>(Tipo, Modo, Versione)> caso;
    bool closeControl;  // rates the close-control types
    // The pairs of the types it rates that have a case: those the detail
    // window rates, every pair (the probe), or those and any its rules give
    // (the selection run: a layout code for a pair no family offers).
    enum class Coppie { DelDettaglio, Tutte, AncheAltre } coppie;
    bool condizioni;  // reads the conditions from a source
    bool mostra;      // its steps after the dispatcher also set what the detail grid and the report read
};

std::optional<Caso> DallaTabella(const Tabella& t, Tipo tipo, Modo modo) {
    const Caso* c = Trova(t, Codici::Codice(tipo), Codici::Codice(modo));
    return c ? std::optional<Caso>(*c) : std::nullopt;
}

std::optional<Caso> DellaSelezione(Tipo tipo, Modo modo, Versione v) {
    const int codice = Risultati::CasoDi(Codici::Codice(tipo), v.pdc, v.frc, Codici::Codice(modo));
    const Risultati::Ramo* r = Risultati::RamoDelCaso(codice, Codici::Codice(modo));
    return r ? std::optional<Caso>(r->caso) : std::nullopt;
}

constexpr const char kDettaglio[] = "detail window";
constexpr const char kStampa[] = "report and export";
constexpr const char kSelezione[] = "selection run";
constexpr const char kSonda[] = "probe's rate";

const Chiamante Chiamanti[] = {
    {kStampa, [](Tipo t, Modo m, Versione) { return DallaTabella(Stampa::CasiRicalcolo(), t, m); }, true,
     Chiamante::Coppie::DelDettaglio, true, true},
    {kSelezione, DellaSelezione, false, Chiamante::Coppie::AncheAltre, true, false},
    {kSonda, [](Tipo t, Modo m, Versione) { return DallaTabella(DispatchDelTipoEModo(), t, m); }, true,
     Chiamante::Coppie::Tutte, false, false},
};

// A member that a caller's table reads and the detail window's does not.
struct InPiu {
    const char* chiamante;
    Tipo tipo;
    std::optional<Modo> modo;  // none: every mode
    const char* membro;
};
const InPiu InPiuDelDettaglio[] = {
    // The report's hot water of a multi-purpose water unit also stores the
    // source-side air box.
    {kStampa, Tipo::PW, Modo::ACS, "CondizioniCalcolo.Tsa_ev"},
    // The export reads the air flow typed for a chilled-water unit; the
    // dispatcher reads it again from the detail window's box, as it does for
    // the detail window.
    {kStampa, Tipo::WR, std::nullopt, "CondizioniBatteriaAcqua.Portata_aria_txt"},
};

// The pairs whose glycol check a caller runs and the detail window does not.
struct ControlloDiverso {
    const char* chiamante;
    Tipo tipo;
    Modo modo;
};
const ControlloDiverso ControlloGlicoleDiverso[] = {
    // An air-source multi-purpose unit heating or making hot water: the
    // detail window's recompute reads its glycol box as it stands, with no
    // check; the selection run and the recompute of the report and the
    // export raise it to the minimum of the leaving water, as they do for
    // every water-making type.
    {kSelezione, Tipo::PA, Modo::Riscaldamento},
    {kStampa, Tipo::PA, Modo::Riscaldamento},
    {kSelezione, Tipo::PA, Modo::ACS},
    {kStampa, Tipo::PA, Modo::ACS},
};

// The versions in which the sample families offer each pair (the main window
// enables a family's modes from Famiglia_Modo); the motor-evaporating version,
// with all four flags set, is chosen with the flags at 0.
std::map<std::pair<Tipo, Modo>, std::vector<Versione>> VersioniOfferte() {
    std::map<std::pair<Tipo, Modo>, std::vector<Versione>> out;
    auto& db = Connessioni::Dati();
    auto f = db.OpenRecordset("SELECT ID_Famiglia, Tipo, PDC, FRC, DueTubi, QuattroTubi FROM Famiglie");
    for (; !f.Fine(); f.MoveNext()) {
        const auto tipo = Codici::TipoDi(f.Field("Tipo").AsText());
        if (!tipo) continue;
        Versione v{f.Field("PDC").AsDouble(), f.Field("FRC").AsDouble()};
        if (v.pdc && v.frc && f.Field("DueTubi").AsDouble() && f.Field("QuattroTubi").AsDouble()) v = {};
        auto m =
            db.OpenRecordset("SELECT * FROM Famiglia_Modo WHERE ID_Famiglia = ?", {f.Field("ID_Famiglia")});
        if (m.Fine()) continue;
        for (int i = 0; i < Codici::NumModi; ++i)
            if (m.Field("optModo(" + std::to_string(i) + ")").AsDouble() != 0)
                out[{*tipo, Modo(i)}].push_back(v);
    }
    return out;
}

// The dispatcher of a case for a family without and with screw compressors.
std::vector<std::string> Dispatcher(const Caso& c) {
    std::vector<std::string> out;
    const auto vite = DatiFamiglia.Cp_vite;
    for (double v : {0.0, -1.0}) {
        DatiFamiglia.Cp_vite = v;
        out.push_back(c.dispatcher.Nome());
    }
    DatiFamiglia.Cp_vite = vite;
    return out;
}

// The pairs of `ControlloGlicoleDiverso` compared.
std::set<const ControlloDiverso*> diversiVisti;

void Confronta(const Chiamante& chi, Tipo tipo, Modo modo, const Caso& atteso, const Caso& caso) {
    SCOPED_TRACE(chi.nome);
    EXPECT_EQ(Dispatcher(caso), Dispatcher(atteso));
    EXPECT_EQ(Descrivi(caso.prima), Descrivi(atteso.prima));
    EXPECT_EQ(Descrivi(caso.dopo), chi.mostra ? Descrivi(atteso.dopo) : CheValutano(atteso.dopo));
    if (!chi.condizioni) return;
    const ControlloDiverso* diverso = nullptr;
    for (const auto& d : ControlloGlicoleDiverso)
        if (std::string(d.chiamante) == chi.nome && d.tipo == tipo && d.modo == modo) diverso = &d;
    if (diverso) {
        diversiVisti.insert(diverso);
        EXPECT_NE(caso.controlloGlicole, atteso.controlloGlicole) << "the glycol check is now alike";
    } else {
        EXPECT_EQ(caso.controlloGlicole, atteso.controlloGlicole) << "the glycol check";
    }
    auto condizioni = Condizioni(caso, modo);
    for (const auto& p : InPiuDelDettaglio) {
        if (std::string(p.chiamante) == chi.nome && p.tipo == tipo && (!p.modo || *p.modo == modo)) {
            EXPECT_EQ(condizioni.erase(p.membro), 1u) << p.membro << " is no longer read";
        }
    }
    EXPECT_EQ(condizioni, Condizioni(atteso, modo));
}

TEST(TabelleCasi, EveryCallerRatesEachPairAsTheDetailWindow) {
    Prova::CartellaTemporanea cartella;
    const auto offerte = VersioniOfferte();
    std::set<const Risultati::Ramo*> rami;  // the selection's branches compared
    int confronti = 0;
    for (int t = 0; t < Codici::NumTipi; ++t) {
        for (int m = 0; m < Codici::NumModi; ++m) {
            const Tipo tipo = Tipo(t);
            const Modo modo = Modo(m);
            SCOPED_TRACE(std::string(Codici::Codice(tipo)) + " " + Codici::Codice(modo));
            const auto atteso = DallaTabella(Dettaglio::CasiDettaglio(), tipo, modo);
            const bool closeControl = Codici::Fatti(tipo).CloseControl();
            std::vector<Versione> versioni = {{}};
            if (auto o = offerte.find({tipo, modo}); o != offerte.end()) {
                versioni = o->second;
                EXPECT_TRUE(atteso) << "a family offers it and the detail window does not rate it";
            }
            for (const auto& chi : Chiamanti) {
                for (const auto& v : versioni) {
                    SCOPED_TRACE("FlagPDC " + std::to_string(int(v.pdc)) + " FlagFRC " +
                                 std::to_string(int(v.frc)));
                    const auto caso = chi.caso(tipo, modo, v);
                    if (closeControl && !chi.closeControl) {
                        EXPECT_FALSE(caso) << chi.nome << " rates no close-control unit";
                        continue;
                    }
                    if (!atteso) {
                        if (chi.coppie == Chiamante::Coppie::Tutte) {
                            EXPECT_TRUE(caso) << chi.nome;
                        } else if (chi.coppie == Chiamante::Coppie::DelDettaglio) {
                            EXPECT_FALSE(caso) << chi.nome;
                        }
                        continue;
                    }
                    ASSERT_TRUE(caso) << chi.nome << " has no case";
                    Confronta(chi, tipo, modo, *atteso, *caso);
                    ++confronti;
                    if (std::string(chi.nome) == kSelezione)
                        rami.insert(Risultati::RamoDelCaso(
                            Risultati::CasoDi(Codici::Codice(tipo), v.pdc, v.frc, Codici::Codice(modo)),
                            Codici::Codice(modo)));
                }
            }
        }
    }
    EXPECT_GT(confronti, 0);
    // Every branch of the selection run was compared in a version that offers it.
    for (const auto& r : Risultati::Rami())
        EXPECT_TRUE(rami.count(&r)) << "branch " << r.codice << " was not compared";
    for (const auto& d : ControlloGlicoleDiverso)
        EXPECT_TRUE(diversiVisti.count(&d)) << d.chiamante << " " << Codici::Codice(d.tipo) << " "
                                            << Codici::Codice(d.modo) << " was not compared";
}

// The comparison above names a procedure by the name its step runs under:
// in every table a name is one procedure and a procedure has one name.
TEST(TabelleCasi, AProcedureOfTheStepsHasOneName) {
    std::map<std::string, void (*)()> perNome;
    std::map<void (*)(), std::string> perProcedura;
    auto vedi = [&](const std::vector<Passo>& passi) {
        for (const auto& p : passi) {
            if (p.tipo != Passo::Tipo::Procedura) continue;
            SCOPED_TRACE(p.nome);
            auto [n, nuovoNome] = perNome.emplace(p.nome, p.procedura);
            EXPECT_EQ(n->second, p.procedura) << "two procedures under one name";
            auto [q, nuovaProcedura] = perProcedura.emplace(p.procedura, p.nome);
            EXPECT_EQ(q->second, p.nome) << "one procedure under two names";
        }
    };
    auto tabella = [&](const Tabella& t) {
        for (const auto& c : t) vedi(c.prima), vedi(c.dopo);
    };
    tabella(Dettaglio::CasiDettaglio());
    tabella(Stampa::CasiRicalcolo());
    tabella(DispatchDelTipoEModo());
    for (const auto& r : Risultati::Rami()) vedi(r.caso.prima), vedi(r.caso.dopo);
    for (const auto* p : {&Passi::PreparaPompaDiCalore(), &Passi::AcquaBatteriaDalBasso(),
                          &Passi::BatterieFreecooling(), &Passi::AcquaUtenteAlCondensatore()})
        vedi(*p);
    EXPECT_FALSE(perNome.empty());
}

}  // namespace
