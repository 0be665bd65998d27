// The language list, the string table of the chosen language, the captions
// of the windows and the settings file that records the choice.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "build_info.h"
#include "common/codici.h"
#include "common/lingue.h"
#include "common/AccessoTecnico.h"
#include "data/ConnessioniDati.h"
#include "common/DatiLingua.h"
#include "common/DatiVersione.h"
#include "common/SelezioneCorrente.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/settings.h"
#include "common/stringhe.h"
#include "data/connessioni.h"
#include "shell/shell.h"

namespace mic1 {

namespace {

// The column of a language by its offset (1000, 3000 ...); the first
// language's for an offset of no language.
const char* ColonnaPerOffset(int offset) {
    // Offsets are (2 * code + 1) * 1000, so 1000 maps to index 0, 3000 to 1 and 5000 to 2. Integer
    // division also maps 0 and 2000 to index 0, while -1000 gives -1 and falls back to the first
    // language.
    int i = (offset / 1000 - 1) / 2;
    return (i >= 0 && i < Lingue::Numero) ? Lingue::Elenco[i].colonna : Lingue::Elenco[0].colonna;
}

// The numbers the captions have used, for the check of the string table.
std::set<int>& Usati() {
    // Grows over the whole run and is never cleared, so it holds every number that any caption has
    // asked for.
    static std::set<int> s;
    return s;
}

// String n of the current language, for a caption.
std::string S(int n) {
    // Records n before the lookup, so a number is listed even when its string is empty.
    Usati().insert(n);
    return Stringa(n);
}

// The caption is string n followed by a fixed suffix, such as a unit.
void Testo(Ui::Modulo& f, const char* controllo, int n, const char* aggiunta = "", int indice = -1) {
    f(controllo, indice).SetCaption(S(n) + aggiunta);
}

// Titles of the user-side and source-side frames by mode (a text that is no
// mode leaves them).
void TitoliCornici(Ui::Modulo& f) {
    // A mode with titoloUtenza 0 leaves all four frame titles as they were.
    const auto& m = Codici::FattiDelModo(SelezioneCorrente.ModoFunzionamento);
    if (m.titoloUtenza == 0) return;
    Testo(f, "lblfrmutenza", m.titoloUtenza);
    Testo(f, "lblfrmUtRisc", m.titoloUtenza);
    Testo(f, "lblfrmSorgente", m.titoloSorgente);
    Testo(f, "lblfrmSorRisc", m.titoloSorgente);
}

void DidascalieModi(Ui::Modulo& f) {
    // Shared by frminput and frmDettaglio1, which both hold the mode labels.
    for (int i = 0; i < Codici::NumModi; ++i) Testo(f, "lbloptModo", Codici::FattiModi[i].stringa, "", i);
}

// The caption of the user-side cooling water pair, by the machine type.
int DidascaliaAcquaUtenza() {
    // The string number depends on the current machine type, so this label changes with the type.
    return Codici::FattiDelTipo(SelezioneCorrente.TipoMacchina).StringaAcquaUtenza();
}

// The labels of an option group take the Enabled state, then the Visible
// state, of the option of their index.
void SpecchioEtichette(Ui::Modulo& f, const char* opzioni, const char* etichette) {
    // Runs after the captions so each label follows its option's current state. Every option index
    // needs a label with the same index.
    int n = f.Conta(opzioni);
    for (int i = 0; i < n; ++i) {
        Ui::Controllo& o = f(opzioni, i);
        Ui::Controllo& l = f(etichette, i);
        l.SetEnabled(o.Enabled());
        l.SetVisible(o.Visible());
    }
}

void DidascalieFrminput(Ui::Modulo& f) {
    // String 60, a space, the version base and the edition letter. When technical mode is on, "- "
    // and the build id are appended.
    std::string titolo = S(60) + " " + VANTIX_VERSION_BASE + DatiVersione.LetteraVersione;
    if (AccessoTecnico.ModoTecnico != 0) titolo += std::string("- ") + VANTIX_BUILD_ID;
    f.SetCaption(titolo);
    Testo(f, "lbltitolo", 24);
    Testo(f, "lblfrmTipomac", 32);
    for (int i = 0; i < Codici::NumTipi; ++i) Testo(f, "lbloptTipoMac", Codici::FattiTipi[i].stringa, "", i);
    SpecchioEtichette(f, "optTipoMac", "lbloptTipoMac");
    Testo(f, "lblfrmVersione", 35);
    // Caption numbers of the seven versions in option order. The loop's count of 7 matches this
    // array and the seven options frminput declares.
    const int versioni[] = {25, 13, 18, 17, 16, 208, 209};
    for (int i = 0; i < 7; ++i) Testo(f, "lbloptTipoVer", versioni[i], "", i);
    SpecchioEtichette(f, "optTipoVer", "lbloptTipoVer");
    Testo(f, "lblfrmFunzionamento", 31);
    DidascalieModi(f);
    SpecchioEtichette(f, "optModo", "lbloptModo");
    Testo(f, "lblUtTSaC", 30, " (\u00b0C)");
    Testo(f, "lblUtTsaH", 30, " (\u00b0C)");
    Testo(f, "lblUtUrC", 33, " (%)");
    Testo(f, "lblUtTw1C", DidascaliaAcquaUtenza(), " (\u00b0C)");
    Testo(f, "lblUtTw1H", 28, " (\u00b0C)");
    Testo(f, "lblUtGlic", 14, " (%)");
    TitoliCornici(f);
    Testo(f, "lblDSTsaC", 30, " (\u00b0C)");
    Testo(f, "lblDSTsaH", 30, " (\u00b0C)");
    Testo(f, "lblDSUrC", 33, " (%)");
    Testo(f, "lbl_S_RH_Ev", 33, " (%)");
    Testo(f, "lblDSTw1C", 28, " (\u00b0C)");
    Testo(f, "lblDsTw1H", 28, " (\u00b0C)");
    Testo(f, "lblDSTcond", 27, " (\u00b0C)");
    Testo(f, "lbldSGlic", 14, " (%)");
    Testo(f, "lblfrmFrequenza", 216);
    Testo(f, "lblFreq", 217, " (Hz)");
    Testo(f, "lblTwifc", 29, " (\u00b0C)");
    Testo(f, "lblTaiFc", 30, " (\u00b0C)");
    Testo(f, "lblRefrig", 21);
    Testo(f, "lblfamiglia", 10);
    Testo(f, "lbldescriz", 107);
    Testo(f, "cmdCalcola", 6);
    Testo(f, "cmdFine", 12);
}

void DidascalieFrmDettaglio(Ui::Modulo& f) {
    f.SetCaption(S(61));
    Testo(f, "cmdCalcola", 7);
    Testo(f, "cmdPreced", 19);
    Testo(f, "cmdVisErrori", 89);
}

void DidascalieFrmDettaglio1(Ui::Modulo& f) {
    f.SetCaption(S(62));
    Testo(f, "lblselmod", 15);
    Testo(f, "lblfrmFunzionamento", 31);
    DidascalieModi(f);
    Testo(f, "lblUtTSaC", 30, " (\u00b0C)");
    Testo(f, "lblUtTsaH", 30, " (\u00b0C)");
    Testo(f, "lblUtUrC", 33, " (%)");
    Testo(f, "lblUtTw1C", DidascaliaAcquaUtenza(), " (\u00b0C)");
    Testo(f, "lblUtTw1H", 28, " (\u00b0C)");
    Testo(f, "lblUtGlic", 14, " (%)");
    Testo(f, "lblDSTsaC", 30, " (\u00b0C)");
    Testo(f, "lblDSTsaH", 30, " (\u00b0C)");
    Testo(f, "lblDSUrC", 33, " (%)");
    Testo(f, "lbl_S_RH_Ev", 33, " (%)");
    Testo(f, "lblDSTw1C", 28, " (\u00b0C)");
    Testo(f, "lblDsTw1H", 28, " (\u00b0C)");
    Testo(f, "lblDSTcond", 27, " (\u00b0C)");
    Testo(f, "lbldSGlic", 14, " (%)");
    Testo(f, "lblTwifc", 29, " (\u00b0C)");
    Testo(f, "lblTaiFc", 30, " (\u00b0C)");
    Testo(f, "lblDistanza", 9, " (m)");
    Testo(f, "lblDirezione", 11);
    Testo(f, "lblfrmFrequenza", 216);
    Testo(f, "lblFreq", 217, " (Hz)");
    Testo(f, "cmdRicalcola", 22);
    Testo(f, "cmdFine", 8);
    Testo(f, "cmdStampa", 74);
    Testo(f, "CmdAnteprima", 74);
    Testo(f, "Cmdaria", 75);
    Testo(f, "lblaria", 76);
    Testo(f, "cmdConfiguratore", 85);
    Testo(f, "cmdsonoro", 86);
    Testo(f, "cmdVisErrori", 89);
    Testo(f, "lblWarningControlloCondensazione", 292);
    TitoliCornici(f);
}

void DidascalieFrmcondensatore(Ui::Modulo& f) {
    f.SetCaption(S(82));
    Testo(f, "Label2", 84);
    Testo(f, "cmdFine", 8);
}

void DidascalieFrmsonoro1(Ui::Modulo& f) {
    f.SetCaption(S(88));
    Testo(f, "lblDistanza", 9, " (m)");
    Testo(f, "lblDirezione", 11);
    Testo(f, "lbltitolo", 87);
    Testo(f, "cmdRicalcola", 22);
    Testo(f, "cmdFine", 8);
}

void DidascalieFrmErrori(Ui::Modulo& f) {
    f.SetCaption(S(89));
    Testo(f, "CmdEsci", 12);
}

// The three boxes take text rather than a caption. Text1 joins strings 151 and 241 with a space.
void DidascalieInfo(Ui::Modulo& f) {
    f("Text1").SetText(S(151) + " " + S(241));
    f("Text2").SetText(S(152));
    f("Text3").SetText(S(153));
}

void DidascalieFrmDatiStampa(Ui::Modulo& f) {
    Testo(f, "cmdStampa", 63);
    Testo(f, "CmdEsci", 12);
    Testo(f, "lblData", 93);
    Testo(f, "lblCliente", 94);
    Testo(f, "lblRifer", 95);
    Testo(f, "lblNote", 96);
    Testo(f, "Offerta", 127);
}

// The windows the language captions, in the order it captions them.
struct FinestraConDidascalie {
    const char* nome;
    void (*didascalie)(Ui::Modulo&);
};
// CaricaLingua walks this table in this order. DidascalieFinestra finds a loading window's row by
// comparing names without regard to case.
const FinestraConDidascalie FinestreConDidascalie[] = {
    {"frminput", DidascalieFrminput},
    {"frmDettaglio", DidascalieFrmDettaglio},
    {"frmDettaglio1", DidascalieFrmDettaglio1},
    {"frmcondensatore", DidascalieFrmcondensatore},
    {"frmsonoro1", DidascalieFrmsonoro1},
    {"frmErrori", DidascalieFrmErrori},
    {"Info", DidascalieInfo},
    {"frmDatiStampa", DidascalieFrmDatiStampa},
};

// Compares without regard to case. The two-range std::equal also compares lengths, so a prefix
// never matches.
bool StessoNome(const std::string& a, const char* b) {
    return std::equal(a.begin(), a.end(), b, b + std::strlen(b), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Font name and character set of the text controls of one window.
void CarattereFinestra(Ui::Modulo& f, int charset) {
    // Only command buttons, labels, text boxes and grids get Arial and the charset; options,
    // combos, lists and pictures keep their fonts.
    for (auto& c : f.Controlli()) {
        auto t = c->Tipo();
        if (t == Ui::TipoControllo::Comando || t == Ui::TipoControllo::Etichetta ||
            t == Ui::TipoControllo::Testo || t == Ui::TipoControllo::Griglia) {
            c->SetFontName("Arial");
            c->SetFontCharset(charset);
        }
    }
}

// An unknown language column gives charset 0.
int CharsetDella(const std::string& Lingua) {
    const Lingue::Lingua* l = Lingue::DellaColonna(Lingua);
    return l ? l->charset : 0;
}

}  // namespace

// Appends one entry per language to whatever the combo already holds, then selects the first.
void CaricaListaLingue() {
    auto& cbo = Ui::Forms("frminput")("cboLingue");
    for (const auto& l : Lingue::Elenco) cbo.AddItem(l.testo);
    cbo.SetListIndex(0);
}

// The combo index becomes the language code, and the flag at the same index is shown if the image
// list has one. The combo stays disabled while the strings reload, and the guard re-enables it on
// every exit, including an exception. The family list is refreshed only when the window is
// visible.
void CambiaLingua(Ui::Modulo& Modulo) {
    auto& cbo = Modulo("cboLingue");
    int indice = cbo.ListIndex();
    auto& bandiere = Modulo("lstFlagLingua");
    if (indice >= 0 && indice < bandiere.ListCount())
        Modulo("imgFlagLingue").SetPicture(":/" + bandiere.List(indice));
    DatiLingua.CodiceLingua = std::to_string(indice);
    cbo.SetEnabled(false);
    struct Riabilita {
        Ui::Controllo& c;
        ~Riabilita() { c.SetEnabled(true); }
    } guard{cbo};
    CaricaLingua();
    if (Modulo.Visible()) frminput::lstFam_Click();
}

void CaricaLingua() {
    // For code 1 the offset is 3000, the help number is "30" (3000 / 100), giving chiller30.html,
    // and the column is language 1's.
    int codice = static_cast<int>(FormatoNumeri::Val(DatiLingua.CodiceLingua));
    DatiLingua.OffsetLingua = (2 * codice + 1) * 1000;
    // Computed before CaricaStringhe because the guard below resets the offset to 0 afterwards.
    std::string numeroGuida = std::to_string(DatiLingua.OffsetLingua / 100);
    DatiLingua.LinguaColonna = ColonnaPerOffset(DatiLingua.OffsetLingua);
    // The charset is applied before the strings load, so text controls already use the language's
    // character set when recaptioned.
    ImpostaCharset(DatiLingua.LinguaColonna);
    {
        struct Azzera {
            // Resets the offset to 0 whether CaricaStringhe returns or throws, so the offset is
            // non-zero only while the strings load.
            ~Azzera() { DatiLingua.OffsetLingua = 0; }
        } guard;
        CaricaStringhe();
    }
    // The help file of the language: an HTML page in the program folder.
    DatiLingua.FileGuida = Cartella::File("chiller" + numeroGuida + ".html");
    // A window not loaded yet is captioned by its load.
    for (const auto& w : FinestreConDidascalie) {
        Ui::Modulo& f = Ui::Forms(w.nome);
        if (f.Caricato())
            w.didascalie(f);
        else
            f.Carica();
    }
    // The language code printed as a signed number, a blank for the plus sign.
    ScriviIni("Common", "Multi", " " + std::to_string(codice));
}

void CaricaStringhe() {
    // Ascending ID order means each ReDimPreserve keeps or raises the upper bound as the rows go
    // by. Rows with a null or negative ID are skipped. If two rows share an ID, the later one
    // wins.
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"Lingue\" ORDER BY \"ID_Stringa\"");
    const std::string& colonna = DatiLingua.LinguaColonna;
    for (rs.MoveFirst(); !rs.Fine(); rs.MoveNext()) {
        const Variant& id = rs.Field("ID_Stringa");
        if (id.IsNull()) continue;
        int n = static_cast<int>(id.AsLong());
        if (n < 0) continue;
        DatiLingua.Stringhe.ReDimPreserve(n);
        // A language without its column in the table gets empty strings instead of failing.
        std::string testo = rs.HasField(colonna) ? rs.Field(colonna).AsText() : std::string();
        DatiLingua.Stringhe(n) = ConvertiPerVideo(testo, colonna);
    }
}

// Returned in ascending order, since the set is ordered.
std::vector<int> NumeriDidascalie() {
    return {Usati().begin(), Usati().end()};
}

// The settings file sits in the same folder as the Settings file path.
std::string FileIni() {
    return (std::filesystem::path(Settings::FilePath()).parent_path() / "Quar2003.ini").string();
}

void ScriviIni(const std::string& Sezione, const std::string& Chiave, const std::string& Valore) {
    // A file that cannot be written keeps the choice before, whole: the
    // language chosen holds for this run, and the next start reads the one
    // the file still names.
    Settings::ScriviIni(FileIni(), Sezione, Chiave, Valore, "=");
}

// Returns the text unchanged; the language argument is not used.
std::string ConvertiPerVideo(const std::string& Testo, const std::string&) {
    return Testo;
}
std::string ConvertiPerStampa(const std::string& Testo, const std::string&) {
    return Testo;
}

// Applies to every loaded window and also to frmDatiStampa, which is loaded here if it is not
// loaded already.
void ImpostaCharset(const std::string& Lingua) {
    const int charset = CharsetDella(Lingua);
    for (Ui::Modulo* f : Ui::Moduli())
        if (f->Caricato()) CarattereFinestra(*f, charset);
    CarattereFinestra(Ui::Carica("frmDatiStampa"), charset);
}

// Runs for each window as it loads. A window not listed in the table gets the font and charset but
// no captions.
void DidascalieFinestra(Ui::Modulo& f) {
    if (DatiLingua.LinguaColonna.empty()) return;  // before the start-up's first language load
    CarattereFinestra(f, CharsetDella(DatiLingua.LinguaColonna));
    for (const auto& w : FinestreConDidascalie)
        if (StessoNome(f.Nome(), w.nome)) w.didascalie(f);
}

}  // namespace mic1
