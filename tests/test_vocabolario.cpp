// The vocabulary of machine types and modes (common/codici.h): its rows agree
// with the names and the per-mode store, and no source file outside it spells
// a type or mode code as a literal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/codici.h"
#include "inputs/valori_modo.h"

namespace {

namespace fs = std::filesystem;
using namespace Codici;

TEST(Vocabolario, RowsFollowTheNamesAndCodesAreUnique) {
    // One set serves both loops, so a mode whose code equals a type's code fails its insert in the
    // second loop, just as a repeated code within one kind does.
    std::set<std::string> codici;
    for (int i = 0; i < NumTipi; ++i) {
        // The enum order is the row order: casting i to Tipo and taking Indice back must give i,
        // and row i must be the i-th entry of TipiMacchina.
        const Tipo t = static_cast<Tipo>(i);
        EXPECT_EQ(Indice(t), i);
        EXPECT_EQ(TipoDi(Codice(t)), t) << Codice(t);
        EXPECT_STREQ(TipiMacchina[i], Codice(t));
        EXPECT_TRUE(codici.insert(Codice(t)).second) << Codice(t);
    }
    for (int i = 0; i < NumModi; ++i) {
        const Modo m = static_cast<Modo>(i);
        EXPECT_EQ(ModoDi(Codice(m)), m) << Codice(m);
        EXPECT_EQ(IndiceModo(Codice(m)), i);
        EXPECT_STREQ(Modi[i], Codice(m));
        // The mode's result table bears its number.
        EXPECT_EQ(std::string(Fatti(m).tabella), "T_OUTPUT_" + std::to_string(i)) << Codice(m);
        EXPECT_TRUE(codici.insert(Codice(m)).second) << Codice(m);
    }
    // Exact, case-sensitive; any other text is no code and has no facts.
    for (const char* altro : {"", "aw", "AW ", "raffreddamento", "Free cooling", "XX"}) {
        // Each lookup of text that is not a code gives an empty answer rather than some default
        // row: no type, no mode, index -1, genre Nessuno without the close-control flag, and mode
        // facts with a null slot function and a zero title.
        EXPECT_FALSE(TipoDi(altro)) << altro;
        EXPECT_FALSE(ModoDi(altro)) << altro;
        EXPECT_EQ(IndiceModo(altro), -1) << altro;
        EXPECT_EQ(FattiDelTipo(altro).genere, Genere::Nessuno);
        EXPECT_FALSE(FattiDelTipo(altro).CloseControl());
        EXPECT_EQ(FattiDelModo(altro).slot, nullptr);
        EXPECT_EQ(FattiDelModo(altro).titoloUtenza, 0);
    }
    // A string holding a type's code compares equal to that Tipo; Tra asks whether a code text is
    // among a list of enumerators of either kind.
    EXPECT_TRUE(std::string(Codice(Tipo::WR)) == Tipo::WR);
    EXPECT_TRUE(Tra("PA", {Tipo::AW, Tipo::PA}));
    EXPECT_FALSE(Tra("PW", {Tipo::AW, Tipo::PA}));
    EXPECT_TRUE(Tra("ACS", {Modo::Riscaldamento, Modo::ACS}));
}

// The slots a mode stores are its record of the per-mode store, named as the
// boxes, ending with the frequency; each glycol box stands for one of the five
// glycol percentages (the source side of free cooling for none).
TEST(Vocabolario, ModeSlotsAreTheRecordsOfTheStore) {
    // Row i holds the slot names of mode i in the order of Modi, and each row ends with txtFreq.
    const std::vector<std::vector<std::string>> attesi = {
        {"txtUtTw1C", "txtUtTw2C", "txtDSTsaC", "txtDsTw1C", "txtDsTw2C", "txtFreq"},
        {"txtUtTw1H", "txtUtTw2H", "txtDSTsaH", "Text_RH_S_Ev", "txtDsTw1H", "txtDsTw2H", "txtFreq"},
        {"txtUtTw1C", "txtUtTw2C", "txtDSTsaC", "txtTwifc", "txtTaiFc", "txtFreq"},
        {"txtUtTw1C", "txtUtTw2C", "txtDsTw1C", "txtDsTw2C", "txtFreq"},
        {"txtUtTw1C", "txtUtTw2C", "txtDsTw1C", "txtDsTw2C", "txtFreq"},
        {"txtUtTw1H", "txtUtTw2H", "txtDSTsaH", "Text_RH_S_Ev", "txtDsTw1H", "txtDsTw2H", "txtFreq"},
    };
    // Resetting the store keeps values left by earlier code from mixing with the writes and
    // sentinels below.
    ValoriModo = {};
    for (int i = 0; i < NumModi; ++i) {
        std::vector<std::string> nomi;
        // As many distinct addresses as names means no two names of one mode point at the same
        // member.
        std::set<double*> indirizzi;
        for (auto [nome, valore] : FattiModi[i].slot()) {
            nomi.push_back(nome);
            indirizzi.insert(valore);
        }
        EXPECT_EQ(nomi, attesi[i]) << Modi[i];
        EXPECT_EQ(indirizzi.size(), nomi.size()) << Modi[i];
    }
    // A slot written through the facts is the record's member.
    *FattiModi[Indice(Modo::Freecool)].slot()[3].second = 12.5;
    // Slot 3 of Freecool is txtTwifc by its row of attesi, so a write through that pointer must
    // show in ValoriModo.Freecool.
    EXPECT_EQ(ValoriModo.Freecool.txtTwifc, 12.5);

    // Glycol boxes, sentinel values per percentage, 2-pipe and 4-pipe.
    auto& v = ValoriModo;
    // Distinct sentinels 1 to 5 let each expected value name the field SlotGlicole picked:
    // RaffreddamentoRiscaldamento on four pipes reads 3 on the source side, that is GlicoleCaldo.
    v.GlicoleFreddo = 1;
    v.GlicoleFreddo4Tubi = 2;
    v.GlicoleCaldo = 3;
    v.GlicoleSorgente = 4;
    v.GlicoleACS = 5;
    struct Caso {
        Modo modo;
        double utente, utente4, sorgente, sorgente4;  // 0: no slot
    };
    const Caso casi[] = {
        {Modo::Raffreddamento, 1, 2, 4, 4},    {Modo::Riscaldamento, 1, 3, 4, 4},
        {Modo::Freecool, 1, 2, 0, 0},          {Modo::RaffreddamentoRiscaldamento, 1, 2, 4, 3},
        {Modo::RaffreddamentoACS, 1, 2, 5, 5}, {Modo::ACS, 5, 5, 4, 4},
    };
    // A missing slot reads as 0, which no sentinel uses, so a 0 in casi means SlotGlicole returned
    // null.
    auto valore = [](const std::string& modo, bool sorgente) {
        double* g = MemoriaModi::SlotGlicole(modo, sorgente);
        return g ? *g : 0.0;
    };
    for (const Caso& c : casi) {
        const std::string modo = Codice(c.modo);
        // FlagQuattroTubi 0 is two pipes and -1 four; by the table, four pipes moves every user
        // side but ACS's to another field, and only RaffreddamentoRiscaldamento's source side.
        SelezioneCorrente.FlagQuattroTubi = 0;
        EXPECT_EQ(valore(modo, false), c.utente) << modo;
        EXPECT_EQ(valore(modo, true), c.sorgente) << modo;
        SelezioneCorrente.FlagQuattroTubi = -1;
        EXPECT_EQ(valore(modo, false), c.utente4) << modo;
        EXPECT_EQ(valore(modo, true), c.sorgente4) << modo;
    }
    // The flag goes back to two pipes so the selection does not keep the last case's -1.
    SelezioneCorrente.FlagQuattroTubi = 0;
    // Text that is not exactly a mode code gets neither a glycol slot nor any slots.
    EXPECT_EQ(MemoriaModi::SlotGlicole("Freecooling", false), nullptr);
    EXPECT_TRUE(MemoriaModi::Slot("Freecooling").empty());
}

// --- the source folders spell no code -------------------------------------

// The string literals of a C++ source, with their line numbers; comments are
// skipped.
struct Letterale {
    // Line of the opening quote, counted from 1, so a literal spanning lines is reported where it
    // starts.
    int riga;
    std::string testo;
};

std::vector<Letterale> Letterali(const std::string& s) {
    std::vector<Letterale> out;
    // riga grows only through avanza; the branches that move i directly pass no newline, except an
    // escaped one.
    int riga = 1;
    size_t i = 0;
    // Moves i forward n characters, stopping at the end, and counts every newline passed, which
    // keeps riga right across block comments and raw strings.
    auto avanza = [&](size_t n) {
        for (size_t k = 0; k < n && i < s.size(); ++k, ++i)
            if (s[i] == '\n') ++riga;
    };
    while (i < s.size()) {
        // A line comment is skipped up to its newline but not past it, so the last branch counts
        // that newline on the next pass.
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t fine = s.find("*/", i + 2);
            // A block comment without its closing mark runs to the end of the text.
            avanza((fine == std::string::npos ? s.size() : fine + 2) - i);
        } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_'))) {
            // The delimiter is the text between the quote and the parenthesis; the literal ends at
            // the first ")delimiter\"" after it, so in R"(a "x" b)" the inner quotes stay part of
            // the text.
            size_t aperta = s.find('(', i + 2);
            std::string delimitatore = ")" + s.substr(i + 2, aperta - i - 2) + "\"";
            size_t fine = s.find(delimitatore, aperta);
            const int inizio = riga;
            std::string testo = s.substr(aperta + 1, fine - aperta - 1);
            avanza(fine + delimitatore.size() - i);
            out.push_back({inizio, testo});
        } else if (s[i] == '"' || s[i] == '\'') {
            // Single-quoted literals are scanned the same way so that '"' opens no string, but
            // only double-quoted text is kept.
            const char chiusura = s[i];
            const int inizio = riga;
            std::string testo;
            ++i;
            while (i < s.size() && s[i] != chiusura) {
                // A backslash and the character after it are copied together, so an escaped quote
                // neither ends the literal nor loses its backslash.
                if (s[i] == '\\' && i + 1 < s.size()) {
                    testo += s[i];
                    ++i;
                }
                testo += s[i];
                avanza(1);
            }
            ++i;
            if (chiusura == '"') out.push_back({inizio, testo});
        } else {
            avanza(1);
        }
    }
    return out;
}

// A literal spells a code when it is one, or holds one as a word (a mode word
// anywhere, a type code between quotes as SQL text holds it).
bool SpellsACode(const std::string& testo) {
    // Type codes count only as the whole literal or wrapped in single quotes, as SQL text compares
    // them, so "PADR" is no hit.
    for (const char* c : TipiMacchina)
        if (testo == c || testo.find(std::string("'") + c + "'") != std::string::npos) return true;
    std::string parola;
    // i runs one past the end with a space standing in, so a mode word that ends the literal is
    // still closed and checked.
    for (size_t i = 0; i <= testo.size(); ++i) {
        const char ch = i < testo.size() ? testo[i] : ' ';
        // Underscores join words, so Pompa_Bp_ACS_AND is one word and does not match ACS.
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
            parola += ch;
            continue;
        }
        if (std::find(Modi.begin(), Modi.end(), parola) != Modi.end()) return true;
        parola.clear();
    }
    return false;
}

TEST(Vocabolario, LiteralScannerFindsCodesOnly) {
    auto trovati = [](const std::string& sorgente) {
        std::vector<std::string> v;
        for (const auto& l : Letterali(sorgente))
            if (SpellsACode(l.testo)) v.push_back(l.testo);
        return v;
    };
    using V = std::vector<std::string>;
    // Codes inside line and block comments are ignored while the literals around them are found.
    EXPECT_EQ(trovati("a = \"AW\"; // \"WW\"\n/* \"PA\" */ b = \"PW\";"), (V{"AW", "PW"}));
    EXPECT_EQ(trovati("x = \"Freecool.txtTwifc\"; y = \"Pompa_Bp_ACS_AND\"; z = \"PADR\";"),
              (V{"Freecool.txtTwifc"}));
    // The character literal must not start a string, and the escaped quotes stay in the reported
    // text as written.
    EXPECT_EQ(trovati("q = \"WHERE Tipo = 'WR'\"; c = '\"'; d = \"\\\"ACS\\\"\";"),
              (V{"WHERE Tipo = 'WR'", "\\\"ACS\\\""}));
    EXPECT_EQ(trovati("r = R\"(a \"Riscaldamento\" b)\"; s = \"Pa\";"), (V{"a \"Riscaldamento\" b"}));
}

TEST(Vocabolario, NoCodeLiteralOutsideTheVocabulary) {
    // Only the listed folders under the root are scanned; generic_string gives forward slashes, so
    // the two vocabulary files are matched and skipped on any platform.
    const fs::path radice = VANTIX_SOURCE_DIR;
    const std::set<std::string> vocabolario = {"common/codici.h", "common/codici.cpp"};
    std::vector<std::string> errori;
    for (const char* cartella : {"common", "data", "components", "solvers", "inputs", "selection", "shell",
                                 "detail", "print", "spreadsheet", "probe"}) {
        for (const auto& e : fs::recursive_directory_iterator(radice / cartella)) {
            const std::string ext = e.path().extension().string();
            // Only regular .cpp and .h files are read.
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string relativo = fs::relative(e.path(), radice).generic_string();
            if (vocabolario.count(relativo)) continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            for (const auto& l : Letterali(ss.str()))
                if (SpellsACode(l.testo))
                    errori.push_back(relativo + ":" + std::to_string(l.riga) + ": \"" + l.testo + "\"");
        }
    }
    std::string elenco;
    for (const auto& e : errori) elenco += "\n  " + e;
    EXPECT_TRUE(errori.empty())
        << "machine-type or mode codes spelt outside common/codici.h (use Codici::Tipo, "
           "Codici::Modo and their facts):"
        << elenco;
}

}  // namespace
