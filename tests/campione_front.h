#pragma once
// Test families of the main window's selection chain, written into the
// private copy of the engineering database (tests/support.h) in place of the
// sample families, so that the tests do not depend on the sample data.
//
//   family  type refrigerant version flags      brands    shown  limits  modes
//   TAW     AW   R410A       cooling only       Quarneti  yes    AW      0
//   TAWN    AW   R410A       cooling only       Quarneti  yes    none    none
//   TAWH    AW   R32         heat pump          Quarneti  yes    AW      0 1
//   THID    AW   R410A       cooling only       Quarneti  no     AW      0
//   TWW     WW   R134a       cooling only       Quarneti  yes    WW      0 1
//   TPA     PA   R410A       4-pipe             Quarneti  yes    PA      0 1 3 4 5
//   TPAX    PA   R410A       all four flags     Quarneti  yes    PA      0 1 3 4 5
//   TZIR    PW   R410A       cooling only       Zirel     yes    PW      0 1
//
// Models: TAW 10, TAW 15 (Ordinale 1), TAW 20 (Ordinale 2), TAW 98 (heat
// pump), TAW 99 (R407C), all with the fixed-speed compressor CF; TAWH 10
// (CV1, 30..90 Hz), TAWH 20 (CV2, 25..120 Hz), TAWH 30 (CVN, no minimum,
// 100 Hz); TWW 10 (CF). String 950 describes TAW, 951 TWW.
#include <string>

#include "data/connessioni.h"

namespace CampioneFront {

inline void Prepara() {
    auto& db = Connessioni::Dati();
    for (const char* t : {"Famiglie", "Macchine", "Compressori", "Famiglia_Modo", "Limiti"})
        db.Execute("DELETE FROM " + Db::QuoteIdentifier(t));
    struct Famiglia {
        const char *id, *fluido, *tipo;
        int pdc, frc, due, quattro, quarneti, zirel, visualizza;
        const char *descrizione, *immagine;
        int descriz;
    };
    const Famiglia famiglie[] = {
        {"TAW", "R410A", "AW", 0, 0, 0, 0, -1, 0, -1, "Chiller TAW", "QXA.png", 950},
        {"TAWN", "R410A", "AW", 0, 0, 0, 0, -1, 0, -1, "Chiller TAWN", "", 0},
        {"TAWH", "R32", "AW", -1, 0, 0, 0, -1, 0, -1, "Pompa di calore TAWH", "manca.png", 0},
        {"THID", "R410A", "AW", 0, 0, 0, 0, -1, 0, 0, "Nascosta", "", 0},
        {"TWW", "R134a", "WW", 0, 0, 0, 0, -1, 0, -1, "Acqua acqua TWW", "", 951},
        {"TPA", "R410A", "PA", 0, 0, 0, -1, -1, 0, -1, "Polivalente TPA", "", 0},
        {"TPAX", "R410A", "PA", -1, -1, -1, -1, -1, 0, -1, "Polivalente TPAX", "", 0},
        {"TZIR", "R410A", "PW", 0, 0, 0, 0, 0, -1, -1, "Zirel PW", "", 0},
    };
    for (auto& f : famiglie)
        db.AddNew("Famiglie", {{"ID_Famiglia", f.id},
                               {"Fluido", f.fluido},
                               {"Tipo", f.tipo},
                               {"PDC", f.pdc},
                               {"FRC", f.frc},
                               {"DueTubi", f.due},
                               {"QuattroTubi", f.quattro},
                               {"Zirel", f.zirel},
                               {"Quarneti", f.quarneti},
                               {"Palvin", 0},
                               {"Orba", 0},
                               {"Epra", 0},
                               {"Morvalinda", 0},
                               {"ZirelEstero", 0},
                               {"Bexara", 0},
                               {"Visualizza", f.visualizza},
                               {"Descrizione", f.descrizione},
                               {"Immagine", f.immagine},
                               {"ID_Descriz", f.descriz}});
    struct Modi {
        const char* id;
        int m[6];
    };
    const Modi modi[] = {{"TAW", {-1, 0, 0, 0, 0, 0}},     {"TAWH", {-1, -1, 0, 0, 0, 0}},
                         {"THID", {-1, 0, 0, 0, 0, 0}},    {"TWW", {-1, -1, 0, 0, 0, 0}},
                         {"TPA", {-1, -1, 0, -1, -1, -1}}, {"TPAX", {-1, -1, 0, -1, -1, -1}},
                         {"TZIR", {-1, -1, 0, 0, 0, 0}}};
    for (auto& m : modi)
        db.AddNew("Famiglia_Modo", {{"ID_Famiglia", m.id},
                                    {"optModo(0)", m.m[0]},
                                    {"optModo(1)", m.m[1]},
                                    {"optModo(2)", m.m[2]},
                                    {"optModo(3)", m.m[3]},
                                    {"optModo(4)", m.m[4]},
                                    {"optModo(5)", m.m[5]}});
    const char* limiti[][2] = {{"TAW", "AW"}, {"TAWH", "AW"}, {"THID", "AW"}, {"TWW", "WW"},
                               {"TPA", "PA"}, {"TPAX", "PA"}, {"TZIR", "PW"}};
    for (auto& l : limiti) db.AddNew("Limiti", {{"ID_Famiglia", l[0]}, {"IDTipoLimite", l[1]}});
    db.AddNew("Compressori", {{"ID_Compr", "CF"}, {"Frequenza", 0}});
    db.AddNew("Compressori",
              {{"ID_Compr", "CV1"}, {"Frequenza", -1}, {"Freq_Min", 30.0}, {"Freq_Max", 90.0}});
    db.AddNew("Compressori",
              {{"ID_Compr", "CV2"}, {"Frequenza", -1}, {"Freq_Min", 25.0}, {"Freq_Max", 120.0}});
    db.AddNew("Compressori",
              {{"ID_Compr", "CVN"}, {"Frequenza", -1}, {"Freq_Min", Variant()}, {"Freq_Max", 100.0}});
    struct Modello {
        const char *nome, *famiglia, *fluido;
        int pdc, ordinale;
        const char* compressore;
    };
    const Modello modelli[] = {
        {"TAW 20", "TAW", "R410A", 0, 2, "CF"},   {"TAW 15", "TAW", "R410A", 0, 1, "CF"},
        {"TAW 10", "TAW", "R410A", 0, 1, "CF"},   {"TAW 98", "TAW", "R410A", -1, 1, "CF"},
        {"TAW 99", "TAW", "R407C", 0, 1, "CF"},   {"TAWH 30", "TAWH", "R32", -1, 3, "CVN"},
        {"TAWH 10", "TAWH", "R32", -1, 1, "CV1"}, {"TAWH 20", "TAWH", "R32", -1, 2, "CV2"},
        {"TWW 10", "TWW", "R134a", 0, 1, "CF"},
    };
    for (auto& m : modelli)
        db.AddNew("Macchine", {{"Macchina", m.nome},
                               {"ID_Famiglia", m.famiglia},
                               {"Fluido", m.fluido},
                               {"PDC", m.pdc},
                               {"Ordinale", m.ordinale},
                               {"Id_Compr1", m.compressore}});
    db.Execute("DELETE FROM \"Lingue\" WHERE \"ID_Stringa\" IN (950, 951)");
    db.AddNew(
        "Lingue",
        {{"ID_Stringa", 950}, {"ITALIANO", "Refrigeratore di prova"}, {"TEDESCO", "Testkaltwassersatz"}});
    db.AddNew("Lingue", {{"ID_Stringa", 951}, {"ITALIANO", "Acqua-acqua di prova"}});
}

}  // namespace CampioneFront
