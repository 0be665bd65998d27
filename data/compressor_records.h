#pragma once
// The compressor records: limits and electrical data (Compressori), map
// points and rating row (Dati_Compr), curve matrices (Curve_compr), and the
// frequency polynomials of variable-speed compressors (Compr_Coeff_scala).
#include <string>

#include "common/DatiCompressore.h"

namespace Mod_main {

// Read one compressor into Compressore1 (Compressore2) and into the one
// DatiCompressoreComuni that both share: whichever reader ran last supplies
// the map points, the power factor, the speed type and the electrical input
// factor. A compressor missing from Compressori shows "Errore lettura
// compressore" followed by the id, is logged with "006" and changes nothing;
// one without map points or curves is logged with "006". Every record of the
// map tables lets pending window events run.
// A compressor read whole is read from the database once per connection and
// applied from memory by the next reads (pending events run once); it is
// read again after the database is reopened or written through its
// connection. A compressor that did not read whole is read again every time.
void LeggiCompressore1(const std::string& IdCompr);
void LeggiCompressore2(const std::string& IdCompr);

// Reads the frequency polynomials of a variable-speed compressor into
// CoeffScala ("Capacity" into ScalaCapacity, "Input" into ScalaInput, by
// position); positions without a row keep their values. A group without
// rows is logged with "006".
void LeggiCoeffScala(const std::string& IdCompr);

}  // namespace Mod_main
