// Opening a document with the program the desktop associates with its type,
// and the help file of the language.
#include <filesystem>

#include "common/DatiLingua.h"
#include "common/program_folder.h"
#include "common/segnali.h"
#include "common/windows_interface.h"
#include "shell/shell.h"

namespace Mod_main {

namespace {

Apritore& ApritoreInUso() {
    static Apritore a;
    return a;
}

// What the file system already tells: a missing file or folder, a file that
// cannot be read. 0 when nothing stands in the way.
int Controllo(const std::string& percorso) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(percorso);
    if (percorso.empty()) return 2;
    if (fs::exists(p, ec)) {
        auto permessi = fs::status(p, ec).permissions();
        if (!ec && (permessi & (fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)) ==
                       fs::perms::none)
            return 5;
        return 0;
    }
    fs::path cartella = p.parent_path();
    if (!cartella.empty() && !fs::is_directory(cartella, ec)) return 3;
    return 2;
}

}  // namespace

void ImpostaApritore(Apritore a) {
    ApritoreInUso() = std::move(a);
}

std::string MotivoApertura(int codice) {
    switch (codice) {
        case 2:
            return "File not found";
        case 3:
            return "Path not found";
        case 5:
            return "Access denied";
        case 8:
            return "Out of memory";
        case 11:
            return "Invalid EXE file or error in EXE image";
        case 26:
            return "A sharing violation occurred";
        case 27:
            return "Incomplete or invalid file association";
        case 28:
            return "DDE Time out";
        case 29:
            return "DDE transaction failed";
        case 30:
            return "DDE busy";
        case 31:
            return "No association for file extension";
        case 32:
            return "DLL not found";
        default:
            return "Unknown error";
    }
}

void ApriDocumento(const std::string& NomeFile, const std::string& Tipo) {
    // Once the end is asked, nothing more goes to the desktop: a document
    // already whole stays where it is, unopened; the opener's answer that
    // came with the end is not shown. The desktop's opener reads the request
    // again as the last step before its program runs (Processi::AllaFine).
    Segnali::FermaSeChiesta();
    std::string percorso = Tipo == "D" ? Cartella::Programma() + "/" + NomeFile : NomeFile;
    int esito = Controllo(percorso);
    if (esito == 0) esito = ApritoreInUso() ? ApritoreInUso()(percorso) : 31;
    Segnali::FermaSeChiesta();
    if (esito > 32) return;
    Ui::Finestre().MsgBox(MotivoApertura(esito) + " on " + percorso, Ui::vbOKOnly, TitoloApplicazione);
}

void ApriGuida() {
    ApriDocumento(DatiLingua.FileGuida, "");
}

}  // namespace Mod_main
