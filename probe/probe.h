#pragma once
// The engine probe: a command interpreter that drives the engine for tests
// and outside checks, one command a line, one answer each (the log and the
// messages answer with a count line followed by that many lines).
//
//   set Group.Member value       get Group.Member
//   call Module.Procedure arg…   log   clearlog   messages   reset
//   rate "MODEL" "MODE"   dump Group
//
// "rate" computes one model of the selection and the conditions already
// set, as the selection run does: family, machine record, refrigerant
// tables, the dispatcher of the machine type and mode, and in "Freecool" the
// free-cooling coils. It answers "ok", or "failed" when the error log holds
// a blocking report for the model. The close-control types
// (`Codici::FattiTipo::CloseControl()`) go to their own dispatchers, as the
// detail recompute calls them.
//
// "dump" answers every value of a group or named record instance, one
// "Group.Member(i)=value" line each, numbers as the shortest text that reads
// back to the same value of the member's type.
//
// Window controls that the engine reads or writes are reachable as
// "Form.Control" pseudo-members (frmDettaglio1.Visible, frmDettaglio1.txtaria,
// frmDettaglio.lstErrore for the items of a list).
#include <string>
#include <vector>

namespace Sonda {

class Sonda {
public:
    // Runs one command and returns its answer (lines joined with '\n'): an
    // error is always one line ("error: ..."), whatever its text.
    std::string Esegui(const std::string& riga);

private:
    std::string Risposta(const std::string& riga);
    std::string Set(const std::string& nome, const std::string& valore);
    std::string Get(const std::string& nome);
    std::string Call(const std::string& nome, std::vector<std::string>& token);
    std::string Log();
    std::string ClearLog();
    std::string Messages();
    std::string Rate(const std::string& modello, const std::string& modo);
    std::string Dump(const std::string& gruppo);
};

// Loads the Italian string table, as the program does at start-up (the
// probe's start state; `reset` comes back to it).
void CaricaTestiItaliani();

// Splits a command line into words; "quoted text" is one word (a doubled
// quote inside stands for a quote), returned with its quotes.
std::vector<std::string> Dividi(const std::string& riga, std::string& errore);

}  // namespace Sonda
