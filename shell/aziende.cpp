// The brands: the brand table, the brand applied to the main window, and the
// brand's logo and background on any window.
#include <cctype>

#include "common/DatiAzienda.h"
#include "common/number_format.h"
#include "common/runtime.h"
#include "shell/shell.h"

namespace {

// Each row holds the brand word that is matched against the input and the brand name stored for
// the session. It also holds the logo picture number, which indexes both DimensioniLogo and the
// logo and background lists. The rest are the icon, header and footer resource names and five
// colours copied into DatiAzienda.
struct RigaAzienda {
    const char* parola;  // brand word that selects the row
    const char* azienda;
    int logo;
    const char* icona;
    const char* testata;
    const char* piede;
    long sfondo, griglia, fondo, fisse, selezione;
};

// Colours are BGR values. Brands that set no colour for selected grid cells
// get C0C0C0.
constexpr RigaAzienda Tabella[] = {
    {"", "", 0, "IcoTutte", "HeadTutte", "", 0xE0E0E0, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0},
    {"Zirel", "Zirel", 1, "IcoZirel", "HeadZirel", "", 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0},
    {"Quarneti", "Quarneti", 2, "IcoQuarneti", "HeadQuarneti", "FootQuarneti", 0xF8E4D8, 0x80000005, 0xFFFFFF,
     0xF8E4D8, 0x800000},
    {"Palvin", "Palvin", 3, "IcoPalvin", "HeadPalvin", "", 0xE0E0E0, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0},
    {"Orba", "Orba", 4, "IcoOrba", "HeadOrba", "FootOrba", 0xF7F4DB, 0xFFFFFF, 0xF0E9CA, 0xE9DEB1, 0xC0C0C0},
    {"Epra", "Epra", 5, "IcoEpra", "HeadEpra", "", 0xE0E0E0, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0},
    {"Morvalinda", "Morvalinda", 6, "IcoMorvalinda", "HeadMorvalinda", "", 0xE0E0E0, 0xFFFFFF, 0xC0C0C0,
     0xC0C0C0, 0xC0C0C0},
    {"Zirel Estero", "ZirelEstero", 1, "IcoZirel", "HeadZirel", "", 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0,
     0xC0C0C0},
    {"Bexara", "Bexara", 7, "IcoBexara", "HeadBexara", "", 0xF7F4DB, 0xFFFFFF, 0xF0E9CA, 0xE9DEB1, 0xC0C0C0},
};

// Display size of the logo by picture number: height, width in twips.
struct Dimensione {
    int altezza, larghezza;
};
// Indexed by logo number. ImpostaLogo reads only entries 1 to 7, so entry 0 is not read there. Two
// table rows share number 1.
constexpr Dimensione DimensioniLogo[] = {{0, 0},      {615, 2661},  {975, 2676}, {1980, 1376},
                                         {810, 2676}, {1215, 1542}, {801, 2660}, {1106, 2676}};

// The number of the Rt::Error raised by ImmagineElenco. ImpostaLogo and ImpostaSfondo catch only
// this number to hide the image.
constexpr int ErrIndice = 35600;

// Each byte goes through unsigned char before std::toupper, so bytes above 127 are never passed as
// negative values.
std::string Maiuscolo(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Picture number n of an image list of the main window (from 1).
std::string ImmagineElenco(const char* elenco, int n) {
    // Picture n reads list entry n - 1, so n = 3 reads List(2). A 0, a negative number or a number
    // past ListCount throws ErrIndice.
    auto& lista = Ui::Forms("frminput")(elenco);
    if (n < 1 || n > lista.ListCount()) throw Rt::Error(ErrIndice, "Index out of bounds");
    return ":/" + lista.List(n - 1);
}

}  // namespace

namespace Aziende {

// Only a non-empty name equal to a brand name in the table passes. The empty name of row 0 is
// refused. Elenco_Famiglie checks this before using the name as a column identifier.
bool ColonnaAzienda(const std::string& nome) {
    if (nome.empty()) return false;
    for (auto& r : Tabella)
        if (nome == r.azienda) return true;
    return false;
}

}  // namespace Aziende

namespace mic1 {

// Numbers 1 to 7 size the image from DimensioniLogo. Any other number hides the image and zeroes
// its size first, but the picture is still looked up. Number 0 then throws ErrIndice from
// ImmagineElenco, so the image stays hidden at size 0.
void ImpostaLogo(Ui::Controllo& Immagine, Ui::Modulo&, int Numero) {
    try {
        if (Numero >= 1 && Numero <= 7) {
            Immagine.SetHeight(DimensioniLogo[Numero].altezza);
            Immagine.SetWidth(DimensioniLogo[Numero].larghezza);
        } else {
            Immagine.SetVisible(false);
            Immagine.SetHeight(0);
            Immagine.SetWidth(0);
        }
        Immagine.SetPicture(ImmagineElenco("lstLogo", Numero));
        Immagine.SetVisible(true);
    } catch (const Rt::Error& e) {
        if (e.Number == ErrIndice) Immagine.SetVisible(false);
    } catch (const std::exception&) {
        // any other failure leaves the image as the steps before left it
    }
}

// The image is made 100 twips taller and 200 wider than the window, and the background picture is
// chosen by the same logo number.
void ImpostaSfondo(Ui::Controllo& Immagine, Ui::Modulo& Modulo, int Numero) {
    try {
        Immagine.SetHeight(Modulo.Height() + 100);
        Immagine.SetWidth(Modulo.Width() + 200);
        Immagine.SetPicture(ImmagineElenco("lstBackground", Numero));
        Immagine.SetVisible(true);
    } catch (const Rt::Error& e) {
        if (e.Number == ErrIndice) Immagine.SetVisible(false);
    } catch (const std::exception&) {
    }
}

}  // namespace mic1

namespace frminput {

// Row 0 is the default. Rows 1 onward are all scanned with no break, so the last row whose word
// matches wins. A word that matches no row keeps the default.
void SELEZIONE_AZIENDA(const std::string& inAzienda) {
    const RigaAzienda* r = &Tabella[0];
    for (size_t i = 1; i < std::size(Tabella); ++i)
        if (inAzienda == Tabella[i].parola) r = &Tabella[i];
    DatiAzienda.Azienda = r->azienda;
    DatiAzienda.IndiceLogo = r->logo;
    DatiAzienda.IconaAzienda = r->icona;
    DatiAzienda.TestataAzienda = r->testata;
    DatiAzienda.PiedeAzienda = r->piede;
    DatiAzienda.ColoreSfondo = static_cast<Long>(r->sfondo);
    DatiAzienda.ColoreGriglia = static_cast<Long>(r->griglia);
    DatiAzienda.ColoreGrigliaFondo = static_cast<Long>(r->fondo);
    DatiAzienda.ColoreGrigliaFisse = static_cast<Long>(r->fisse);
    DatiAzienda.ColoreGrigliaSel = static_cast<Long>(r->selezione);

    auto& f = Ui::Forms("frminput");
    f.SetIcon(":/" + Maiuscolo(DatiAzienda.IconaAzienda));
    auto& logo = f("LogoImage");
    mic1::ImpostaLogo(logo, f, DatiAzienda.IndiceLogo);
    // The logo centred under the family picture, each half rounded to the even twip.
    auto& chiller = f("imgChiller");
    // For example, a picture 3000 wide gives a half of 1500, and a logo 2676 wide gives a half of
    // 1338. The logo's left edge is then chiller.Left() + 162.
    double meta = FormatoNumeri::ArrotondaPari(chiller.Width() / 2.0);
    double metaLogo = FormatoNumeri::ArrotondaPari(logo.Width() / 2.0);
    logo.SetLeft(static_cast<int>(chiller.Left() + meta - metaLogo));
    mic1::ImpostaSfondo(f("imgBackground"), f, DatiAzienda.IndiceLogo);

    // The same background colour goes on the window, on each listed frame and label, and on every
    // button of the three option groups, as counted by Conta.
    long colore = DatiAzienda.ColoreSfondo;
    f.SetBackColor(colore);
    for (const char* nome : {"Picture2",       "frmTipomac",          "frmVersione",       "frmFunzionamento",
                             "frmutenza",      "frmSorgente",         "frmUtRisc",         "frmSorRisc",
                             "frmGlic",        "frmFreecooling",      "frmFrequenza",      "lblfrmTipomac",
                             "lblfrmVersione", "lblfrmFunzionamento", "lblfrmutenza",      "lblfrmSorgente",
                             "lblfrmUtRisc",   "lblfrmSorRisc",       "lblfrmFreecooling", "lblfrmFrequenza"})
        f(nome).SetBackColor(colore);
    for (const char* gruppo : {"optTipoMac", "optTipoVer", "optModo"})
        for (int i = 0; i < f.Conta(gruppo); ++i) f(gruppo, i).SetBackColor(colore);
}

}  // namespace frminput
