/*
 * Wraps Qt's event delivery so that the loop goes on after an exception, and installs a proxy
 * style that changes the tool-tip delay and passes every other hint on.
 */
#include "mainwindow/AplicacionVelmo.h"

#include "mainwindow/ErrorPrograma.h"

#include <QProxyStyle>

#include <exception>

namespace mainwindow {

namespace {

class EstiloVelmo : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* retorno) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return kPausaPistasMs;
        return QProxyStyle::styleHint(hint, opcion, widget, retorno);
    }
};

} // namespace

AplicacionVelmo::AplicacionVelmo(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacionVelmo::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        MuestraErrorPrograma(e.what());
    } catch (...) {
        MuestraErrorPrograma("");
    }
    // Reached only after an exception: the event is reported as not handled.
    return false;
}

void PonPausaPistas(QApplication& app)
{
    // The application takes ownership of the style, so nothing here deletes it.
    app.setStyle(new EstiloVelmo);
}

} // namespace mainwindow
