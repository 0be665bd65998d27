#pragma once
// Families at a maker's catalogue size, made in the engineering database of a
// private copy of the program folder: the 20 models of QXS copied over and
// over under new names into families of 200 and 2000 models (QXS200,
// QXS2000), with the same records, flags, modes and limits ("QXS200 17.0",
// "QXS200 17.1", ...); and their failing twins (QXS200F, QXS2000F), whose
// every model has condenser fans moving 500 m3/h, far too little air for its
// compressors, so that its condensing temperature leaves the allowed range.
#include <filesystem>
#include <map>
#include <string>

#include "common/program_folder.h"
#include "common/settings.h"
#include "data/db.h"

namespace ProvaCatalogo {

// A generated family: its code and number of models.
struct Famiglia {
    std::string codice;
    int modelli = 0;
};

inline constexpr int ModelliQXS = 20;

inline Famiglia Generata(int modelli, bool falliscono) {
    return {"QXS" + std::to_string(modelli) + (falliscono ? "F" : ""), modelli};
}

// Copies the rows of family QXS of `tabella`, each column written as
// `espressioni` gives it (the others as they are).
inline void CopiaRighe(Db::Database& db, const std::string& tabella,
                       const std::map<std::string, std::string>& espressioni, const Db::Params& valori) {
    std::string colonne, scelte;
    for (const auto& c : db.TableColumns(tabella)) {
        if (!colonne.empty()) colonne += ", ", scelte += ", ";
        colonne += Db::QuoteIdentifier(c);
        auto e = espressioni.find(c);
        scelte += e != espressioni.end() ? e->second : Db::QuoteIdentifier(c);
    }
    db.Execute("INSERT INTO " + Db::QuoteIdentifier(tabella) + " (" + colonne + ") SELECT " + scelte + " FROM " +
                   Db::QuoteIdentifier(tabella) + " WHERE \"ID_Famiglia\" = 'QXS'",
               valori);
}

// Into the engineering database of the program folder `dir`: the four
// families above.
inline void GeneraFamiglie(const std::filesystem::path& dir) {
    auto db = Db::Database::Open((dir / Cartella::NomeDatabaseDati).string(), Db::Database::Mode::Encrypted,
                                 Settings::Get(Settings::ChiaveDatabase));
    Db::Transaction t(db);
    for (bool falliscono : {false, true})
        for (int modelli : {200, 2000}) {
            const Famiglia f = Generata(modelli, falliscono);
            CopiaRighe(db, "Famiglie", {{"ID_Famiglia", "?"}, {"Descrizione", "\"Descrizione\" || ?"}},
                       {Variant(f.codice), Variant(" (" + f.codice + ")")});
            for (const char* tabella : {"Famiglia_Modo", "Limiti"})
                CopiaRighe(db, tabella, {{"ID_Famiglia", "?"}}, {f.codice});
            for (int k = 0; k < modelli / ModelliQXS; ++k)
                CopiaRighe(db, "Macchine",
                           {{"Macchina", "? || substr(\"Macchina\", 4) || ?"}, {"ID_Famiglia", "?"}},
                           {Variant(f.codice), Variant(std::string(".").append(std::to_string(k))),
                            Variant(f.codice)});
            if (falliscono)
                db.Execute("UPDATE \"Macchine\" SET \"Portata_aria_cn\" = 500 WHERE \"ID_Famiglia\" = ?", {f.codice});
        }
    t.Commit();
}

}  // namespace ProvaCatalogo
