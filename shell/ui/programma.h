#pragma once
// Starting and running the desktop program (the QApplication exists).
#include <chrono>
#include <string>

#include "build_info.h"
#include "shell/ui/legame_qt.h"

namespace Programma {

// Installs the Qt windows, takes the decimal separator of the system locale
// and starts the program: the main window loads (start-up) under the brand
// word `marchio` (the build's unless another is given) and is shown.
// Returns false with the exit code when start-up cannot go on; the user has
// then seen one message naming the problem and nothing stays open.
bool Avvia(int& codice, const std::string& marchio = VANTIX_BRAND);
// Avvia, then the event loop until the program ends ("Fine", or SIGTERM,
// SIGINT or SIGHUP, which end it as "Fine" does); the exit code.
int Esegui(const std::string& marchio = VANTIX_BRAND);
// Makes the program's pictures (icons, logos, backgrounds, flags) available.
void Risorse();
// Fonts, the opener of documents, the help key of the desktop, and print
// databases of its own (Avvio::UsaCopieDiStampa).
void Desktop();
// How long the window waits for the desktop's opener to say that it found
// no program for a document (a second; an opener still running then has
// found one): a test that wants the opener's answer whatever the load of
// its machine gives it longer.
void AttesaDellApritore(std::chrono::milliseconds attesa);
// The window system in use.
LegameQt& Legame();

}  // namespace Programma
