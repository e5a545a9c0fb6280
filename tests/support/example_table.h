// The example system's whole table and answer, with a decimal comma: the one copy that the
// solver, command-line and window tests compare with.
#pragma once

#include <array>

namespace golden {

using TableTexts = std::array<std::array<const char*, 8>, 13>;  // [row][column]

inline constexpr TableTexts kExampleTable = {{
    {"", "x1", "x2", "x3", "свободные", "E", "S", "невязки"},
    {"A", "1,14", "-2,15", "-5,11", "-4,16", "-10,2800", "", "-0,0001"},
    {"", "-0,71", "0,81", "-0,02", "-0,17", "-0,0900", "", "0,0000"},
    {"", "0,42", "-1,13", "7,05", "6,15", "12,4900", "", "0,0004"},
    {"", "1,0000", "-1,8860", "-4,4825", "-3,6491", "-9,0175", "-9,0176", "-0,0001"},
    {"A1", "", "-0,5291", "-3,2026", "-2,7609", "-6,4924", "-6,4926", "0,0000"},
    // (3,6) and (5,6) are decimal ties that binary arithmetic puts just below: 8,9326, 16,2773.
    {"", "", "-0,3379", "8,9326", "7,6826", "16,2773", "16,2773", "0,0004"},
    {"", "", "1,0000", "6,0529", "5,2181", "12,2706", "12,2710", "0,0000"},
    {"A2", "", "", "10,9779", "9,4458", "20,4235", "20,4237", "0,0004"},
    {"", "", "", "1,0000", "0,8604", "1,8604", "1,8604", "0,0000"},
    {"B", "", "", "1,0000", "0,8604", "1,8604", "", "0,0000"},
    {"", "", "1,0000", "", "0,0102", "1,0102", "", "-0,0002"},
    {"", "1,0000", "", "", "0,2269", "1,2269", "", "-0,0003"},
}};

// The answer lines, x1 first as the window shows them.
inline constexpr std::array<const char*, 3> kExampleAnswer = {"x1= 0,2266", "x2= 0,0100", "x3= 0,8604"};

}  // namespace golden
