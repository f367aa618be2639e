/*
 * Runs tasks one at a time on a single background thread and lets callers wait for them by number.
 * Encarga numbers a task and queues it, Bucle runs it, and Espera sleeps until the count of
 * finished tasks reaches its number. One mutex guards the queue, the counters and the end flag.
 * EscribeFicheroSinEsperar replaces the file on the caller's thread and queues only the flush.
 */
#include "plataforma/base/EscrituraFondo.h"

#include "plataforma/base/EscrituraAtomica.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <pthread.h>

namespace plataforma {

namespace {

class Escritor {
public:
    Escritor()
    {
        // A child of fork() has no writer thread: it starts its own, and the
        // tasks its parent was still to run are its parent's. The thread and
        // the conditions it waited on are the parent's: left, not destroyed.
        pthread_atfork([] { Global().m_.lock(); }, [] { Global().m_.unlock(); },
                       [] {
                           Escritor& e = Global();
                           (void)e.hilo_.release();
                           (void)e.hay_.release();
                           (void)e.hecha_.release();
                           e.hay_ = std::make_unique<std::condition_variable>();
                           e.hecha_ = std::make_unique<std::condition_variable>();
                           e.cola_.clear();
                           // Counts the parent's tasks as done, or a wait in the child for a
                           // number given before the fork would never end: with 7 handed over and
                           // 4 run, it becomes 7.
                           e.hechas_ = e.encargadas_;
                           e.m_.unlock();
                       });
    }
    ~Escritor()
    {
        {
            std::lock_guard l(m_);
            fin_ = true;
        }
        hay_->notify_all();
        if (hilo_)
            hilo_->join();
    }

    static Escritor& Global()
    {
        static Escritor e;
        return e;
    }

    uint64_t Encarga(std::function<void()> tarea)
    {
        std::lock_guard l(m_);
        // Started by the first task, and again by the first one in a forked child, where hilo_ was
        // emptied.
        if (!hilo_)
            hilo_ = std::make_unique<std::thread>([this] { Bucle(); });
        cola_.push_back({++encargadas_, std::move(tarea)});
        hay_->notify_one();
        return encargadas_;
    }

    void Espera(uint64_t numero)
    {
        std::unique_lock l(m_);
        // A number not yet handed out is cut to the last one that was: Espera(9) after 5 tasks
        // waits for the fifth.
        const uint64_t hasta = std::min(numero, encargadas_);
        hecha_->wait(l, [&] { return hechas_ >= hasta; });
    }

    void EsperaTodas()
    {
        uint64_t n = 0;
        {
            std::lock_guard l(m_);
            n = encargadas_;
        }
        Espera(n);
    }

private:
    struct Tarea {
        uint64_t numero;
        std::function<void()> hacer;
    };

    // At the program's end every task handed over is still done: a copy or a
    // flush put off is never dropped.
    void Bucle()
    {
        std::unique_lock l(m_);
        for (;;) {
            hay_->wait(l, [&] { return fin_ || !cola_.empty(); });
            // Empty here means that fin_ is set, so the thread ends only once the queue is
            // drained.
            if (cola_.empty())
                return;
            Tarea t = std::move(cola_.front());
            cola_.pop_front();
            // Run without the lock, so that others can queue tasks or wait meanwhile.
            l.unlock();
            t.hacer();
            l.lock();
            // Tasks finish in the order of their numbers, so this one number covers all the
            // earlier ones.
            hechas_ = t.numero;
            hecha_->notify_all();
        }
    }

    std::mutex m_;
    std::unique_ptr<std::condition_variable> hay_ = std::make_unique<std::condition_variable>();
    std::unique_ptr<std::condition_variable> hecha_ = std::make_unique<std::condition_variable>();
    std::deque<Tarea> cola_;
    std::unique_ptr<std::thread> hilo_;
    uint64_t encargadas_ = 0;
    uint64_t hechas_ = 0;
    bool fin_ = false;
};

} // namespace

uint64_t EncargaEscritura(std::function<void()> tarea)
{
    return Escritor::Global().Encarga(std::move(tarea));
}

void EsperaEscritura(uint64_t numero)
{
    Escritor::Global().Espera(numero);
}

void EsperaEscrituras()
{
    Escritor::Global().EsperaTodas();
}

bool EscribeFicheroSinEsperar(const std::filesystem::path& destino, std::string_view bytes)
{
    auto lote = std::make_shared<LoteEscrituras>(LoteEscrituras::Flush::Aplazado);
    {
        EscrituraAtomica e(destino, lote.get());
        if (!e.Escribe(bytes) || !e.Confirma())
            return false;
    }
    if (!lote->Confirma())
        return false;
    // The captured pointer keeps the batch alive until its flush has run.
    EncargaEscritura([lote] { lote->Sincroniza(); });
    return true;
}

} // namespace plataforma
