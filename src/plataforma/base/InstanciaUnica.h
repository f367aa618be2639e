#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace plataforma {

// A named lock held by one process at a time, standing in for a named mutex:
// an exclusive flock on a per-user lock file. The system releases it when the
// holder ends, however it ends, so a crashed instance never blocks the next start.
class InstanciaUnica {
public:
    // Tries to take the lock `nombre` in `carpeta` (CarpetaEjecucion() when empty).
    explicit InstanciaUnica(std::string_view nombre, const std::filesystem::path& carpeta = {});
    // Tries to take the lock of the file `fichero`, made with `modo` (less the
    // creation mask) when missing.
    static InstanciaUnica EnFichero(const std::filesystem::path& fichero, unsigned modo);
    ~InstanciaUnica();
    InstanciaUnica(InstanciaUnica&& otra) noexcept;
    InstanciaUnica& operator=(InstanciaUnica&&) = delete;
    InstanciaUnica(const InstanciaUnica&) = delete;
    InstanciaUnica& operator=(const InstanciaUnica&) = delete;

    // This object holds the lock.
    bool Tomada() const { return tomada_; }
    // Another process holds the lock. When the lock file cannot even be opened
    // this is false: the program runs, as when the mutex could not be created.
    bool OtroEnEjecucion() const { return otro_; }
    // The file system gives no locks (a network folder without its lock
    // service): nobody can hold this one either.
    bool SinBloqueos() const { return sinBloqueos_; }
    // The lock held is that of the file now at `fichero` (not of one that was
    // removed or replaced since).
    bool EsDe(const std::filesystem::path& fichero) const;

private:
    InstanciaUnica() = default;
    void Toma(const std::filesystem::path& fichero, unsigned modo);

    int fd_ = -1;
    bool tomada_ = false;
    bool otro_ = false;
    bool sinBloqueos_ = false;
};

// Replaces the taking of every lock (the lock file's path -> 0 or the error a
// refused flock gives), for the tests of file systems that refuse locks or of
// locks another process holds. Empty: flock.
void InyectaBloqueo(std::function<int(const std::filesystem::path&)> bloquea);

// For the start-up test: takes the lock for the rest of the process's life;
// true when another process already holds it.
bool YaEnEjecucion(std::string_view nombre);

} // namespace plataforma
