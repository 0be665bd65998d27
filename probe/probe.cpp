/*
 * Interprets the probe's text commands: Esegui passes each line to Risposta, which splits it with
 * Dividi and dispatches on the first token and the count of tokens to get, set, call, log,
 * clearlog, messages, rate, dump or reset, turning every failure into an answer beginning
 * "error:". Names starting "frm" that hold a dot address window controls through the Ui layer;
 * other names are resolved by Stato into references that are read or written. Answers of several
 * lines start with their count of lines, each line passed through Causa::InUnaRiga, so a client
 * knows how many to read.
 */
#include "probe/probe.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/DatiFamiglia.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/lingue.h"
#include "common/number_format.h"
#include "common/registry.h"
#include "common/segnali.h"
#include "common/windows_interface.h"
#include "components/calcolo_interrotto.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"
#include "probe/procedures.h"
#include "shell/shell.h"
#include "solvers/casi_calcolo.h"
#include "solvers/valuta_modello.h"

namespace Sonda {

namespace {

// Only a token beginning and ending with a double quote counts; a lone quote character is too
// short to qualify.
bool Quotato(const std::string& t) { return t.size() >= 2 && t.front() == '"' && t.back() == '"'; }

// Drops the outer quotes and turns each doubled quote into one: the token "a""b" gives a"b.
std::string Unquote(const std::string& t) {
    std::string out;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        out += t[i];
        if (t[i] == '"' && i + 2 < t.size() && t[i + 1] == '"') ++i;
    }
    return out;
}

// A window control addressed as "Form.Control" or "Form.Visible".
bool IsControl(const std::string& nome) {
    // Besides the dot, the name must start with "frm"; a name without a dot, or with another
    // prefix, is a state name for Stato.
    size_t dot = nome.find('.');
    return dot != std::string::npos && nome.compare(0, 3, "frm") == 0;
}

// Empty when "Form.Control" (or "Form.Visible", "Form.Control.Visible")
// names a registered window and a control of it, or a control the engine has
// reached outside the model of the windows; otherwise the error to answer.
std::string ControlloSconosciuto(const std::string& nome) {
    const std::string form = nome.substr(0, nome.find('.'));
    std::string ctl = nome.substr(nome.find('.') + 1);
    if (!Ui::ModuloRegistrato(form)) return "error: unknown window " + form;
    if (ctl == "Visible") return {};
    // Requiring more than 8 characters keeps a control name before ".Visible": "frmA.txtB.Visible"
    // is checked as "frmA.txtB".
    if (ctl.size() > 8 && ctl.compare(ctl.size() - 8, 8, ".Visible") == 0) ctl.resize(ctl.size() - 8);
    const std::string completo = form + "." + ctl;
    if (!ctl.empty() && (Ui::TrovaControllo(completo) || Ui::FinestreDiProva().Registrato(completo))) return {};
    return "error: unknown control " + completo;
}

bool ParseNumero(const std::string& t, double& out) {
    // The number reader must consume the whole token, so "12abc" and the empty string are not
    // numbers.
    return !t.empty() && FormatoNumeri::LeggiC(t, out) == t.size();
}

}  // namespace

void CaricaTestiItaliani() {
    // The engine's reports take their texts from the string table: the probe
    // starts, like the program, in Italian.
    try {
        DatiLingua.LinguaColonna = Lingue::Elenco[0].colonna;
        mic1::CaricaStringhe();
    } catch (const std::exception&) {
        // No engineering database: the texts stay empty.
    }
}

std::vector<std::string> Dividi(const std::string& riga, std::string& errore) {
    std::vector<std::string> out;
    size_t i = 0, n = riga.size();
    while (i < n) {
        while (i < n && (riga[i] == ' ' || riga[i] == '\t')) ++i;
        if (i >= n) break;
        std::string tok;
        // A quoted token keeps its quotes and its doubled quotes, so later steps can tell text
        // from numbers and names and unquote it themselves.
        if (riga[i] == '"') {
            tok += riga[i++];
            bool closed = false;
            while (i < n) {
                if (riga[i] == '"') {
                    if (i + 1 < n && riga[i + 1] == '"') {
                        tok += "\"\"";
                        i += 2;
                        continue;
                    }
                    tok += riga[i++];
                    closed = true;
                    break;
                }
                tok += riga[i++];
            }
            if (!closed) {
                // A quote that never closes fails the whole line, not just the token, and the
                // caller sees an empty list with the error set.
                errore = "unterminated text";
                return {};
            }
        } else {
            while (i < n && riga[i] != ' ' && riga[i] != '\t') tok += riga[i++];
        }
        out.push_back(tok);
    }
    return out;
}

std::string Sonda::Esegui(const std::string& riga) {
    std::string risposta = Risposta(riga);
    // An error is one line whatever the failure's text holds (a folder's
    // failure says its cause on a line of its own): a client reads one line
    // for it, and the next line is the answer to its next command.
    if (risposta.rfind("error:", 0) == 0) return Causa::InUnaRiga(risposta);
    return risposta;
}

std::string Sonda::Risposta(const std::string& rigaIn) {
    // Each request is an input of the user of its own.
    Ui::NuovoInputUtente();
    std::string riga = rigaIn;
    while (!riga.empty() && (riga.back() == '\r' || riga.back() == '\n')) riga.pop_back();
    std::string err;
    auto tok = Dividi(riga, err);
    if (!err.empty()) return "error: " + err;
    if (tok.empty()) return "error: empty command";
    const std::string& cmd = tok[0];
    try {
        // Each command is matched with its exact count of tokens; a wrong count falls through to
        // "unknown command".
        if (cmd == "get" && tok.size() == 2) return Get(tok[1]);
        if (cmd == "set" && tok.size() >= 3) {
            // The value is the rest of the line (text may hold blanks).
            size_t pos = riga.find(tok[1]) + tok[1].size();
            std::string valore = riga.substr(pos);
            size_t a = valore.find_first_not_of(" \t");
            valore = a == std::string::npos ? "" : valore.substr(a);
            // Quotes are removed only when the whole value is quoted: set frmA.txtB hello world
            // writes "hello world" as it stands.
            if (Quotato(valore)) valore = Unquote(valore);
            return Set(tok[1], valore);
        }
        if (cmd == "call" && tok.size() >= 2) return Call(tok[1], tok);
        if (cmd == "log" && tok.size() == 1) return Log();
        if (cmd == "clearlog" && tok.size() == 1) return ClearLog();
        if (cmd == "messages" && tok.size() == 1) return Messages();
        if (cmd == "rate" && tok.size() == 3)
            return Rate(Quotato(tok[1]) ? Unquote(tok[1]) : tok[1],
                        Quotato(tok[2]) ? Unquote(tok[2]) : tok[2]);
        if (cmd == "dump" && tok.size() == 2) return Dump(tok[1]);
        if (cmd == "reset" && tok.size() == 1) {
            // Clears the state and the test windows, then loads the string table again, as at
            // start.
            Stato::Azzera();
            Ui::FinestreDiProva().Reset();
            CaricaTestiItaliani();
            return "ok";
        }
        return "error: unknown command " + riga;
    } catch (const Rt::Error& e) {
        // A runtime error answers with its number and its description.
        return "error: " + std::to_string(e.Number) + " " + e.Description;
    } catch (const Segnali::Interrotto& e) {
        // The work given up because the program is asked to end.
        return std::string("error: ") + e.what();
    } catch (...) {
        // Any other failure (a database that fails, a document that cannot
        // be written, memory that ran out): its sentence in the run's
        // language, as a box says it.
        return "error: " + std::string(Causa::Corrente().what());
    }
}

std::string Sonda::Get(const std::string& nome) {
    if (IsControl(nome)) {
        if (auto e = ControlloSconosciuto(nome); !e.empty()) return e;
        auto& ui = Ui::Finestre();
        std::string form = nome.substr(0, nome.find('.'));
        std::string ctl = nome.substr(nome.find('.') + 1);
        // Visibility answers "True" or "False", for a whole window or, with the ".Visible" suffix,
        // for one control.
        if (ctl == "Visible") return ui.Visible(form) ? "True" : "False";
        if (ctl.size() > 8 && ctl.compare(ctl.size() - 8, 8, ".Visible") == 0)
            return ui.Visible(nome.substr(0, nome.size() - 8)) ? "True" : "False";
        // A grid: its row count, then each row with its cells tab-separated.
        if (const Ui::Controllo* g = Ui::TrovaControllo(nome); g && g->Tipo() == Ui::TipoControllo::Griglia) {
            std::string s = std::to_string(g->Rows());
            for (int r = 0; r < g->Rows(); ++r) {
                s += "\n";
                for (int c = 0; c < g->Cols(); ++c) s += (c ? "\t" : "") + Causa::InUnaRiga(g->TextMatrix(r, c));
            }
            return s;
        }
        // A control whose name starts with "lst" is read as a list: its item count, then one item
        // per line.
        if (ctl.rfind("lst", 0) == 0) {
            auto items = ui.ListItems(nome);
            std::string s = std::to_string(items.size());
            for (auto& it : items) s += "\n" + Causa::InUnaRiga(it);
            return s;
        }
        // Any other control answers its text, on one line.
        return Causa::InUnaRiga(ui.Text(nome));
    }
    Stato::Riferimento r;
    std::string err;
    if (!Stato::Risolvi(nome, r, err)) return "error: " + err;
    return Causa::InUnaRiga(Stato::Leggi(r));
}

std::string Sonda::Set(const std::string& nome, const std::string& valore) {
    if (IsControl(nome)) {
        if (auto e = ControlloSconosciuto(nome); !e.empty()) return e;
        auto& ui = Ui::Finestre();
        std::string form = nome.substr(0, nome.find('.'));
        std::string ctl = nome.substr(nome.find('.') + 1);
        // Only "True", "-1" and "1" make a control visible; any other value hides it.
        auto truth = [&] { return valore == "True" || valore == "-1" || valore == "1"; };
        if (ctl == "Visible")
            ui.SetVisible(form, truth());
        else if (ctl.size() > 8 && ctl.compare(ctl.size() - 8, 8, ".Visible") == 0)
            ui.SetVisible(nome.substr(0, nome.size() - 8), truth());
        else if (ctl.rfind("lst", 0) == 0)
            return "error: a list is filled by the engine, not set";
        else
            ui.SetText(nome, valore);
        return "ok";
    }
    Stato::Riferimento r;
    std::string err;
    if (!Stato::Risolvi(nome, r, err)) return "error: " + err;
    // An array reference without an index cannot take a single value.
    if (r.tipo == Stato::Tipo::DoubleArray) return "error: " + nome + " is an array: give its index";
    Stato::Scrivi(r, valore);
    // Writing any refrigerant table value notifies the main module after the write.
    if (nome.rfind("TabelleRefrigerante.", 0) == 0) Mod_main::TabelleRefrigeranteScritte();
    return "ok";
}

std::string Sonda::Call(const std::string& nome, std::vector<std::string>& tok) {
    auto it = Procedure().find(nome);
    if (it == Procedure().end()) return "error: unknown procedure " + nome;
    std::vector<Argomento> args;
    for (size_t i = 2; i < tok.size(); ++i) {
        const std::string& t = tok[i];
        Argomento a;
        double d;
        // The kind of each argument is decided in this order: quoted text, the word Null, a
        // number, a brace list, and otherwise the name of a state member.
        if (Quotato(t)) {
            a.tipo = Argomento::Tipo::Testo;
            a.testo = Unquote(t);
        } else if (t == "Null") {
            a.tipo = Argomento::Tipo::Null;
        } else if (ParseNumero(t, d)) {
            a.tipo = Argomento::Tipo::Numero;
            a.numero = d;
        } else if (t.front() == '{' && t.back() == '}') {
            a.tipo = Argomento::Tipo::Lista;
            std::string inner = t.substr(1, t.size() - 2);
            std::stringstream ss(inner);
            std::string part;
            // "{1,2.5}" becomes the list 1 and 2.5; an empty part, as in "{1,,2}", is not a number
            // and fails the call before any procedure runs.
            while (std::getline(ss, part, ',')) {
                if (!ParseNumero(part, d)) return "error: bad number in " + t;
                a.lista.push_back(d);
            }
        } else {
            a.tipo = Argomento::Tipo::Membro;
            a.testo = t;
            std::string err;
            // A member argument carries its resolved reference, so the procedure can read or write
            // that state value.
            if (!Stato::Risolvi(t, a.rif, err)) return "error: " + err;
        }
        args.push_back(std::move(a));
    }
    try {
        return Causa::InUnaRiga(it->second(args));
    } catch (const ErroreArgomento& e) {
        // A procedure rejecting its arguments answers as an error line, not an exception.
        return std::string("error: ") + e.what();
    }
}

std::string Sonda::Log() {
    // Rows come in insertion order (rowid), each with the six columns listed below, separated by
    // tabs after the row count.
    auto db = Connessioni::ApriStampa();
    auto rs = db.OpenRecordset(
        "SELECT NomeFunzione, NomeFamiglia, NomeModello, CodiceErrore, Descrizione, Data FROM tbl_ERRORI ORDER BY "
        "rowid");
    std::string out = std::to_string(rs.RecordCount());
    for (; !rs.Fine(); rs.MoveNext()) {
        out += "\n";
        const char* cols[] = {"NomeFunzione", "NomeFamiglia", "NomeModello", "CodiceErrore", "Descrizione", "Data"};
        for (int i = 0; i < 6; ++i) out += (i ? "\t" : "") + Causa::InUnaRiga(rs.Field(cols[i]).AsText());
    }
    return out;
}

std::string Sonda::Dump(const std::string& gruppo) {
    std::vector<std::pair<std::string, Stato::Riferimento>> valori;
    std::string err;
    if (!Stato::Valori(gruppo, valori, err)) return "error: " + err;
    std::string out = std::to_string(valori.size());
    // Each value is read with LeggiEsatto, one name=value per line.
    for (const auto& [nome, r] : valori) out += "\n" + nome + "=" + Causa::InUnaRiga(Stato::LeggiEsatto(r));
    return out;
}

std::string Sonda::ClearLog() {
    Mod_main::SvuotaErrori();
    return "ok";
}

std::string Sonda::Messages() {
    // The events are taken, so a second messages command lists only what happened since the first.
    auto ev = Ui::FinestreDiProva().TakeEvents();
    std::string out = std::to_string(ev.size());
    for (auto& e : ev) {
        if (e.IsMessage)
            out += "\n" + Causa::InUnaRiga(e.Msg.Testo) + "\t" + std::to_string(e.Msg.Stile) + "\t" + Causa::InUnaRiga(e.Msg.Titolo);
        else
            out += "\n" + e.Control + ".AddItem\t" + Causa::InUnaRiga(e.Item);
    }
    return out;
}

std::string Sonda::Rate(const std::string& modello, const std::string& modo) {
    auto& sel = SelezioneCorrente;
    // The mode and the current machine type are checked before any run starts or the model is set.
    if (!Codici::ModoDi(modo)) return "error: unknown mode " + modo;
    if (!Codici::TipoDi(sel.TipoMacchina)) return "error: unknown machine type " + sel.TipoMacchina;
    // One rating is a run of its own; without a print database the error log
    // reports that itself. The family record is read first, its reports
    // naming the model about to be rated.
    Connessioni::Corsa corsa;
    sel.ModelloCorrente = modello;
    try {
        // An interrupted calculation is passed over, and any other runtime error while reading the
        // family is logged as a calculation error; either way the rating goes on.
        Mod_main::LeggiFamiglia();
    } catch (const Mod_main::CalcoloInterrotto&) {
    } catch (const Rt::Error& e) {
        Mod_main::ErroreCalcolo("LeggiFamiglia", e);
    }
    // The case of the type and mode, with the conditions and the frequency
    // already set.
    auto esito =
        CasiCalcolo::Valuta({.modello = modello, .modo = modo, .casi = &CasiCalcolo::DispatchDelTipoEModo()});
    // Every outcome other than Calcolato answers "failed".
    return esito == Mod_main::EsitoModello::Calcolato ? "ok" : "failed";
}

}  // namespace Sonda
