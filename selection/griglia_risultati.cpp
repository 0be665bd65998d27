// The results grid: column layouts by machine type and mode, the result
// layout code of a run, the header rows and model rows of each code, the
// cell formats and the final sizing.
#include <cmath>
#include <cstdio>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "selection/selezione.h"

namespace Risultati {

namespace {

bool Combinato(const std::string& modo) {
    return modo == "Raffreddamento_Riscaldamento" || modo == "Raffreddamento_ACS";
}

std::string Unisci(const std::vector<std::string>& campi) {
    std::string out;
    for (size_t i = 0; i < campi.size(); ++i) {
        if (i) out += '\t';
        out += campi[i];
    }
    return out;
}

std::string Sonoro() {
    return std::to_string(DatiMacchina.Potenza_sonora);
}

double Assorbita() {
    Single p = RisultatiUnita.Pot_ass_input + DatiMacchina.Potenza_ventilatori;
    return p;
}

}  // namespace

int CasoDi(const std::string& tipo, double pdc, double frc, const std::string& modo) {
    int caso = -1;
    if (tipo == "AW" && pdc == 0 && frc == 0) caso = 1;
    if (tipo == "AW" && pdc == 0 && frc == -1) {
        if (modo == "Raffreddamento") caso = 1;
        if (modo == "Freecool") caso = 0;
    }
    if (tipo == "AW" && pdc == -1 && frc == 0) {
        if (modo == "Raffreddamento") caso = 1;
        if (modo == "Riscaldamento") caso = 2;
    }
    if (tipo == "WW") caso = 3;
    if (tipo == "PA" && pdc == 0 && frc == 0) {
        if (modo == "Raffreddamento") caso = 1;
        if (modo == "Riscaldamento") caso = 2;
        if (Combinato(modo)) caso = 4;
        if (modo == "ACS") caso = 5;
    }
    if (tipo == "PW" && pdc == 0 && frc == 0) {
        if (modo == "Raffreddamento" || modo == "Riscaldamento") caso = 3;
        if (Combinato(modo)) caso = 4;
        if (modo == "ACS") caso = 6;
    }
    return caso;
}

Disposizione DisposizioneDi(const std::string& tipo, const std::string& modo) {
    if (tipo == "WW" || modo == "Freecool") return {240, {1400, 2000, 2230, 2300, 2650, 1870}};
    if (tipo == "PA" && Combinato(modo)) return {340, {1400, 1900, 1800, 2200, 2550, 2500, 1800}};
    if (tipo == "PW" && Combinato(modo)) return {340, {1400, 2000, 1800, 2300, 2600, 2600, 1800}};
    // The water-to-water rows of a multi-purpose water unit carry both water
    // flows and the sound power: six columns, the last as wide as the
    // water-to-water layout's.
    if (tipo == "PW" && (modo == "Raffreddamento" || modo == "Riscaldamento"))
        return {990, {1500, 2000, 2300, 2300, 2600, 1870}};
    if (tipo == "PW") return {990, {1500, 2000, 2300, 2300, 2600}};
    return {990, {1500, 2000, 2200, 2500, 1700}};
}

void ApplicaDisposizione(Ui::Controllo& g, const std::string& tipo, const std::string& modo) {
    const auto d = DisposizioneDi(tipo, modo);
    g.SetLeft(d.Left);
    g.SetCols(static_cast<int>(d.Larghezze.size()));
    for (int c = 0; c < g.Cols(); ++c) {
        g.SetColWidth(c, d.Larghezze[static_cast<size_t>(c)]);
        if (c > 0) g.SetColAlignment(c, 4);
    }
}

bool RamoDi(int caso, const std::string& modo) {
    if (caso == 3) return modo == "Raffreddamento" || modo == "Riscaldamento";
    if (caso == 4) return Combinato(modo);
    return caso >= 0 && caso <= 6;
}

std::string RigaTitoli(int caso, const std::string& modo, const std::string& famiglia) {
    std::vector<int> n;
    switch (caso) {
        case 0: n = {52, 40, 36, 37, 231}; break;
        case 1: n = {52, 36, 37, 231}; break;
        case 2: n = {52, 64, 37, 231}; break;
        case 3: n = modo == "Riscaldamento" ? std::vector<int>{52, 64, 37, 231, 232}
                                            : std::vector<int>{52, 36, 37, 231, 232};
            break;
        case 4: n = modo == "Raffreddamento_ACS" ? std::vector<int>{52, 36, 64, 37, 231, 235}
                                                 : std::vector<int>{52, 36, 64, 37, 234, 233};
            break;
        case 5:
        case 6: n = {52, 64, 37, 235}; break;
        default: return {};
    }
    n.push_back(famiglia == "KQV" ? 229 : 65);
    std::vector<std::string> t;
    for (int k : n) t.push_back(Stringa(k));
    return Unisci(t);
}

std::string RigaUnita(int caso) {
    int kw = 2, lh = 1;
    if (caso == 0) kw = 3;
    if (caso == 3) lh = 2;
    if (caso == 4) kw = 3, lh = 2;
    std::vector<std::string> u = {""};
    for (int i = 0; i < kw; ++i) u.push_back("kW");
    for (int i = 0; i < lh; ++i) u.push_back("l/h");
    u.push_back("db(A)");
    return Unisci(u);
}

std::string Potenza(double w) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", w / 1000);
    std::string s = buf;
    if (s == "-0.00") s = "0.00";
    return FormatoNumeri::ConSeparatore(s);
}

std::string Portata(double ls) {
    double v = ls * 3600;
    double r = std::round(v);  // halves away from zero
    if (r == 0) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

std::string RigaModello(int caso, const std::string& modo, const std::string& modello) {
    const auto& r = RisultatiUnita;
    const auto& h = RisultatiIdraulici;
    std::vector<std::string> c = {modello};
    switch (caso) {
        case 0:
            c.insert(c.end(), {Potenza(r.Pot_batt_acqua), Potenza(r.Pot_frig), Potenza(Assorbita()),
                               Portata(CondizioniBatteriaAcqua.Portata_acqua_batt)});
            break;
        case 1:
            c.insert(c.end(), {Potenza(r.Pot_frig), Potenza(Assorbita()), Portata(h.Portata_acqua_ev)});
            break;
        case 2:
        case 5:
        case 6:
            c.insert(c.end(), {Potenza(r.Pot_term), Potenza(Assorbita()), Portata(h.Portata_acqua_cn)});
            break;
        case 3:
            if (modo == "Riscaldamento")
                c.insert(c.end(), {Potenza(r.Pot_term), Potenza(Assorbita()), Portata(h.Portata_acqua_cn),
                                   Portata(h.Portata_acqua_ev)});
            else
                c.insert(c.end(), {Potenza(r.Pot_frig), Potenza(Assorbita()), Portata(h.Portata_acqua_ev),
                                   Portata(h.Portata_acqua_cn)});
            break;
        case 4:
            c.insert(c.end(), {Potenza(r.Pot_frig), Potenza(r.Pot_term), Potenza(Assorbita()),
                               Portata(h.Portata_acqua_ev), Portata(h.Portata_acqua_cn)});
            break;
        default:
            return modello;
    }
    c.push_back(Sonoro());
    return Unisci(c);
}

void Dimensiona(Ui::Controllo& g, Ui::Modulo& finestra) {
    int altezze = 0, larghezze = 0;
    for (int r = 0; r < g.Rows(); ++r) altezze += g.RowHeight(r);
    for (int c = 0; c < g.Cols(); ++c) larghezze += std::max(0, g.ColWidth(c));
    g.SetWidth(larghezze + (g.Height() >= altezze ? 200 : 450));
    finestra.SetSize(2 * g.Left() + g.Width() + 100, finestra.Height());
    if (g.Rows() >= 3) {
        g.SetRow(2);
        g.SetCol(0);
    }
}

std::string ModelloDellaRiga(const Ui::Controllo& g, int riga) {
    if (riga < g.FixedRows() || riga < 0 || riga >= g.Rows() || g.Cols() == 0) return {};
    return g.TextMatrix(riga, 0);
}

}  // namespace Risultati
