// A stand-in for the other program in two-process tests: publishes one endpoint, writes
// every message it receives to a log and acts on it as the command line scripts.
//
//   bus_peer --clase C --titulo T [--registro FILE] [--colgada-ms N] [--vida-ms N] [--arranque-ms N]
//            [--regla NAME=ACTION[;ACTION...]]... [other arguments, logged]
// --arranque-ms: a start-up that goes on after the endpoint is published, serving nothing
// (logged "listo" when it ends).
// Actions: duerme:MS (blocks, answering nothing), espera:MS (keeps serving meanwhile),
// envia:CLASS:NAME[:TEXT] (sends to the first endpoint of that class), difiere:MS:CLASS:NAME[:TEXT]
// (the same send, MS after the handler returned), copia:FROM:TO (copies a file, as a catalogue
// writes a document for Velmo), sale (ends the program after the handler), muere (ends it at
// once, without answering).
// Without a rule, CierraOndix and Velmo_CierraCatalogo end the program.
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string registro;

void Anota(const std::string& linea)
{
    if (registro.empty())
        return;
    if (FILE* f = std::fopen(registro.c_str(), "a")) {
        std::fprintf(f, "%s\n", linea.c_str());
        std::fclose(f);
    }
}

std::vector<std::string> Parte(const std::string& s, char sep, size_t maximo)
{
    std::vector<std::string> partes;
    size_t inicio = 0;
    while (partes.size() + 1 < maximo) {
        const size_t p = s.find(sep, inicio);
        if (p == std::string::npos)
            break;
        partes.push_back(s.substr(inicio, p - inicio));
        inicio = p + 1;
    }
    partes.push_back(s.substr(inicio));
    return partes;
}

const char* Nombre(plataforma::ResultadoEnvio r)
{
    switch (r) {
    case plataforma::ResultadoEnvio::Entregado: return "entregado";
    case plataforma::ResultadoEnvio::NoHayVentana: return "sin-ventana";
    case plataforma::ResultadoEnvio::TiempoAgotado: return "tiempo";
    case plataforma::ResultadoEnvio::Colgada: return "colgada";
    case plataforma::ResultadoEnvio::Rechazada: return "rechazada";
    }
    return "?";
}

void Envia(const std::string& clase, const std::string& nombre, const std::string& texto)
{
    const auto destino = plataforma::BuscaVentana(clase);
    const auto r = destino ? plataforma::EnviaMensaje(*destino, plataforma::RegistraMensaje(nombre), texto)
                           : plataforma::ResultadoEnvio::NoHayVentana;
    Anota("envio|" + nombre + "|" + Nombre(r));
}

void Actua(const std::string& accion)
{
    const auto p = Parte(accion, ':', accion.starts_with("difiere:") ? 5 : 4);
    if (p[0] == "duerme" && p.size() > 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(p[1].c_str())));
    else if (p[0] == "espera" && p.size() > 1) {
        QEventLoop bucle;
        QTimer::singleShot(std::atoi(p[1].c_str()), &bucle, &QEventLoop::quit);
        bucle.exec();
    } else if (p[0] == "envia" && p.size() > 2)
        Envia(p[1], p[2], p.size() > 3 ? p[3] : std::string());
    else if (p[0] == "difiere" && p.size() > 3) {
        const std::string clase = p[2], nombre = p[3], texto = p.size() > 4 ? p[4] : std::string();
        QTimer::singleShot(std::atoi(p[1].c_str()), QCoreApplication::instance(),
                           [clase, nombre, texto] { Envia(clase, nombre, texto); });
    } else if (p[0] == "copia" && p.size() > 2) {
        std::error_code ec;
        std::filesystem::copy_file(p[1], p[2], std::filesystem::copy_options::overwrite_existing, ec);
        Anota("copia|" + p[2] + "|" + (ec ? "error" : "hecha"));
    } else if (p[0] == "sale")
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    else if (p[0] == "muere")
        std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string clase = "TCatalogoBrenhart";
    std::string titulo;
    int vidaMs = 60000;
    int arranqueMs = 0;
    std::map<std::string, std::vector<std::string>> reglas;
    reglas["cierraondix"] = {"sale"};
    reglas["velmo_cierracatalogo"] = {"sale"};
    std::string argumentos = "argv";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool conValor = i + 1 < argc;
        if (a == "--clase" && conValor)
            clase = argv[++i];
        else if (a == "--titulo" && conValor)
            titulo = argv[++i];
        else if (a == "--registro" && conValor)
            registro = argv[++i];
        else if (a == "--colgada-ms" && conValor)
            plataforma::PonDemoraColgada(std::atoi(argv[++i]));
        else if (a == "--vida-ms" && conValor)
            vidaMs = std::atoi(argv[++i]);
        else if (a == "--arranque-ms" && conValor)
            arranqueMs = std::atoi(argv[++i]);
        else if (a == "--regla" && conValor) {
            const auto r = Parte(argv[++i], '=', 2);
            if (r.size() == 2)
                reglas[QString::fromStdString(r[0]).toLower().toStdString()] = Parte(r[1], ';', 100);
        } else
            argumentos += "|" + a;
    }
    Anota(argumentos);

    plataforma::Extremo extremo(clase, titulo, [&](unsigned mensaje, const std::string& texto) {
        const std::string nombre = plataforma::NombreMensaje(mensaje);
        Anota(titulo + "|" + nombre + "|" + texto);
        const auto r = reglas.find(QString::fromStdString(nombre).toLower().toStdString());
        if (r != reglas.end())
            for (const auto& accion : r->second)
                Actua(accion);
    });
    if (!extremo.Publicado())
        return 1;
    if (arranqueMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(arranqueMs));
        Anota("listo");
    }
    // Never outlive a test that forgot it.
    QTimer::singleShot(vidaMs, &app, &QCoreApplication::quit);
    return app.exec();
}
