-- Report print database vantix_stampa.db (not encrypted).
-- Text keys and codes compare without regard to letter case (COLLATE NOCASE).
-- No table has a rowid alias: rows keep their insertion order through the
-- implicit rowid, and the error log is read back in that order.

-- Calculation error log: one row per reporting routine, family, model, error
-- code ("001" warning, "002" to "006" blocking) and description. Emptied by the compute
-- action of the selection run; appended by the error logger of the
-- engineering data; read by the selection run, the results grid, the detail
-- window and the warnings list.
-- Data holds the date of the first report as ISO text (YYYY-MM-DD), without
-- the time of day.
CREATE TABLE "tbl_ERRORI" (
    "NomeFunzione" TEXT COLLATE NOCASE,
    "NomeFamiglia" TEXT COLLATE NOCASE,
    "NomeModello" TEXT COLLATE NOCASE,
    "CodiceErrore" TEXT COLLATE NOCASE,
    "Descrizione" TEXT,
    "Data" TEXT
);
-- The look-ups of the log: a model's rows (by code, by reporting routine,
-- family and description within a code: the duplicate check of a report),
-- and whether a code is logged at all.
CREATE INDEX "tbl_ERRORI__Modello" ON "tbl_ERRORI"("NomeModello", "CodiceErrore", "NomeFunzione", "NomeFamiglia", "Descrizione");
CREATE INDEX "tbl_ERRORI__Codice" ON "tbl_ERRORI"("CodiceErrore");

-- Report rows of mode 0 ("Raffreddamento") for the model being printed: caption,
-- unit, value as text, position within the group and group 0 to 6. Emptied
-- at every version choice of the application shell and rewritten by the
-- report writer of the print output; read by the word-processor report.
CREATE TABLE "T_OUTPUT_0" (
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);

-- Report rows of mode 1 ("Riscaldamento") for the model being printed: caption,
-- unit, value as text, position within the group and group 0 to 6. Emptied
-- at every version choice of the application shell and rewritten by the
-- report writer of the print output; read by the word-processor report.
CREATE TABLE "T_OUTPUT_1" (
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);

-- Report rows of mode 2 ("Freecool") for the model being printed: caption,
-- unit, value as text, position within the group and group 0 to 6. Emptied
-- at every version choice of the application shell and rewritten by the
-- report writer of the print output; read by the word-processor report.
CREATE TABLE "T_OUTPUT_2" (
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);

-- Report rows of mode 3 ("Raffreddamento_Riscaldamento") for the model being printed: caption,
-- unit, value as text, position within the group and group 0 to 6. Emptied
-- at every version choice of the application shell and rewritten by the
-- report writer of the print output; read by the word-processor report.
CREATE TABLE "T_OUTPUT_3" (
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);

-- Report rows of mode 4 ("Raffreddamento_ACS") for the model being printed: caption,
-- unit, value as text, position within the group and group 0 to 6. Emptied
-- at every version choice of the application shell and rewritten by the
-- report writer of the print output; read by the word-processor report.
CREATE TABLE "T_OUTPUT_4" (
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);

-- Report rows of mode 5 ("ACS") for the model being printed: caption,
-- unit, value as text, position within the group and group 0 to 6. Emptied
-- at every version choice of the application shell and rewritten by the
-- report writer of the print output; read by the word-processor report.
CREATE TABLE "T_OUTPUT_5" (
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);

-- Rows of the report-designer layouts (two value columns and a second
-- caption and unit for the pump layout). No operation writes it; only the
-- report designers of the print output read it, joined with T_OUTPUT_GRUPPI.
-- ValoreMax is text like ValoreMin.
CREATE TABLE "T_OUTPUT" (
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "ValoreMax" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER,
    "Descrizione1" TEXT,
    "UnitaMis1" TEXT
);

-- Group captions of the report-designer layouts, joined on
-- T_OUTPUT.Gruppo = T_OUTPUT_GRUPPI.Indice. No operation writes it; only the
-- report designers of the print output read it.
CREATE TABLE "T_OUTPUT_GRUPPI" (
    "Indice" INTEGER,
    "NomeGruppo" TEXT
);
