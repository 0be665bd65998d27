#pragma once
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/CoeffScala.h"
#include "common/LavoroMappa.h"
#include "common/TabelleRefrigerante.h"
#include "common/StatoRefrigerante.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiPiastra.h"
#include "common/DatiPiastraComuni.h"
#include "common/CoeffPiastra.h"
#include "common/ScambiatorePiastre.h"
#include "common/DatiCondRemoto.h"
#include "common/LetturaPompe.h"
#include "common/CondizioniCalcolo.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/StatoCiclo.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/RisultatiUnita.h"
#include "common/ParzialiCompressori.h"
#include "common/RisultatiIdraulici.h"
#include "common/PrevalenzePompe.h"
#include "common/ControlloCalcolo.h"
#include "common/CoeffCCAC.h"
#include "common/RisultatiESEER.h"
#include "common/GradiniESEER.h"
#include "common/ComponentiCompressore.h"
#include "common/StatoForm.h"
#include "common/SelezioneCorrente.h"
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/ValoriModo.h"
#include "common/DatiAzienda.h"
#include "common/DatiLingua.h"
#include "common/AccessoTecnico.h"
#include "common/DatiVersione.h"
#include "common/CondizioniStampa.h"
#include "common/StatoStampa.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiSpettro.h"

// Every group and named record instance of program-wide state.
#define VANTIX_STATE(G, I) \
    G(DatiFamiglia) \
    G(DatiMacchina) \
    I(DatiCompressore, Compressore1) \
    I(DatiCompressore, Compressore2) \
    G(DatiCompressoreComuni) \
    G(CoeffScala) \
    G(LavoroMappa) \
    G(TabelleRefrigerante) \
    G(StatoRefrigerante) \
    G(ProprietaAcquaGlicole) \
    I(DatiBatteria, BatteriaFreecooling) \
    I(DatiBatteria, BatteriaCondensatore) \
    I(DatiBatteria, BatteriaEvaporatore) \
    G(DatiBatteriaComuni) \
    I(DatiPiastra, Piastra) \
    I(DatiPiastra, PiastraEvapNuova) \
    I(DatiPiastra, PiastraCondNuova) \
    G(DatiPiastraComuni) \
    G(CoeffPiastra) \
    G(ScambiatorePiastre) \
    G(DatiCondRemoto) \
    G(LetturaPompe) \
    G(CondizioniCalcolo) \
    G(CondizioniBatteriaAcqua) \
    G(StatoCiclo) \
    G(LineaAspirazione) \
    G(LineaMandata) \
    G(RisultatiUnita) \
    G(ParzialiCompressori) \
    G(RisultatiIdraulici) \
    G(PrevalenzePompe) \
    G(ControlloCalcolo) \
    G(CoeffCCAC) \
    G(RisultatiESEER) \
    G(GradiniESEER) \
    I(ComponentiCompressore, ComponentiCompr1) \
    I(ComponentiCompressore, ComponentiCompr2) \
    I(ComponentiCompressore, ComponentiCompr3) \
    I(ComponentiCompressore, ComponentiCompr4) \
    G(StatoForm) \
    G(SelezioneCorrente) \
    G(ElencoFamiglie) \
    G(ElencoModelli) \
    G(ValoriModo) \
    G(DatiAzienda) \
    G(DatiLingua) \
    G(AccessoTecnico) \
    G(DatiVersione) \
    G(CondizioniStampa) \
    G(StatoStampa) \
    G(RisultatiFoglioCCAC) \
    G(RisultatiSpettro)
