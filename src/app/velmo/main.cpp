#include "plataforma/base/Numeros.h"
#include "plataforma/ui/DialogosQt.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Numbers in files, SQL and messages use the C locale whatever the user's locale.
    plataforma::FijaLocaleNumerico();
    plataforma::InstalaDialogosQt();
    QApplication::setApplicationName(QStringLiteral("Velmo"));

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Velmo"));
    ventana.resize(1024, 768);
    ventana.show();
    return app.exec();
}
