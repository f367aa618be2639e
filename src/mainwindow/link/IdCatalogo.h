#pragma once

#include <string>
#include <string_view>

namespace mainwindow {

// A catalogue id names one edition of the catalogue: it is the title of the
// catalogue program's window and the suffix of its settings. Older editions
// have one of three fixed ids; a newer id starts with the ISO currency code of
// its prices ("XXX": none), has "_"-separated fields and its third field
// starts with the edition date YYMMDD.
inline constexpr const char* kIdSinPrecios = "XXX_000";
inline constexpr const char* kIdPesetas = "ESP_000";
inline constexpr const char* kIdEuros = "EUR_000";

// False for the three fixed ids of older editions (any letter case).
bool EsCatalogoNuevo(std::string_view id);

// The edition date of a newer id is on or after `fecha` (YYMMDD), comparing
// year, month and day as two-digit numbers without century. False for an
// older edition's id, an id with fewer than three fields, and a date or third
// field that does not begin with six digits.
bool VersionCatalogoMayorIgual(std::string_view id, std::string_view fecha);

// Editions from which the catalogue can add its budget to the project's RTF
// report, and write the budget RTF itself with separate FIEBDC and text exports.
inline constexpr const char* kEdicionPresupuestoEnInforme = "060515";
inline constexpr const char* kEdicionPresupuestoRTF = "061001";

} // namespace mainwindow
