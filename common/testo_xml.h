#pragma once
// Texts that an XML part of a document (.docx, .xlsx) can hold.
#include <string>

namespace TestoXml {

// The text as valid UTF-8 of characters XML 1.0 allows: a byte that does not
// begin a well-formed UTF-8 sequence (a stray continuation byte, a truncated
// or overlong sequence, an encoded surrogate half, a value beyond U+10FFFF)
// becomes U+FFFD; the controls other than tab, line feed and carriage
// return, DEL, and the non-characters U+FFFE and U+FFFF are left out.
std::string Valido(const std::string& testo);

}  // namespace TestoXml
