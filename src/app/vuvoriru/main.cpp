#include "VentanasVuvoriru.h"

#include "catalogue/core/Arranque.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/Interfaz.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/ui/DialogosQt.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {

// Any window leaving the minimized state restores the browsers (RestauraVentanasEntrada).
class FiltroRestauracion : public QObject
{
protected:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && objeto->isWidgetType() &&
            static_cast<QWidget*>(objeto)->isWindow()) {
            const auto* cambio = static_cast<QWindowStateChangeEvent*>(e);
            if ((cambio->oldState() & Qt::WindowMinimized) && !static_cast<QWidget*>(objeto)->isMinimized())
                catalogue::Protegido([] { catalogue::RestauraVentanasEntrada(); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Numbers in files, SQL and messages use the C locale whatever the user's locale.
    plataforma::FijaLocaleNumerico();
    plataforma::InstalaDialogosQt();
    QApplication::setApplicationName(QStringLiteral("Vuvoriru"));
    // The program ends when its hidden main window closes, not with its last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    FiltroRestauracion filtro;
    app.installEventFilter(&filtro);

    catalogue::InstalaInterfaz(std::make_unique<VentanasVuvoriru>());
    std::vector<std::string> argumentos(argv, argv + argc);
    const int resultado = catalogue::EjecutaCatalogo(argumentos);
    catalogue::InstalaInterfaz(nullptr);
    return resultado;
}
