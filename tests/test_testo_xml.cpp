// Texts made fit for the XML parts of a document: valid UTF-8 passes as it
// is; what XML cannot hold is left out or, for bytes that are not UTF-8,
// replaced by U+FFFD.
#include <gtest/gtest.h>

#include "common/testo_xml.h"

namespace {

TEST(TestoXml, KeepsWhatXmlHoldsAndMendsTheRest) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Caso {
        std::string testo, atteso;
    };
    const Caso casi[] = {
        {"Rossi & Figli <s.p.a.>", "Rossi & Figli <s.p.a.>"},
        {"a\tb\nc\rd", "a\tb\nc\rd"},
        {"\u00e8 \u20ac \U0001F600 \u0416\uFFFD", "\u00e8 \u20ac \U0001F600 \u0416\uFFFD"},
        {std::string("x\x01\x07\x1F\x7Fy"), "xy"},          // controls and DEL
        {std::string("a\0b", 3), "ab"},                     // a NUL
        {"a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c", "abc"},       // U+FFFE, U+FFFF
        {"a\xED\xA0\x80" "b", "a" + fffd + fffd + fffd + "b"},  // an encoded surrogate half
        {"a\xED\xBF\xBF", "a" + fffd + fffd + fffd},
        {"\xC3\x28", fffd + "("},                           // a sequence cut short
        {"\xC3", fffd},                                     // at the end of the text
        {"\x80" "a\xFF", fffd + "a" + fffd},                // stray and impossible bytes
        {"\xC0\xAF", fffd + fffd},                          // overlong
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},    // beyond U+10FFFF
        {"", ""},
    };
    for (const auto& c : casi) EXPECT_EQ(TestoXml::Valido(c.testo), c.atteso) << c.testo;
}

}  // namespace
