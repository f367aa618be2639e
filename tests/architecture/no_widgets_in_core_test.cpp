/*
 * Reads the source files of the listed folders line by line and fails if one includes a forbidden
 * Qt header, naming each offending line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Records, files, database, calculation, DXF and RTF are tested without a display:
// their folders must not reach for Qt Widgets (or PrintSupport, which drags it in).
TEST(Arquitectura, NonGuiFoldersIncludeNoWidgets)
{
    const fs::path src = fs::path(VELMO_SOURCE_DIR) / "src";
    const std::vector<std::string> carpetas = {
        "plataforma/base", "plataforma/bd", "plataforma/dbase", "plataforma/bus",
        "plataforma/dibujo", "common", "projectdb", "calculation", "dxf", "reports/rtf", "reports/texto", "reports/informe",
        "catalogue/core", "mainwindow/link", "enlace"};
    // The word boundary lets both <QWidget> and <QtWidgets/QLabel> match. The search is not tied
    // to the start of the line, so an include that is commented out counts as well.
    const std::regex prohibido(
        R"(#\s*include\s*[<"](QtWidgets|QtPrintSupport|QWidget|QApplication|QDialog|QMessageBox|QFileDialog|QPrinter|QMainWindow)\b)");
    std::vector<std::string> fallos;
    for (const auto& c : carpetas) {
        const fs::path dir = src / c;
        if (!fs::exists(dir))
            continue;
        // Does not descend into subfolders, so each nested folder needs its own entry in the list.
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file())
                continue;
            std::ifstream in(e.path());
            std::string linea;
            int n = 0;
            while (std::getline(in, linea)) {
                ++n;
                if (std::regex_search(linea, prohibido))
                    fallos.push_back(e.path().string() + ":" + std::to_string(n) + ": " + linea);
            }
        }
    }
    // The function runs only on failure and joins all the entries, so one run shows every offence
    // as path, line number and text.
    EXPECT_TRUE(fallos.empty()) << [&] {
        std::string s;
        for (const auto& f : fallos)
            s += f + "\n";
        return s;
    }();
}
