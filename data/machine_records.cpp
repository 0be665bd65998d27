/*
 * Reads one Macchine row into the global DatiMacchina and one Famiglie row into DatiFamiglia,
 * using Letture's keyed open and field converters. LeggiMacchina assigns the fields in a fixed
 * order. Some fields are read only under conditions taken from SelezioneCorrente or from a field
 * already read (Circuiti, FRC). A Null in a required field therefore raises error 94 after the
 * earlier members have already been overwritten. PortataAriaUnita opens the same row on its own
 * and touches no global.
 */
#include "data/machine_records.h"

#include "common/codici.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/SelezioneCorrente.h"
#include "common/windows_interface.h"
#include "data/letture.h"

namespace Mod_main {

using namespace Letture;

namespace {

// Heating computation: a multi-purpose unit in a mode that heats, or the
// heat-pump version of any type.
bool CalcoloInRiscaldamento() {
    // True when the mode heats on a multi-purpose type, or whenever FlagPDC is non-zero, whatever
    // the mode.
    const auto& s = SelezioneCorrente;
    return (Codici::FattiDelModo(s.ModoFunzionamento).riscaldamento &&
            Codici::FattiDelTipo(s.TipoMacchina).polivalente) ||
           s.FlagPDC != 0.0;
}

}  // namespace

void LeggiMacchina(const std::string& NomeModello) {
    Db::Table t = ApriTabella("Macchine", "ID_Macc");
    t.Seek(NomeModello);
    auto& m = DatiMacchina;
    // Set before the match test, so a missing model leaves its name here while every other member
    // keeps the previous model's value.
    m.CodiceModello = NomeModello;
    if (t.NoMatch()) {
        // No separator between the text and the name: model X gives "Errore lettura macchineX".
        RecordMancante("LeggiMacchina", "Errore lettura macchine" + NomeModello);
        return;
    }
    auto F = [&t](const char* campo) -> const Variant& { return t.Field(campo); };

    m.Fluido = ATesto(F("Fluido"));
    m.Circuiti = ASingle(F("Circuiti"));
    m.Id_Evaporatore1 = ATesto(F("Id_Evaporatore1"));
    m.Id_Evaporatore2 = ATesto(F("Id_Evaporatore2"));
    m.Id_Scambiatore2 = ATesto(F("Id_Scambiatore2"));
    m.Id_Condensatore = ATesto(F("Id_Condensatore"));
    // An exact comparison on the Single: with 2 circuits the second condenser, compressors 3 and 4
    // and the second air flow keep their earlier values.
    if (m.Circuiti == 4.0) {
        m.Id_Condensatore_02 = ATesto(F("Id_Condensatore_02"));
        m.Id_Compr3 = ATesto(F("Id_Compr3"));
        m.Id_Compr4 = ATesto(F("Id_Compr4"));
        m.Portata_aria_cn_02 = ASingle(F("Portata_aria_cn_02"));
    }
    m.Id_Compr1 = ATesto(F("Id_Compr1"));
    m.Id_Compr2 = ATesto(F("Id_Compr2"));
    m.Num_Evaporatori = ASingle(F("Num_Evaporatori"));
    m.Num_Piastre1 = ASingle(F("Num_Piastre1"));
    m.Num_Piastre2 = ASingle(F("Num_Piastre2"));
    m.Num_Piastre_Scamb2 = ASingle(F("Num_Piastre_Scamb2"));
    m.Num_Condensatori = ASingle(F("Num_Condensatori"));
    m.NumCondensatoriCircuito = m.Num_Condensatori;
    m.Coeff_Pot_frig = ASingle(F("Coeff_Pot_frig"));
    m.Coeff_Pot_ass = ASingle(F("Coeff_Pot_ass"));
    if (CalcoloInRiscaldamento()) {
        m.Coeff_Pot_frigH = ASingle(F("Coeff_Pot_frigH"));
        m.Coeff_Pot_assH = ASingle(F("Coeff_Pot_assH"));
    }
    m.Qwatercn_nom = ASingle(F("Qwatercn_nom"));
    m.DPwatercn_nom = ASingle(F("DPwatercn_nom"));
    m.Num_piastre_Condens = ASingle(F("Num_piastre_Condens"));
    m.N_compressori = ASingle(F("N_compressori"));
    m.Diam_mand = ADouble(F("Diam_mand")) / 1000;  // mm in the table, m in the member
    m.Diam_asp = ADouble(F("Diam_asp")) / 1000;
    m.Lunghezza_asp = ASingle(F("Lunghezza_asp"));
    m.Lunghezza_mand = ASingle(F("Lunghezza_mand"));
    m.Sottoraf = ASingle(F("Sottoraf"));
    m.Surrisc = ASingle(F("Surrisc"));
    m.Portata_aria_cn = ASingle(F("Portata_aria_cn"));
    m.Portata_aria_ev = ASingle(F("Portata_aria_ev"));
    m.Potenza_sonora = AIntero(F("Potenza_sonora"));
    // Only this field may be Null, and a Null reads as 0; a Null in Potenza_sonora above raises
    // error 94.
    m.Potenza_sonora_esterna =
        F("Potenza_sonora_esterna").IsNull() ? 0 : AIntero(F("Potenza_sonora_esterna"));
    m.Taglia_serbatoio = AIntero(F("Taglia_serbatoio"));
    m.Potenza_ventilatori = ASingle(F("Potenza_ventilatori"));
    m.Corrente_ventilatori = ASingle(F("Corrente_ventilatori"));
    m.Altezza = ASingle(F("Altezza"));
    m.Lunghezza = ASingle(F("Lunghezza"));
    m.Profondita = ASingle(F("Profondità"));
    m.FLA = ASingle(F("FLA"));
    m.LRA = ASingle(F("LRA"));
    m.LRAs = ASingle(F("LRAs"));
    m.Qwater_nom = ASingle(F("Qwater_nom"));
    m.DPwater_nom = ASingle(F("DPwater_nom"));
    m.Kvs_AESP = ASingle(F("Kvs_AESP"));
    m.Compressori_Circuiti_Reali = ATesto(F("Compressori_Circuiti_Reali"));
    m.Note = ATesto(F("Note"));
    m.Alimentazione = ATesto(F("Alimentazione"));
    m.NumVent = ASingle(F("NumVent"));
    m.Dimensionale = ATesto(F("Dimensionale"));
    // The technical-document picture shows whether this model has one.
    Ui::Finestre().SetVisible("frmDettaglio1.imgDoc_pdf", m.Dimensionale != "n");
    m.Peso = ASingle(F("Peso"));
    m.ESEER = ASingle(F("ESEER"));
    m.Pompa_Bp_OR = ATesto(F("Pompa_Bp_OR"));
    m.Pompa_Hp_OR = ATesto(F("Pompa_Hp_OR"));
    m.Pompa_Bp_AND = ATesto(F("Pompa_Bp_AND"));
    m.Pompa_Hp_AND = ATesto(F("Pompa_Hp_AND"));
    m.Pompa_Bp_OR_Recupero = ATesto(F("Pompa_Bp_OR_Recupero"));
    m.Pompa_Bp_ACS_AND = ATesto(F("Pompa_Bp_ACS_AND"));
    m.Pompa_Bp_OR_Sorgente = ATesto(F("Pompa_Bp_OR_Sorgente"));
    m.Pompa_Hp_OR_Sorgente = ATesto(F("Pompa_Hp_OR_Sorgente"));
    // Free cooling: not stored, it only decides the two fields of the coil
    // (a Null counts as false).
    const Variant& frc = F("FRC");
    // The Null test must come first because ABooleano raises on Null. A 0 skips the block, and the
    // free-cooling members keep their earlier values.
    if (!frc.IsNull() && ABooleano(frc) != False) {
        m.ID_Condensatore_FRC = ATesto(F("ID_Condensatore_FRC"));
        CondizioniBatteriaAcqua.Portata_aria_batt = m.Portata_aria_cn;
        m.Coeff_FC = ASingle(F("Coeff_FC"));
    }
}

Single PortataAriaUnita(const std::string& NomeModello) {
    Db::Table t = ApriTabella("Macchine", "ID_Macc");
    t.Seek(NomeModello);
    // Returns before any field is read, so a missing model gives 0 with no box and no log row.
    if (t.NoMatch()) return 0;
    Single portata = ASingle(t.Field("Portata_aria_cn"));
    // For example, 20000 and 18000 m3/h on four circuits give 38000.
    if (ASingle(t.Field("Circuiti")) == 4.0) portata = portata + ASingle(t.Field("Portata_aria_cn_02"));
    return portata;
}

void LeggiFamiglia() {
    // Never reset here, so the hourglass stays on along every path, including the early return.
    Ui::Finestre().SetMousePointer(Ui::vbHourglass);
    Db::Table t = ApriTabella("Famiglie", "Indice");
    t.Seek(SelezioneCorrente.IdFamiglia, SelezioneCorrente.Refrigerante);
    // A missing family writes nothing, so every flag keeps its earlier value.
    if (t.NoMatch()) return;
    auto& f = DatiFamiglia;
    f.Configuratore = ABooleano(t.Field("Configuratore"));
    f.LRAss = ABooleano(t.Field("LRAss"));
    f.Cp_vite = ABooleano(t.Field("Cp_vite"));
    f.TempControlloCondensazione = ASingle(t.Field("TempControlloCondensazione"));
    f.Condensatori = ABooleano(t.Field("Condensatori"));
    f.Spettro = ABooleano(t.Field("Spettro"));
    f.TabellaESEER = ABooleano(t.Field("TabellaESEER"));
}

}  // namespace Mod_main
