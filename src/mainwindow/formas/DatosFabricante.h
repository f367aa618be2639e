#pragma once

#include <string>

namespace mainwindow {

// The maker's contact data shown by the about box (its postal address is in the
// message table, ids 843 to 845). Kept here, in one place, for every window that
// shows or opens them.
struct DatosFabricante {
    std::string telefono;
    std::string fax;
    std::string web;  // the web page opened from the about box
    std::string mail; // the address of the mail link
};

const DatosFabricante& ObtenDatosFabricante();

} // namespace mainwindow
