#pragma once
// What the tests of the print run share: a sample family chosen as the main
// window's compute action leaves it (family record, stored conditions of
// every mode, the detail window's sound fields), and the rows of a result
// table read back in report order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/CondizioniStampa.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/machine_records.h"
#include "inputs/condizioni.h"
#include "probe/probe.h"
#include "tests/support.h"

namespace ProvaTabelle {

struct Famiglia {
    const char* tipo;
    const char* famiglia;
    int pdc = 0, frc = 0, quattroTubi = 0;
    std::vector<int> modi;  // the enabled modes
};

// The selection of a family with the family's default conditions stored for
// every mode, the sound fields of the detail window at 10 m and Q = 2 and no
// humidity or condensing box shown on the main window.
inline void Scegli(const Famiglia& f) {
    auto& s = SelezioneCorrente;
    s.TipoMacchina = f.tipo;
    s.IdFamiglia = f.famiglia;
    s.Refrigerante = "R410A";
    s.FlagPDC = f.pdc;
    s.FlagFRC = f.frc;
    s.FlagQuattroTubi = f.quattroTubi;
    s.FlagDueTubi = f.quattroTubi ? 0 : -1;
    Mod_main::LeggiFamiglia();
    Mod_main::CaricaDefaultModi(f.famiglia);
    auto range = Condizioni::RangeFamiglia(f.famiglia);
    CondizioniStampa.FlagInverter = range.Variabile ? -1 : 0;
    auto& m = Ui::Forms("frminput");
    m("frmFrequenza").SetVisible(range.Variabile);
    for (const char* c : {"txtUtUrC", "txtDSUrC", "txtDSTcond"}) m(c).SetVisible(false);
    for (int i = 0; i < 6; ++i) ElencoFamiglie.ModiAbilitati(i) = 0;
    for (int i : f.modi) ElencoFamiglie.ModiAbilitati(i) = -1;
    auto& d = Ui::Forms("frmDettaglio1");
    d("txtDistanza").SetText("10");
    auto& q = d("cboDirezione");
    q.Clear();
    for (const char* v : {"1", "2", "4", "8"}) q.AddItem(v);
    q.SetListIndex(1);
}

// The rows of a result table by group and position: group, position,
// caption, unit and value ("<Null>" for no value), tab-separated.
inline std::vector<std::string> Righe(const std::string& tabella) {
    auto db = Connessioni::ApriStampa();
    auto rs = db.OpenRecordset("SELECT * FROM " + Db::QuoteIdentifier(tabella) + " ORDER BY Gruppo, Indice");
    std::vector<std::string> out;
    for (; !rs.Fine(); rs.MoveNext()) {
        const auto& v = rs.Field("ValoreMin");
        out.push_back(std::to_string(rs.Field("Gruppo").AsLong()) + "\t" + std::to_string(rs.Field("Indice").AsLong()) +
                      "\t" + rs.Field("Descrizione").AsText() + "\t" + rs.Field("UnitaMis").AsText() + "\t" +
                      (v.IsNull() ? std::string("<Null>") : v.AsText()));
    }
    return out;
}

// The tab-separated fields of a row as Righe gives it.
inline std::vector<std::string> Campi(const std::string& riga) {
    std::vector<std::string> c;
    size_t a = 0, b;
    while ((b = riga.find('\t', a)) != std::string::npos) {
        c.push_back(riga.substr(a, b - a));
        a = b + 1;
    }
    c.push_back(riga.substr(a));
    return c;
}

// Compares a text with the expected file (tests/data/...), or rewrites the
// file when VANTIX_AGGIORNA_ATTESI is set (after a deliberate change of the
// sample figures).
inline void ConfrontaConAttesi(const std::string& testo, const std::string& file) {
    if (std::getenv("VANTIX_AGGIORNA_ATTESI") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << testo;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << file;
    std::stringstream atteso;
    atteso << in.rdbuf();
    EXPECT_EQ(testo, atteso.str()) << file;
}

}  // namespace ProvaTabelle
