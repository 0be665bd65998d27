#pragma once
// The program folder: where the program finds its databases, pictures,
// templates and reports. It is the executable's own folder unless the
// command line names another one with --folder DIR.
#include <string>

namespace Cartella {

std::string Programma();                 // the folder, without a trailing separator
void ImpostaProgramma(const std::string& dir);
std::string File(const std::string& relative);  // a path inside the program folder
// Reads --folder DIR (or --folder=DIR) from a command line and removes it;
// returns false with a message when the option lacks its folder.
bool LeggiOpzioneCartella(int& argc, char** argv, std::string& error);

inline constexpr const char* NomeDatabaseDati = "vantix_data.db";
inline constexpr const char* NomeDatabaseStampa = "vantix_stampa.db";
inline constexpr const char* NomeDatabaseStampaXL = "vantix_stampaXL.db";

}  // namespace Cartella
