#include "data/compressor_records.h"

#include <map>
#include <string>
#include <vector>

#include "common/CoeffScala.h"
#include "data/ConnessioniDati.h"
#include "common/DatiCompressoreComuni.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/letture.h"

namespace Mod_main {

using namespace Letture;

namespace {

constexpr int PuntoNominale = 999;  // the rating row of Dati_Compr

// What a whole read of one compressor leaves, as the members it fills hold
// it, in the order read.
struct Registrazione {
    Single TC_Min, TC_Max, TE_Min, TE_Max, CosPhi;
    Boolean Frequenza = False;
    Single Freq_Min, Freq_Max;  // read only for a variable-speed compressor
    double Coeff_Input = 0;
    struct Punto {
        int punto;
        double tc, te;
    };
    std::vector<Punto> punti;  // the map points of Dati_Compr
    bool nominale = false;     // a rating row was read: the last one's values
    Single TcNominale, SottorafNominale;
    struct Curva {
        int campo, punto;
        double ptFr, ptAs, crAs, polInt;
    };
    std::vector<Curva> curve;  // Curve_compr
};

// The compressors read through the open connection of the engineering
// database, which the program never writes: each is read once and applied
// from memory afterwards. Only a compressor read whole is kept; one that is
// missing, has no map points or curves or a field that does not convert is
// read (and reported) again every time.
using Memoria = Db::MemoriaDiConnessione<std::map<std::string, Registrazione>>;

Memoria& Letti() {
    static Memoria m;
    return m;
}

// Reads the compressor into `c` and the common group, noting in `r` what it
// reads; true when it was read whole (record, map points and curves).
bool Leggi(TDatiCompressore& c, const std::string& id, const char* procedura, Registrazione& r) {
    auto& k = DatiCompressoreComuni;
    {
        Db::Table t = ApriTabella("Compressori", "ID_Compr");
        t.Seek(id);
        if (t.NoMatch()) {
            RecordMancante(procedura, "Errore lettura compressore" + id);
            return false;
        }
        c.TC_Min = r.TC_Min = ASingle(t.Field("TC_Min"));
        c.TC_Max = r.TC_Max = ASingle(t.Field("TC_Max"));
        c.TE_Min = r.TE_Min = ASingle(t.Field("TE_Min"));
        c.TE_Max = r.TE_Max = ASingle(t.Field("TE_Max"));
        k.CosPhi = r.CosPhi = ASingle(t.Field("CosPhi"));
        k.Frequenza = r.Frequenza = ABooleano(t.Field("Frequenza"));
        if (k.Frequenza != False) {
            k.Freq_Min = r.Freq_Min = ASingle(t.Field("Freq_Min"));
            k.Freq_Max = r.Freq_Max = ASingle(t.Field("Freq_Max"));
        }
        k.Coeff_Input = r.Coeff_Input = ADouble(t.Field("Coeff_Input"));
    }

    auto& db = Connessioni::Dati();
    auto& ui = Ui::Finestre();
    bool intero = true;
    k.NumPunti = 0;
    Db::Recordset punti = db.OpenRecordset("SELECT * FROM Dati_Compr WHERE ID_Compr = ?", {id});
    if (punti.Fine()) {
        DatiMancanti(procedura, "Errore lettura punti compressore" + id);
        intero = false;
    }
    for (; !punti.Fine(); punti.MoveNext(), ui.DoEvents()) {
        int p = AIntero(punti.Field("Punto"));
        if (p != PuntoNominale) {
            k.PuntiTC(p) = ADouble(punti.Field("TC"));
            k.PuntiTE(p) = ADouble(punti.Field("TE"));
            k.NumPunti = k.NumPunti + 1;
            r.punti.push_back({p, k.PuntiTC(p), k.PuntiTE(p)});
        } else {
            c.TcNominale = r.TcNominale = ASingle(punti.Field("TC"));
            c.SottorafNominale = r.SottorafNominale = ASingle(punti.Field("TE"));
            r.nominale = true;
        }
    }

    Db::Recordset curve = db.OpenRecordset("SELECT * FROM Curve_compr WHERE ID_Compr = ?", {id});
    if (curve.Fine()) {
        DatiMancanti(procedura, "Errore lettura curve compressore" + id);
        intero = false;
    }
    for (; !curve.Fine(); curve.MoveNext(), ui.DoEvents()) {
        int campo = AIntero(curve.Field("Campo"));
        int punto = AIntero(curve.Field("Punto"));
        c.PtFr(campo, punto) = ADouble(curve.Field("PtFr"));
        c.PtAs(campo, punto) = ADouble(curve.Field("PtAs"));
        c.CrAs(campo, punto) = ADouble(curve.Field("CrAs"));
        c.PolInt(campo, punto) = ADouble(curve.Field("PolInt"));
        r.curve.push_back({campo, punto, c.PtFr(campo, punto), c.PtAs(campo, punto), c.CrAs(campo, punto),
                           c.PolInt(campo, punto)});
    }
    return intero;
}

// What Leggi leaves after a whole read, from memory.
void Applica(TDatiCompressore& c, const Registrazione& r) {
    auto& k = DatiCompressoreComuni;
    c.TC_Min = r.TC_Min;
    c.TC_Max = r.TC_Max;
    c.TE_Min = r.TE_Min;
    c.TE_Max = r.TE_Max;
    k.CosPhi = r.CosPhi;
    k.Frequenza = r.Frequenza;
    if (k.Frequenza != False) {
        k.Freq_Min = r.Freq_Min;
        k.Freq_Max = r.Freq_Max;
    }
    k.Coeff_Input = r.Coeff_Input;
    k.NumPunti = 0;
    for (const auto& p : r.punti) {
        k.PuntiTC(p.punto) = p.tc;
        k.PuntiTE(p.punto) = p.te;
        k.NumPunti = k.NumPunti + 1;
    }
    if (r.nominale) {
        c.TcNominale = r.TcNominale;
        c.SottorafNominale = r.SottorafNominale;
    }
    for (const auto& v : r.curve) {
        c.PtFr(v.campo, v.punto) = v.ptFr;
        c.PtAs(v.campo, v.punto) = v.ptAs;
        c.CrAs(v.campo, v.punto) = v.crAs;
        c.PolInt(v.campo, v.punto) = v.polInt;
    }
}

void LeggiCompressore(TDatiCompressore& c, const std::string& id, const char* procedura) {
    auto& db = Connessioni::Dati();
    auto& memoria = Letti();
    auto& letti = memoria.Di(db);
    if (auto it = letti.find(id); it != letti.end()) {
        ConnessioniDati.RecordsetComune = Db::Recordset();  // as the keyed read leaves it
        Applica(c, it->second);
        Ui::Finestre().DoEvents();  // the windows still get their turn once per read
        return;
    }
    Registrazione r;
    if (Leggi(c, id, procedura, r) && memoria.Valida(db)) letti.emplace(id, std::move(r));
}

template <class Array>
void LeggiGruppoScala(Array& scala, const std::string& id, const char* gruppo) {
    auto& rs = ConnessioniDati.RecordsetComune;
    rs = Connessioni::Dati().OpenRecordset(
        "SELECT * FROM Compr_Coeff_scala WHERE ID_Compr = ? AND Gruppo = ?", {id, gruppo});
    if (rs.Fine())
        DatiMancanti("LeggiCoeffScala", std::string("Errore lettura coefficienti ") + gruppo + " " + id);
    for (rs.MoveFirst(); !rs.Fine(); rs.MoveNext())
        scala(AIntero(rs.Field("Posizione"))) = ADouble(rs.Field("Coefficiente"));
    rs = Db::Recordset();
}

}  // namespace

void LeggiCompressore1(const std::string& IdCompr) {
    LeggiCompressore(Compressore1, IdCompr, "LeggiCompressore1");
}

void LeggiCompressore2(const std::string& IdCompr) {
    LeggiCompressore(Compressore2, IdCompr, "LeggiCompressore2");
}

void LeggiCoeffScala(const std::string& IdCompr) {
    LeggiGruppoScala(CoeffScala.ScalaCapacity, IdCompr, "Capacity");
    LeggiGruppoScala(CoeffScala.ScalaInput, IdCompr, "Input");
}

}  // namespace Mod_main
