-- Engineering database vantix_data.db (encrypted).
-- Text keys and codes compare without regard to letter case (COLLATE NOCASE).
-- Booleans hold -1 (true) or 0 (false). No table has a rowid alias: rows keep
-- their insertion order through the implicit rowid.
-- An index named "<Table>__<IndexName>" is the index of a keyed read: its
-- columns, in order, are the key columns of the seek.

-- Unit models (one row per model): circuits, exchanger, coil, compressor and
-- pump ids, capacity coefficients, nominal water data, line data, air flows,
-- sound, electrical and dimensional data. Read by the engineering-data machine
-- reader, by the model list and frequency range of the application shell and
-- input conditions, and by the seasonal-efficiency window.
-- Counts (Circuiti, Num_*, N_compressori, NumVent) are REAL because the reader
-- takes them as single-precision numbers; Ordinale is a whole sort number.
-- The compressor ids are spelt Id_Compr1..Id_Compr4 as the machine reader
-- names them; the joins that spell ID_Compr1 reach the same column.
CREATE TABLE "Macchine" (
    "Macchina" TEXT COLLATE NOCASE,
    "ID_Famiglia" TEXT COLLATE NOCASE,
    "Fluido" TEXT COLLATE NOCASE,
    "PDC" INTEGER,
    "Ordinale" INTEGER,
    "Circuiti" REAL,
    "Id_Evaporatore1" TEXT COLLATE NOCASE,
    "Id_Evaporatore2" TEXT COLLATE NOCASE,
    "Id_Scambiatore2" TEXT COLLATE NOCASE,
    "Id_Condensatore" TEXT COLLATE NOCASE,
    "Id_Condensatore_02" TEXT COLLATE NOCASE,
    "Id_Compr3" TEXT COLLATE NOCASE,
    "Id_Compr4" TEXT COLLATE NOCASE,
    "Portata_aria_cn_02" REAL,
    "Id_Compr1" TEXT COLLATE NOCASE,
    "Id_Compr2" TEXT COLLATE NOCASE,
    "Num_Evaporatori" REAL,
    "Num_Piastre1" REAL,
    "Num_Piastre2" REAL,
    "Num_Piastre_Scamb2" REAL,
    "Num_Condensatori" REAL,
    "Coeff_Pot_frig" REAL,
    "Coeff_Pot_ass" REAL,
    "Coeff_Pot_frigH" REAL,
    "Coeff_Pot_assH" REAL,
    "Qwatercn_nom" REAL,
    "DPwatercn_nom" REAL,
    "Num_piastre_Condens" REAL,
    "N_compressori" REAL,
    "Diam_mand" REAL,
    "Diam_asp" REAL,
    "Lunghezza_asp" REAL,
    "Lunghezza_mand" REAL,
    "Sottoraf" REAL,
    "Surrisc" REAL,
    "Portata_aria_cn" REAL,
    "Portata_aria_ev" REAL,
    "Potenza_sonora" INTEGER,
    "Potenza_sonora_esterna" INTEGER,
    "Taglia_serbatoio" INTEGER,
    "Potenza_ventilatori" REAL,
    "Corrente_ventilatori" REAL,
    "Altezza" REAL,
    "Lunghezza" REAL,
    "Profondità" REAL,
    "FLA" REAL,
    "LRA" REAL,
    "LRAs" REAL,
    "Qwater_nom" REAL,
    "DPwater_nom" REAL,
    "Kvs_AESP" REAL,
    "Compressori_Circuiti_Reali" TEXT,
    "Note" TEXT,
    "Alimentazione" TEXT,
    "NumVent" REAL,
    "Dimensionale" TEXT,
    "Peso" REAL,
    "ESEER" REAL,
    "Pompa_Bp_OR" TEXT COLLATE NOCASE,
    "Pompa_Hp_OR" TEXT COLLATE NOCASE,
    "Pompa_Bp_AND" TEXT COLLATE NOCASE,
    "Pompa_Hp_AND" TEXT COLLATE NOCASE,
    "Pompa_Bp_OR_Recupero" TEXT COLLATE NOCASE,
    "Pompa_Bp_ACS_AND" TEXT COLLATE NOCASE,
    "Pompa_Bp_OR_Sorgente" TEXT COLLATE NOCASE,
    "Pompa_Hp_OR_Sorgente" TEXT COLLATE NOCASE,
    "FRC" INTEGER,
    "ID_Condensatore_FRC" TEXT COLLATE NOCASE,
    "Coeff_FC" REAL
);
CREATE UNIQUE INDEX "Macchine__ID_Macc" ON "Macchine"("Macchina");

-- Product families, one row per family and refrigerant: machine type, version
-- flags, one visibility column per brand, list text and picture, and the
-- calculation flags of the family. Read by the family list and availability
-- of the application shell, by the family reader of the engineering data and
-- by the frequency range of the input conditions.
-- ID_Descriz is a whole string-table number.
CREATE TABLE "Famiglie" (
    "ID_Famiglia" TEXT COLLATE NOCASE,
    "Fluido" TEXT COLLATE NOCASE,
    "Tipo" TEXT COLLATE NOCASE,
    "PDC" INTEGER,
    "FRC" INTEGER,
    "DueTubi" INTEGER,
    "QuattroTubi" INTEGER,
    "Zirel" INTEGER,
    "Quarneti" INTEGER,
    "Palvin" INTEGER,
    "Orba" INTEGER,
    "Epra" INTEGER,
    "Morvalinda" INTEGER,
    "ZirelEstero" INTEGER,
    "Bexara" INTEGER,
    "Visualizza" INTEGER,
    "Descrizione" TEXT,
    "Immagine" TEXT,
    "ID_Descriz" INTEGER,
    "Configuratore" INTEGER,
    "LRAss" INTEGER,
    "Cp_vite" INTEGER,
    "TempControlloCondensazione" REAL,
    "Condensatori" INTEGER,
    "Spettro" INTEGER,
    "TabellaESEER" INTEGER
);
CREATE INDEX "Famiglie__Indice" ON "Famiglie"("ID_Famiglia", "Fluido");

-- Compressors: solver temperature ranges, envelope points, power factor,
-- variable-speed flag with its frequency range, electrical input factor.
-- Read by the compressor readers and envelope check of the engineering data and
-- by the frequency range of the input conditions and the application shell.
CREATE TABLE "Compressori" (
    "ID_Compr" TEXT COLLATE NOCASE,
    "TC_Min" REAL,
    "TC_Max" REAL,
    "TE_Min" REAL,
    "TE_Max" REAL,
    "CosPhi" REAL,
    "Frequenza" INTEGER,
    "Freq_Min" REAL,
    "Freq_Max" REAL,
    "Coeff_Input" REAL,
    "Tev_1" REAL,
    "Tev_2" REAL,
    "Tev_3" REAL,
    "Tc_1" REAL,
    "Tc_2" REAL,
    "Tc_3" REAL
);
CREATE INDEX "Compressori__ID_Compr" ON "Compressori"("ID_Compr");

-- Performance-map points of a compressor: Punto 1 to 4 with their condensing
-- and evaporating temperatures, and the rating row Punto 999. Read by the
-- compressor readers of the engineering data.
CREATE TABLE "Dati_Compr" (
    "ID_Compr" TEXT COLLATE NOCASE,
    "Punto" INTEGER,
    "TC" REAL,
    "TE" REAL
);

-- Curve matrices of a compressor map, one row per (Campo, Punto): capacity,
-- absorbed power, current and the interpolation matrix. Read by the compressor
-- readers of the engineering data.
CREATE TABLE "Curve_compr" (
    "ID_Compr" TEXT COLLATE NOCASE,
    "Punto" INTEGER,
    "Campo" INTEGER,
    "PtFr" REAL,
    "PtAs" REAL,
    "CrAs" REAL,
    "PolInt" REAL
);

-- Frequency-scaling polynomials of variable-speed compressors, one row per
-- coefficient; Gruppo is "Capacity" or "Input". Read by the compressor model
-- of the engineering data.
CREATE TABLE "Compr_Coeff_scala" (
    "ID_Compr" TEXT COLLATE NOCASE,
    "Gruppo" TEXT COLLATE NOCASE,
    "Posizione" INTEGER,
    "Coefficiente" REAL
);

-- Saturation table of the refrigerants, one row per saturation state. Loaded
-- per refrigerant by the refrigerant-table loader of the engineering data.
CREATE TABLE "prop_b" (
    "refrig" TEXT COLLATE NOCASE,
    "Pressure" REAL,
    "Temp_L" REAL,
    "Temp_V" REAL,
    "Density_L" REAL,
    "Density_V" REAL,
    "Enthalpy_L" REAL,
    "Enthalpy_V" REAL,
    "Entropy_L" REAL,
    "Entropy_V" REAL,
    "Cp_L" REAL,
    "Cp_V" REAL,
    "Viscosity_L" REAL,
    "Viscosity_V" REAL,
    "Therm_Cond_L" REAL,
    "Therm_Cond_V" REAL,
    "Surf_Tension" REAL
);
CREATE INDEX "prop_b__refrig" ON "prop_b"("refrig");

-- Superheated-vapour table of the refrigerants, a set of isobars. Loaded per
-- refrigerant by the refrigerant-table loader of the engineering data.
CREATE TABLE "prop_s" (
    "refrig" TEXT COLLATE NOCASE,
    "Temp" REAL,
    "Pressure" REAL,
    "Density" REAL,
    "Enthalpy" REAL,
    "Entropy" REAL,
    "CP" REAL,
    "Viscosity" REAL,
    "Therm_Cond" REAL
);
CREATE INDEX "prop_s__refrig" ON "prop_s"("refrig");

-- Finned coils, one row per coil: tube, coil and fin geometry (lengths in mm).
-- Read by the three coil readers of the engineering data.
-- Ranghi, Tubi_Rango and Circuiti are REAL because the readers take them as
-- single-precision numbers.
CREATE TABLE "Batterie" (
    "ID_Batt" TEXT COLLATE NOCASE,
    "Diam_Tubo" REAL,
    "Lunghezza" REAL,
    "Altezza" REAL,
    "Ranghi" REAL,
    "Tubi_Rango" REAL,
    "Circuiti" REAL,
    "Geometria" TEXT,
    "Spess_tubo" REAL,
    "Passo_Aletta" REAL,
    "Spess_Aletta" REAL,
    "Aletta_Tubo" TEXT
);
CREATE UNIQUE INDEX "Batterie__ID_Batt" ON "Batterie"("ID_Batt");

-- Brazed-plate exchangers, one row per plate model: channel cross-sections,
-- plate area and channel width. Read by the plate readers of the engineering
-- data.
CREATE TABLE "Piastre" (
    "ID_Pias" TEXT COLLATE NOCASE,
    "Area_can" REAL,
    "Area_can_cn" REAL,
    "Area_Pias" REAL,
    "Larghezza" REAL
);
CREATE UNIQUE INDEX "Piastre__ID_Pias" ON "Piastre"("ID_Pias");

-- Correlation coefficients of a brazed plate for one refrigerant (evaporator
-- and condenser sides). Read by the plate readers of the engineering data.
-- The key columns hold the plate id (as in Piastre) and the refrigerant name
-- (as in Macchine.Fluido).
CREATE TABLE "Coeff_piastre" (
    "ID_Pias" TEXT COLLATE NOCASE,
    "Fluido" TEXT COLLATE NOCASE,
    "Coeff_C" REAL,
    "Coeff_m" REAL,
    "Coeff_n" REAL,
    "Coeff_A" REAL,
    "Coeff_B" REAL,
    "Coeff_Ccn" REAL,
    "Coeff_mcn" REAL,
    "Coeff_ncn" REAL,
    "Coeff_Acn" REAL,
    "Coeff_Bcn" REAL,
    "Coeff_K" REAL,
    "Coeff_p" REAL
);
CREATE INDEX "Coeff_piastre__Indice" ON "Coeff_piastre"("ID_Pias", "Fluido");

-- Remote air-cooled condensers: slope and constant of the capacity law.
-- Read by the remote-condenser reader of the heat-exchanger models.
CREATE TABLE "Cond_Remoti" (
    "ID_Cn_Rem" TEXT COLLATE NOCASE,
    "A_cn_rem" REAL,
    "B_cn_rem" REAL
);
CREATE INDEX "Cond_Remoti__ID_Cn_Rem" ON "Cond_Remoti"("ID_Cn_Rem");

-- Built-in pumps: quadratic head curve of each pump model (kPa over m3/h).
-- Queried by pump id by the pump-head routines, used by the detail window,
-- the report tables and the workbook export.
CREATE TABLE "Pompe_Chiller" (
    "Pompa" TEXT COLLATE NOCASE,
    "A" REAL,
    "B" REAL,
    "C" REAL
);

-- Close-control correction factors, one row per model (capacity, absorbed
-- power, sensible heat ratio). Read by the close-control dispatchers.
CREATE TABLE "Coeff_CCAC" (
    "ID_Macc" TEXT COLLATE NOCASE,
    "C1" REAL,
    "C2" REAL,
    "C3" REAL
);
CREATE UNIQUE INDEX "Coeff_CCAC__ID_Macc" ON "Coeff_CCAC"("ID_Macc");

-- Capacity steps of a compressor for the seasonal-efficiency calculation, one
-- row per compressor: step kind and the ids of component and reduced-capacity
-- compressors (Null when absent). Read by the seasonal-efficiency module.
CREATE TABLE "ESEER_Compressori" (
    "ID_Compr" TEXT COLLATE NOCASE,
    "TipoCompressore" INTEGER,
    "Componente1" TEXT COLLATE NOCASE,
    "Componente2" TEXT COLLATE NOCASE,
    "Componente3" TEXT COLLATE NOCASE,
    "Versione1" TEXT COLLATE NOCASE,
    "Versione2" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "ESEER_Compressori__ID_Compr" ON "ESEER_Compressori"("ID_Compr");

-- Stored part-load table of the seasonal efficiency, one row per model and
-- load step. Read (by model, highest load first) by the seasonal-efficiency
-- window of the single-model detail.
-- Perc_Carico is a whole percentage, shown without a mask.
CREATE TABLE "ESEER" (
    "Macchina" TEXT COLLATE NOCASE,
    "Perc_Carico" INTEGER,
    "TAria" REAL,
    "TAcquaIN" REAL,
    "TAcquaOUT" REAL,
    "PFrigo" REAL,
    "PAssComp" REAL,
    "PAssVen" REAL,
    "PortataAcqua" REAL,
    "PortataAria" REAL,
    "Frequenza" REAL,
    "EER" REAL
);

-- String table: one row per string number, one text column per language
-- (Null reads as empty text). Read whole, by string number, by the language
-- loader of the application shell. The language columns (TEXT, one per
-- language of resources/lingue.cmake, named as its column) are added by
-- vantix-dbbuild.
CREATE TABLE "Lingue" (
    "ID_Stringa" INTEGER
);

-- Database version text; the first row is read by the application shell at
-- start-up and by the about box.
CREATE TABLE "Info" (
    "Database" TEXT
);

-- Database state flag; the application shell writes 0 into every row at exit.
CREATE TABLE "Stato_DataBase" (
    "Stato_DB" INTEGER
);

-- Availability of machine types and versions for the brand, one row per
-- machine-type index 0 to 6 (indice "00" to "60"). Rewritten by the
-- application shell at start-up and read back at every machine-type choice.
CREATE TABLE "Tipo_Versione" (
    "indice" TEXT COLLATE NOCASE,
    "indiceTipoMac" INTEGER,
    "optTipoVer0" INTEGER,
    "optTipoVer1" INTEGER,
    "optTipoVer2" INTEGER,
    "optTipoVer3" INTEGER,
    "optTipoVer4" INTEGER,
    "optTipoVer5" INTEGER,
    "optTipoVer6" INTEGER,
    "optTipoMac0" INTEGER,
    "optTipoMac1" INTEGER,
    "optTipoMac2" INTEGER,
    "optTipoMac3" INTEGER,
    "optTipoMac4" INTEGER,
    "optTipoMac5" INTEGER,
    "optTipoMac6" INTEGER
);

-- Operating modes allowed for each family, one row per family; columns
-- optModo(0) to optModo(5) follow the mode numbers. Read by the application
-- shell at every family choice.
CREATE TABLE "Famiglia_Modo" (
    "ID_Famiglia" TEXT COLLATE NOCASE,
    "optModo(0)" INTEGER,
    "optModo(1)" INTEGER,
    "optModo(2)" INTEGER,
    "optModo(3)" INTEGER,
    "optModo(4)" INTEGER,
    "optModo(5)" INTEGER
);
CREATE UNIQUE INDEX "Famiglia_Modo__ID_Famiglia" ON "Famiglia_Modo"("ID_Famiglia");

-- Visibility of the main window's condition frames and boxes, one row per
-- combination of machine-type, version and mode index (key "000" to "665");
-- each further column is named after a frame or box (exact case) and applied
-- in column order. Read by the field visibility of the input conditions and
-- by the spreadsheet result-table filler.
CREATE TABLE "Vis_Campi" (
    "Chiave" TEXT COLLATE NOCASE,
    "frmutenza" INTEGER,
    "txtUTTsaC" INTEGER,
    "txtUTUrC" INTEGER,
    "txtUtTw1C" INTEGER,
    "frmUtRisc" INTEGER,
    "txtUtTsaH" INTEGER,
    "txtUtTw1H" INTEGER,
    "txtUtGlic" INTEGER,
    "frmSorgente" INTEGER,
    "txtDSTsaC" INTEGER,
    "txtDSUrC" INTEGER,
    "txtDSTcond" INTEGER,
    "txtDsTw1C" INTEGER,
    "frmSorRisc" INTEGER,
    "txtDSTsaH" INTEGER,
    "Text_RH_S_Ev" INTEGER,
    "txtDsTw1H" INTEGER,
    "txtdsGlic" INTEGER,
    "txtTwifc" INTEGER,
    "txtTaiFc" INTEGER,
    "txtUtTw2C" INTEGER,
    "txtDsTw2C" INTEGER,
    "txtUtTw2H" INTEGER,
    "txtDsTw2H" INTEGER,
    "frmCooling" INTEGER,
    "frmHeating" INTEGER,
    "frmGlic" INTEGER,
    "frmFreecooling" INTEGER
);
CREATE UNIQUE INDEX "Vis_Campi__Chiave" ON "Vis_Campi"("Chiave");

-- Link from a family to its limit record in LimitiTipo. Joined with LimitiTipo
-- by the limits table, the per-mode defaults, the family defaults and the
-- water-temperature pair check of the input conditions.
CREATE TABLE "Limiti" (
    "ID_Famiglia" TEXT COLLATE NOCASE,
    "IDTipoLimite" TEXT COLLATE NOCASE
);

-- Limits and defaults per limit type, one row per type ("TEC" holds the
-- technical limits): for each condition box its minimum, maximum, default and
-- the string-table number naming the quantity. Read by the input conditions.
-- The _des columns are whole string-table numbers.
CREATE TABLE "LimitiTipo" (
    "IDTipoLimite" TEXT COLLATE NOCASE,
    "Text_RH_S_Ev_min" REAL,
    "Text_RH_S_Ev_max" REAL,
    "Text_RH_S_Ev_def" REAL,
    "Text_RH_S_Ev_des" INTEGER,
    "txtUTTsaC_min" REAL,
    "txtUTTsaC_max" REAL,
    "txtUTTsaC_def" REAL,
    "txtUTTsaC_des" INTEGER,
    "txtUTUrC_min" REAL,
    "txtUTUrC_max" REAL,
    "txtUTUrC_def" REAL,
    "txtUTUrC_des" INTEGER,
    "txtUtTw1C_min" REAL,
    "txtUtTw1C_max" REAL,
    "txtUtTw1C_def" REAL,
    "txtUtTw1C_des" INTEGER,
    "txtUtTw2C_min" REAL,
    "txtUtTw2C_max" REAL,
    "txtUtTw2C_def" REAL,
    "txtUtTw2C_des" INTEGER,
    "txtUtTw1H_min" REAL,
    "txtUtTw1H_max" REAL,
    "txtUtTw1H_def" REAL,
    "txtUtTw1H_des" INTEGER,
    "txtUtTw2H_min" REAL,
    "txtUtTw2H_max" REAL,
    "txtUtTw2H_def" REAL,
    "txtUtTw2H_des" INTEGER,
    "txtUtGlic_min" REAL,
    "txtUtGlic_max" REAL,
    "txtUtGlic_def" REAL,
    "txtUtGlic_des" INTEGER,
    "txtDSTsaC_min" REAL,
    "txtDSTsaC_max" REAL,
    "txtDSTsaC_def" REAL,
    "txtDSTsaC_des" INTEGER,
    "txtDSTsaH_min" REAL,
    "txtDSTsaH_max" REAL,
    "txtDSTsaH_def" REAL,
    "txtDSTsaH_des" INTEGER,
    "txtDSUrC_min" REAL,
    "txtDSUrC_max" REAL,
    "txtDSUrC_def" REAL,
    "txtDSUrC_des" INTEGER,
    "txtDsTw1C_min" REAL,
    "txtDsTw1C_max" REAL,
    "txtDsTw1C_def" REAL,
    "txtDsTw1C_des" INTEGER,
    "txtDsTw2C_min" REAL,
    "txtDsTw2C_max" REAL,
    "txtDsTw2C_def" REAL,
    "txtDsTw2C_des" INTEGER,
    "txtDsTw1H_min" REAL,
    "txtDsTw1H_max" REAL,
    "txtDsTw1H_def" REAL,
    "txtDsTw1H_des" INTEGER,
    "txtDsTw2H_min" REAL,
    "txtDsTw2H_max" REAL,
    "txtDsTw2H_def" REAL,
    "txtDsTw2H_des" INTEGER,
    "txtdsGlic_min" REAL,
    "txtdsGlic_max" REAL,
    "txtdsGlic_def" REAL,
    "txtdsGlic_des" INTEGER,
    "txtDSTcond_min" REAL,
    "txtDSTcond_max" REAL,
    "txtDSTcond_def" REAL,
    "txtDSTcond_des" INTEGER,
    "txtTaiFc_min" REAL,
    "txtTaiFc_max" REAL,
    "txtTaiFc_def" REAL,
    "txtTaiFc_des" INTEGER,
    "txtTwifc_min" REAL,
    "txtTwifc_max" REAL,
    "txtTwifc_def" REAL,
    "txtTwifc_des" INTEGER,
    "txtFreq_min" REAL,
    "txtFreq_max" REAL,
    "txtFreq_def" REAL,
    "txtFreq_des" INTEGER
);
CREATE UNIQUE INDEX "LimitiTipo__IDTipoLimite" ON "LimitiTipo"("IDTipoLimite");

-- Working limits of the current family, one row per condition box, rebuilt by
-- the input conditions at every family choice and technical-mode switch; the
-- frequency row is overwritten with the compressors' frequency range. Read by
-- the field check of the input conditions.
-- "default" is a keyword and must be quoted in SQL text.
CREATE TABLE "LimitiTemp" (
    "campo" TEXT COLLATE NOCASE,
    "minimo" REAL,
    "massimo" REAL,
    "default" REAL,
    "descrizione" INTEGER
);
CREATE UNIQUE INDEX "LimitiTemp__Campo" ON "LimitiTemp"("campo");
