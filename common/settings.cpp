/*
 * Reads and writes the program's INI settings. Get looks first at the environment variable, then
 * rereads the whole file on each call, then falls back to the caller's value or the built-in
 * default. ReadFile keeps only the keys of the [vantix] section, and ScriviIni rewrites any file
 * line by line into a buffer, replacing or adding one key before handing the text to
 * CopiaIntera::ScriviIntero. Set writes the same file and section that ReadFile reads.
 */
#include "common/settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/copia_intera.h"

namespace Settings {

namespace {

// For "  a b \r" the result is "a b"; a line of blanks only gives an empty string.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::map<std::string, std::string> ReadFile() {
    std::map<std::string, std::string> out;
    std::ifstream in(FilePath());
    std::string line, section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // The name inside the brackets is not trimmed, so "[ vantix ]" does not match the section.
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Lines before any header have an empty section and are skipped.
        if (section != "vantix") continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // "a = b = c" gives key "a" and value "b = c", since the first '=' splits; a repeated key
        // keeps the value of its last line.
        out[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return out;
}

const std::map<std::string, std::string>& Defaults() {
    static const std::map<std::string, std::string> d = {
        {ChiaveDatabase, "qem5831"},
        {CodiceTecnico, "BRAVENT"},
        {CodiceFoglio, "QUOND"},
        {PasswordCartelle, "wenopix"},
    };
    return d;
}

}  // namespace

std::string FilePath() {
    namespace fs = std::filesystem;
    fs::path base;
    // An empty XDG_CONFIG_HOME counts as unset, as does an empty HOME below.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = fs::path(h) / ".config";
    } else {
        std::error_code ec;
        base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
    }
    return (base / "vantix" / "vantix.ini").string();
}

std::string DefaultOf(const std::string& name) {
    auto it = Defaults().find(name);
    return it == Defaults().end() ? std::string() : it->second;
}

std::string Get(const std::string& name, const std::string& fallback) {
    std::string env = "VANTIX_";
    // "database_key" becomes VANTIX_DATABASE_KEY; a variable set to an empty string still wins,
    // since only an unset one falls through.
    for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* v = std::getenv(env.c_str())) return v;
    // The file is read again at every call, so a change to it is seen without a restart.
    auto file = ReadFile();
    auto it = file.find(name);
    return it == file.end() ? fallback : it->second;
}

std::string Get(const std::string& name) { return Get(name, DefaultOf(name)); }

bool ScriviIni(const std::string& file, const std::string& sezione, const std::string& chiave,
               const std::string& valore, const std::string& separatore) {
    namespace fs = std::filesystem;
    fs::path p = file;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    // Every other line of the file stays as it is.
    std::ifstream in(p);
    std::ostringstream out;
    std::string line;
    bool written = false, inSection = false;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            // The section ends without the key in it: the key is added at its end, before the next
            // header.
            if (inSection && !written) {
                out << chiave << separatore << valore << "\n";
                written = true;
            }
            inSection = t.substr(1, t.size() - 2) == sezione;
        } else if (inSection) {
            size_t eq = t.find('=');
            if (eq != std::string::npos && Trim(t.substr(0, eq)) == chiave) {
                // Only the first matching line carries the new value; later duplicates of the key
                // are dropped.
                if (!written) out << chiave << separatore << valore << "\n";
                written = true;
                continue;
            }
        }
        // Each kept line is written as read, untrimmed.
        out << line << "\n";
    }
    if (!written) {
        // Where the file ended inside the section the key is appended to it; otherwise a new
        // section is added, as for a missing file: "[sezione]" then "key = value".
        if (!inSection) out << "[" << sezione << "]\n";
        out << chiave << separatore << valore << "\n";
    }
    // A file that could not be read to its end is not written over: the
    // settings it holds past the failed read would be lost.
    if (in.bad()) return false;
    in.close();
    // Written whole beside it, then renamed over it: a failed write leaves
    // the file as it was.
    return !CopiaIntera::ScriviIntero(p, out.str());
}

// The " = " separator gives the "name = value" form the header describes.
bool Set(const std::string& name, const std::string& value) { return ScriviIni(FilePath(), "vantix", name, value, " = "); }

}  // namespace Settings
