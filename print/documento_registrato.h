#pragma once
// A document cursor that records its operations, one short text each:
//   "T:<text>"  typed text           "B+" "B-"  bold on / off
//   "I+" "I-"   italic on / off      "U+" "U-"  underline on / off
//   "C<n>"      n cells forward      "D<n>"     n lines down
//   "PAG+"      next page            "PAG1"     first page
//   "XTAB"      table deleted        "IMG:<name>" picture
//   "CENTRO"    paragraph centred    "TESTA" "PIEDE"  header / footer
//   "PROT:<password>"  protection    "%<n>"     progress
#include <string>
#include <vector>

#include "print/documento.h"

namespace Documento {

class Registrato : public Cursore {
  public:
    void Scrivi(const std::string& testo) override { Op("T:" + testo); }
    void Grassetto(bool a) override { Op(a ? "B+" : "B-"); }
    void Corsivo(bool a) override { Op(a ? "I+" : "I-"); }
    void Sottolineato(bool a) override { Op(a ? "U+" : "U-"); }
    void Cella(int n) override { Op("C" + std::to_string(n)); }
    void RigaSotto(int n) override { Op("D" + std::to_string(n)); }
    void PaginaSuccessiva() override { Op("PAG+"); }
    void PrimaPagina() override { Op("PAG1"); }
    void EliminaTabella() override { Op("XTAB"); }
    void Figura(const Immagine& i) override { Op("IMG:" + i.Nome); }
    void Centra() override { Op("CENTRO"); }
    void Intestazione() override { Op("TESTA"); }
    void PiePagina() override { Op("PIEDE"); }
    void Proteggi(const std::string& password) override { Op("PROT:" + password); }
    void Progresso(int p) override { Op("%" + std::to_string(p)); }

    std::vector<std::string> Operazioni;
    // The operations joined by " | ".
    std::string Testo() const {
        std::string s;
        for (const auto& o : Operazioni) s += (s.empty() ? "" : " | ") + o;
        return s;
    }

  private:
    void Op(std::string o) { Operazioni.push_back(std::move(o)); }
};

}  // namespace Documento
