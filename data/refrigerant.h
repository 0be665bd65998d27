#pragma once
// Refrigerant property tables: the loader that copies one refrigerant's
// saturation and superheated-vapour tables into TabelleRefrigerante, and the
// lookup that interpolates them into StatoRefrigerante.
#include "common/variant.h"

namespace Mod_main {

// Table sizes: rows 1..300 of the saturation table and 1..1000 of the
// superheated table (row 0 stays zero).
inline constexpr int MaxRighePropB = 300;
inline constexpr int MaxRighePropS = 1000;

// Loads the rows of the refrigerant named by Fluido from prop_b (ordered by
// Pressure, then Temp_L) and prop_s (by Pressure, then Temp) into TabPropB and
// TabPropS, rows from 1, and sets NumRighePropB and NumRighePropS. Rows above
// the new counts are left as they were. A table without rows for the
// refrigerant, with more rows than the array holds, or with a Null value
// loads nothing (its count becomes 0, so every lookup gives zeros) and is
// logged as a calculation failure ("006").
// The rows of a refrigerant are read from the database once per connection
// (pending window events run after every record read) and copied from
// memory by the next loads (pending events run once); they are read again
// after the database is reopened or written through its connection. A
// refrigerant that did not load whole is read again at every load.
void CaricaTabelleRefrigerante(const Variant& Fluido);

// To be called by anything but the loader that writes TabelleRefrigerante
// (the probe's "set"): the saturated lookup then scans the table again
// instead of halving over the columns the loader found rising.
void TabelleRefrigeranteScritte();

// Looks up the refrigerant loaded last. Table mode below 1: saturated lookup
// by the column code (1 pressure, 2 bubble temperature, 3 dew temperature,
// ... 16 surface tension); the value searched for is the member of that
// column, and every saturated member and Glide are written. Table mode 1 or
// more: superheated lookup at P_surr by the input kind (1 T_surr, 2 H_surr,
// 3 S_surr); every superheated member is written. A value that no pair of
// consecutive rows brackets gives zeros. Where several pairs bracket the
// value, the last in table order is used; in a column that the loader found
// never falling that pair is found by halving, elsewhere by a scan of every
// pair.
void ProprietaRefrigerante(const double& Colonna, const double& Ingresso, const double& Tabella);

}  // namespace Mod_main
