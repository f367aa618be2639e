#pragma once

#include "common/Configuracion.h"
#include "common/EspacioTrabajo.h"
#include "common/FicherosTrabajo.h"
#include "common/Idiomas.h"
#include "common/ProyectoActual.h"
#include "common/SondaDirectorio.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "core/ParBus.h"
#include "mainwindow/Arranque.h"
#include "mainwindow/ProgramaVelmo.h"
#include "mainwindow/TFormLstProys.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mainwindow::prueba {

namespace fs = std::filesystem;

// A program folder with DATOS and the template database, TEMP, the shared settings file,
// the all-users folder, the lock folder and the bus folder of the test's own, a usable
// projects folder configured and scripted dialogs: a start finds no box to show but the
// one about a missing catalogue.
class EntornoArranque : public ::testing::Test {
protected:
    void SetUp() override
    {
        cwd_ = fs::current_path();
        common::RestableceTextos();
        plataforma::FijaCarpetaPrograma(raiz / "prog");
        fs::create_directories(raiz / "prog/DATOS");
        fs::copy_file(fs::path(VELMO_BIN_DIR) / "DATOS/proyectoVelmo.mdb", raiz / "prog/DATOS/proyectoVelmo.mdb");
        fs::create_directories(raiz / "win");
        fs::create_directories(raiz / "proys");
        Clave("DIRPROYECTOS", (raiz / "proys").string());
        // The invalid-projects-folder dialog is answered as a person would.
        pulsador_.setInterval(5);
        QObject::connect(&pulsador_, &QTimer::timeout, [this] { RespondeDialogo(); });
        pulsador_.start();
    }
    void TearDown() override
    {
        programa.reset();
        pulsador_.stop();
        common::InyectaFalloSonda({});
        common::ReiniciaIdiomas();
        plataforma::FijaCarpetaPrograma({});
        fs::current_path(cwd_);
    }

    // One run up to the main window shown (or the end).
    bool Arranca()
    {
        programa = std::make_unique<ProgramaVelmo>();
        return programa->Arranca();
    }
    void Cierra() { programa.reset(); }

    // The running program ends abnormally: the temporary folder stays as the process left it.
    void Cae()
    {
        // It dies some time after the user's last edit: the copy of the plan it
        // handed to its writer is on disk.
        common::EsperaPlanoTemporal();
        const fs::path copia = raiz / "caida";
        fs::copy(raiz / "tmp", copia, fs::copy_options::recursive);
        Cierra();
        fs::remove_all(raiz / "tmp");
        fs::rename(copia, raiz / "tmp");
    }

    static std::string Clave(const char* clave)
    {
        return plataforma::LeeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, clave, "", 1023);
    }
    static void Clave(const char* clave, const std::string& valor)
    {
        plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, clave, valor);
    }

    // A catalogue program at a path that exists, registered as the catalogue program registers
    // itself. `titulo` makes it the bus peer publishing a catalogue window of that title.
    fs::path InstalaCatalogo(const std::string& id, const std::string& descripcion,
                             const std::vector<std::string>& reglas = {})
    {
        const fs::path carpeta = raiz / ("cat " + id);
        fs::create_directories(carpeta / "DISTLUM");
        const fs::path programa = carpeta / "catalogo.sh";
        std::ofstream s(programa);
        s << "#!/bin/sh\nexec '" << VELMO_BUS_PEER << "' --clase TCatalogoBrenhart --titulo '" << id
          << "' --registro '" << Registro(id).string() << "' --vida-ms 30000";
        for (const auto& r : reglas)
            s << " --regla '" << r << "'";
        s << " \"$@\"\n";
        s.close();
        chmod(programa.c_str(), 0755);
        const std::string lista = Clave("CATALOGOS");
        Clave("CATALOGOS", lista.empty() ? id : lista + "," + id);
        const std::string seccion = SeccionCatalogo(id);
        const fs::path ini = common::FicheroConfiguracion();
        plataforma::EscribeCadenaIni(ini, seccion, "PROGCATALOGO", programa.string());
        plataforma::EscribeCadenaIni(ini, seccion, "DISTLUM", (carpeta / "DISTLUM").string());
        plataforma::EscribeCadenaIni(ini, seccion, "DESCRIPCION", descripcion);
        plataforma::EscribeCadenaIni(ini, seccion, "MONEDA", id.substr(0, 3));
        plataforma::EscribeCadenaIni(ini, seccion, "DECIMALES", "2");
        plataforma::EscribeCadenaIni(ini, seccion, "PRECIOSENCATALOGO", "SI");
        return programa;
    }
    fs::path Registro(const std::string& id) const { return raiz.Ruta() / (id + ".log"); }

    bool Existe(const fs::path& p) const
    {
        std::error_code ec;
        return fs::exists(p, ec);
    }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> Textos()
    {
        std::vector<std::string> t;
        for (const auto& m : dialogos->mensajes)
            t.push_back(m.texto);
        return t;
    }
    bool Mostrado(int id)
    {
        for (const auto& m : dialogos->mensajes)
            if (m.texto == common::TextoPorId(id))
                return true;
        return false;
    }

    CarpetaTemporalTest raiz;
    // Before TEMP changes: the bus folder is made in the system's temporary folder.
    ::prueba::BusPrivado bus;
    VariableEntorno temp{"TEMP", (raiz / "tmp").c_str()};
    VariableEntorno windir{"windir", (raiz / "win").c_str()};
    VariableEntorno todos{"ALLUSERSPROFILE", (raiz / "todos").c_str()};
    VariableEntorno ejecucion{"XDG_RUNTIME_DIR", (raiz / "run").c_str()};
    GuionDialogos dialogos;
    // Texts of the invalid-projects-folder dialogs shown, and the buttons that answer the
    // next ones (none left: the dialog is closed as with Escape).
    std::vector<std::string> textosDirProy;
    std::vector<std::string> respuestasDirProy;
    std::unique_ptr<ProgramaVelmo> programa;

private:
    void RespondeDialogo()
    {
        auto* d = dynamic_cast<TFormDirProyNoValidoCambiar*>(QApplication::activeModalWidget());
        if (!d)
            return;
        textosDirProy.push_back(d->lbTexto->text().toStdString());
        if (respuestasDirProy.empty()) {
            d->reject();
            return;
        }
        const std::string boton = respuestasDirProy.front();
        respuestasDirProy.erase(respuestasDirProy.begin());
        auto* b = d->findChild<QPushButton*>(QString::fromStdString(boton));
        ASSERT_NE(b, nullptr) << boton;
        ASSERT_TRUE(b->isVisibleTo(d)) << boton;
        b->click();
    }

    QTimer pulsador_;
    fs::path cwd_;
};

} // namespace mainwindow::prueba
