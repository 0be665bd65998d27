#pragma once
// The slots of the per-mode store that the windows' boxes stand for.
#include <string>
#include <utility>
#include <vector>

namespace MemoriaModi {

// The slots of a mode record with the names of their boxes, in record order;
// empty for a text that is not a mode word.
std::vector<std::pair<const char*, double*>> Slot(const std::string& Modo);
// The glycol slot that a glycol box stands for in a mode (the user-side box
// txtUtGlic, or the source-side box txtdsGlic when `sorgente`), by the 4-pipe
// flag of the current selection; nullptr where the box stands for none.
double* SlotGlicole(const std::string& Modo, bool sorgente);

}  // namespace MemoriaModi
