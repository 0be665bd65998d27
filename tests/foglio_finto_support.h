#pragma once
// The fake spreadsheet engine installed with the calculation workbook of the
// first close-control family (DATIKDAN.xls: sheets INPUT, KADC and
// ITALIANO): every value cell of column U of the series sheet holds "v" and
// its row number, the caption and unit columns of the language sheet "d" and
// "u" and their row number, so a test sees where a text came from.
#include <memory>
#include <string>

#include "common/program_folder.h"
#include "spreadsheet/motore_finto.h"

namespace Prova {

inline MotoreFoglio::Finto& MotoreFintoKADC() {
    auto* motore = new MotoreFoglio::Finto;
    MotoreFoglio::Imposta(std::unique_ptr<MotoreFoglio::Motore>(motore));
    auto& f = motore->Crea(Cartella::File("DATIKDAN.xls"), MotoreFoglio::PasswordCartelle(),
                           {"INPUT", "KADC", "ITALIANO"});
    for (int r = 1; r <= 80; ++r) {
        const std::string n = std::to_string(r);
        f.Imposta("KADC", "U" + n, MotoreFoglio::Valore::Testo("v" + n));
        f.Imposta("ITALIANO", "A" + n, MotoreFoglio::Valore::Testo("d" + n));
        f.Imposta("ITALIANO", "B" + n, MotoreFoglio::Valore::Testo("u" + n));
    }
    return *motore;
}

}  // namespace Prova
