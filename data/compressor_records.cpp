#include "data/compressor_records.h"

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

void LeggiCompressore(TDatiCompressore& c, const std::string& id, const char* procedura) {
    {
        Db::Table t = ApriTabella("Compressori", "ID_Compr");
        t.Seek(id);
        if (t.NoMatch()) {
            RecordMancante(procedura, "Errore lettura compressore" + id);
            return;
        }
        auto& k = DatiCompressoreComuni;
        c.TC_Min = ASingle(t.Field("TC_Min"));
        c.TC_Max = ASingle(t.Field("TC_Max"));
        c.TE_Min = ASingle(t.Field("TE_Min"));
        c.TE_Max = ASingle(t.Field("TE_Max"));
        k.CosPhi = ASingle(t.Field("CosPhi"));
        k.Frequenza = ABooleano(t.Field("Frequenza"));
        if (k.Frequenza != False) {
            k.Freq_Min = ASingle(t.Field("Freq_Min"));
            k.Freq_Max = ASingle(t.Field("Freq_Max"));
        }
        k.Coeff_Input = ADouble(t.Field("Coeff_Input"));
    }

    auto& db = Connessioni::Dati();
    auto& ui = Ui::Finestre();
    auto& k = DatiCompressoreComuni;
    k.NumPunti = 0;
    Db::Recordset punti = db.OpenRecordset("SELECT * FROM Dati_Compr WHERE ID_Compr = ?", {id});
    if (punti.Fine()) DatiMancanti(procedura, "Errore lettura punti compressore" + id);
    for (; !punti.Fine(); punti.MoveNext(), ui.DoEvents()) {
        int p = AIntero(punti.Field("Punto"));
        if (p != PuntoNominale) {
            k.PuntiTC(p) = ADouble(punti.Field("TC"));
            k.PuntiTE(p) = ADouble(punti.Field("TE"));
            k.NumPunti = k.NumPunti + 1;
        } else {
            c.TcNominale = ASingle(punti.Field("TC"));
            c.SottorafNominale = ASingle(punti.Field("TE"));
        }
    }

    Db::Recordset curve = db.OpenRecordset("SELECT * FROM Curve_compr WHERE ID_Compr = ?", {id});
    if (curve.Fine()) DatiMancanti(procedura, "Errore lettura curve compressore" + id);
    for (; !curve.Fine(); curve.MoveNext(), ui.DoEvents()) {
        int campo = AIntero(curve.Field("Campo"));
        int punto = AIntero(curve.Field("Punto"));
        c.PtFr(campo, punto) = ADouble(curve.Field("PtFr"));
        c.PtAs(campo, punto) = ADouble(curve.Field("PtAs"));
        c.CrAs(campo, punto) = ADouble(curve.Field("CrAs"));
        c.PolInt(campo, punto) = ADouble(curve.Field("PolInt"));
    }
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
