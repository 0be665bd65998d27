#pragma once
// Helpers of the record-reader tests: a snapshot of a whole state group (to
// tell that a failed read changed nothing), the boxes shown, the rows of the
// error log, and a copy of a sample row under a new key with some fields
// changed (in the test's private copy of the database).
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/types.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"

namespace Prova {

namespace detail {
inline void Scrivi(std::ostream& o, const Single& v) {
    o << double(v);
}
inline void Scrivi(std::ostream& o, const std::string& v) {
    o << '"' << v << '"';
}
template <class T>
void Scrivi(std::ostream& o, const T& v) {
    if constexpr (std::is_arithmetic_v<T>)
        o << v;
    else
        for (const auto& x : v.Data) {
            Scrivi(o, x);
            o << ',';
        }
}
}  // namespace detail

// Every member of a group, by name, as text.
template <class G>
std::string Istantanea(G& g) {
    std::ostringstream o;
    o.precision(17);
    g.Reflect([&o](const char* nome, auto& v) {
        o << nome << '=';
        detail::Scrivi(o, v);
        o << ';';
    });
    return o.str();
}

struct Box {
    std::string testo, titolo;
    int stile;
};

inline std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) out.push_back({e.Msg.Testo, e.Msg.Titolo, e.Msg.Stile});
    return out;
}

struct RigaErrore {
    std::string funzione, modello, codice, descrizione;
};

inline std::vector<RigaErrore> RigheErrori() {
    std::vector<RigaErrore> out;
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI");
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back({rs.Field("NomeFunzione").AsText(), rs.Field("NomeModello").AsText(),
                       rs.Field("CodiceErrore").AsText(), rs.Field("Descrizione").AsText()});
    return out;
}

// Adds a copy of the row of `tabella` whose `chiave` is `valore`, with the
// fields of `modifiche` replaced (the new key among them).
inline void CopiaRiga(const std::string& tabella, const std::string& chiave, const Variant& valore,
                      const std::vector<std::pair<std::string, Variant>>& modifiche) {
    auto& db = Connessioni::Dati();
    auto rs = db.OpenRecordset(
        "SELECT * FROM " + Db::QuoteIdentifier(tabella) + " WHERE " + Db::QuoteIdentifier(chiave) + " = ?",
        {valore});
    if (rs.Fine()) throw std::runtime_error("no row " + valore.AsText() + " in " + tabella);
    std::vector<std::pair<std::string, Variant>> riga;
    for (const auto& c : rs.Columns()) {
        Variant v = rs.Field(c);
        for (const auto& [n, nuovo] : modifiche)
            if (n == c) v = nuovo;
        riga.emplace_back(c, v);
    }
    db.AddNew(tabella, riga);
}

}  // namespace Prova
