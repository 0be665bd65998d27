#pragma once
// The report layouts: three banded reports grouped by report group, drawn
// from the rows of T_OUTPUT joined with their group captions in
// T_OUTPUT_GRUPPI (print database of the program folder), and their data
// environment.
//
// A layout is data: seven sections (report header, page header, group
// header, detail, group footer, page footer, report footer), each with its
// height and its controls (labels, fields bound to a column, lines,
// rectangles, pictures) placed in twips. Creating a layout runs its
// initialisation, which re-reads the report data and fills the header labels
// from the detail window and the print-data dialog; showing it lays the
// groups out on A4 pages and opens them in the preview window; closing it
// releases the rows it read.
//
// No window opens these reports: frminput::AnteprimaReportPompe shows the
// pump layout, and nothing calls it.
#include <array>
#include <string>
#include <vector>

#include "common/controlli.h"
#include "print/stampante.h"

namespace ReportDesigner {

// One row of a report group.
struct RigaReport {
    std::string Descrizione, UnitaMis, ValoreMin, ValoreMax, Descrizione1, UnitaMis1;
    long long Indice = 0;
};

// A group: its number and caption, and its rows in Indice order.
struct GruppoReport {
    long long Gruppo = 0;
    std::string NomeGruppo;
    std::vector<RigaReport> Righe;
};

// The connection of the data environment: the report print database of the
// program folder, opened read-only for each query.
struct Connessione {
    std::string ConnectionString;
    bool Aperta = false;
    void Open();
    void Close();
};

// A grouping command: its rows after Execute, until Close.
struct Comando {
    std::string Nome;
    std::string Figlio;  // name of the rows of a group
    Connessione* ActiveConnection = nullptr;
    bool Aperto = false;
    std::vector<GruppoReport> Gruppi;
    // Runs the grouping query (opening the connection when it is closed);
    // raises Db::Error or Rt::Error.
    void Execute();
    void Close();
};

struct AmbienteDati {
    AmbienteDati();
    Connessione Connection1;
    Comando Command1_Raggruppam, QuarnetiEcho_Raggruppam;
    // A command by name; raises Rt::Error 3265 for a name it does not have.
    Comando& Commands(const std::string& nome);
};

// The data environment, created on first use and kept for the program's run.
AmbienteDati& DataEnvironment1();
// Forgets it (tests only).
void AzzeraDataEnvironment1();

// The rows of the grouping query, as the commands read them.
std::vector<GruppoReport> LeggiGruppi();

enum class TipoControlloReport { Etichetta, Campo, Linea, Rettangolo, Immagine };

// A control of a layout. Units are twips from the section's top-left corner.
struct ControlloReport {
    std::string Nome;
    TipoControlloReport Tipo = TipoControlloReport::Etichetta;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Font = "Arial";
    double Punti = 8.25;
    bool Grassetto = false, Corsivo = false;
    Ui::Allineamento Allinea = Ui::Allineamento::Sinistra;
    long Colore = 0;   // text colour, BGR
    long Sfondo = -1;  // back colour (a filled rectangle: its fill); -1 none
    bool Visible = true;
    std::string Caption;  // label text
    std::string Campo;    // column of a bound field
    std::string Picture;  // picture of an image
};

struct SezioneReport {
    std::string Nome;
    int Height = 0;
    std::vector<ControlloReport> Controls;
    // A control by name (letter case ignored) or by its place from 1;
    // raises Rt::Error 730 when there is none.
    ControlloReport& operator()(const std::string& nome);
    ControlloReport& operator()(int indice);
};

struct Layout {
    std::string Nome;
    std::string DataMember;  // the command whose rows it shows
    int ReportWidth = 0;
    int LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    std::array<SezioneReport, 7> Sezioni;
    // Buttons added to the preview window.
    std::vector<std::string> Pulsanti;
    // Section n from 1, as the layout's code numbers them.
    SezioneReport& Sections(int n) { return Sezioni.at(static_cast<size_t>(n - 1)); }
    const SezioneReport& Sections(int n) const { return Sezioni.at(static_cast<size_t>(n - 1)); }
};

// The three layouts as designed ("QuarnetiRpt", "QuarnetiEchoRpt",
// "QuarnetiEchoPmpRpt"); raises Rt::Error 730 for another name.
Layout Progetto(const std::string& nome);

// The texts and pictures of the brand that the layouts show.
struct DatiMarchio {
    std::string RagioneSociale, Indirizzo, Web;
    std::string Testata, Marchio;  // pictures
};
DatiMarchio Marchio();

// Creates a layout: its design, then its initialisation.
Layout Crea(const std::string& nome);
// Lays the groups out on pages.
Stampa::Documento Impagina(const Layout& r, const std::vector<GruppoReport>& gruppi);
// Shows a created layout in the preview window, modally (reading its rows
// when its command holds none).
void Mostra(Layout& r);
// Closing a layout: releases the rows of its command.
void Termina(Layout& r);

}  // namespace ReportDesigner

namespace QuarnetiRpt {
void Initialize(ReportDesigner::Layout& r);
}
namespace QuarnetiEchoRpt {
void Initialize(ReportDesigner::Layout& r);
void Terminate(ReportDesigner::Layout& r);
}  // namespace QuarnetiEchoRpt
namespace QuarnetiEchoPmpRpt {
void Initialize(ReportDesigner::Layout& r);
void Terminate(ReportDesigner::Layout& r);
void AggiungiPulsantePdf(ReportDesigner::Layout& r);
}  // namespace QuarnetiEchoPmpRpt

namespace Mod_main {
// Makes the data environment read the report rows again: binds the command
// "QuarnetiEcho_Raggruppam" to the environment's connection and runs it; the
// name passed is not read. A failure shows the standard application error
// ("FunzGen", "MyRequeryCommand") and returns.
void MyRequeryCommand(ReportDesigner::AmbienteDati& de, const std::string& nome);
}  // namespace Mod_main

namespace frminput {
// Reopens the data environment's connection and shows the pump layout
// modally. Nothing in the program calls it.
void AnteprimaReportPompe();
}  // namespace frminput
