// Velmo's start as the program runs it, in a process of its own, with scripted dialogs (a box
// takes its default button). Writes on standard output every beep and box, then whether the
// program ran. Argument: the program folder.
#include "core/DialogosGuion.h"
#include "mainwindow/AplicacionVelmo.h"
#include "mainwindow/ProgramaVelmo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Numeros.h"

#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    mainwindow::AplicacionVelmo app(argc, argv);
    plataforma::FijaLocaleNumerico();
    plataforma::FijaCarpetaPrograma(argv[1]);
    auto dialogos = std::make_unique<DialogosGuion>();
    DialogosGuion* guion = dialogos.get();
    plataforma::InstalaDialogos(std::move(dialogos));

    bool corre = false;
    {
        mainwindow::ProgramaVelmo programa;
        corre = programa.Arranca();
        programa.Termina();
    }
    for (unsigned p : guion->pitidos)
        std::cout << "pitido " << p << "\n";
    for (const auto& m : guion->mensajes)
        std::cout << "caja " << m.texto << "\n";
    std::cout << (corre ? "corre" : "termina") << "\n";
    return 0;
}
