#pragma once

#include <string_view>

namespace mainwindow {

// An error that no operation handled (a database error passed to the caller, or any other
// exception): its text in a box with the application's title and the stop icon, as the
// class library's exception box showed it.
void MuestraErrorPrograma(std::string_view texto);

} // namespace mainwindow
