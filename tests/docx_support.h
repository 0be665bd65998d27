#pragma once
// Reading back a .docx the program wrote: a part of the package, and the
// texts of the cells of every top-level table of a story.
#include <zip.h>

#include <filesystem>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace ProvaDocx {

// The part `nome` of the package ("" when there is no such part).
inline std::string Parte(const std::filesystem::path& docx, const std::string& nome) {
    int err = 0;
    zip_t* z = zip_open(docx.c_str(), ZIP_RDONLY, &err);
    if (!z) return {};
    std::string out;
    zip_stat_t st;
    if (zip_stat(z, nome.c_str(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, nome.c_str(), 0);
        out.resize(st.size);
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

// The texts of the cells of every top-level table of a story, in order
// (line breaks as "\n").
inline std::vector<std::vector<std::string>> Celle(const std::string& xml) {
    pugi::xml_document d;
    d.load_string(xml.c_str());
    std::vector<std::vector<std::string>> tabelle;
    auto radice = d.document_element();
    if (radice.child("w:body")) radice = radice.child("w:body");
    for (auto t : radice.children("w:tbl")) {
        std::vector<std::string> celle;
        for (auto tr : t.children("w:tr"))
            for (auto tc : tr.children("w:tc")) {
                std::string s;
                std::function<void(pugi::xml_node)> leggi = [&](pugi::xml_node n) {
                    for (auto c : n.children()) {
                        std::string nome = c.name();
                        if (nome == "w:t") s += c.text().get();
                        else if (nome == "w:br") s += "\n";
                        else leggi(c);
                    }
                };
                leggi(tc);
                celle.push_back(s);
            }
        tabelle.push_back(celle);
    }
    return tabelle;
}

}  // namespace ProvaDocx
