#pragma once

#include <QApplication>

namespace mainwindow {

// Velmo's application object: an exception that escapes an event handler (a database
// error passed to the caller, or any other) is shown in a box instead of reaching the loop;
// hints wait 5 seconds.
class AplicacionVelmo : public QApplication {
public:
    AplicacionVelmo(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// The hint pause of the application object: the style's tool-tip wake-up delay.
inline constexpr int kPausaPistasMs = 5000;
void PonPausaPistas(QApplication& app);

} // namespace mainwindow
