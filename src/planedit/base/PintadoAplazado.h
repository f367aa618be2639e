#pragma once

namespace planedit {

class TFormVenEdicion;

// While one lives, the plan windows keep showing their last picture instead of drawing the
// plan again: a report switches plans and views under them many times and draws on paper or
// into a document, not on the screen. When the last one ends, every window that was asked to
// paint meanwhile draws once what it shows then.
class PintadoAplazado {
public:
    PintadoAplazado();
    ~PintadoAplazado();
    PintadoAplazado(const PintadoAplazado&) = delete;
    PintadoAplazado& operator=(const PintadoAplazado&) = delete;

    // Whether painting is put off now; a window that skips its drawing then notes itself.
    static bool Activo();
    static void Anota(TFormVenEdicion& ventana);
};

} // namespace planedit
