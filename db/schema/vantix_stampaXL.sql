-- Spreadsheet print database vantix_stampaXL.db (not encrypted).
-- Text keys and codes compare without regard to letter case (COLLATE NOCASE).
-- No table has a rowid alias: rows keep their insertion order through the
-- implicit rowid.

-- Spreadsheet rows of mode 0 ("Raffreddamento"), one block per listed model: model,
-- caption, unit, value as text, position within the group and group 0 to 5.
-- Emptied and appended by the spreadsheet export run; read by model, ordered
-- by group and position, by the workbook builder (through the index on
-- model, group and position).
CREATE TABLE "T_OUTPUT_0" (
    "Macchina" TEXT COLLATE NOCASE,
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);
CREATE INDEX "T_OUTPUT_0__Macchina" ON "T_OUTPUT_0"("Macchina", "Gruppo", "Indice");

-- Spreadsheet rows of mode 1 ("Riscaldamento"), one block per listed model: model,
-- caption, unit, value as text, position within the group and group 0 to 5.
-- Emptied and appended by the spreadsheet export run; read by model, ordered
-- by group and position, by the workbook builder (through the index on
-- model, group and position).
CREATE TABLE "T_OUTPUT_1" (
    "Macchina" TEXT COLLATE NOCASE,
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);
CREATE INDEX "T_OUTPUT_1__Macchina" ON "T_OUTPUT_1"("Macchina", "Gruppo", "Indice");

-- Spreadsheet rows of mode 2 ("Freecool"), one block per listed model: model,
-- caption, unit, value as text, position within the group and group 0 to 5.
-- Emptied and appended by the spreadsheet export run; read by model, ordered
-- by group and position, by the workbook builder (through the index on
-- model, group and position).
CREATE TABLE "T_OUTPUT_2" (
    "Macchina" TEXT COLLATE NOCASE,
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);
CREATE INDEX "T_OUTPUT_2__Macchina" ON "T_OUTPUT_2"("Macchina", "Gruppo", "Indice");

-- Spreadsheet rows of mode 3 ("Raffreddamento_Riscaldamento"), one block per listed model: model,
-- caption, unit, value as text, position within the group and group 0 to 5.
-- Emptied and appended by the spreadsheet export run; read by model, ordered
-- by group and position, by the workbook builder (through the index on
-- model, group and position).
CREATE TABLE "T_OUTPUT_3" (
    "Macchina" TEXT COLLATE NOCASE,
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);
CREATE INDEX "T_OUTPUT_3__Macchina" ON "T_OUTPUT_3"("Macchina", "Gruppo", "Indice");

-- Spreadsheet rows of mode 4 ("Raffreddamento_ACS"), one block per listed model: model,
-- caption, unit, value as text, position within the group and group 0 to 5.
-- Emptied and appended by the spreadsheet export run; read by model, ordered
-- by group and position, by the workbook builder (through the index on
-- model, group and position).
CREATE TABLE "T_OUTPUT_4" (
    "Macchina" TEXT COLLATE NOCASE,
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);
CREATE INDEX "T_OUTPUT_4__Macchina" ON "T_OUTPUT_4"("Macchina", "Gruppo", "Indice");

-- Spreadsheet rows of mode 5 ("ACS"), one block per listed model: model,
-- caption, unit, value as text, position within the group and group 0 to 5.
-- Emptied and appended by the spreadsheet export run; read by model, ordered
-- by group and position, by the workbook builder (through the index on
-- model, group and position).
CREATE TABLE "T_OUTPUT_5" (
    "Macchina" TEXT COLLATE NOCASE,
    "Descrizione" TEXT,
    "UnitaMis" TEXT,
    "ValoreMin" TEXT,
    "Indice" INTEGER,
    "Gruppo" INTEGER
);
CREATE INDEX "T_OUTPUT_5__Macchina" ON "T_OUTPUT_5"("Macchina", "Gruppo", "Indice");
