#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

namespace plataforma {

// The object table of a Windows metafile being played. A creation takes the
// lowest free index, as the system's player does, in logarithmic time however
// many objects the picture keeps; the table holds at most `limite` entries and
// a creation that finds none free is ignored.
template <class T>
class TablaObjetosWMF {
public:
    // The most entries a 16-bit index can name.
    static constexpr size_t kMaximo = 65536;

    explicit TablaObjetosWMF(size_t limite)
        : limite_(std::min(limite, kMaximo))
    {
    }

    // False when the table is full.
    bool Crea(T o)
    {
        if (!libres_.empty()) {
            objetos_[libres_.top()] = std::move(o);
            libres_.pop();
            return true;
        }
        if (objetos_.size() >= limite_)
            return false;
        objetos_.emplace_back(std::move(o));
        return true;
    }

    void Borra(uint32_t i)
    {
        if (i < objetos_.size() && objetos_[i]) {
            objetos_[i].reset();
            libres_.push(i);
        }
    }

    const T* En(uint32_t i) const { return i < objetos_.size() && objetos_[i] ? &*objetos_[i] : nullptr; }

    // Entries made so far, free ones included.
    size_t Tamano() const { return objetos_.size(); }

private:
    size_t limite_;
    std::vector<std::optional<T>> objetos_;
    std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<>> libres_;
};

} // namespace plataforma
