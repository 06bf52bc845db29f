/*
 * Holds the editor's function rows as one static table and looks rows up by control id with a
 * linear scan. Each row carries its label text, label control, choice control, stored type and
 * choices; the DPI +/- choices use a literal instead of a text id.
 */
#include "pages/keys/key_functions.h"

namespace pellora {

const std::vector<KeyFunctionRow>& KeyFunctionRows() {
    // Built once on first call, so the returned reference and the pointers from RowForControl stay
    // valid for the rest of the program.
    static const std::vector<KeyFunctionRow> rows = {
        {105,
         72,
         73,
         kFunctionMouseButton,
         {{1, 106}, {3, 107}, {2, 108}, {5, 109}, {6, 110}, {4, 180}}},
        {116,
         74,
         75,
         kFunctionMedia,
         {{6, 117}, {7, 118}, {8, 119}, {1, 120}, {2, 121}, {4, 122}, {5, 123}, {3, 124}}},
        {125, 76, 77, kFunctionMacro, {}},
        {126,
         78,
         79,
         kFunctionSystem,
         {{1, 127},
          {2, 128},
          {3, 129},
          {4, 130},
          {5, 131},
          {6, 132},
          {7, 133},
          {8, 134},
          {9, 31},
          {11, 36},
          {10, 32}}},
        {140, 80, 81, kFunctionDpi, {{3, 141}, {1, 0, L"DPI +"}, {2, 0, L"DPI -"}}},
        {150, 82, 83, kFunctionSwitch, {{1, 151}, {2, 181}}},
        {160, 84, 85, kFunctionKeyboard, {}},
        {182, 86, 87, kFunctionFire, {}},
        {139, 88, 89, kFunctionDisable, {}},
    };
    return rows;
}

const KeyFunctionRow* RowForControl(unsigned control_id) {
    for (const KeyFunctionRow& row : KeyFunctionRows()) {
        if (row.control_id == control_id) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace pellora
