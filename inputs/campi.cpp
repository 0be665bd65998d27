// The condition boxes: their frames and labels, number entry and the steps
// that run when a box loses the focus.
#include "common/SelezioneCorrente.h"
#include "common/number_format.h"
#include "inputs/condizioni.h"

namespace mic1 {

Single ValNumero(const std::string& Valore) {
    std::string t = Valore;
    for (char& c : t)
        if (c == ',') c = '.';
    return Single(FormatoNumeri::SingleLimitato(FormatoNumeri::Val(t)));
}

}  // namespace mic1

namespace Condizioni {

double LeggiCasella(const std::string& testo) {
    double v = 0;
    if (FormatoNumeri::LeggiRegionale(testo, v)) return v;
    return FormatoNumeri::Val(testo);
}

void PerditaFuoco(Ui::Controllo& casella, bool impostaFrequenzaLavoro) {
    // A text without a number (letters, signs, symbols) is not read as 0:
    // the check names the quantity and the box takes its row's default. A box
    // without a row has neither, and reads it as 0 like an emptied box.
    const std::string testo = casella.Text();
    const std::string controllato =
        FormatoNumeri::SenzaNumero(testo) ? Mod_main::ControlloLimitiCampo(casella.Nome(), testo) : testo;
    if (controllato != testo) {
        casella.SetText(controllato);
    } else {
        casella.SetText(FormatoNumeri::TestoSingle(mic1::ValNumero(testo)));
        casella.SetText(Mod_main::ControlloLimitiCampo(casella.Nome(), casella.Text()));
    }
    // The working frequency is read with the regional format, like every box.
    if (impostaFrequenzaLavoro) SelezioneCorrente.FrequenzaLavoro = LeggiCasella(casella.Text());
}

namespace {

using T = Ui::TipoControllo;

constexpr int PrimaRiga = 360;  // twips from the top of a frame to its first row
constexpr int Passo = 330;      // twips from one row to the next

Ui::Controllo& Cornice(Ui::Modulo& f, const char* nome, Ui::Geometria g, Ui::Controllo* dentro,
                       bool bordo = true) {
    auto& c = f.Aggiungi(T::Cornice, nome, g, "", dentro);
    c.Bordo = bordo;
    return c;
}

void Titolo(Ui::Modulo& f, Ui::Controllo& cornice, const char* nome, const char* testo) {
    auto& l = f.Aggiungi(T::Etichetta, nome, {120, 60, cornice.Width() - 240, 255}, testo, &cornice);
    l.SetFont({"", 0, true, 0});
}

// One row of a frame: a label and one box, or a label and the pair of an
// inlet and an outlet box.
void Riga(Ui::Modulo& f, Ui::Controllo& cornice, int riga, const char* etichetta, const char* testoEtichetta,
          const char* casella, const char* iniziale, const char* seconda = nullptr,
          const char* inizialeSeconda = nullptr) {
    int y = PrimaRiga + riga * Passo;
    int larghezza = cornice.Width();
    int xCasella = larghezza - (seconda ? 1680 : 900);
    f.Aggiungi(T::Etichetta, etichetta, {120, y + 45, xCasella - 180, 255}, testoEtichetta, &cornice);
    auto& a = f.Aggiungi(T::Testo, casella, {xCasella, y, 780, 315}, iniziale, &cornice);
    a.Allinea = Ui::Allineamento::Destra;
    if (seconda) {
        auto& b = f.Aggiungi(T::Testo, seconda, {xCasella + 840, y, 780, 315}, inizialeSeconda, &cornice);
        b.Allinea = Ui::Allineamento::Destra;
    }
}

int Altezza(int righe) {
    return PrimaRiga + righe * Passo + 45;
}

}  // namespace

void DefinisciRiquadri(Ui::Modulo& f, const PosizioneRiquadri& p) {
    const int W = p.Width;
    // Cooling: user side above the source side.
    auto& cooling =
        Cornice(f, "frmCooling", {p.Left, p.Top, W, Altezza(3) + 45 + Altezza(4)}, nullptr, false);
    auto& ut = Cornice(f, "frmutenza", {0, 0, W, Altezza(3)}, &cooling);
    Titolo(f, ut, "lblfrmutenza", "Utenza");
    Riga(f, ut, 0, "lblUtTw1C", "Temp. acqua ingresso / uscita (\u00b0C)", "txtUtTw1C", "12", "txtUtTw2C",
         "7");
    Riga(f, ut, 1, "lblUTTsaC", "Temperatura aria (\u00b0C)", "txtUTTsaC", "24");
    Riga(f, ut, 2, "lblUTUrC", "Umidit\u00e0 relativa (%)", "txtUTUrC", "50");
    auto& so = Cornice(f, "frmSorgente", {0, Altezza(3) + 45, W, Altezza(4)}, &cooling);
    Titolo(f, so, "lblfrmSorgente", "Sorgente");
    Riga(f, so, 0, "lblDSTsaC", "Temperatura aria (\u00b0C)", "txtDSTsaC", "35");
    Riga(f, so, 1, "lblDSUrC", "Umidit\u00e0 relativa (%)", "txtDSUrC", "50");
    Riga(f, so, 2, "lblDsTw1C", "Temp. acqua ingresso / uscita (\u00b0C)", "txtDsTw1C", "40", "txtDsTw2C",
         "45");
    Riga(f, so, 3, "lblDSTcond", "Temperatura di condensazione (\u00b0C)", "txtDSTcond", "50");

    // Heating, in the same place: the windows show one of the two.
    auto& heating =
        Cornice(f, "frmHeating", {p.Left, p.Top, W, Altezza(2) + 45 + Altezza(3)}, nullptr, false);
    heating.SetVisible(false);
    auto& ur = Cornice(f, "frmUtRisc", {0, 0, W, Altezza(2)}, &heating);
    Titolo(f, ur, "lblfrmUtRisc", "Utenza");
    Riga(f, ur, 0, "lblUtTw1H", "Temp. acqua ingresso / uscita (\u00b0C)", "txtUtTw1H", "40", "txtUtTw2H",
         "45");
    Riga(f, ur, 1, "lblUtTsaH", "Temperatura aria (\u00b0C)", "txtUtTsaH", "");
    auto& sr = Cornice(f, "frmSorRisc", {0, Altezza(2) + 45, W, Altezza(3)}, &heating);
    Titolo(f, sr, "lblfrmSorRisc", "Sorgente");
    Riga(f, sr, 0, "lblDSTsaH", "Temperatura aria (\u00b0C)", "txtDSTsaH", "7");
    Riga(f, sr, 1, "lbl_S_RH_Ev", "Umidit\u00e0 relativa (%)", "Text_RH_S_Ev", "89");
    Riga(f, sr, 2, "lblDsTw1H", "Temp. acqua ingresso / uscita (\u00b0C)", "txtDsTw1H", "15", "txtDsTw2H",
         "10");

    auto& fc = Cornice(f, "frmFreecooling", {p.Left, p.Top + cooling.Height() + 60, W, Altezza(2)}, nullptr);
    Titolo(f, fc, "lblfrmFreecooling", "Free cooling");
    fc.SetVisible(false);
    Riga(f, fc, 0, "lblTwifc", "Temperatura acqua ingresso (\u00b0C)", "txtTwifc", "15");
    Riga(f, fc, 1, "lblTaiFc", "Temperatura aria (\u00b0C)", "txtTaiFc", "-5");

    // Glycol and supply frequency, in the right-hand column.
    auto& gl = Cornice(f, "frmGlic",
                       {p.LeftDestra, p.TopGlicole, p.WidthDestra, Altezza(2) - PrimaRiga + 120}, nullptr);
    {
        int y0 = 120 - PrimaRiga;  // no title: the rows start at the top
        auto riga = [&](int i, const char* lbl, const char* testo, const char* box) {
            int y = y0 + PrimaRiga + i * Passo;
            f.Aggiungi(T::Etichetta, lbl, {120, y + 45, p.WidthDestra - 1200, 255}, testo, &gl);
            auto& b = f.Aggiungi(T::Testo, box, {p.WidthDestra - 1020, y, 900, 315}, "0", &gl);
            b.Allinea = Ui::Allineamento::Destra;
        };
        riga(0, "lblUtGlic", "Glicole utenza (%)", "txtUtGlic");
        riga(1, "lbldsGlic", "Glicole sorgente (%)", "txtdsGlic");
    }
    auto& fr = Cornice(f, "frmFrequenza", {p.LeftDestra, p.TopFrequenza, p.WidthDestra, Altezza(2)}, nullptr);
    Titolo(f, fr, "lblfrmFrequenza", "Frequenza di alimentazione");
    Riga(f, fr, 0, "lblFreq", "Frequenza (Hz)", "txtFreq", "");
    f.Aggiungi(T::Etichetta, "lblHzMin", {120, PrimaRiga + Passo + 45, 1200, 255}, "0", &fr);
    auto& mx = f.Aggiungi(T::Etichetta, "lblHzMax", {p.WidthDestra - 1320, PrimaRiga + Passo + 45, 1200, 255},
                          "0", &fr);
    mx.Allinea = Ui::Allineamento::Destra;
    fr.SetVisible(false);
}

namespace {

// The boxes whose label moves the focus into them, with that label.
struct EtichettaCasella {
    const char* etichetta;
    const char* casella;
};
constexpr EtichettaCasella Etichette[] = {
    {"lblUTTsaC", "txtUTTsaC"},   {"lblUTUrC", "txtUTUrC"},        {"lblUtTw1C", "txtUtTw1C"},
    {"lblDSTsaC", "txtDSTsaC"},   {"lblDSUrC", "txtDSUrC"},        {"lblDsTw1C", "txtDsTw1C"},
    {"lblDSTcond", "txtDSTcond"}, {"lblUtTsaH", "txtUtTsaH"},      {"lblUtTw1H", "txtUtTw1H"},
    {"lblDSTsaH", "txtDSTsaH"},   {"lbl_S_RH_Ev", "Text_RH_S_Ev"}, {"lblDsTw1H", "txtDsTw1H"},
    {"lblTwifc", "txtTwifc"},     {"lblTaiFc", "txtTaiFc"},        {"lblUtGlic", "txtUtGlic"},
    {"lbldsGlic", "txtdsGlic"},   {"lblFreq", "txtFreq"},
};

constexpr const char* Caselle[] = {
    "txtUTTsaC", "txtUTUrC",   "txtUtTw1C", "txtUtTw2C", "txtDSTsaC", "txtDSUrC",  "txtDsTw1C",
    "txtDsTw2C", "txtDSTcond", "txtUtTsaH", "txtUtTw1H", "txtUtTw2H", "txtDSTsaH", "Text_RH_S_Ev",
    "txtDsTw1H", "txtDsTw2H",  "txtTwifc",  "txtTaiFc",  "txtUtGlic", "txtdsGlic", "txtFreq"};

}  // namespace

void CollegaGestori(Ui::Modulo& f, bool finestraPrincipale) {
    for (const char* nome : Caselle) {
        Ui::Controllo* c = &f(nome);
        bool frequenza = finestraPrincipale && std::string(nome) == "txtFreq";
        c->LostFocus = [c, frequenza] { PerditaFuoco(*c, frequenza); };
    }
    for (auto& e : Etichette) {
        Ui::Controllo* casella = &f(e.casella);
        f(e.etichetta).Click = [casella] { casella->SetFocus(); };
    }
}

}  // namespace Condizioni
