#pragma once
// What a folder holds, to compare before and after: every entry's path and
// kind, and each file's bytes and time of last change to the nanosecond.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace Prova {

// The folder's entries by path (relative to it), each with its kind, and for
// a file its time of last change and its bytes; the entries named in
// `fuori` (names directly in the folder) are left out with all they hold.
inline std::map<std::string, std::string> Istantanea(const std::filesystem::path& cartella,
                                                     const std::set<std::string>& fuori = {}) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> voci;
    for (auto it = fs::recursive_directory_iterator(cartella); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relativo = fs::relative(it->path(), cartella);
        if (fuori.count(relativo.begin()->string())) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        std::string voce;
        if (it->is_symlink()) {
            voce = "link";
        } else if (it->is_directory()) {
            voce = "folder";
        } else {
            struct stat st {};
            ::stat(it->path().c_str(), &st);
            std::ifstream f(it->path(), std::ios::binary);
            std::ostringstream s;
            s << "file " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec << " ";
            s << std::string(std::istreambuf_iterator<char>(f), {});
            voce = s.str();
        }
        voci[relativo.string()] = std::move(voce);
    }
    return voci;
}

// The paths whose entries differ between two snapshots, for a failure's text.
inline std::string Differenze(const std::map<std::string, std::string>& prima,
                              const std::map<std::string, std::string>& dopo) {
    std::string out;
    for (const auto& [nome, voce] : prima) {
        auto it = dopo.find(nome);
        if (it == dopo.end()) out += nome + " gone; ";
        else if (it->second != voce) out += nome + " changed; ";
    }
    for (const auto& [nome, voce] : dopo)
        if (!prima.count(nome)) out += nome + " made; ";
    return out;
}

}  // namespace Prova
