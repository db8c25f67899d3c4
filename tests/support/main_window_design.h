#pragma once

// The calculator window as it was designed, one row a control, in the order
// the window makes them: its object name, the class it is or inherits, its
// caption, its place in twips from the top-left of the client area (15 to a
// pixel at 96 DPI), the face it is drawn in (the installed look-alike of the
// designed face: MS Sans Serif for the readout, Arial for the host label,
// System for the rest), and the name screen readers speak (empty: none of
// its own). The nineteen keys come row by row, left to right. Written from
// the design, not read from the window, so that the window tests check the
// window against it.

#include "ui/main/partner_host.h"

#include <array>
#include <string_view>

namespace test_support {

struct DesignedControl {
    const char* name;
    const char* kind;
    std::string_view caption;
    int left, top, width, height;
    const char* face;
    double points;
    bool bold;
    const char* spoken;
};

// clang-format off
inline constexpr std::array<DesignedControl, 24> MainWindowDesign{{
    {"Readout",     "QLabel",      "0.",     120,  105, 3000,  375, "Liberation Sans", 12.0, true,  "Display"},
    {"Number(7)",   "QPushButton", "7",      120,  600,  480,  480, "Liberation Sans", 9.75, true,  "Seven"},
    {"Number(8)",   "QPushButton", "8",      720,  600,  480,  480, "Liberation Sans", 9.75, true,  "Eight"},
    {"Number(9)",   "QPushButton", "9",     1320,  600,  480,  480, "Liberation Sans", 9.75, true,  "Nine"},
    {"Cancel",      "QPushButton", "C",     2040,  600,  480,  480, "Liberation Sans", 9.75, true,  "Clear"},
    {"CancelEntry", "QPushButton", "CE",    2640,  600,  480,  480, "Liberation Sans", 9.75, true,  "Clear entry"},
    {"Number(4)",   "QPushButton", "4",      120, 1200,  480,  480, "Liberation Sans", 9.75, true,  "Four"},
    {"Number(5)",   "QPushButton", "5",      720, 1200,  480,  480, "Liberation Sans", 9.75, true,  "Five"},
    {"Number(6)",   "QPushButton", "6",     1320, 1200,  480,  480, "Liberation Sans", 9.75, true,  "Six"},
    {"Operator(1)", "QPushButton", "+",     2040, 1200,  480,  480, "Liberation Sans", 9.75, true,  "Add"},
    {"Operator(3)", "QPushButton", "-",     2640, 1200,  480,  480, "Liberation Sans", 9.75, true,  "Subtract"},
    {"Number(1)",   "QPushButton", "1",      120, 1800,  480,  480, "Liberation Sans", 9.75, true,  "One"},
    {"Number(2)",   "QPushButton", "2",      720, 1800,  480,  480, "Liberation Sans", 9.75, true,  "Two"},
    {"Number(3)",   "QPushButton", "3",     1320, 1800,  480,  480, "Liberation Sans", 9.75, true,  "Three"},
    {"Operator(2)", "QPushButton", "X",     2040, 1800,  480,  480, "Liberation Sans", 9.75, true,  "Multiply"},
    {"Operator(0)", "QPushButton", "/",     2640, 1800,  480,  480, "Liberation Sans", 9.75, true,  "Divide"},
    {"Number(0)",   "QPushButton", "0",      120, 2400, 1080,  480, "Liberation Sans", 9.75, true,  "Zero"},
    {"Decimal",     "QPushButton", ".",     1320, 2400,  480,  480, "Liberation Sans", 9.75, true,  "Decimal point"},
    {"Operator(4)", "QPushButton", "=",     2040, 2400,  480,  480, "Liberation Sans", 9.75, true,  "Equals"},
    {"Percent",     "QPushButton", "%",     2640, 2400,  480,  480, "Liberation Sans", 9.75, true,  "Percent"},
    {"Picture1",    "QFrame",      "",      3240,  120, 4455, 2535, "Liberation Sans", 9.75, true,  "Partner logo"},
    {"cmdAbout",    "QPushButton", "&About", 5160, 2760, 1095,  375, "Liberation Sans", 9.75, true,  "About"},
    {"cmdExit",     "QPushButton", "E&xit", 6480, 2760, 1095,  375, "Liberation Sans", 9.75, true,  "Exit"},
    {"Label1",      "QLabel",      build::PartnerHostText, 3315, 2820, 1575, 255, "Liberation Sans", 8.25, false, ""},
}};
// clang-format on

} // namespace test_support
