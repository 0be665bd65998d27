#pragma once
// The program's settings: an INI file in the user's configuration folder
// ($XDG_CONFIG_HOME/vantix/vantix.ini, else ~/.config/vantix/vantix.ini),
// section [vantix], one "name = value" a line. Every value can be overridden
// by an environment variable VANTIX_<NAME> (name upper-cased). A setting
// that is nowhere set has its built-in default.
#include <string>

namespace Settings {

// Names of the settings and their defaults.
inline constexpr const char* ChiaveDatabase = "database_key";  // key of the engineering database
// The access codes of the access dialog: the technical mode and the workbook
// export. Each is accepted in its upper-case and its lower-case form only.
inline constexpr const char* CodiceTecnico = "technical_code";
inline constexpr const char* CodiceFoglio = "workbook_code";
// The password of the reports protected in commercial mode (empty: none; a
// report then carries only its salted hash).
inline constexpr const char* PasswordReport = "report_password";
// The password of the close-control calculation and sound-spectrum workbooks
// (not the export access code `workbook_code`).
inline constexpr const char* PasswordCartelle = "calc_workbook_password";

std::string Get(const std::string& name, const std::string& fallback);
std::string Get(const std::string& name);  // with the built-in default
std::string DefaultOf(const std::string& name);
std::string FilePath();
// Writes one value into the INI file (creating it); used by the shell for
// what the program itself remembers.
bool Set(const std::string& name, const std::string& value);
// Writes "key<separator>value" into a section of an INI file, replacing the
// key's line or adding it (and the section); every other line is kept. The
// file is written whole beside it, then renamed over it; false, the file as
// it was, where it cannot be read to its end or written.
bool ScriviIni(const std::string& file, const std::string& sezione, const std::string& chiave,
               const std::string& valore, const std::string& separatore);

}  // namespace Settings
