/*
 * Holds the maker's phone, fax, web and mail in one constant record, built at the first call and
 * shared by reference.
 */
#include "mainwindow/formas/DatosFabricante.h"

namespace mainwindow {

const DatosFabricante& ObtenDatosFabricante()
{
    static const DatosFabricante datos{
        .telefono = "+34 900 000 000",
        .fax = "+34 900 000 001",
        .web = "http://www.brenhart.example",
        .mail = "info@brenhart.example",
    };
    return datos;
}

} // namespace mainwindow
