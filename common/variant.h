#pragma once
// A value that may be Null: a database field, or an argument that takes a
// number, a text or Null.
#include <cstdint>
#include <string>
#include <variant>

class Variant {
public:
    Variant() = default;  // Null
    Variant(std::int64_t i) : v_(i) {}
    Variant(int i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(double d) : v_(d) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}

    bool IsNull() const { return v_.index() == 0; }
    bool IsNumber() const { return v_.index() == 1 || v_.index() == 2; }
    bool IsText() const { return v_.index() == 3; }
    bool IsInteger() const { return v_.index() == 1; }

    // Conversions: Null or a text that is not a
    // number raises "Type mismatch"; booleans are numbers (-1/0).
    double AsDouble() const;
    std::int64_t AsLong() const;  // rounds half to even
    std::string AsText() const;   // Null gives ""; numbers in their shortest form

    bool operator==(const Variant&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> v_;
};
