/*
 * Holds the program folder in one function-local string, filled on first read from the
 * executable's link in /proc, unless ImpostaProgramma set it before. LeggiOpzioneCartella sets it
 * from --folder, and File appends a relative path to it.
 */
#include "common/program_folder.h"

#include <cstring>
#include <filesystem>

namespace Cartella {

namespace {
std::string& Current() {
    static std::string dir;
    return dir;
}

std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        // The process's own working folder, where it still has one.
        const auto qui = std::filesystem::current_path(ec);
        // Without a readable working folder the fallback is ".".
        return ec ? std::string(".") : qui.string();
    }
    return exe.parent_path().string();
}
}  // namespace

std::string Programma() {
    if (Current().empty()) Current() = ExecutableFolder();
    return Current();
}

void ImpostaProgramma(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    Current() = d;
}

std::string File(const std::string& relative) { return Programma() + "/" + relative; }

bool LeggiOpzioneCartella(int& argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        int take = 0;
        std::string value;
        if (a == "--folder") {
            if (i + 1 >= argc) {
                error = "--folder needs a folder";
                return false;
            }
            value = argv[i + 1];
            take = 2;
        } else if (a.rfind("--folder=", 0) == 0) {
            value = a.substr(9);
            take = 1;
        }
        if (take) {
            if (value.empty()) {
                error = "--folder needs a folder";
                return false;
            }
            std::error_code ec;
            const auto assoluta = std::filesystem::absolute(value, ec);
            // Made absolute against the working folder at this moment; when that fails, the value
            // is kept as given.
            ImpostaProgramma(ec ? value : assoluta.string());
            // Shifts the later arguments over the one or two taken, and --i reads the argument now
            // at i.
            for (int j = i; j + take < argc; ++j) argv[j] = argv[j + take];
            argc -= take;
            --i;
        }
    }
    return true;
}

}  // namespace Cartella
