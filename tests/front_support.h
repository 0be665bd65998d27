#pragma once
// What the tests of the main window's logic share: a private program folder
// with the test families, the settings folder inside it, the decimal
// separator of the case, and the messages shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "tests/campione_front.h"
#include "tests/support.h"

namespace ProvaFront {

struct Messaggio {
    std::string testo;
    int stile;
    std::string titolo;
    bool operator==(const Messaggio&) const = default;
};

inline std::vector<Messaggio> Mostrati() {
    std::vector<Messaggio> out;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) out.push_back({e.Msg.Testo, e.Msg.Stile, e.Msg.Titolo});
    return out;
}

inline void PrintTo(const Messaggio& m, std::ostream* os) {
    *os << "[" << m.testo << "|" << m.stile << "|" << m.titolo << "]";
}

// A number written with a point, in the regional format of the case.
inline std::string N(const std::string& s) {
    return FormatoNumeri::ConSeparatore(s);
}

class Base {
  public:
    explicit Base(char separatore = '.') : cartella_(true) {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        FormatoNumeri::ImpostaSeparatoreDecimale(separatore);
        CampioneFront::Prepara();
        // The string table of the chosen language, as the language load leaves it.
        DatiLingua.LinguaColonna = "ITALIANO";
        auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"Lingue\" ORDER BY \"ID_Stringa\"");
        for (; !rs.Fine(); rs.MoveNext()) {
            int n = static_cast<int>(rs.Field("ID_Stringa").AsLong());
            DatiLingua.Stringhe.ReDimPreserve(n);
            DatiLingua.Stringhe(n) = rs.Field("ITALIANO").AsText();
        }
        Ui::FinestreDiProva().TakeEvents();
    }
    ~Base() { FormatoNumeri::ImpostaSeparatoreDecimale('.'); }
    const Prova::CartellaTemporanea& Cartella() const { return cartella_; }

  private:
    Prova::CartellaTemporanea cartella_;
};

}  // namespace ProvaFront
