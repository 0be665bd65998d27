#pragma once
// The strings of the language table that say a failure, one list: each by
// its name, its number and its Italian text, which the program says before
// the language's texts are read (at start-up, the program's own language)
// and which the table's Italian column holds too (a test compares them and
// checks that every language has each string).
//
// A failure is said as one sentence (Causa::Fallimento): its head, what could
// not be done ("Il documento non si può scrivere in"), the file or folder,
// and on a line of its own the cause ("il disco è pieno"). A head is either a
// sentence of its own (Testa) or one said after the words of the run that
// the failure stopped (Clausola: "Esportazione interrotta: i dati non si
// possono scrivere in ..."); Interruzione are those words, and the start-up
// that cannot go on.
#include <string>
#include <vector>

namespace Messaggi {

enum class Genere { Testa, Clausola, Causa, Interruzione };

// X(name, number, kind, Italian text)
#define VANTIX_MESSAGGI(X)                                                                                   \
    X(CopieNonFatte, 330, Testa, "I database di stampa di questa sessione non si possono creare in")         \
    X(DiscoPieno, 331, Causa, "il disco \u00e8 pieno")                                                       \
    X(NonScrivibile, 332, Causa, "la cartella non si pu\u00f2 scrivere")                                     \
    X(DocumentoNonScritto, 333, Testa, "Il documento non si pu\u00f2 scrivere in")                           \
    X(ErroreDisco, 334, Causa, "il disco ha un errore di lettura o scrittura")                               \
    X(FileTroppoGrande, 335, Causa, "il file \u00e8 troppo grande per il disco")                             \
    X(CartellaAssente, 336, Causa, "la cartella non esiste")                                                 \
    X(NomiPresi, 337, Causa, "tutti i nomi che il file pu\u00f2 prendere sono gi\u00e0 presi")               \
    X(CopiaNonFatta, 338, Testa, "Il foglio di calcolo non si pu\u00f2 copiare in")                          \
    X(ParteInMemoria, 339, Causa,                                                                            \
      "una sua parte, tenuta in memoria, non si \u00e8 potuta scrivere per intero")                          \
    X(InUso, 340, Causa, "il database \u00e8 in uso da un altro programma")                                  \
    X(CalcoloInterrotto, 341, Interruzione, "Calcolo interrotto")                                            \
    X(FileAssente, 342, Causa, "il file non esiste")                                                         \
    X(StampaInterrotta, 343, Interruzione, "Stampa interrotta")                                              \
    X(EsportazioneInterrotta, 344, Interruzione, "Esportazione interrotta")                                  \
    X(CartellaNonScritta, 345, Clausola, "Impossibile scrivere il foglio di calcolo")                        \
    X(Memoria, 346, Causa, "la memoria non basta")                                                           \
    X(ParteTemporanea, 347, Causa,                                                                           \
      "una sua parte non si \u00e8 potuta scrivere per intero: manca spazio o il disco ha un errore nella "  \
      "cartella dei file temporanei")                                                                        \
    X(RispostaDellaLibreria, 348, Causa, "la libreria dei fogli di calcolo ha risposto con l'errore")        \
    X(DatiNonScritti, 350, Clausola, "i dati non si possono scrivere in")                                    \
    X(SenzaPermesso, 351, Causa, "manca il permesso di accesso")                                             \
    X(NonAvviato, 352, Testa, "LibreOffice non si pu\u00f2 avviare")                                         \
    X(DaRiavviare, 353, Testa,                                                                               \
      "LibreOffice non si pu\u00f2 avviare finch\u00e9 il programma non viene avviato di nuovo")             \
    X(InstallataNonLetta, 354, Testa, "Il foglio di calcolo non si pu\u00f2 leggere da")                     \
    X(CopiaNonAperta, 355, Testa, "Il foglio di calcolo non si pu\u00f2 aprire in")                          \
    X(SessioneNonFatta, 356, Testa, "La cartella di questa sessione non si pu\u00f2 creare in")              \
    X(DatiNonLetti, 357, Clausola, "i dati non si possono leggere in")                                       \
    X(BloccoNonScritto, 358, Causa, "il file di blocco del foglio di calcolo non si \u00e8 potuto scrivere") \
    X(ModelloNonLetto, 359, Testa, "Non si pu\u00f2 leggere il modello del documento")                       \
    X(Danneggiato, 360, Causa, "il file \u00e8 danneggiato")                                                 \
    X(FileNonLetto, 361, Testa, "Non si pu\u00f2 leggere il file")                                           \
    X(TroppiFileAperti, 362, Causa, "troppi file sono aperti")                                               \
    X(RispostaDelSistema, 363, Causa, "il sistema ha risposto con l'errore")                                 \
    X(RispostaDelDatabase, 364, Causa, "il database ha risposto con l'errore")                               \
    X(NonUnDatabase, 365, Causa, "il file non \u00e8 un database")                                           \
    X(ChiaveErrata, 366, Causa, "il file non \u00e8 un database, o la chiave non \u00e8 giusta")             \
    X(MancaTabella, 367, Causa, "nel database manca la tabella")                                             \
    X(MancaColonna, 368, Causa, "nel database manca la colonna")                                             \
    X(SenzaVersione, 369, Causa, "la tabella Info non contiene la versione del database")                    \
    X(SchemaInatteso, 370, Causa, "il database non ha la forma che il programma si aspetta")                 \
    X(NonUnDocumento, 371, Causa, "non \u00e8 un documento di videoscrittura")                               \
    X(ModelloInatteso, 372, Causa, "il modello non ha la forma che il programma si aspetta")                 \
    X(NonUnImmagine, 373, Causa, "non \u00e8 un'immagine PNG o JPEG")                                        \
    X(NonInstallato, 374, Causa, "LibreOffice non \u00e8 installato")                                        \
    X(PasswordErrata, 375, Causa, "la password non \u00e8 giusta")                                           \
    X(NonUnFoglio, 376, Causa, "non \u00e8 un foglio di calcolo")                                            \
    X(MancaFoglio, 377, Causa, "manca il foglio")                                                            \
    X(RispostaDiLibreOffice, 378, Causa, "LibreOffice ha risposto con un errore")                            \
    X(NonRisponde, 379, Testa, "LibreOffice non ha risposto in tempo ed \u00e8 stato chiuso")                \
    X(ProfiloNonFatto, 380, Testa, "Il profilo di LibreOffice non si pu\u00f2 creare in")                    \
    X(DatiTecniciNonAperti, 381, Testa, "Non si pu\u00f2 aprire il database dei dati tecnici")               \
    X(StampaNonAperta, 382, Testa, "Non si pu\u00f2 aprire il database di stampa")                           \
    X(CartellaNonAperta, 383, Testa, "Non si pu\u00f2 aprire il foglio di calcolo")                          \
    X(SessioneNonScritta, 384, Testa, "Non si pu\u00f2 scrivere nella cartella di questa sessione")          \
    X(ErroreInterno, 385, Testa, "Errore interno del programma")                                             \
    X(ProgrammaNonParte, 386, Interruzione, "Il programma non pu\u00f2 partire")

#define VANTIX_MESSAGGIO_NUMERO(nome, numero, genere, italiano) inline constexpr int nome = numero;
VANTIX_MESSAGGI(VANTIX_MESSAGGIO_NUMERO)
#undef VANTIX_MESSAGGIO_NUMERO

struct Voce {
    const char* nome;
    int numero;
    Genere genere;
    const char* italiano;
};

// Every string of the list, in its order.
const std::vector<Voce>& Catalogo();

// The entry of string `numero`, nullptr for a number the list does not hold.
const Voce* Di(int numero);

// String `numero` in the run's language; before the language's texts are
// read (or where the table has no text for it), its Italian text.
std::string Testo(int numero);

}  // namespace Messaggi
