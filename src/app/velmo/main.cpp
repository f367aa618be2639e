#include "mainwindow/AplicacionVelmo.h"
#include "mainwindow/ProgramaVelmo.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/ui/DialogosQt.h"

int main(int argc, char** argv)
{
    mainwindow::AplicacionVelmo app(argc, argv);
    // Numbers in files, SQL and messages use the C locale whatever the user's locale.
    plataforma::FijaLocaleNumerico();
    plataforma::InstalaDialogosQt();
    QApplication::setApplicationName(QStringLiteral("Velmo"));
    mainwindow::PonPausaPistas(app);

    mainwindow::ProgramaVelmo programa;
    if (programa.Arranca())
        app.exec();
    programa.Termina();
    return 0;
}
