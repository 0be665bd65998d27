#pragma once
// What the tests of the workbook export share: a sample family chosen on the
// main window as its compute action leaves it (type and version options, the
// model list, the mode captions), the rows of a workbook table read back, and
// a small reader of .xlsx files (sheets, cells with their type, boldness,
// alignment and number format).
#include <pugixml.hpp>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "shell/shell.h"
#include "tests/tabelle_support.h"

namespace ProvaEsportazione {

// The mode captions of the main window in these tests.
inline const char* const Didascalie[6] = {"Raffreddamento", "Riscaldamento", "Free cooling",
                                          "Raffreddamento + Riscaldamento", "Raffreddamento + ACS", "ACS"};

// An option of a group selected, the others not, without their handlers.
inline void Seleziona(const char* gruppo, int indice) {
    auto& f = Ui::Forms("frminput");
    for (int i = 0; i < f.Conta(gruppo); ++i) {
        auto& c = f(gruppo, i);
        auto h = std::move(c.Click);
        c.Click = nullptr;
        c.SetValue(i == indice);
        c.Click = std::move(h);
    }
}

struct Caso {
    const char* nome;
    ProvaTabelle::Famiglia famiglia;
    int versione;  // the version option
    std::vector<std::string> modelli;
    const char* distanza = "10";
};

// The family chosen, its models listed, the main window's boxes and captions
// as the rows read them.
inline void Scegli(const Caso& c) {
    ProvaTabelle::Scegli(c.famiglia);
    int tipo = 0;
    for (int i = 0; i < 7; ++i)
        if (std::string(Codici::TipiMacchina[i]) == c.famiglia.tipo) tipo = i;
    Seleziona("optTipoMac", tipo);
    Seleziona("optTipoVer", c.versione);
    auto& e = ElencoModelli;
    e.Modelli.ReDimPreserve(static_cast<int>(c.modelli.size()));
    e.NumModelli = static_cast<int>(c.modelli.size());
    for (size_t i = 0; i < c.modelli.size(); ++i) e.Modelli(static_cast<int>(i) + 1) = c.modelli[i];
    auto& m = Ui::Forms("frminput");
    for (int i = 0; i < 6; ++i) m("lbloptModo", i).SetCaption(Didascalie[i]);
    for (auto [box, testo] : {std::pair{"txtUtTsaC", "24"}, {"txtUtUrC", "50"}, {"txtUtTsaH", "20"}, {"txtDSTsaC", "35"},
                              {"txtDSUrC", "40"}, {"txtDSTcond", "45"}, {"Text_RH_S_Ev", "85"}, {"txtUtGlic", "0"},
                              {"txtdsGlic", "0"}, {"txtUtTw1C", "12"}, {"txtUtTw2C", "7"}, {"txtDsTw1C", "30"},
                              {"txtDsTw2C", "35"}})
        m(box).SetText(FormatoNumeri::ConSeparatore(testo));
    m("lbl_S_RH_Ev").SetCaption("Umidit\u00e0 relativa aria esterna");
    m("lblfrmFrequenza").SetCaption("Frequenza");
    auto& d = Ui::Forms("frmDettaglio1");
    d("lblDistanza").SetCaption("Distanza (m)");
    d("lblDirezione").SetCaption("Direttivit\u00e0");
    d("txtDistanza").SetText(FormatoNumeri::ConSeparatore(c.distanza));
}

// The rows of a workbook table in model, group and position order: model,
// group, position, caption, unit and value ("<Null>" for none), tab-separated.
inline std::vector<std::string> Righe(int modo) {
    auto db = Connessioni::ApriStampaXL();
    auto rs = db.OpenRecordset("SELECT * FROM " + Db::QuoteIdentifier("T_OUTPUT_" + std::to_string(modo)) +
                               " ORDER BY rowid");
    std::vector<std::string> out;
    auto testo = [](const Variant& v) { return v.IsNull() ? std::string("<Null>") : v.AsText(); };
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back(rs.Field("Macchina").AsText() + "\t" + std::to_string(rs.Field("Gruppo").AsLong()) + "\t" +
                      std::to_string(rs.Field("Indice").AsLong()) + "\t" + testo(rs.Field("Descrizione")) + "\t" +
                      testo(rs.Field("UnitaMis")) + "\t" + testo(rs.Field("ValoreMin")));
    return out;
}

// The documents the program asked to open.
inline std::vector<std::string>& Aperti() {
    static std::vector<std::string> a;
    return a;
}
inline void RegistraAperture() {
    Aperti().clear();
    Mod_main::ImpostaApritore([](const std::string& p) {
        Aperti().push_back(p);
        return 42;
    });
}

// One cell of a workbook as written.
struct Cella {
    bool numero = false;
    std::string testo;  // the text, or the number as written
    bool grassetto = false;
    std::string allineamento, formato;
};
struct Foglio {
    std::string nome;
    std::map<std::string, Cella> celle;  // by reference ("C3")
    std::vector<double> larghezze;       // custom column widths, in column order
    const Cella* operator[](const std::string& rif) const {
        auto it = celle.find(rif);
        return it == celle.end() ? nullptr : &it->second;
    }
};

inline std::string LeggiZip(zip_t* z, const std::string& nome) {
    zip_file_t* f = zip_fopen(z, nome.c_str(), 0);
    if (!f) return {};
    std::string out;
    char buf[8192];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    zip_fclose(f);
    return out;
}

// The parts of a workbook with their lengths, each whole XML; a part that is
// not is listed with -1.
inline std::map<std::string, long long> Parti(const std::filesystem::path& file) {
    std::map<std::string, long long> parti;
    int codice = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &codice);
    if (!z) return {{"(not a zip)", -1}};
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const std::string nome = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
        const std::string dati = LeggiZip(z, nome);
        pugi::xml_document d;
        parti[nome] = d.load_string(dati.c_str()) ? static_cast<long long>(dati.size()) : -1;
    }
    zip_discard(z);
    return parti;
}

// The sheets of an .xlsx file in order.
inline std::vector<Foglio> LeggiXlsx(const std::filesystem::path& file) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!z) return {};
    auto doc = [&](const std::string& nome) {
        auto d = std::make_unique<pugi::xml_document>();
        std::string x = LeggiZip(z, nome);
        d->load_buffer(x.data(), x.size());
        return d;
    };
    auto condivise = doc("xl/sharedStrings.xml");
    std::vector<std::string> stringhe;
    for (auto si : condivise->child("sst").children("si")) {
        std::string s;
        for (auto t : si.select_nodes(".//t")) s += t.node().text().get();
        stringhe.push_back(s);
    }
    auto stili = doc("xl/styles.xml");
    auto ss = stili->child("styleSheet");
    std::map<int, std::string> numFmt;
    for (auto n : ss.child("numFmts").children("numFmt"))
        numFmt[n.attribute("numFmtId").as_int()] = n.attribute("formatCode").value();
    std::vector<bool> fontBold;
    for (auto f : ss.child("fonts").children("font")) fontBold.push_back(bool(f.child("b")));
    struct Xf {
        bool b;
        std::string al, fmt;
    };
    std::vector<Xf> xfs;
    for (auto x : ss.child("cellXfs").children("xf")) {
        int font = x.attribute("fontId").as_int(), nf = x.attribute("numFmtId").as_int();
        xfs.push_back({font < int(fontBold.size()) && fontBold[font], x.child("alignment").attribute("horizontal").value(),
                       numFmt.count(nf) ? numFmt[nf] : ""});
    }
    std::vector<Foglio> fogli;
    auto wb = doc("xl/workbook.xml");
    int i = 1;
    for (auto s : wb->child("workbook").child("sheets").children("sheet")) {
        Foglio f;
        f.nome = s.attribute("name").value();
        auto ws = doc("xl/worksheets/sheet" + std::to_string(i++) + ".xml");
        for (auto col : ws->child("worksheet").child("cols").children("col"))
            f.larghezze.push_back(col.attribute("width").as_double());
        for (auto row : ws->child("worksheet").child("sheetData").children("row"))
            for (auto c : row.children("c")) {
                Cella cella;
                std::string t = c.attribute("t").value();
                std::string v = c.child("v").text().get();
                if (t == "s") {
                    cella.testo = stringhe.at(std::stoul(v));
                } else if (t == "inlineStr") {
                    cella.testo = c.child("is").child("t").text().get();
                } else if (!v.empty()) {
                    cella.numero = true;
                    cella.testo = v;
                }
                int st = c.attribute("s").as_int();
                if (st < int(xfs.size())) {
                    cella.grassetto = xfs[st].b;
                    cella.allineamento = xfs[st].al;
                    cella.formato = xfs[st].fmt;
                }
                f.celle[c.attribute("r").value()] = cella;
            }
        fogli.push_back(std::move(f));
    }
    zip_close(z);
    return fogli;
}

// The workbooks in the program folder's Report/.
inline std::vector<std::filesystem::path> Cartelle(const std::filesystem::path& programma) {
    std::vector<std::filesystem::path> out;
    if (!std::filesystem::exists(programma / "Report")) return out;
    for (const auto& e : std::filesystem::directory_iterator(programma / "Report"))
        if (e.path().extension() == ".xlsx") out.push_back(e.path());
    return out;
}

}  // namespace ProvaEsportazione
