#pragma once

// What an X server shows, read over shared memory: the benchmarks that time a real program
// up to its picture on screen read the screen until it changes.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <vector>

namespace bench {

// One zone of the root window (the whole screen when the zone has no size).
class PantallaX {
public:
    PantallaX(Display* d, int x = 0, int y = 0, int ancho = 0, int alto = 0) : d_(d), x_(x), y_(y)
    {
        const int s = DefaultScreen(d);
        if (ancho <= 0 || alto <= 0) {
            ancho = DisplayWidth(d, s) - x;
            alto = DisplayHeight(d, s) - y;
        }
        imagen_ = XShmCreateImage(d, DefaultVisual(d, s), DefaultDepth(d, s), ZPixmap, nullptr, &shm_, ancho, alto);
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(imagen_->bytes_per_line) * imagen_->height, IPC_CREAT | 0600);
        shm_.shmaddr = imagen_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(d, &shm_);
        XSync(d, False);
        // Gone with the last detach, however the program ends.
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~PantallaX()
    {
        XShmDetach(d_, &shm_);
        imagen_->data = nullptr;
        XDestroyImage(imagen_);
        shmdt(shm_.shmaddr);
    }
    PantallaX(const PantallaX&) = delete;
    PantallaX& operator=(const PantallaX&) = delete;

    // Reads the zone again: true when it differs from the last reading.
    bool Cambia()
    {
        XShmGetImage(d_, DefaultRootWindow(d_), imagen_, x_, y_, AllPlanes);
        const size_t n = static_cast<size_t>(imagen_->bytes_per_line) * imagen_->height;
        const bool cambio = anterior_.size() != n || std::memcmp(anterior_.data(), imagen_->data, n) != 0;
        if (cambio)
            anterior_.assign(imagen_->data, imagen_->data + n);
        return cambio;
    }

private:
    Display* d_;
    int x_, y_;
    XImage* imagen_ = nullptr;
    XShmSegmentInfo shm_{};
    std::vector<char> anterior_;
};

} // namespace bench
